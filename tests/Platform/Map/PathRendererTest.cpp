/*
 * Tests the renderers that draw lines, polygons and circles from a path, mostly by painting tiles
 * into images and probing pixels. Tiles go through drawTile, which sets up the painter as
 * prepareContext demands before the renderer draws. Other tests reach below the pixels, to the
 * pen, the simplified copies of a line, segment clipping and the index of runs. Two of the tests
 * call one renderer from several threads, because its path and simplified points are shared
 * between tiles.
 */
#include "Platform/Map/CircleRenderer.h"
#include "Platform/Map/PolygonRenderer.h"
#include "Platform/Map/PolylineRenderer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace platform;

namespace {

// A tile of mapRect drawn at zoomScale into an image of imageScale pixels per point.
QImage drawTile(OverlayRenderer &renderer, const MapRect &tile, double zoomScale, double imageScale = 1)
{
    // A 256-point tile at zoom scale 1 and image scale 2 gives a side of 512 pixels; rounding
    // keeps a product just under a whole number from losing a pixel.
    const int side = int(std::lround(tile.width() * zoomScale * imageScale));
    QImage image(side, int(std::lround(tile.height() * zoomScale * imageScale)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    OverlayRenderer::prepareContext(painter, renderer, tile, zoomScale, imageScale);
    // A tile the renderer declines stays transparent, so a refusal and a drawing that misses the
    // tile look the same to isBlank.
    if (renderer.canDrawMapRect(tile, zoomScale))
        renderer.drawMapRect(tile, zoomScale, painter);
    return image;
}

bool inked(const QImage &image, int x, int y)
{
    // Faint antialiased edge pixels do not count as ink; a pixel needs more than about half
    // opacity.
    return qAlpha(image.pixel(x, y)) > 128;
}

bool isBlank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

// Counts how often the path is built, so a test can see that tiles share one build.
class CountingRenderer : public OverlayPathRenderer
{
public:
    using OverlayPathRenderer::OverlayPathRenderer;
    // Mutable because createPath is const, and atomic because path() is called from several
    // threads at once.
    mutable std::atomic<int> builds{0};

protected:
    QPainterPath createPath() const override
    {
        ++builds;
        QPainterPath path;
        path.addRect(QRectF(0, 0, 10, 10));
        return path;
    }
};

constexpr double kBase = 100'000'000; // far from the origin, as real map points are

} // namespace

TEST(OverlayPathRenderer, ThePathIsBuiltOnceForConcurrentTilesAndAgainAfterInvalidation)
{
    Polygon square({{kBase, kBase}, {kBase + 10, kBase}, {kBase + 10, kBase + 10}});
    CountingRenderer renderer(&square);
    // Six threads ask 50 times each, so 300 calls must share one build, including those that
    // arrive while the path is not yet built.
    std::vector<std::thread> threads;
    for (int i = 0; i < 6; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < 50; ++k)
                EXPECT_FALSE(renderer.path().isEmpty());
        });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(renderer.builds.load(), 1);
    renderer.invalidatePath();
    renderer.path();
    EXPECT_EQ(renderer.builds.load(), 2);
}

TEST(OverlayPathRenderer, StrokeWidthDashesAndPhaseAreScreenPointsAtTheZoomScale)
{
    Polyline line({{0, 0}, {100, 0}});
    PolylineRenderer renderer(&line);
    renderer.setStrokeColor(Qt::red);
    renderer.setLineWidth(3);
    renderer.setLineDashPattern({12, 6});
    renderer.setLineDashPhase(6);
    renderer.setLineCap(Qt::FlatCap);
    renderer.setLineJoin(Qt::MiterJoin);
    renderer.setMiterLimit(4);
    // The pen works in drawing units, so widths are divided by the zoom scale: 3 / 0.25 = 12.
    const QPen pen = renderer.strokePen(0.25);
    EXPECT_DOUBLE_EQ(pen.widthF(), 12) << "3 points at a quarter point per map point";
    // Qt counts dashes in pen widths: 12 points are 48 drawing units, four pen widths.
    ASSERT_EQ(pen.dashPattern().size(), 2);
    EXPECT_DOUBLE_EQ(pen.dashPattern()[0] * pen.widthF(), 48);
    // The 6-point gap and the 6-point phase both become 6 / 0.25 = 24 units, which the pen holds
    // as two widths of 12. Multiplying by the width undoes Qt's unit.
    EXPECT_DOUBLE_EQ(pen.dashPattern()[1] * pen.widthF(), 24);
    EXPECT_DOUBLE_EQ(pen.dashOffset() * pen.widthF(), 24);
    EXPECT_EQ(pen.capStyle(), Qt::FlatCap);
    EXPECT_EQ(pen.joinStyle(), Qt::MiterJoin);
    EXPECT_DOUBLE_EQ(pen.miterLimit(), 4);
}

TEST(OverlayPathRenderer, PolygonsAndCirclesFillInsideAndStrokeTheirEdge)
{
    // A 100 x 100 square inside a 256 tile at one point per map point.
    Polygon square({{kBase + 50, kBase + 50}, {kBase + 150, kBase + 50}, {kBase + 150, kBase + 150}, {kBase + 50, kBase + 150}});
    PolygonRenderer polygon(&square);
    polygon.setFillColor(Qt::green);
    polygon.setStrokeColor(Qt::blue);
    polygon.setLineWidth(4);
    const MapRect tile = MapRectMake(kBase, kBase, 256, 256);
    const QImage drawn = drawTile(polygon, tile, 1);
    EXPECT_EQ(drawn.pixelColor(100, 100), QColor(Qt::green));
    // The left edge lies at x = 50 and the stroke is 4 wide, so it covers 48 to 52. Stroking
    // before filling would leave green on its inner half.
    EXPECT_EQ(drawn.pixelColor(50, 100), QColor(Qt::blue)) << "the edge is stroked over the fill";
    EXPECT_FALSE(inked(drawn, 20, 20));
    EXPECT_TRUE(isBlank(drawTile(polygon, MapRectMake(kBase + 1000, kBase, 256, 256), 1)))
        << "a tile far away stays empty";

    const LocationCoordinate2D centre = CoordinateForMapPoint({kBase + 128, kBase + 128});
    // Circle takes its radius in metres, so 100 map points are converted at the centre's own
    // latitude; metres per map point change with latitude.
    const double metres = 100 * MetersPerMapPointAtLatitude(centre.latitude);
    Circle circle(centre, metres);
    CircleRenderer ring(&circle);
    ring.setFillColor(Qt::red);
    const QImage disc = drawTile(ring, tile, 1);
    EXPECT_EQ(disc.pixelColor(128, 128), QColor(Qt::red));
    EXPECT_EQ(disc.pixelColor(128, 40), QColor(Qt::red)) << "88 points from the centre is inside the radius";
    // The pixel is 78 points from the centre both ways, about 110 in a straight line: inside the
    // box from 28 to 228 but beyond the radius of 100.
    EXPECT_FALSE(inked(disc, 50, 50)) << "the tile's corner of the circle's box lies outside it";
}

TEST(PolylineRenderer, ALineCrossingTwoTilesIsDrawnInBothWithoutAGapAtTheEdge)
{
    Polyline line({{kBase + 10, kBase + 100}, {kBase + 500, kBase + 100}});
    PolylineRenderer renderer(&line);
    renderer.setStrokeColor(Qt::red);
    renderer.setLineWidth(6);
    const QImage left = drawTile(renderer, MapRectMake(kBase, kBase, 256, 256), 1, 2);
    const QImage right = drawTile(renderer, MapRectMake(kBase + 256, kBase, 256, 256), 1, 2);
    // At two pixels per point the line runs along row 200. Column 511 here and column 0 of the
    // right tile touch the shared edge from both sides, so a gap there would show in one of them.
    for (int x : {30, 200, 511})
        EXPECT_TRUE(inked(left, x, 200)) << x;
    for (int x : {0, 300, 480})
        EXPECT_TRUE(inked(right, x, 200)) << x;
    EXPECT_FALSE(inked(left, 200, 220)) << "6 points wide is 12 pixels at 2x: 10 rows off is clear";
    // The 12-pixel stroke covers rows 194 to 206.
    EXPECT_TRUE(inked(left, 200, 205));
    // The end at 500 is 244 points into this tile, pixel 488, so 480 is inked and 500 lies past
    // even a cap of half the line width.
    EXPECT_FALSE(inked(right, 500, 200)) << "the line ends at 500";
}

TEST(PolylineRenderer, SimplifiedCopiesStayWithinHalfAPointAndAreKeptForTheLastFewZooms)
{
    // A wiggle of 0.2 map points along a straight run, then a real corner.
    std::vector<MapPoint> points;
    // Odd points sit 0.2 off the line. Half a screen point is 0.03 map points at scale 16, so they
    // stay, but 0.5 at scale 1, so they go.
    for (int i = 0; i <= 1000; ++i)
        points.push_back({kBase + i, kBase + (i % 2) * 0.2});
    points.push_back({kBase + 1000, kBase + 500});
    Polyline line(points);
    PolylineRenderer renderer(&line);

    const PolylineDrawingPointsPtr fine = renderer.simplifiedPoints(16);
    const PolylineDrawingPointsPtr coarse = renderer.simplifiedPoints(1);
    EXPECT_GT(fine->points.size(), 900u) << "at 16 points per map point the wiggle shows";
    // Blocks of the simplification keep their ends: a few points beside the corner.
    EXPECT_LE(coarse->points.size(), 4u) << "at one point per map point the wiggle is below tolerance";
    EXPECT_EQ(coarse->points.back(), renderer.pointForMapPoint(points.back()));
    // log2(0.9) is about -0.15, less than a quarter level below scale 1. Comparing addresses shows
    // that the copy was reused, not rebuilt with equal points.
    EXPECT_EQ(renderer.simplifiedPoints(0.9).get(), coarse.get()) << "same quarter level, same copy";

    // Scales 1/2, 1/4 and so on each need a copy of their own, enough of them to push out the one
    // for scale 1.
    for (int level = 1; level <= PolylineRenderer::kCachedLevels; ++level)
        renderer.simplifiedPoints(std::exp2(-level));
    // coarse still holds the old copy, so a rebuilt one cannot turn up at the same address.
    EXPECT_NE(renderer.simplifiedPoints(1).get(), coarse.get()) << "the least recently used copy went";
}

TEST(PolylineRenderer, SimplificationKeepsEndsAndEveryPointFartherThanTheTolerance)
{
    struct Case { std::vector<QPointF> points; double tolerance; size_t want; const char *why; };
    // Each case gives the points, the tolerance, the number expected to remain and the reason. The
    // tolerance is in the same units as the points: a bump of 0.4 goes at 0.5, a corner of 3
    // stays.
    const Case cases[] = {
        {{{0, 0}, {5, 0}, {10, 0}}, 0.5, 2, "a straight run keeps its ends"},
        {{{0, 0}, {5, 3}, {10, 0}}, 0.5, 3, "a corner far beyond the tolerance stays"},
        {{{0, 0}, {0.1, 0}, {0.2, 0}, {10, 0}}, 0.5, 2, "points crowding the start go"},
        {{{0, 0}, {10, 0}}, 0.5, 2, "two points are left alone"},
        {{{0, 0}, {5, 0.4}, {10, 0}}, 0.5, 2, "a bump below the tolerance goes"},
    };
    for (const Case &c : cases) {
        const std::vector<QPointF> kept = SimplifiedPolyline(c.points, c.tolerance);
        EXPECT_EQ(kept.size(), c.want) << c.why;
        EXPECT_EQ(kept.front(), c.points.front()) << c.why;
        EXPECT_EQ(kept.back(), c.points.back()) << c.why;
    }
}

TEST(PolylineRenderer, SegmentsClipToTheTileAndRunsSkipTilesFarAway)
{
    struct Case { QPointF a, b; bool inside; QPointF wantA, wantB; const char *why; };
    const QRectF rect(0, 0, 10, 10);
    // The last segment follows y = x + 10 and meets the square only at (0, 10). That counts as
    // inside, and both ends collapse onto the corner.
    const Case cases[] = {
        {{-5, 5}, {15, 5}, true, {0, 5}, {10, 5}, "crossing both sides"},
        {{2, 2}, {8, 8}, true, {2, 2}, {8, 8}, "wholly inside"},
        {{-5, -5}, {-1, 20}, false, {}, {}, "left of it"},
        {{-5, 5}, {5, 15}, true, {-0.0, 10}, {-0.0, 10}, "touching the corner only"},
    };
    for (const Case &c : cases) {
        // Clipping moves the ends in place, so it works on copies and the case stays intact. Ends
        // are compared only for segments that meet the rectangle.
        QPointF a = c.a, b = c.b;
        EXPECT_EQ(ClipSegmentToRect(a, b, rect), c.inside) << c.why;
        if (c.inside) {
            EXPECT_NEAR(a.x(), c.wantA.x(), 1e-9) << c.why;
            EXPECT_NEAR(a.y(), c.wantA.y(), 1e-9) << c.why;
            EXPECT_NEAR(b.x(), c.wantB.x(), 1e-9) << c.why;
            EXPECT_NEAR(b.y(), c.wantB.y(), 1e-9) << c.why;
        }
    }

    // A line running east for 640 points in ten runs: a tile over the fifth run meets it alone.
    std::vector<QPointF> points;
    for (int i = 0; i <= 640; ++i)
        points.emplace_back(i, 0);
    const PolylineRunIndex index(points);
    // 641 points make 640 segments, 64 to a run. Neighbouring runs share an end point, so no
    // segment falls between them.
    EXPECT_EQ(index.runCount(), 10);
    std::vector<std::pair<qsizetype, qsizetype>> stretches;
    index.forEachStretchMeeting(QRectF(270, -5, 10, 10), [&](qsizetype first, qsizetype last) {
        stretches.emplace_back(first, last);
    });
    ASSERT_EQ(stretches.size(), 1u);
    // The rectangle spans x from 270 to 280, inside the fifth run, which goes from point 256 to
    // point 320 with both ends included.
    EXPECT_EQ(stretches[0], std::make_pair(qsizetype(256), qsizetype(320)));
    // Points 0 to 200 lie in the first four runs, which end at 256, short of 270; a stretch up to
    // 300 enters the fifth.
    EXPECT_FALSE(index.mayMeet(0, 200, QRectF(270, -5, 10, 10)));
    EXPECT_TRUE(index.mayMeet(0, 300, QRectF(270, -5, 10, 10)));
}

TEST(PolylineRenderer, TilesDrawnFromSeveralThreadsAtOnceMatchTilesDrawnOneByOne)
{
    // A long wavy track across a 4 x 4 block of tiles.
    std::vector<MapPoint> points;
    // The track is 20000 * 0.05 = 1000 points long and swings between 112 and 912 down the block,
    // so it stays within the 1024 points the tiles cover.
    for (int i = 0; i < 20000; ++i)
        points.push_back({kBase + i * 0.05, kBase + 512 + 400 * std::sin(i / 900.0)});
    Polyline line(points);
    PolylineRenderer renderer(&line);
    renderer.setStrokeColor(Qt::darkGreen);
    renderer.setLineWidth(4);
    std::vector<MapRect> tiles;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            tiles.push_back(MapRectMake(kBase + x * 256, kBase + y * 256, 256, 256));

    std::vector<QImage> together(tiles.size());
    {
        std::vector<std::thread> workers;
        std::atomic<size_t> next{0};
        for (int w = 0; w < 4; ++w)
            workers.emplace_back([&] {
                // next++ hands each index to one worker, and the vector already has its full size,
                // so workers write to separate elements without a lock.
                for (size_t i; (i = next++) < tiles.size();)
                    together[i] = drawTile(renderer, tiles[i], 1, 2);
            });
        for (std::thread &worker : workers)
            worker.join();
    }
    // The reference comes from a second renderer, so it uses nothing the threads have built.
    PolylineRenderer alone(&line);
    alone.setStrokeColor(Qt::darkGreen);
    alone.setLineWidth(4);
    int inkedTiles = 0;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const QImage serial = drawTile(alone, tiles[i], 1, 2);
        EXPECT_EQ(together[i], serial) << "tile " << i;
        // Blank tiles would match each other too, so the count proves that real drawing was
        // compared.
        inkedTiles += isBlank(serial) ? 0 : 1;
    }
    EXPECT_GE(inkedTiles, 4) << "the track crosses several tiles";

    // A filled ring with curves drawn on all threads at once: each draws its own copy of the
    // one shared path.
    const LocationCoordinate2D centre = CoordinateForMapPoint({kBase + 512, kBase + 512});
    // A radius of 450 about the middle, 512, keeps the ring between 62 and 962, inside the block.
    Circle circle(centre, 450 * MetersPerMapPointAtLatitude(centre.latitude));
    CircleRenderer ring(&circle);
    // The fill is translucent, so an area painted twice would come out denser and fail the
    // comparison.
    ring.setFillColor(QColor(255, 0, 0, 120));
    ring.setStrokeColor(Qt::blue);
    ring.setLineWidth(3);
    {
        std::vector<std::thread> workers;
        std::atomic<size_t> next{0};
        for (int w = 0; w < 4; ++w)
            workers.emplace_back([&] {
                for (size_t i; (i = next++) < tiles.size();)
                    together[i] = drawTile(ring, tiles[i], 1, 2);
            });
        for (std::thread &worker : workers)
            worker.join();
    }
    // Here the same renderer draws the reference, after the workers have joined, so this also
    // shows that its shared path came through the threads unchanged.
    for (size_t i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(together[i], drawTile(ring, tiles[i], 1, 2)) << "circle tile " << i;
}
