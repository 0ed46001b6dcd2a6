// The drawn tiles of lines: drawn only where a line passes, kept in a cache that never lets go
// of what is on screen, and a line made again shows the tiles of the one it replaced.
#include "MapViewTestSupport.h"

#include "Platform/Map/Overlay.h"
#include "Platform/Map/PolylineRenderer.h"
#include "support/TestUtilities.h"

#include <QCoreApplication>
#include <QImage>
#include <QMutex>
#include <QWaitCondition>

#include <gtest/gtest.h>

#include <atomic>

using namespace platform;
using namespace map_testing;
using testing_support::waitUntil;

namespace {

constexpr int kZoom = 12;
const double kTileEdge = kMapWorldEdge / double(1 << kZoom);
const QColor kRed(220, 30, 30);
const QColor kGreen(30, 200, 30);

MapPoint tileCentre(qint64 x, qint64 y)
{
    return {(double(x) + 0.5) * kTileEdge, (double(y) + 0.5) * kTileEdge};
}

class CountingLineRenderer : public PolylineRenderer
{
public:
    explicit CountingLineRenderer(Polyline *line) : PolylineRenderer(line)
    {
        setStrokeColor(kRed);
        setLineWidth(4);
    }
    void drawMapRect(const MapRect &mapRect, double zoomScale, QPainter &context) override
    {
        ++drawn;
        PolylineRenderer::drawMapRect(mapRect, zoomScale, context);
    }
    std::atomic<int> drawn{0};
};

// Fills the overlay's bounds once the test lets it.
class GatedFillRenderer : public FillRenderer
{
public:
    GatedFillRenderer(Overlay *overlay, QColor colour) : FillRenderer(overlay, colour) {}
    void drawMapRect(const MapRect &mapRect, double zoomScale, QPainter &context) override
    {
        {
            QMutexLocker lock(&mutex);
            blocked = true;
            while (!released)
                open.wait(&mutex);
        }
        FillRenderer::drawMapRect(mapRect, zoomScale, context);
    }
    void release()
    {
        QMutexLocker lock(&mutex);
        released = true;
        open.wakeAll();
    }
    QMutex mutex;
    QWaitCondition open;
    bool released = false;
    std::atomic<bool> blocked{false};
};

class MapLineTilesTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        map = std::make_unique<MapViewBase>();
        map->setDelegate(&delegate);
    }
    void TearDown() override
    {
        map.reset();
        UiTest::TearDown();
    }
    // Three by three tiles of zoom 12, the middle one at the centre.
    void showTilesAround(qint64 x, qint64 y)
    {
        prepareMap(*map, CoordinateForMapPoint(tileCentre(x, y)), kZoom, {768, 768});
    }
    // The map asks for its tiles once the event loop turns.
    bool settled()
    {
        QCoreApplication::processEvents();
        return waitUntil([&] { return map->tileCompositor().pendingCount() == 0; }, 5000);
    }
    // Read from the grab itself: the tests of this suite run in parallel processes and share
    // the picture's file.
    QColor centrePixel()
    {
        testing_support::renderToPng(*map, QStringLiteral("Map/MapLineTiles"));
        return map->grab().toImage().pixelColor(384, 384);
    }
    static qint64 tileBytes() { return 256 * 256 * 4; }

    RecordingDelegate delegate;
    std::unique_ptr<MapViewBase> map;
};

bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) < 30 && std::abs(a.green() - b.green()) < 30 && std::abs(a.blue() - b.blue()) < 30;
}

} // namespace

// An L along the top row and down the right column of three by three tiles: its box touches
// all nine, the line only five. The other four are flags, not transparent pictures.
TEST_F(MapLineTilesTest, ALineDrawsOnlyTheTilesItPassesAndKeepsTheEmptyOnesAsFlags)
{
    Polyline line({tileCentre(100, 200), tileCentre(102, 200), tileCentre(102, 202)});
    std::shared_ptr<CountingLineRenderer> renderer;
    delegate.makeRenderer = [&](Overlay *overlay) -> std::shared_ptr<OverlayRenderer> {
        renderer = std::make_shared<CountingLineRenderer>(qobject_cast<Polyline *>(overlay));
        return renderer;
    };
    showTilesAround(101, 201);
    map->addOverlay(&line);
    ASSERT_TRUE(settled());

    const auto statistics = map->tileCompositor().statistics();
    EXPECT_EQ(renderer->drawn, 5);
    EXPECT_EQ(statistics.tilesEmpty, 4);
    EXPECT_EQ(statistics.tilesPublished, 9);
    EXPECT_LT(map->tileCompositor().cacheBytes(), 5 * tileBytes() + 4 * 1024) << "an empty tile holds no image";

    map->tileCompositor().requestTiles(map->camera());
    EXPECT_EQ(map->tileCompositor().statistics().jobsStarted, statistics.jobsStarted) << "flags are not asked again";
}

// However small the cache, what is on screen stays in it and is never asked for again; what
// went off screen leaves first.
TEST_F(MapLineTilesTest, TheCacheNeverDropsWhatIsOnScreenAndLetsGoOfTheRestFirst)
{
    Polygon world({{0, 0}, {kMapWorldEdge, 0}, {kMapWorldEdge, kMapWorldEdge}, {0, kMapWorldEdge}});
    delegate.makeRenderer = [&](Overlay *overlay) -> std::shared_ptr<OverlayRenderer> {
        return std::make_shared<FillRenderer>(overlay, kGreen);
    };
    map->tileCompositor().setCacheCapacity(4 * tileBytes());
    showTilesAround(101, 201);
    map->addOverlay(&world);
    ASSERT_TRUE(settled()) << "a screen larger than the cache is drawn once, not again and again";
    const qint64 onScreen = map->tileCompositor().cacheBytes();
    EXPECT_GE(onScreen, 9 * tileBytes()) << "the whole screen stays although the cache holds four";
    const qint64 started = map->tileCompositor().statistics().jobsStarted;
    map->tileCompositor().requestTiles(map->camera());
    EXPECT_EQ(map->tileCompositor().statistics().jobsStarted, started);
    EXPECT_TRUE(near(centrePixel(), kGreen));

    map->setCenterCoordinate(CoordinateForMapPoint(tileCentre(131, 201)));
    ASSERT_TRUE(settled());
    EXPECT_LE(map->tileCompositor().cacheBytes(), onScreen + 1024) << "the tiles gone off screen left";
    EXPECT_GT(map->tileCompositor().statistics().peakCacheBytes, 0);
}

// A line made again with more points takes the old one's place and shows its tiles until
// its own are drawn, so it never blinks; then only its own tiles are kept.
TEST_F(MapLineTilesTest, AReplacementShowsTheTilesOfTheOverlaysItReplacedUntilItsOwnAreDrawn)
{
    const MapPoint c = tileCentre(101, 201);
    const double h = kTileEdge / 4;
    Polygon below({{c.x - 4 * h, c.y - 4 * h}, {c.x - 3 * h, c.y - 4 * h}, {c.x - 3 * h, c.y - 3 * h}});
    Polygon old({{c.x - h, c.y - h}, {c.x + h, c.y - h}, {c.x + h, c.y + h}, {c.x - h, c.y + h}});
    Polygon above({{c.x + 3 * h, c.y + 3 * h}, {c.x + 4 * h, c.y + 3 * h}, {c.x + 4 * h, c.y + 4 * h}});
    const double g = 1.5 * h; // still inside the middle tile
    Polygon grown({{c.x - g, c.y - g}, {c.x + g, c.y - g}, {c.x + g, c.y + g}, {c.x - g, c.y + g}});
    std::shared_ptr<GatedFillRenderer> gated;
    struct Release
    {
        std::shared_ptr<GatedFillRenderer> &gated;
        ~Release()
        {
            if (gated)
                gated->release();
        }
    } release{gated};
    delegate.makeRenderer = [&](Overlay *overlay) -> std::shared_ptr<OverlayRenderer> {
        if (overlay != &grown)
            return std::make_shared<FillRenderer>(overlay, overlay == &old ? kRed : kGreen);
        gated = std::make_shared<GatedFillRenderer>(overlay, kGreen);
        return gated;
    };
    showTilesAround(101, 201);
    map->addOverlays({&below, &old, &above});
    ASSERT_TRUE(settled());
    ASSERT_TRUE(near(centrePixel(), kRed));
    const qint64 bytes = map->tileCompositor().cacheBytes();

    map->replaceOverlays({&old}, &grown);
    EXPECT_EQ(map->overlays(), (QList<Overlay *>{&below, &grown, &above})) << "in the old one's place";
    ASSERT_TRUE(waitUntil([&] { return gated->blocked.load(); }));
    EXPECT_TRUE(near(centrePixel(), kRed)) << "the old tile stands in while the new one is drawn";

    gated->release();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(near(centrePixel(), kGreen));
    EXPECT_EQ(map->tileCompositor().cacheBytes(), bytes) << "the stand-ins went with the new tiles";
}
