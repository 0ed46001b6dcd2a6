/*
 * Checks the conversions between coordinates, map points, metres, rects and regions. Coordinates
 * go to map points and back, so an error in either direction shows. The later tests build on that
 * projection for scale, distance and rect arithmetic. Nothing is shared between the tests.
 */
#include "Platform/Map/MapGeometry.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(MapGeometryTest, CoordinatesAndMapPointsAreInverse)
{
    struct Case
    {
        LocationCoordinate2D coordinate;
        MapPoint want;
        const char *why;
    };
    const Case cases[] = {
        {{0, 0}, {kMapWorldEdge / 2, kMapWorldEdge / 2}, "the centre of the world"},
        {{kMapMaxLatitude, -180}, {0, 0}, "the north-west corner"},
        {{-kMapMaxLatitude, 180}, {kMapWorldEdge, kMapWorldEdge}, "the south-east corner"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const MapPoint point = MapPointForCoordinate(c.coordinate);
        // The tolerance is in map points, so 1e-3 is about 0.15 mm at the equator.
        EXPECT_NEAR(point.x, c.want.x, 1e-3);
        EXPECT_NEAR(point.y, c.want.y, 1e-3);
    }
    // A centimetre apart at the highest zoom still lands on distinct map points.
    const MapPoint a = MapPointForCoordinate({40.0076, 116.4070});
    const MapPoint b = MapPointForCoordinate({40.0076, 116.4070001});
    // One degree of longitude is 2^28 / 360, about 745,654 points, so 1e-7 degree is about 0.075.
    EXPECT_GT(b.x - a.x, 0.05);
    const LocationCoordinate2D back = CoordinateForMapPoint(a);
    EXPECT_NEAR(back.latitude, 40.0076, 1e-10);
    EXPECT_NEAR(back.longitude, 116.4070, 1e-10);
    // Beyond the Mercator limit the latitude is clamped, not infinite.
    EXPECT_NEAR(MapPointForCoordinate({90, 0}).y, 0, 1e-3);
}

TEST(MapGeometryTest, MetresPerMapPoint)
{
    // 40,075,016.686 m of equator over 2^28 points.
    EXPECT_NEAR(MetersPerMapPointAtLatitude(0), 0.149291, 1e-6);
    EXPECT_NEAR(MetersPerMapPointAtLatitude(60), 0.149291 / 2, 1e-6);
    EXPECT_NEAR(MapPointsPerMeterAtLatitude(0) * MetersPerMapPointAtLatitude(0), 1, 1e-12);
    const MapPoint equator = MapPointForCoordinate({0, 0});
    const MapPoint oneDegreeEast = MapPointForCoordinate({0, 1});
    // One degree on a sphere of 6371 km radius. The scale above would give 111,319 m, so the
    // distance is not simply points times scale.
    EXPECT_NEAR(MetersBetweenMapPoints(equator, oneDegreeEast), 111195, 5);
}

TEST(MapGeometryTest, RectsAndRegions)
{
    const MapRect rect = MapRectMake(10, 20, 30, 40);
    EXPECT_TRUE(rect.contains({10, 20}));
    EXPECT_FALSE(rect.contains({40, 20})); // the far edge belongs to the neighbour
    // The rect spans 10 to 40 by 20 to 60, so the two share a single unit square at its far
    // corner.
    EXPECT_TRUE(rect.intersects(MapRectMake(39, 59, 5, 5)));
    EXPECT_FALSE(rect.intersects(MapRectMake(40, 20, 5, 5)));
    EXPECT_EQ(MapRectUnion(rect, MapRectMake(0, 0, 1, 1)), MapRectMake(0, 0, 40, 60));
    // A default rect adds nothing; counted as a point at 0,0 it would stretch the union to the
    // origin.
    EXPECT_EQ(MapRectUnion(MapRect{}, rect), rect);

    const CoordinateRegion region{{39.9, 116.4}, {0.2, 0.4}};
    const CoordinateRegion back = CoordinateRegionForMapRect(MapRectForCoordinateRegion(region));
    EXPECT_NEAR(back.span.longitudeDelta, 0.4, 1e-9);
    EXPECT_NEAR(back.span.latitudeDelta, 0.2, 1e-9);
    EXPECT_NEAR(back.center.longitude, 116.4, 1e-9);
    EXPECT_NEAR(back.center.latitude, 39.9, 1e-3); // Mercator centre is not the mid-latitude
}

} // namespace
