/*
 * Checks overlay geometry in map points and the step from there to pixels. The first tests ask
 * lines, circles and tile overlays for their bounds and intersections. The renderer tests then
 * convert between map points and drawing coordinates, paint a square into an image through
 * prepareContext, and listen for the signal that asks for a redraw.
 */
#include "Platform/Map/OverlayRenderer.h"
#include "Platform/Map/TileOverlay.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Fills the tile where its overlay's bounds lie, so a test can see where drawing lands.
class BoundsRenderer : public OverlayRenderer
{
public:
    using OverlayRenderer::OverlayRenderer;
    void drawMapRect(const MapRect &, double zoomScale, QPainter &context) override
    {
        const QRectF bounds = rectForMapRect(overlay()->boundingMapRect());
        // One screen point, 1 / zoomScale drawing units (4 at scale 0.25), is added right and
        // down, so bounds without width or height still leave a mark.
        context.fillRect(bounds.adjusted(0, 0, 1 / zoomScale, 1 / zoomScale), Qt::red);
    }
};

} // namespace

TEST(Overlay, LevelAndUprightLinesCrossTheTilesTheyPassThrough)
{
    Polyline level({{100, 500}, {900, 500}});
    Polyline upright({{500, 100}, {500, 900}});
    const MapRect tile = MapRectMake(0, 0, 1000, 1000);
    const MapRect elsewhere = MapRectMake(2000, 0, 1000, 1000);
    // The level line's bounds have no height and the upright one's no width, so a test by
    // overlapping area would miss both.
    for (const Polyline *line : {&level, &upright}) {
        EXPECT_TRUE(line->intersectsMapRect(tile));
        EXPECT_FALSE(line->intersectsMapRect(elsewhere));
    }
    EXPECT_EQ(level.boundingMapRect(), MapRectMake(100, 500, 800, 0));
    EXPECT_FALSE(Polyline().intersectsMapRect(tile)) << "an empty line has nothing to draw";
}

TEST(Overlay, CoordinatesRoundTripAndCircleBoundsFollowTheRadius)
{
    const std::vector<LocationCoordinate2D> path{{39.9, 116.4}, {31.2, 121.5}};
    std::unique_ptr<Polyline> line(Polyline::polylineWithCoordinates(path));
    ASSERT_EQ(line->pointCount(), 2);
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_NEAR(line->coordinates()[i].latitude, path[i].latitude, 1e-9);
        EXPECT_NEAR(line->coordinates()[i].longitude, path[i].longitude, 1e-9);
    }
    const Circle circle({0, 0}, 1000);
    EXPECT_NEAR(circle.boundingMapRect().width() * MetersPerMapPointAtLatitude(0), 2000, 1e-6);
    EXPECT_NEAR(circle.coordinate().latitude, 0, 1e-12);

    TileOverlay tiles;
    EXPECT_EQ(tiles.boundingMapRect(), kMapRectWorld);
}

TEST(OverlayRenderer, DrawingCoordinatesAreRelativeToTheOverlayAndLandOnTheTile)
{
    // A square far from the origin: drawing near zero keeps precision at deep zooms.
    const double base = 200'000'000;
    Polygon square({{base + 64, base + 64}, {base + 128, base + 64}, {base + 128, base + 128}, {base + 64, base + 128}});
    BoundsRenderer renderer(&square);
    EXPECT_EQ(renderer.pointForMapPoint({base + 64, base + 64}), QPointF(0, 0));
    // Drawing coordinates start at the square's corner, 64 past base: 64 + 10 = 74 and 64 + 20 =
    // 84.
    EXPECT_EQ(renderer.mapPointForPoint({10, 20}), (MapPoint{base + 74, base + 84}));
    EXPECT_EQ(renderer.mapRectForRect(renderer.rectForMapRect(MapRectMake(base, base, 5, 6))),
              MapRectMake(base, base, 5, 6));

    // A 256-point tile at one screen point per map point, drawn at two pixels per point.
    const MapRect tile = MapRectMake(base, base, 256, 256);
    QImage image(512, 512, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        OverlayRenderer::prepareContext(painter, renderer, tile, 1.0, 2.0);
        renderer.drawMapRect(tile, 1.0, painter);
    }
    // The square starts 64 points into the tile, pixel 128 at two pixels per point, and ends at
    // 128 points, pixel 256. The renderer's extra point reaches pixel 258, so 127 and 260 are
    // clear on either side.
    EXPECT_EQ(image.pixelColor(127, 127).alpha(), 0);
    EXPECT_EQ(image.pixelColor(129, 129), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(255, 255), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(260, 260).alpha(), 0);
}

TEST(OverlayRenderer, AskingForARedrawNamesTheRect)
{
    Polyline line({{0, 0}, {10, 10}});
    BoundsRenderer renderer(&line);
    QSignalSpy spy(&renderer, &OverlayRenderer::needsDisplay);
    renderer.setNeedsDisplayInMapRect(MapRectMake(1, 2, 3, 4));
    renderer.setAlpha(0.5);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).value<MapRect>(), MapRectMake(1, 2, 3, 4));
    EXPECT_TRUE(spy.at(1).at(0).value<MapRect>().isEmpty()) << "an alpha change redraws everything";
    // At this scale one screen point spans 1024 map points, so the bound allows a road three
    // screen points wide; the small addition absorbs rounding.
    EXPECT_LT(RoadWidthAtZoomScale(1.0 / 1024), 3 * 1024 + 1e-9);
    EXPECT_GT(RoadWidthAtZoomScale(1.0 / 1024), RoadWidthAtZoomScale(1.0));
}
