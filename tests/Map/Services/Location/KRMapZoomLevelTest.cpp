/*
 * Checks how KRMapZoomLevel turns zoom levels into map regions and back, and how it converts
 * coordinates to pixels of one large Mercator square. FakeZoomMap stands in for a map view: a
 * level set on it ends in one or two setRegion calls, which it records, and reading the level
 * works from the stored region and the view's width. The pixel conversions are static and need no
 * map; they are tested at the edges of the square, at rounding halves and against the platform's
 * map points.
 */
#include "Map/Services/Location/KRMapZoomLevel.h"

#include <gtest/gtest.h>

#include <QList>

#include <cmath>

namespace {

// A map that shows exactly the region it is given, as a view of a fixed size.
class FakeZoomMap : public KRMapZoomLevel
{
public:
    explicit FakeZoomMap(QSizeF size) : m_size(size) {}

    platform::CoordinateRegion region() const override { return m_region; }
    // Besides taking over the region it logs the call, so a test can see an intermediate view that
    // the final region no longer shows.
    void setRegion(const platform::CoordinateRegion &region, bool animated) override
    {
        m_region = region;
        calls.append({region, animated});
    }
    QSizeF viewSize() const override { return m_size; }

    struct Call
    {
        platform::CoordinateRegion region;
        bool animated;
    };
    QList<Call> calls;

private:
    QSizeF m_size;
    platform::CoordinateRegion m_region{{30, 120}, {10, 10}};
};

} // namespace

// Levels 1 and 20 are left out because they do not read back: level 1 on a 768-point view is
// capped at the whole world, and level 20 gives a zero span.
TEST(KRMapZoomLevelTest, ALevelSetIsTheLevelReadBack)
{
    for (double width : {320.0, 375.0, 768.0}) {
        for (unsigned int zoom = 2; zoom <= 19; ++zoom) {
            FakeZoomMap map({width, 667});
            map.setCenterCoordinate({39.9, 116.4}, zoom, true);
            EXPECT_EQ(map.zoomLevel(), zoom) << "width " << width << " zoom " << zoom;
            EXPECT_NEAR(map.zoomLevelFloat(), float(zoom), 1e-5) << "width " << width << " zoom " << zoom;
            EXPECT_DOUBLE_EQ(map.region().center.latitude, 39.9);
            EXPECT_DOUBLE_EQ(map.region().span.latitudeDelta, 0) << "the map fits the latitude span";
            EXPECT_TRUE(map.calls.last().animated);
        }
    }
}

TEST(KRMapZoomLevelTest, SpansOfTheEdgeLevels)
{
    struct Case { unsigned int zoom; double width; double span; int regionCalls; const char *why; };
    // The longitude span is 360 * width / 256 / 2^zoom, capped at 360. Level 1 at 768 points would
    // give 540 and is cut to 360; level 12 at 256 points gives about 0.088, which is under 0.1 and
    // so takes two calls.
    const Case cases[] = {
        {0, 256, 180, 1, "zoom 0 is taken as 1"},
        {1, 256, 180, 1, "half the world across 256 points"},
        {1, 768, 360, 1, "a wide view never shows more than the world"},
        {11, 256, 360.0 / 2048, 1, "0.18 degrees is reached directly"},
        {12, 256, 360.0 / 4096, 2, "below 0.1 degrees through a 1-degree view first"},
        {20, 375, 0, 2, "the closest level shows a zero span after a 1-degree view"},
    };
    for (const Case &c : cases) {
        FakeZoomMap map({c.width, 500});
        map.setCenterCoordinate({-33.9, 151.2}, c.zoom, true);
        // Asserted, not just expected, because calls.first() below needs a non-empty list.
        ASSERT_EQ(map.calls.size(), c.regionCalls) << c.why;
        EXPECT_NEAR(map.region().span.longitudeDelta, c.span, 1e-12) << c.why;
        if (c.regionCalls == 2) {
            EXPECT_DOUBLE_EQ(map.calls.first().region.span.longitudeDelta, 1) << c.why;
            EXPECT_DOUBLE_EQ(map.calls.first().region.span.latitudeDelta, 1) << c.why;
            EXPECT_FALSE(map.calls.first().animated) << c.why;
        }
    }
    // A world-wide view of a wide screen reads back as log2(3), rounded.
    FakeZoomMap wide({768, 500});
    wide.setCenterCoordinate({0, 0}, 1, false);
    EXPECT_EQ(wide.zoomLevel(), 2u);
}

TEST(KRMapZoomLevelTest, InvalidCentresAndUndefinedLevels)
{
    FakeZoomMap map({375, 667});
    map.setCenterCoordinate(platform::kLocationCoordinate2DInvalid, 10, false);
    map.setCenterCoordinate({91, 0}, 10, false);
    EXPECT_TRUE(map.calls.isEmpty()) << "an invalid coordinate changes nothing";

    // Across 375 points a span of 720 degrees works out at log2(0.73), about -0.45, which an
    // unsigned level cannot hold.
    map.setRegion({{0, 0}, {0, 720}}, false);
    EXPECT_EQ(map.zoomLevel(), 0u) << "more than the world: a negative level reads as 0";
    map.setRegion({{0, 0}, {0, 0}}, false);
    EXPECT_GT(map.zoomLevel(), 20u) << "a zero span is closer than any level";

    // setZoomLevel keeps the centre and passes the animation flag.
    map.setRegion({{45, 7}, {1, 1}}, false);
    map.calls.clear();
    // Called without the flag, so this also covers its default, which is not to animate.
    map.setZoomLevel(5);
    ASSERT_EQ(map.calls.size(), 1);
    EXPECT_DOUBLE_EQ(map.region().center.latitude, 45);
    EXPECT_DOUBLE_EQ(map.region().center.longitude, 7);
    EXPECT_FALSE(map.calls.last().animated);
    map.setZoomLevel(6, true);
    EXPECT_TRUE(map.calls.last().animated);
    EXPECT_EQ(map.zoomLevel(), 6u);
}

// The square is 2^29 = 536870912 pixels wide with its centre at 2^28, and y grows southwards.
// Latitude 90 has no finite Mercator position and is held at the edge, so pixel 0 turns back into
// about 85.05 degrees and not 90.
TEST(KRMapZoomLevelTest, PixelSpaceEdgesAndCentre)
{
    EXPECT_EQ(KRMapZoomLevel::longitudeToPixelSpaceX(0), 268435456);
    EXPECT_EQ(KRMapZoomLevel::longitudeToPixelSpaceX(180), 536870912);
    EXPECT_EQ(KRMapZoomLevel::longitudeToPixelSpaceX(-180), 0);
    EXPECT_EQ(KRMapZoomLevel::latitudeToPixelSpaceY(0), 268435456);
    EXPECT_EQ(KRMapZoomLevel::latitudeToPixelSpaceY(90), 0);
    EXPECT_EQ(KRMapZoomLevel::latitudeToPixelSpaceY(-90), 536870912);
    EXPECT_NEAR(KRMapZoomLevel::pixelSpaceYToLatitude(0), 85.0511287798066, 1e-9) << "the Mercator limit";
    // Pixel values are rounded before they are turned back.
    EXPECT_EQ(KRMapZoomLevel::pixelSpaceXToLongitude(268435456.4), 0);
    EXPECT_EQ(KRMapZoomLevel::pixelSpaceXToLongitude(268435455.5), 0) << "halves away from zero";
    // This is the case that settles the rule: rounding halves to even would give 268435454 here,
    // while 268435455.5 rounds to 268435456 either way.
    EXPECT_EQ(KRMapZoomLevel::pixelSpaceXToLongitude(268435454.5), KRMapZoomLevel::pixelSpaceXToLongitude(268435455));
}

// Round trips through the pixel space stay within half a pixel of the zoom a map shows, and
// the pixel space agrees with the platform's map points (half as fine). Its single-precision
// latitude step is off by up to some twenty pixels of the space, so the check stops at zoom 15.
TEST(KRMapZoomLevelTest, PixelSpaceRoundTripsAtSeveralZooms)
{
    const platform::LocationCoordinate2D places[] = {
        {0, 0}, {39.9042, 116.4074}, {-33.8688, 151.2093}, {64.1466, -21.9426}, {-54.8019, -68.303}, {70.5, 179.9},
    };
    // At zoom 15 a map pixel covers 2^6 = 64 pixels of the space, so the tolerance is 32. Zoom 16
    // would leave 16, less than the latitude error described above.
    for (int zoom : {4, 10, 13, 15}) {
        // One pixel at this zoom is 2^(21 - zoom) pixels of the pixel space.
        const double pixel = std::exp2(21 - zoom);
        for (const auto &c : places) {
            const double x = KRMapZoomLevel::longitudeToPixelSpaceX(c.longitude);
            const double y = KRMapZoomLevel::latitudeToPixelSpaceY(c.latitude);
            const double lon = KRMapZoomLevel::pixelSpaceXToLongitude(x);
            const double lat = KRMapZoomLevel::pixelSpaceYToLatitude(y);
            EXPECT_LT(std::abs(KRMapZoomLevel::longitudeToPixelSpaceX(lon) - x), pixel / 2)
                << zoom << " " << c.latitude << "," << c.longitude;
            const platform::MapPoint exact = platform::MapPointForCoordinate(c);
            EXPECT_LT(std::abs(x - 2 * exact.x), pixel / 2) << zoom << " " << c.longitude;
            EXPECT_LT(std::abs(y - 2 * exact.y), pixel / 2) << zoom << " " << c.latitude;
            // Goes back through the platform's projection and not through latitudeToPixelSpaceY,
            // so the error of that function enters only once, by way of y.
            EXPECT_LT(std::abs(2 * platform::MapPointForCoordinate({lat, lon}).y - y), pixel / 2)
                << zoom << " " << c.latitude;
        }
    }
}
