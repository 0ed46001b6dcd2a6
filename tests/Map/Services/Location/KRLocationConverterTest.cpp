/*
 * Tests which points the converter between WGS-84, GCJ-02 and BD-09 moves, how far and which way,
 * and how closely its inverses lead back. A table of places on and around the region's edges is
 * run through all six conversions, and the later tests use places well inside it. Results that
 * must be left alone are compared exactly, moved ones mostly by their distance in metres. The
 * tests share only constants, so they can run in any order.
 */
#include "Tracks/Services/Model/KRGeoFunctions.h"
#include "Map/Services/Location/KRLocationConverter.h"

#include <gtest/gtest.h>

using C = platform::LocationCoordinate2D;
using K = KRLocationConverter;

namespace {
double metres(const C &a, const C &b)
{
    return geoDistanceBetweenCoordinates(a.latitude, a.longitude, b.latitude, b.longitude);
}

// The six share one signature, so a single loop can put the same point through each of them.
C (*const kAllSix[])(const C &) = {K::wgs84ToGcj02, K::gcj02ToWgs84, K::wgs84ToBd09,
                                   K::bd09ToWgs84,  K::gcj02ToBd09,  K::bd09ToGcj02};
} // namespace

struct RegionCase { double latitude, longitude; bool inside; const char *why; };
// The long decimals matter: 71.99999999985 is outside and 71.9999999998592 is inside, and rounding
// either to 72 would lose the edge being tested. Bounds are inclusive, and where two entries share
// an edge the earlier one wins.
const RegionCase kRegionCases[] = {
    {22.3, 114.17, false, "centre of the exclusion rectangle (entry 11)"},
    {22.6, 114.0, true, "entry 12, north of the exclusion"},
    {40.0, 71.99999999985, false, "just below the outer box's western edge"},
    {40.0, 71.9999999998592, true, "exactly on the outer edge, inside entry 1"},
    {14.9999999999315, 110.0, true, "entry 12 includes its southern bound"},
    {22.2, 113.835325376325, false, "on the edge shared by entries 11 and 12: the earlier entry decides"},
    {31.2, 121.5, true, "entry 0"},
    {48.85, 2.35, false, "far outside the outer box"},
    {54.0, 100.0, false, "inside the outer box but in no entry"},
    {55.0000000002516, 125.0, true, "entry 6 includes the outer box's northern bound"},
};

TEST(KRLocationConverterTest, RegionTableDecidesWhetherAnyConversionApplies)
{
    for (const RegionCase &c : kRegionCases) {
        const C in{c.latitude, c.longitude};
        EXPECT_EQ(K::isInServiceRegion(c.latitude, c.longitude), c.inside) << c.why;
        for (auto convert : kAllSix) {
            const C out = convert(in);
            // Inside the table, the GCJ-02 step still keeps its own rougher box (72.004 east).
            const bool gcjOnly = convert == K::wgs84ToGcj02 || convert == K::gcj02ToWgs84;
            // At 71.9999999998592 east the table says inside, but the rough box starts at 72.004.
            // The two functions between WGS-84 and GCJ-02 leave that point alone, while the four
            // that involve BD-09 move it.
            const bool moves = c.inside && (!gcjOnly || !K::outOfChina(c.latitude, c.longitude));
            if (moves)
                EXPECT_GT(metres(in, out), 1.0) << c.why;
            else
                EXPECT_EQ(out, in) << c.why;
        }
    }
}

TEST(KRLocationConverterTest, OffsetsHaveTheirKnownSizeAndDirection)
{
    // Around Shanghai the national offset moves points about 480 m, mostly east and south.
    const C wgs{31.2, 121.5};
    const C gcj = K::wgs84ToGcj02(wgs);
    // Accepts 420 to 540 m.
    EXPECT_NEAR(metres(wgs, gcj), 480, 60);
    EXPECT_GT(gcj.longitude, wgs.longitude);
    EXPECT_LT(gcj.latitude, wgs.latitude);

    // BD-09 adds roughly 0.006 degrees north and 0.0065 east on top.
    const C bd = K::wgs84ToBd09(wgs);
    // Exactly equal, as the way to BD-09 is the GCJ-02 step followed by the BD-09 step.
    EXPECT_EQ(bd, K::gcj02ToBd09(gcj));
    EXPECT_NEAR(bd.latitude - gcj.latitude, 0.006, 0.002);
    EXPECT_NEAR(bd.longitude - gcj.longitude, 0.0065, 0.002);
    // The step back from BD-09 is close but not exact, so half a metre is allowed.
    EXPECT_LT(metres(K::bd09ToGcj02(bd), gcj), 0.5);

    // The inner step ignores the region table but keeps its own rough box.
    EXPECT_EQ(K::gcj02Encrypt(22.3, 114.17) == C({22.3, 114.17}), false);
    // Latitude 0.5 lies outside the rough box, so the point comes back unchanged.
    EXPECT_EQ(K::gcj02Encrypt(0.5, 114.17), C({0.5, 114.17}));
    EXPECT_TRUE(K::outOfChina(30, 72.0039));
    EXPECT_FALSE(K::outOfChina(30, 72.004));
}

TEST(KRLocationConverterTest, OneStepInverseDriftsAndTheIteratedOneDoesNot)
{
    const C starts[] = {{31.2, 121.5}, {39.9, 116.4}, {22.6, 114.0}, {43.8, 87.6}, {18.25, 109.5}};
    for (const C &wgs : starts) {
        const C gcj = K::wgs84ToGcj02(wgs);
        const double oneStep = metres(K::gcj02ToWgs84(gcj), wgs);
        // The lower bound is deliberate: it shows that the one-step inverse really is off by more
        // than a centimetre, and so that it differs from the iterated one.
        EXPECT_GT(oneStep, 0.01) << wgs.latitude;
        EXPECT_LT(oneStep, 10) << wgs.latitude;
        EXPECT_LT(metres(K::gcj02ToWgs84Exact(gcj), wgs), 0.01) << wgs.latitude;
        EXPECT_LT(metres(K::bd09ToWgs84Exact(K::wgs84ToBd09(wgs)), wgs), 0.01) << wgs.latitude;
        // Going to the map system and back has to meet the centimetre limit too, which the
        // one-step inverse misses for GCJ-02 above.
        EXPECT_LT(metres(K::gpsCoordinateFromMapCoordinate(K::mapCoordinateFromGpsCoordinate(wgs, 2), 2), wgs), 0.01);
    }
    const C shanghai = K::wgs84ToGcj02({31.2, 121.5});
    // Accepts a drift of 0.5 to 3.5 m.
    EXPECT_NEAR(metres(K::gcj02ToWgs84(shanghai), {31.2, 121.5}), 2, 1.5);
}

TEST(KRLocationConverterTest, BackwardConversionTestsTheRegionOfItsOwnInput)
{
    // A BD-09 value inside the exclusion rectangle stays as it is, though the WGS-84 point it
    // came from lies outside it.
    const C bd{22.3, 114.17};
    // Both inverses look up the BD-09 numbers as given, without first working out the WGS-84
    // point.
    EXPECT_EQ(K::bd09ToWgs84(bd), bd);
    EXPECT_EQ(K::bd09ToWgs84Exact(bd), bd);
}

TEST(KRLocationConverterTest, MapSystemCodesAndNames)
{
    const C wgs{31.2, 121.5};
    EXPECT_EQ(K::mapCoordinateFromGpsCoordinate(wgs, 0), wgs);
    EXPECT_EQ(K::mapCoordinateFromGpsCoordinate(wgs, 1), K::wgs84ToGcj02(wgs));
    EXPECT_EQ(K::mapCoordinateFromGpsCoordinate(wgs, 2), K::wgs84ToBd09(wgs));
    EXPECT_EQ(K::mapCoordinateFromGpsCoordinate(wgs, 7), wgs) << "unknown codes count as WGS-84";
    // The same fallback holds on the way back, so an unknown code changes nothing in either
    // direction.
    EXPECT_EQ(K::gpsCoordinateFromMapCoordinate(wgs, 7), wgs);
    EXPECT_EQ(K::coordinateSystemName(0), QStringLiteral("GPS坐标"));
    EXPECT_EQ(K::coordinateSystemName(1), QStringLiteral("国标坐标系"));
    EXPECT_EQ(K::coordinateSystemName(2), QStringLiteral("百度坐标"));
    // Names have no such fallback: an unknown code gives an empty name, not that of WGS-84.
    EXPECT_TRUE(K::coordinateSystemName(3).isEmpty());
}
