#include "Tracks/Services/Model/KRGeoFunctions.h"
#include "Map/Services/Location/KRLocationConverter.h"

#include <gtest/gtest.h>

// Published conversion pairs of open-source converters' documentation and test suites, each
// produced there by the standard national-offset and BD-09 formulas. The converter must give
// the same points to well under a centimetre.

using C = platform::LocationCoordinate2D;
using K = KRLocationConverter;

namespace {

constexpr double kCentimetre = 0.01;

double metres(const C &a, const C &b)
{
    return geoDistanceBetweenCoordinates(a.latitude, a.longitude, b.latitude, b.longitude);
}

struct Pair { C from, to; const char *where; };

// WGS-84 to GCJ-02: three cities of a widely used converter's test table.
const Pair kWgsToGcj[] = {
    {{31.1774276, 121.5272106}, {31.17530398364597, 121.531541859215}, "Shanghai"},
    {{22.543847, 113.912316}, {22.540796131694766, 113.9171764808363}, "Shenzhen"},
    {{39.911954, 116.377817}, {39.91334545536069, 116.38404722455657}, "Beijing"},
    {{39.915, 116.404}, {39.91640428150164, 116.41024449916938}, "Tiananmen, documentation example"},
};

} // namespace

TEST(KRLocationConverterReferenceTest, WgsToGcjMatchesPublishedPairs)
{
    for (const Pair &p : kWgsToGcj) {
        const C gcj = K::wgs84ToGcj02(p.from);
        EXPECT_LT(metres(gcj, p.to), kCentimetre) << p.where;
        EXPECT_NEAR(gcj.latitude, p.to.latitude, 1e-9) << p.where;
        EXPECT_NEAR(gcj.longitude, p.to.longitude, 1e-9) << p.where;
        // The iterated inverse lands back on the published WGS-84 point.
        EXPECT_LT(metres(K::gcj02ToWgs84Exact(p.to), p.from), kCentimetre) << p.where;
    }
}

TEST(KRLocationConverterReferenceTest, GcjAndBdStepsMatchTheDocumentationExamples)
{
    // One point, (39.915 N, 116.404 E), put through each step in the converter's documentation.
    const C point{39.915, 116.404};
    struct Step { C (*convert)(const C &); C want; const char *what; };
    const Step steps[] = {
        {K::gcj02ToBd09, {39.92133699351021, 116.41036949371029}, "GCJ-02 to BD-09"},
        {K::bd09ToGcj02, {39.90865673957631, 116.39762729119315}, "BD-09 to GCJ-02"},
        {K::gcj02ToWgs84, {39.91359571849836, 116.39775550083061}, "GCJ-02 to WGS-84, one step"},
    };
    for (const Step &s : steps) {
        const C out = s.convert(point);
        EXPECT_NEAR(out.latitude, s.want.latitude, 1e-9) << s.what;
        EXPECT_NEAR(out.longitude, s.want.longitude, 1e-9) << s.what;
    }
    // The whole chain: a published WGS-84 point, its published GCJ-02 value, then BD-09.
    for (const Pair &p : kWgsToGcj) {
        EXPECT_LT(metres(K::wgs84ToBd09(p.from), K::gcj02ToBd09(p.to)), kCentimetre) << p.where;
        EXPECT_LT(metres(K::bd09ToWgs84Exact(K::gcj02ToBd09(p.to)), p.from), kCentimetre) << p.where;
    }
}
