/*
 * Pins down geographic helpers: great-circle and three-dimensional distances, coordinate
 * comparison and formatting, a segment-against-rectangle test, point-to-Location conversion and a
 * position tolerance. Most tests walk a table whose rows carry their expected result and a reason
 * that is printed on failure. The calls share no state, so rows can be added or reordered freely.
 */
#include "Tracks/Services/Model/KRGeoFunctions.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::Location;

// Coordinates are in degrees, latitude before longitude; the expected distance is in metres.
struct DistanceCase { double lat1, lon1, lat2, lon2, metres; const char *why; };
// Expected values from the spherical law of cosines on the same 6378137 m sphere.
const DistanceCase kDistances[] = {
    {0, 0, 0, 1, 111319.491, "one degree along the equator"},
    {0, 0, 0, 180, 20037508.343, "half the equator"},
    {90, 0, -90, 0, 20037508.343, "pole to pole"},
    {39.9042, 116.4074, 31.2304, 121.4737, 1068505.806, "two cities a thousand km apart"},
    {51.5007, -0.1246, 40.6892, -74.0445, 5581085.573, "across an ocean"},
    {-33.8688, 151.2093, -33.8688, 151.2193, 924.303, "a short east-west step in the south"},
    {12.5, 45.25, 12.5, 45.25, 0, "the same point"},
};

TEST(KRGeoFunctionsTest, HaversineMatchesKnownDistances)
{
    // The tolerance is one centimetre even at 20,000 km, so changing the sphere's radius breaks
    // the long rows at once. One degree is 6378137 × π / 180 = 111319.491 m.
    for (const DistanceCase &c : kDistances)
        EXPECT_NEAR(geoDistanceBetweenCoordinates(c.lat1, c.lon1, c.lat2, c.lon2), c.metres, 0.01) << c.why;
}

TEST(KRGeoFunctionsTest, ThreeDimensionalDistancesAddTheClimb)
{
    // Both ends share a longitude and lie 0.001 degrees apart, about 111.32 m, with a climb of 50
    // m. The climb joins as the second leg of a right triangle, giving about 122.03 m.
    const Location a({30, 120}, 100, 5, 5, 0, 0, {}), b({30.001, 120}, 150, 5, 5, 0, 0, {});
    const double ground = geoDistanceBetweenLocations(a, b, false);
    EXPECT_NEAR(ground, 111.32, 0.01);
    EXPECT_NEAR(geoDistanceBetweenLocations(a, b, true), std::hypot(ground, 50.0), 1e-9);

    TrackPointRecord p, q;
    p.latitude = 30, p.longitude = 120, p.altitude = 100;
    q.latitude = 30.001, q.longitude = 120, q.altitude = 150;
    // Point records must give the same distances as Location objects, with and without the climb.
    EXPECT_DOUBLE_EQ(geoDistanceBetweenPoints(p, q, false), ground);
    EXPECT_DOUBLE_EQ(geoDistanceBetweenPoints(p, q, true), geoDistanceBetweenLocations(a, b, true));
}

TEST(KRGeoFunctionsTest, CoordinateComparisonsAndText)
{
    EXPECT_TRUE(coordinateIsZero({0, 0}));
    // The zero test is exact: even 1e-300 of longitude counts as a place.
    EXPECT_FALSE(coordinateIsZero({0, 1e-300}));
    EXPECT_TRUE(coordinatesAreEqual({1.5, 2.5}, {1.5, 2.5}));
    // nextafter gives the closest larger double, so this rules out any tolerance in the
    // comparison.
    EXPECT_FALSE(coordinatesAreEqual({1.5, 2.5}, {1.5, std::nextafter(2.5, 3.0)}));
    EXPECT_EQ(stringFromCoordinate({31.2, -121.5}), QStringLiteral("31.200000,-121.500000"));
}

struct SegmentCase { double x1, y1, x2, y2; bool hits; const char *why; };
// Rectangle from (10, 10) to (20, 30).
const SegmentCase kSegments[] = {
    {12, 12, 18, 28, true, "both ends inside"},
    {0, 0, 5, 40, false, "both ends left"},
    {25, 0, 30, 40, false, "both ends right"},
    {0, 35, 30, 40, false, "both ends beyond the far edge"},
    {0, 0, 30, 5, false, "both ends short of the near edge"},
    {5, 15, 15, 15, true, "from the left into the inside, through the left edge"},
    {5, 20, 25, 20, true, "straight through both vertical edges"},
    {15, 0, 15, 40, true, "straight through both horizontal edges"},
    {25, 15, 15, 15, true, "from the right into the inside"},
    {15, 35, 15, 25, true, "from beyond into the inside"},
    {0, 0, 30, 60, true, "diagonally across"},
    {0, 25, 15, 40, true, "clipping the upper left corner region"},
    {0, 29, 12, 41, true, "a pre-test: distances from the first end, whatever the direction, may say yes near a corner"},
    {10, 15, 5, 20, true, "first end on the left line (taken as touching)"},
};

TEST(KRGeoFunctionsTest, SegmentAgainstRectangle)
{
    // The rectangle is passed as origin, width and height, so 10, 10, 10, 20 reaches (20, 30). A
    // true result means only "maybe": from (0, 29) to (12, 41) the line is y = x + 29, which
    // passes x = 10 at y = 39, beyond the edge at 30, yet true is expected.
    for (const SegmentCase &c : kSegments)
        EXPECT_EQ(segmentIntersectsRect(10, 10, 10, 20, c.x1, c.y1, c.x2, c.y2), c.hits) << c.why;
}

TEST(KRGeoFunctionsTest, LocationFromAPointRecord)
{
    TrackPointRecord point;
    point.latitude = 30.5;
    point.longitude = 120.25;
    point.altitude = 88;
    point.speed = 3.5;
    point.horizontalAccuracy = 6;
    point.time = 1767225600.25;
    const Location l = locationFromPointData(point);
    // The quarter second survives as 250 ms. Location values that the test sets no source for are
    // expected as 0.
    EXPECT_EQ(l, Location({30.5, 120.25}, 88, 6, 0, 0, 3.5, QDateTime::fromMSecsSinceEpoch(1767225600250, Qt::UTC)));

    point.time = 0.05;
    EXPECT_FALSE(locationFromPointData(point).timestamp().isValid()) << "within 0.1 s of 1970 means no time";
    // Negative times are real moments before 1970; only those close to zero stand for a missing
    // time.
    point.time = -1000;
    EXPECT_EQ(locationFromPointData(point).timestamp(), QDateTime::fromSecsSinceEpoch(-1000, Qt::UTC));
}

struct DifferentCase { double dLat, dLon, dAlt; bool different; const char *why; };
const DifferentCase kDifferent[] = {
    {0, 0, 15, false, "15 m higher is the same position"},
    {0, 0, 15.01, true, "15.01 m higher is not"},
    {0.9e-5, -0.9e-5, 0, false, "within 1e-5 degrees both ways"},
    {1.1e-5, 0, 0, true, "over 1e-5 degrees in latitude"},
    {0, -1.1e-5, 0, true, "over 1e-5 degrees in longitude"},
};

TEST(KRGeoFunctionsTest, PositionDifference)
{
    const Location base({30, 120}, 100, 5, 5, 0, 0, {});
    for (const DifferentCase &c : kDifferent) {
        // Offsets of 0.9 and 1.1 times the limit stay clear of the rounding that comes from adding
        // them to 30 and 120.
        const Location other({30 + c.dLat, 120 + c.dLon}, 100 + c.dAlt, 5, 5, 0, 0, {});
        EXPECT_EQ(positionDifferentFromLocation(base, other), c.different) << c.why;
    }
    EXPECT_TRUE(positionDifferentFromLocation(base, std::nullopt)) << "no other location";
}
