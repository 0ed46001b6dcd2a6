/*
 * Drives a real map widget with calls, synthetic input, a loopback tile server and a fed location
 * source, then checks its pixels, counters and delegate reports. A camera or overlay change leads
 * to tile jobs, whose results the compositor publishes and a later grab shows. Because that work
 * is asynchronous, tests wait for a sign of it and for an empty queue before they read pixels.
 * Gestures run on a clock that the tests move by hand. The clustering tests use a second map of
 * their own, and the last test follows moving points.
 */
#include "MapViewTestSupport.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Map/ClusteringMapView.h"
#include "Platform/Map/Overlay.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QMutex>
#include <QPushButton>
#include <QTest>
#include <QWaitCondition>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>
#include <thread>

using namespace platform;
using namespace map_testing;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;
using testing_support::waitUntil;

namespace {

// Grabbed pixels are compared with these for exact equality, so a change of shade in what the map
// paints has to be repeated here.
const QColor kBackground(238, 235, 228);
const QColor kPin(230, 45, 45);
const QColor kGreen(0, 200, 0);

// Gives each test a fresh map wired to a recording delegate. The map holds overlays by plain
// pointer, so the tests own them.
class MapViewTest : public UiTest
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
        // The map goes first, while the delegate and the tile overlay it refers to still exist and
        // before the base fixture is taken down.
        map.reset();
        UiTest::TearDown();
    }

    // Serves /tile?x=&y=&z= with tiles of tileColour; tiles for which refuse holds fail.
    void serveTiles(std::function<bool(qint64 x, qint64 y, int z)> refuse = {})
    {
        // A failed ASSERT returns from this helper only; the calling test would go on with tiles
        // still null.
        ASSERT_TRUE(server.listen());
        // The handler keeps its own copy of refuse, because it answers requests long after this
        // call has returned. A missing query value counts as 0.
        server.route("GET", "/tile", [refuse](const testing_support::HttpRequestRecord &request) {
            const qint64 x = request.queryValue("x").value_or("0").toLongLong();
            const qint64 y = request.queryValue("y").value_or("0").toLongLong();
            const int z = request.queryValue("z").value_or("0").toInt();
            if (refuse && refuse(x, y, z))
                return HttpResponse::text("unavailable", "text/plain", 503);
            return HttpResponse::text(tilePng(x, y, z), "image/png");
        });
        tiles = std::make_unique<HttpTileOverlay>(server.url("/tile") + "?x={x}&y={y}&z={z}");
    }

    // The count is also zero before the map has asked for anything, so on its own this can succeed
    // too early. Tests that read pixels first wait for a published tile, a load result or a
    // blocked worker.
    bool settled()
    {
        return waitUntil([&] { return map->tileCompositor().pendingCount() == 0; });
    }

    // The picture is written under this name and read back from the file; a file that cannot be
    // read gives a null image.
    QImage picture(const QString &name)
    {
        return QImage(testing_support::renderToPng(*map, name));
    }

    // Uses view points directly as pixel indexes, which holds at one pixel per point. Fractions
    // are rounded to the nearest pixel.
    QColor pixel(const QImage &image, const QPointF &point)
    {
        return image.pixelColor(point.toPoint());
    }

    // Members are destroyed in reverse order, so what the map refers to is declared before it and
    // outlives it even without the reset in TearDown.
    LoopbackHttpServer server;
    std::unique_ptr<HttpTileOverlay> tiles;
    RecordingDelegate delegate;
    std::unique_ptr<MapViewBase> map;
};

} // namespace

TEST_F(MapViewTest, DrawsLoopbackTilesOverlaysAndAnnotationsWhereTheirCoordinatesAre)
{
    serveTiles();
    delegate.makeRenderer = [](Overlay *overlay) -> std::shared_ptr<OverlayRenderer> {
        // No renderer is supplied for the tile overlay, and its tiles are still expected on
        // screen; only the square needs one.
        if (qobject_cast<TileOverlay *>(overlay))
            return nullptr;
        return std::make_shared<FillRenderer>(overlay, kGreen);
    };
    prepareMap(*map, {0, 0}, 1);
    map->addOverlay(tiles.get());
    std::unique_ptr<Polygon> square(Polygon::polygonWithCoordinates({{20, 20}, {20, 30}, {30, 30}, {30, 20}}));
    map->addOverlay(square.get());
    auto pin = std::make_shared<PointAnnotation>(LocationCoordinate2D{-40, -60}, "pin");
    map->addAnnotation(pin);

    // Four tiles of the server's overlay and at least one of the square, which lies wholly in the
    // north-eastern tile.
    ASSERT_TRUE(waitUntil([&] { return map->tileCompositor().statistics().tilesPublished >= 5; }));
    ASSERT_TRUE(settled());
    const QImage image = picture("map_tiles_overlay_annotation");
    ASSERT_FALSE(image.isNull());
    // Zoom 1 in a 256-point view centred on 0,0: a quarter of each of the four tiles.
    EXPECT_EQ(pixel(image, {64, 64}), tileColour(0, 0, 1));
    EXPECT_EQ(pixel(image, {192, 64}), tileColour(1, 0, 1));
    EXPECT_EQ(pixel(image, {64, 192}), tileColour(0, 1, 1));
    EXPECT_EQ(pixel(image, {192, 192}), tileColour(1, 1, 1));
    // The view touches four tiles at this zoom, so a fifth request would mean that one was fetched
    // twice or without need.
    EXPECT_EQ(server.requestsTo("/tile").size(), 4);

    // The drawn square is over its coordinates, on top of the tiles.
    EXPECT_EQ(pixel(image, map->convertCoordinateToPoint({25, 25})), kGreen);
    // Latitude 35 is north of the square, which ends at 30, yet still in the same tile, so the
    // bare tile colour must show.
    EXPECT_EQ(pixel(image, map->convertCoordinateToPoint({35, 25})), tileColour(1, 0, 1));

    // The pin's view is centred on its coordinate and drawn there.
    AnnotationView *view = map->viewForAnnotation(pin.get());
    ASSERT_NE(view, nullptr);
    const QPointF at = map->convertCoordinateToPoint(pin->coordinate());
    // QRect::center() works on whole pixels: a view at x 10 and 20 wide gives 19 where the true
    // centre is 20. The half point and the tolerance of one absorb that rounding.
    EXPECT_NEAR(view->geometry().center().x() + 0.5, at.x(), 1.0);
    EXPECT_NEAR(view->geometry().center().y() + 0.5, at.y(), 1.0);
    EXPECT_EQ(pixel(image, at), kPin);
}

TEST_F(MapViewTest, NeverWaitsForATileAndShowsBackgroundOrCoarserTilesWhereTilesAreMissing)
{
    // The eastern half of the world has no server.
    serveTiles([](qint64 x, qint64, int z) { return x >= (qint64(1) << z) / 2; });
    prepareMap(*map, {0, 0}, 1);
    map->addOverlay(tiles.get());
    // Nothing has arrived yet, and painting does not wait for it.
    const QImage first = map->grab().toImage();
    EXPECT_EQ(pixel(first, {64, 64}), kBackground);

    // Either result will do, since the order in which the server's answers arrive is not fixed.
    ASSERT_TRUE(waitUntil([&] { return delegate.loadFailures + delegate.loadsFinished > 0; }));
    ASSERT_TRUE(settled());
    EXPECT_GE(delegate.loadFailures, 1);
    QImage image = picture("map_half_offline");
    EXPECT_EQ(pixel(image, {64, 64}), tileColour(0, 0, 1));
    // At zoom 1 the server refuses x of 1 and above, so the tile under this pixel cannot arrive.
    EXPECT_EQ(pixel(image, {192, 64}), kBackground);

    // One level in, before the new tiles come, the coarser ones stand in for them.
    const qint64 published = map->tileCompositor().statistics().tilesPublished;
    map->setZoomLevel(2);
    image = map->grab().toImage();
    // At zoom 2 the world is 1024 points wide and the view starts at 384. Pixel 64 is world point
    // 448, in tile 1 of its row and column, whose parent at zoom 1 is tile 0,0.
    EXPECT_EQ(pixel(image, {64, 64}), tileColour(0, 0, 1));
    ASSERT_TRUE(waitUntil([&] { return map->tileCompositor().statistics().tilesPublished >= published + 4; }));
    ASSERT_TRUE(settled());
    image = map->grab().toImage();
    // The same pixel now shows its own tile 1,1 of zoom 2 in place of the parent.
    EXPECT_EQ(pixel(image, {64, 64}), tileColour(1, 1, 2));
    // A failed tile is not asked for again at every frame.
    const auto asked = server.requestsTo("/tile").size();
    // A repaint, a turn of the event loop and a direct request give the map three occasions to ask
    // again; the server's count must not move.
    map->update();
    QApplication::processEvents();
    map->tileCompositor().requestTiles(map->camera());
    EXPECT_EQ(server.requestsTo("/tile").size(), asked);
}

TEST_F(MapViewTest, DraggingPansUnderTheFingerAndAFlingGlidesOn)
{
    prepareMap(*map, {30, 110}, 10);
    // Preparing the map may already have reported region changes, so counting starts here.
    delegate.willChange = delegate.didChange = 0;
    const QPointF from(60, 60), to(160, 110);
    const LocationCoordinate2D grabbed = map->convertPointToCoordinate(from);

    // A drag that comes to rest before the release: the grabbed place is under the finger.
    ui_testing::press(map.get(), from);
    // Each step covers 20 points across and 10 down in 0.02 s, about 1000 points a second across.
    // Let go at that speed, the map would glide.
    for (int i = 1; i <= 5; ++i) {
        Clock::advance(0.02);
        ui_testing::move(map.get(), from + (to - from) * (i / 5.0));
    }
    // Resting 0.3 s and then moving to the same spot leaves no speed at the release, so the map
    // must stay exactly where the finger put it.
    Clock::advance(0.3);
    ui_testing::move(map.get(), to);
    ui_testing::release(map.get(), to);
    QPointF now = map->convertCoordinateToPoint(grabbed);
    EXPECT_NEAR(now.x(), to.x(), 1e-6);
    EXPECT_NEAR(now.y(), to.y(), 1e-6);
    // Five moves, a rest and a release count as one region change.
    EXPECT_EQ(delegate.willChange, 1);
    EXPECT_EQ(delegate.didChange, 1);

    // A fling keeps going the way it went.
    const LocationCoordinate2D flung = map->convertPointToCoordinate(from);
    // The same path without the rest, so the release happens at speed.
    ui_testing::drag(map.get(), from, to, 5, 0.02);
    now = map->convertCoordinateToPoint(flung);
    // The drag went 100 across and 50 down; margins of 50 and 25 beyond its end keep that slope.
    EXPECT_GT(now.x(), to.x() + 50);
    EXPECT_GT(now.y(), to.y() + 25);
    EXPECT_EQ(delegate.didChange, 2) << "the glide belongs to the same region change";
}

TEST_F(MapViewTest, WheelAndDoubleTapZoomAboutThePointerAndASingleTapReportsTheMap)
{
    prepareMap(*map, {30, 110}, 10);
    const QPointF at(70, 90);
    const LocationCoordinate2D under = map->convertPointToCoordinate(at);
    // An angle delta of 120 is one notch of an ordinary wheel, as Qt counts in eighths of a
    // degree.
    QWheelEvent wheel(at, map->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(map.get(), &wheel);
    EXPECT_DOUBLE_EQ(map->zoomLevel(), 10 + MapViewBase::kWheelNotchLevels);
    QPointF now = map->convertCoordinateToPoint(under);
    EXPECT_NEAR(now.x(), at.x(), 1e-6);
    EXPECT_NEAR(now.y(), at.y(), 1e-6);

    ui_testing::doubleTap(map.get(), at);
    // The literal fixes the sum of one notch and one double tap at 1.5 levels, so a change to
    // kWheelNotchLevels has to be carried over here.
    EXPECT_DOUBLE_EQ(map->zoomLevel(), 11.5);
    now = map->convertCoordinateToPoint(under);
    EXPECT_NEAR(now.x(), at.x(), 1e-6);
    EXPECT_NEAR(now.y(), at.y(), 1e-6);
    // A single tap is reported late, so an empty list means something only after the time for such
    // a report has passed.
    Clock::advance(1);
    EXPECT_TRUE(delegate.taps.empty()) << "a double tap is no tap on the map";

    const QPointF single(200, 40);
    const LocationCoordinate2D tapped = map->convertPointToCoordinate(single);
    ui_testing::tap(map.get(), single);
    EXPECT_TRUE(delegate.taps.empty()) << "it might still become a double tap";
    // Long enough for the wait for a second tap to run out, after which the tap is reported once,
    // at the place touched.
    Clock::advance(0.4);
    ASSERT_EQ(delegate.taps.size(), 1u);
    EXPECT_NEAR(delegate.taps[0].latitude, tapped.latitude, 1e-9);
    EXPECT_NEAR(delegate.taps[0].longitude, tapped.longitude, 1e-9);
}

TEST_F(MapViewTest, TwoFingersPinchAndTurnTheMapAndTheRightButtonTurnsIt)
{
    prepareMap(*map, {30, 110}, 10);
    QPointingDevice *device = QTest::createTouchDevice();
    // The coordinate halfway between the two fingers, which a symmetric pinch must leave where it
    // is.
    const LocationCoordinate2D middle = map->convertPointToCoordinate({128, 128});

    // Each statement sends one touch event carrying both fingers: the temporary sequence is
    // committed when it is destroyed at the end of the statement.
    QTest::touchEvent(map.get(), device).press(0, {78, 128}).press(1, {178, 128});
    QTest::touchEvent(map.get(), device).move(0, {28, 128}).move(1, {228, 128});
    QTest::touchEvent(map.get(), device).release(0, {28, 128}).release(1, {228, 128});
    // The fingers go from 100 to 200 points apart, and log2(200 / 100) is 1, so zoom 10 becomes
    // 11.
    EXPECT_NEAR(map->zoomLevel(), 11, 1e-9) << "twice the distance is one level in";
    EXPECT_NEAR(map->cameraHeading(), 0, 1e-9) << "no turn without turning";
    QPointF now = map->convertCoordinateToPoint(middle);
    EXPECT_NEAR(now.x(), 128, 1e-6);
    EXPECT_NEAR(now.y(), 128, 1e-6);

    // Turning the fingers a quarter clockwise turns the map with them: west comes up.
    QTest::touchEvent(map.get(), device).press(0, {78, 128}).press(1, {178, 128});
    // The left finger goes to the top and the right one to the bottom, still 100 points apart, so
    // only the heading may change.
    QTest::touchEvent(map.get(), device).move(0, {128, 78}).move(1, {128, 178});
    QTest::touchEvent(map.get(), device).release(0, {128, 78}).release(1, {128, 178});
    // The heading names the direction at the top of the view: west is 270.
    EXPECT_NEAR(map->cameraHeading(), 270, 1e-6);
    EXPECT_NEAR(map->zoomLevel(), 11, 1e-9);
    // Every gesture so far must have closed the region change it opened.
    EXPECT_EQ(delegate.willChange, delegate.didChange);

    // A turn with the right button about the centre: a quarter clockwise again.
    const auto send = [&](QEvent::Type type, QPointF point, Qt::MouseButtons buttons) {
        QMouseEvent event(type, point, map->mapToGlobal(point), Qt::RightButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(map.get(), &event);
    };
    // From right of the centre at 128,128 to straight below it is a quarter clockwise, as y grows
    // downwards. The heading drops by 90, from 270 to 180.
    send(QEvent::MouseButtonPress, {228, 128}, Qt::RightButton);
    send(QEvent::MouseMove, {128, 228}, Qt::RightButton);
    // The flag is read between move and release, and again after the release, since it holds only
    // while the turn lasts.
    EXPECT_TRUE(map->isUserRotating());
    send(QEvent::MouseButtonRelease, {128, 228}, Qt::NoButton);
    EXPECT_NEAR(map->cameraHeading(), 180, 1e-6);
    EXPECT_FALSE(map->isUserRotating());

    // Switching rotation off also undoes the turn already made, taking the heading from 180 to 0.
    map->setRotateEnabled(false);
    EXPECT_EQ(map->cameraHeading(), 0) << "without rotation the map is north up";
}

// Holds the only worker inside a drawing of zoom 3, changes to zoom 5 and then lets it go. The
// counters and the recorded scales tell which jobs ran, which were dropped and whether any was
// asked for twice.
TEST_F(MapViewTest, OverlayTileJobsOfAnOldZoomAreCancelledAndDuplicatesSkipped)
{
    // One worker whose first drawing waits for the test, so the rest stay queued.
    struct Gate
    {
        // The mutex guards released and scales, which the worker and the test both use; blocked is
        // atomic because the test polls it without the lock.
        QMutex mutex;
        QWaitCondition open;
        bool released = false;
        std::atomic<bool> blocked{false};
        std::vector<double> scales;
    } gate;
    class GatedRenderer : public OverlayRenderer
    {
    public:
        GatedRenderer(Overlay *overlay, Gate &gate) : OverlayRenderer(overlay), m_gate(gate) {}
        void drawMapRect(const MapRect &, double zoomScale, QPainter &) override
        {
            QMutexLocker lock(&m_gate.mutex);
            // The scale is noted before the wait, so a drawing whose result is later dropped is
            // still counted.
            m_gate.scales.push_back(zoomScale);
            m_gate.blocked = true;
            // The loop checks the flag again after each wake-up, which may be spurious. Once the
            // gate is open, later drawings pass straight through.
            while (!m_gate.released)
                m_gate.open.wait(&m_gate.mutex);
        }
        Gate &m_gate;
    };
    // With a single thread one drawing blocks the whole pool, and the remaining jobs stay queued
    // where they can be cancelled.
    map->tileCompositor().threadPool()->setMaxThreadCount(1);
    delegate.makeRenderer = [&](Overlay *overlay) -> std::shared_ptr<OverlayRenderer> {
        return std::make_shared<GatedRenderer>(overlay, gate);
    };
    // Covers the whole world, so the overlay reaches into every tile the view asks for.
    Polygon world({{0, 0}, {kMapWorldEdge, 0}, {kMapWorldEdge, kMapWorldEdge}, {0, kMapWorldEdge}});
    prepareMap(*map, {0, 0}, 3);
    map->addOverlay(&world);
    ASSERT_TRUE(waitUntil([&] { return gate.blocked.load(); }));
    const qint64 oldJobs = map->tileCompositor().statistics().jobsStarted;
    ASSERT_GE(oldJobs, 4);

    map->setZoomLevel(5);
    // The gate is still shut, so the running job has to be counted as cancelled along with the
    // queued ones.
    ASSERT_TRUE(waitUntil([&] { return map->tileCompositor().statistics().jobsCancelled >= oldJobs; }));
    const qint64 started = map->tileCompositor().statistics().jobsStarted;
    // Both calls ask for the tiles of the present camera, whose jobs are all stuck behind the
    // gate.
    map->tileCompositor().requestTiles(map->camera());
    map->tileCompositor().requestTiles(map->camera());
    EXPECT_EQ(map->tileCompositor().statistics().jobsStarted, started) << "tiles in flight are not asked twice";
    {
        // Setting the flag under the mutex keeps the wake-up from falling between the worker's
        // check and its wait.
        QMutexLocker lock(&gate.mutex);
        gate.released = true;
        gate.open.wakeAll();
    }
    ASSERT_TRUE(settled());

    const auto statistics = map->tileCompositor().statistics();
    EXPECT_EQ(statistics.jobsCancelled, oldJobs);
    // With 4 old jobs and 8 started in all, 4 tiles are published.
    EXPECT_EQ(statistics.tilesPublished, started - oldJobs) << "the old zoom's one drawing was dropped";
    QMutexLocker lock(&gate.mutex);
    // With the same numbers there are 5 drawings: the old one already running and the 4 new ones.
    ASSERT_EQ(qint64(gate.scales.size()), 1 + (started - oldJobs)) << "queued old drawings never ran";
    // The blocked drawing came first and belongs to the old zoom; the loop below proves that it
    // was the only one.
    EXPECT_DOUBLE_EQ(gate.scales[0], MapCamera::zoomScaleForLevel(3));
    for (size_t i = 1; i < gate.scales.size(); ++i)
        EXPECT_DOUBLE_EQ(gate.scales[i], MapCamera::zoomScaleForLevel(5));
}

// The removal has to block until the running drawing ends, because the owner deletes the overlay
// right after it. A second thread opens the gate while the removal is under way.
TEST_F(MapViewTest, RemovingAnOverlayWaitsForTheTileBeingDrawnSoItsOwnerMayDeleteIt)
{
    struct Gate
    {
        QMutex mutex;
        QWaitCondition open;
        bool released = false;
        std::atomic<bool> blocked{false};
        std::atomic<bool> finished{false};
        std::atomic<int> drawings{0};
    } gate;
    class GatedRenderer : public OverlayRenderer
    {
    public:
        GatedRenderer(Overlay *overlay, Gate &gate) : OverlayRenderer(overlay), m_gate(gate) {}
        void drawMapRect(const MapRect &, double, QPainter &) override
        {
            // Counted on entry, before the gate, so a drawing that is still blocked is included.
            ++m_gate.drawings;
            QMutexLocker lock(&m_gate.mutex);
            m_gate.blocked = true;
            while (!m_gate.released)
                m_gate.open.wait(&m_gate.mutex);
            // Set only after the wait, so seeing it true proves that the drawing got past the
            // gate.
            m_gate.finished = true;
        }
        Gate &m_gate;
    };
    map->tileCompositor().threadPool()->setMaxThreadCount(1);
    delegate.makeRenderer = [&](Overlay *overlay) -> std::shared_ptr<OverlayRenderer> {
        return std::make_shared<GatedRenderer>(overlay, gate);
    };
    // Held by pointer so that the test can delete it at a chosen moment, while the map and its
    // queue live on.
    auto world = std::make_unique<Polygon>(
        std::vector<MapPoint>{{0, 0}, {kMapWorldEdge, 0}, {kMapWorldEdge, kMapWorldEdge}, {0, kMapWorldEdge}});
    prepareMap(*map, {0, 0}, 3);
    map->addOverlay(world.get());
    ASSERT_TRUE(waitUntil([&] { return gate.blocked.load(); }));

    std::atomic<bool> removing{false};
    // The test thread cannot open the gate itself: it would be waiting in removeOverlay for a
    // worker that waits for the gate. The spin holds the opener back until the removal is about to
    // begin.
    std::thread opener([&] {
        while (!removing)
            std::this_thread::yield();
        QMutexLocker lock(&gate.mutex);
        gate.released = true;
        gate.open.wakeAll();
    });
    removing = true;
    map->removeOverlay(world.get());
    EXPECT_TRUE(gate.finished) << "the removal came back while a worker still read the overlay";
    // The opener may free the worker just before the removal starts; one more tile may then be
    // drawn before it, never after it.
    const int drawnBeforeRemoval = gate.drawings;
    // From here on a queued drawing would use a deleted overlay; the last check makes sure that
    // none ran.
    world.reset();
    // The thread uses gate and removing, both local to this test, so it must end before they do.
    opener.join();
    ASSERT_TRUE(settled());
    EXPECT_EQ(gate.drawings, drawnBeforeRemoval) << "the tiles still queued were never drawn";
}

TEST_F(MapViewTest, AnnotationViewsAreReusedSelectedAndShowCallouts)
{
    int created = 0;
    // Tries the reuse queue first and counts only newly made views. A reused view is returned
    // without setting its annotation here, so the title checked later also shows that the map gave
    // it the new one.
    delegate.makeView = [&](MapViewBase *map, const AnnotationPtr &annotation) -> AnnotationView * {
        if (AnnotationView *reused = map->dequeueReusableAnnotationView("poi"))
            return reused;
        ++created;
        auto *view = new AnnotationView(annotation, "poi");
        view->setCanShowCallout(true);
        view->setRightCalloutAccessoryView(new QPushButton("i"));
        return view;
    };
    // Two groups of twelve points, far apart.
    std::vector<AnnotationPtr> west, east;
    // The remainder steps the latitude and the quotient the longitude, making a grid of four by
    // three points 0.01 degree apart.
    for (int i = 0; i < 12; ++i) {
        west.push_back(std::make_shared<PointAnnotation>(LocationCoordinate2D{0.01 * (i % 4), 0.01 * (i / 4)},
                                                         QString("west %1").arg(i), "a point"));
        east.push_back(std::make_shared<PointAnnotation>(LocationCoordinate2D{0.01 * (i % 4), 50 + 0.01 * (i / 4)},
                                                         QString("east %1").arg(i)));
    }
    // At zoom 12 a degree is about 2913 points, so the grid takes some 87 by 58 points and fits
    // the 256-point view, while the eastern group is 50 degrees away.
    prepareMap(*map, {0.015, 0.01}, 12);
    map->addAnnotations(west);
    map->addAnnotations(east);
    // Twelve, not twenty-four: points out of sight get no view.
    EXPECT_EQ(created, 12);
    for (const auto &a : west)
        EXPECT_NE(map->viewForAnnotation(a.get()), nullptr);

    map->setCenterCoordinate({0.015, 50.01});
    EXPECT_EQ(created, 12) << "the western views serve the eastern points";
    for (const auto &a : west)
        EXPECT_EQ(map->viewForAnnotation(a.get()), nullptr);
    for (const auto &a : east)
        ASSERT_NE(map->viewForAnnotation(a.get()), nullptr);

    AnnotationView *view = map->viewForAnnotation(east[5].get());
    ui_testing::tap(map.get(), QRectF(view->geometry()).center());
    ASSERT_EQ(delegate.selected.size(), 1u);
    EXPECT_EQ(delegate.selected[0], view);
    EXPECT_TRUE(view->isSelected());
    ASSERT_TRUE(map->calloutView()->isVisible());
    EXPECT_EQ(map->calloutView()->titleText(), "east 5");
    // QRect::bottom() is the last row inside the rect, so one more gives the edge itself.
    EXPECT_EQ(map->calloutView()->geometry().bottom() + 1, view->y()) << "the tip touches the view's top";

    auto *button = qobject_cast<QPushButton *>(view->rightCalloutAccessoryView());
    ASSERT_NE(button, nullptr);
    // The button's geometry is relative to the callout, so the callout's position is added to get
    // a point in the map.
    ui_testing::tap(map.get(), QRectF(button->geometry().translated(map->calloutView()->pos())).center());
    ASSERT_EQ(delegate.accessoryTaps.size(), 1u);
    EXPECT_EQ(delegate.accessoryTaps[0], button);
    EXPECT_EQ(map->selectedAnnotations().size(), 1u) << "the accessory does not deselect";

    // An empty corner, clear of the grid around the centre. The tap deselects at once, though its
    // report as a map tap is still waiting.
    ui_testing::tap(map.get(), {250, 250});
    ASSERT_EQ(delegate.deselected.size(), 1u);
    EXPECT_FALSE(map->calloutView()->isVisible());
    EXPECT_TRUE(map->selectedAnnotations().empty());

    // While touches on views are ignored, a tap on one is a tap on the map.
    map->setIgnoresAnnotationTouches(true);
    ui_testing::tap(map.get(), QRectF(map->viewForAnnotation(east[0].get())->geometry()).center());
    EXPECT_EQ(delegate.taps.size(), 1u) << "the blank tap before is settled by this one";
    // Lets the second tap be reported as well. The selected count stays at 1, so the view under
    // the finger did not take it.
    Clock::advance(0.4);
    EXPECT_EQ(delegate.selected.size(), 1u);
    EXPECT_EQ(delegate.taps.size(), 2u);
}

TEST_F(MapViewTest, TheUserLocationComesFromTheLocationManagerAndTrackingFollowsIt)
{
    LocationManager manager;
    // The manager takes ownership on the next line; the plain pointer is kept for feeding
    // locations and is valid while the manager keeps this source.
    auto *feed = new FeedLocationSource(true);
    manager.setSource(std::unique_ptr<LocationSource>(feed));
    prepareMap(*map, {30, 110}, 15);
    map->setLocationManager(&manager);
    map->setShowsUserLocation(true);
    ASSERT_TRUE(feed->isUpdating());

    const LocationCoordinate2D here{30.001, 110.002};
    // The 40 is the accuracy in metres, which the checks below expect as the radius of the circle.
    feed->feed(Location(here, 50, 40, 5, -1, -1, Clock::now()));
    EXPECT_EQ(delegate.userLocationUpdates, 1);
    auto *view = qobject_cast<UserLocationView *>(map->viewForAnnotation(map->userLocation()));
    ASSERT_NE(view, nullptr);
    const QPointF at = map->convertCoordinateToPoint(here);
    EXPECT_NEAR(view->geometry().center().x() + 0.5, at.x(), 1.0);
    EXPECT_NEAR(view->geometry().center().y() + 0.5, at.y(), 1.0);
    // Metres per map point divided by screen points per map point. At zoom 15 and latitude 30 that
    // is about 4.14 m a point, so 40 m make a radius of about 9.7 points.
    const double metresPerPoint = MetersPerMapPointAtLatitude(here.latitude) / map->zoomScale();
    EXPECT_NEAR(view->accuracyRadius(), 40 / metresPerPoint, 1e-6);
    EXPECT_TRUE(map->isUserLocationVisible());
    // Zooming out shrinks the circle with the map.
    map->setZoomLevel(14);
    // metresPerPoint still belongs to zoom 15. One level out halves the radius, which equals 20 m
    // at the old scale.
    EXPECT_NEAR(view->accuracyRadius(), 20 / metresPerPoint, 1e-6);

    // Following centres on the last known location at once, without waiting for the next one.
    map->setUserTrackingMode(UserTrackingMode::Follow);
    EXPECT_NEAR(map->centerCoordinate().latitude, here.latitude, 1e-9);
    const LocationCoordinate2D there{30.01, 110.01};
    feed->feed(Location(there, 50, 40, 5, -1, -1, Clock::now()));
    EXPECT_NEAR(map->centerCoordinate().longitude, there.longitude, 1e-9);

    // Moving the map by hand ends the following.
    ui_testing::drag(map.get(), {50, 50}, {150, 150});
    EXPECT_EQ(map->userTrackingMode(), UserTrackingMode::None);
    // One report for the start of following and one for the drag that ended it.
    ASSERT_EQ(delegate.trackingModes.size(), 2u);
    EXPECT_EQ(delegate.trackingModes.back(), UserTrackingMode::None);

    // Hiding the location also stops the source and takes the view away.
    map->setShowsUserLocation(false);
    EXPECT_FALSE(feed->isUpdating());
    EXPECT_EQ(map->viewForAnnotation(map->userLocation()), nullptr);
}

TEST_F(MapViewTest, RegionsAndPaddedRectsFitTheViewAndConversionsGoThroughOtherWidgets)
{
    prepareMap(*map, {30, 110}, 5, {300, 500});
    // With no latitude span the longitude span alone sets the zoom: 0.2 degree fills the 300
    // points of width.
    map->setRegion({{31.2, 121.5}, {0, 0.2}});
    EXPECT_NEAR(map->region().span.longitudeDelta, 0.2, 1e-9);
    EXPECT_NEAR(map->centerCoordinate().latitude, 31.2, 1e-9);
    // Too close a region stops at the closest zoom.
    map->setRegion({{31.2, 121.5}, {0, 0}});
    // A region of no size would ask for an endless zoom, so the upper limit decides.
    EXPECT_EQ(map->zoomLevel(), map->maximumZoomLevel());
    map->setZoomLevel(40);
    EXPECT_EQ(map->zoomLevel(), map->maximumZoomLevel());
    map->setCenterCoordinate({91, 0});
    EXPECT_NEAR(map->centerCoordinate().latitude, 31.2, 1e-9) << "an invalid centre is ignored";

    const MapRect rect = MapRectForCoordinateRegion({{31.2, 121.5}, {0.1, 0.1}});
    const EdgeInsets padding{60, 0, 60, 0};
    map->setVisibleMapRect(rect, padding, false);
    const QRectF onScreen = map->camera().rectForMapRect(rect);
    EXPECT_GE(onScreen.top(), 60 - 1e-6);
    EXPECT_LE(onScreen.bottom(), 440 + 1e-6);
    // The padding leaves 300 by 380 points. At latitude 31.2 Mercator stretches heights by about
    // 1.17, so the rect is about 351 high when it is 300 wide, and the width is what limits it.
    EXPECT_NEAR(onScreen.width(), 300, 1e-6);
    // Working out the fitting rect must agree with what setVisibleMapRect has just shown for the
    // same rect and padding.
    const MapRect fits = map->mapRectThatFits(rect, padding), visible = map->visibleMapRect();
    EXPECT_NEAR(fits.minX(), visible.minX(), 1e-3);
    EXPECT_NEAR(fits.width(), visible.width(), 1e-3);

    QWidget frame;
    frame.resize(400, 700);
    map->setParent(&frame);
    map->move(50, 100);
    frame.show();
    // The map sits at 50,100 in the frame, so 70,150 in the frame is 20,50 in the map.
    const LocationCoordinate2D c = map->convertPointToCoordinate({70, 150}, &frame);
    const QPointF inMap = map->convertCoordinateToPoint(c);
    EXPECT_NEAR(inMap.x(), 20, 1e-6);
    EXPECT_NEAR(inMap.y(), 50, 1e-6);
    const QPointF inFrame = map->convertCoordinateToPoint(c, &frame);
    EXPECT_NEAR(inFrame.x(), 70, 1e-6);
    EXPECT_NEAR(inFrame.y(), 150, 1e-6);
    // The frame deletes its children when it goes out of scope, and the fixture's unique_ptr would
    // then delete the map a second time.
    map->setParent(nullptr);
}

TEST_F(MapViewTest, OverlaysKeepTheirLevelsAndIndexesAndTheTopOneIsDrawnLast)
{
    // The renderers look their colour up by overlay; at() throws for one that was not entered, so
    // this is filled before any overlay is added.
    std::map<Overlay *, QColor> colours;
    delegate.makeRenderer = [&](Overlay *overlay) -> std::shared_ptr<OverlayRenderer> {
        return std::make_shared<FillRenderer>(overlay, colours.at(overlay));
    };
    const auto square = [] {
        return std::unique_ptr<Polygon>(Polygon::polygonWithCoordinates({{-5, -5}, {-5, 5}, {5, 5}, {5, -5}}));
    };
    auto red = square(), blue = square(), yellow = square(), below = square();
    colours = {{red.get(), QColor(200, 0, 0)}, {blue.get(), QColor(0, 0, 200)},
               {yellow.get(), QColor(200, 200, 0)}, {below.get(), QColor(0, 120, 0)}};
    prepareMap(*map, {0, 0}, 4);
    map->addOverlay(red.get());
    // Index 0 puts blue under red, and yellow then goes directly above blue, giving blue, yellow,
    // red from bottom to top.
    map->insertOverlay(blue.get(), 0);
    map->insertOverlayAbove(yellow.get(), blue.get());
    // Added last but listed first, because the lower level comes before the upper one whatever the
    // order of adding.
    map->addOverlay(below.get(), OverlayLevel::AboveRoads);
    EXPECT_EQ(map->overlays(), (QList<Overlay *>{below.get(), blue.get(), yellow.get(), red.get()}));
    EXPECT_EQ(map->overlaysInLevel(OverlayLevel::AboveLabels),
              (QList<Overlay *>{blue.get(), yellow.get(), red.get()}));

    ASSERT_TRUE(waitUntil([&] { return map->tileCompositor().statistics().tilesPublished >= 4; }));
    ASSERT_TRUE(settled());
    // All four squares cover the centre, so the pixel shows whichever was drawn last.
    EXPECT_EQ(pixel(map->grab().toImage(), {128, 128}), QColor(200, 0, 0));

    // Gone overlays leave the map, and what is under them shows.
    map->removeOverlay(red.get());
    // Deleted without being removed first: the map must drop the overlay by itself and not keep a
    // dangling pointer.
    yellow.reset();
    EXPECT_EQ(map->overlays(), (QList<Overlay *>{below.get(), blue.get()}));
    // There is no wait after the removal, so blue has to come from what the map already holds.
    EXPECT_EQ(pixel(map->grab().toImage(), {128, 128}), QColor(0, 0, 200));
    EXPECT_EQ(map->rendererForOverlay(red.get()), nullptr);
}

TEST_F(MapViewTest, AClusteringMapMergesGroupedPointsPerCellAndPartsThemWhenZoomedIn)
{
    ClusteringMapView clustering;
    prepareMap(clustering, {39.9, 116.4}, 8); // about 1.4 degrees across: cells of 0.14
    std::vector<AnnotationPtr> marks, alarms;
    // The marks spread over 0.02 degree, well within one cell of 0.14.
    for (int i = 0; i < 3; ++i) {
        auto mark = std::make_shared<PointAnnotation>(LocationCoordinate2D{39.9 + 0.01 * i, 116.4 + 0.01 * i});
        mark->setGroupTag("10");
        marks.push_back(mark);
    }
    auto alarm = std::make_shared<PointAnnotation>(LocationCoordinate2D{39.905, 116.405});
    alarm->setGroupTag("20");
    auto ungrouped = std::make_shared<PointAnnotation>(LocationCoordinate2D{39.915, 116.415});
    // Has to be known as ignored before the pass that follows its adding, or that pass could treat
    // it like the others.
    clustering.addIgnoredAnnotations({ungrouped});
    // With false the marks are only added; the call with true below runs the pass that clusters
    // all the points added so far.
    clustering.addClusterableAnnotations(marks, false);
    EXPECT_EQ(clustering.annotations().size(), 3u) << "shown as they are until a pass";
    clustering.addClusterableAnnotations({alarm, ungrouped}, true);

    ASSERT_EQ(clustering.clusters().size(), 1u);
    const ClusterAnnotationPtr cluster = clustering.clusters()[0];
    // The three marks only: the alarm lies among them but has another tag, and the fifth point is
    // ignored.
    EXPECT_EQ(cluster->memberCount(), 3);
    EXPECT_EQ(clustering.annotations().size(), 3u) << "the cluster, the alarm and the ignored point";
    EXPECT_NE(clustering.viewForAnnotation(cluster.get()), nullptr);
    EXPECT_EQ(clustering.viewForAnnotation(marks[0].get()), nullptr);

    // A pass after a region change that keeps the cells keeps the cluster object.
    clustering.setCenterCoordinate({39.901, 116.401});
    ASSERT_EQ(clustering.clusters().size(), 1u);
    // Compares the objects, not their contents, so an equal cluster built anew would fail.
    EXPECT_EQ(clustering.clusters()[0], cluster);

    // Six levels closer makes the cells 64 times smaller, about 0.002 degree, while the marks are
    // 0.01 apart.
    clustering.setZoomLevel(14);
    EXPECT_TRUE(clustering.clusters().empty());
    EXPECT_EQ(clustering.annotations().size(), 5u);
}

TEST_F(MapViewTest, APanKeepsTheClustersButAMovedOrAddedMemberIsClusteredAtTheNextSettle)
{
    ClusteringMapView clustering;
    prepareMap(clustering, {39.9, 116.4}, 8);
    auto a = std::make_shared<PointAnnotation>(LocationCoordinate2D{39.9, 116.4});
    auto b = std::make_shared<PointAnnotation>(LocationCoordinate2D{39.905, 116.405});
    auto c = std::make_shared<PointAnnotation>(LocationCoordinate2D{39.91, 116.41});
    for (const auto &mark : {a, b, c})
        mark->setGroupTag("10");
    clustering.addClusterableAnnotations({a, b, c}, true);
    ASSERT_EQ(clustering.clusters().size(), 1u);
    EXPECT_EQ(clustering.clusters()[0]->memberCount(), 3);

    // A member leaves its cell: the next settled camera, a mere pan, clusters again.
    c->setCoordinate({40.6, 117.2});
    // The zoom and so the cell size stay the same; the moved member is the only reason to cluster
    // again.
    clustering.setCenterCoordinate({39.95, 116.45});
    ASSERT_EQ(clustering.clusters().size(), 1u);
    EXPECT_EQ(clustering.clusters()[0]->memberCount(), 2);

    // So does one added without a pass of its own.
    auto d = std::make_shared<PointAnnotation>(LocationCoordinate2D{40.601, 117.201});
    d->setGroupTag("10");
    clustering.addClusterableAnnotations({d}, false);
    clustering.setCenterCoordinate({39.96, 116.46});
    // The first two marks form one cluster, the moved and the added one the other. The second pair
    // lies just outside the view, so clustering is not limited to what is visible.
    EXPECT_EQ(clustering.clusters().size(), 2u);
    EXPECT_EQ(clustering.annotations().size(), 2u);
}

// Moving points: a view follows its point in place, a point coming into sight gets one where
// it stands, and a point wandering out of sight makes no view and moves none of the others.
TEST_F(MapViewTest, MovingPointsMoveTheirViewsInPlaceAndGetOneWhenTheyComeIntoSight)
{
    // Keeps the order and identity of the points a view was made for, so an unwanted view shows up
    // as an extra entry.
    std::vector<const Annotation *> made;
    delegate.makeView = [&](MapViewBase *, const AnnotationPtr &annotation) -> AnnotationView * {
        made.push_back(annotation.get());
        return new AnnotationView(annotation, QString());
    };
    prepareMap(*map, {0.0, 0.0}, 12);
    auto near = std::make_shared<PointAnnotation>(LocationCoordinate2D{0.001, 0.001});
    auto far = std::make_shared<PointAnnotation>(LocationCoordinate2D{10.0, 10.0});
    map->addAnnotations({near, far});
    ASSERT_EQ(made, (std::vector<const Annotation *>{near.get()}));
    AnnotationView *nearView = map->viewForAnnotation(near.get());
    ASSERT_NE(nearView, nullptr);
    // QRectF gives the exact centre, so the half-point correction needed with QRect is left out.
    const auto centreOf = [](const AnnotationView *view) { return QRectF(view->geometry()).center(); };

    near->setCoordinate({-0.002, 0.003});
    // Only the point was changed, with no call on the map. The same view object must have followed
    // it, about 6 points right and 9 down at this zoom.
    EXPECT_EQ(map->viewForAnnotation(near.get()), nearView);
    const QPointF at = map->convertCoordinateToPoint(near->coordinate());
    EXPECT_NEAR(centreOf(nearView).x(), at.x(), 1.0);
    EXPECT_NEAR(centreOf(nearView).y(), at.y(), 1.0);

    // Ten degrees are some 29,000 points at zoom 12, so all twenty moves stay far out of sight.
    for (int i = 0; i < 20; ++i)
        far->setCoordinate({10.0 + 0.01 * i, 10.0});
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(map->viewForAnnotation(far.get()), nullptr);
    EXPECT_NEAR(centreOf(nearView).x(), at.x(), 1.0) << "untouched by moves out of sight";

    far->setCoordinate({0.0, -0.002});
    // The view has to exist as soon as setCoordinate returns, with no event loop turn or camera
    // change in between.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1], far.get());
    const AnnotationView *farView = map->viewForAnnotation(far.get());
    ASSERT_NE(farView, nullptr);
    const QPointF farAt = map->convertCoordinateToPoint(far->coordinate());
    EXPECT_NEAR(centreOf(farView).x(), farAt.x(), 1.0);
    EXPECT_NEAR(centreOf(farView).y(), farAt.y(), 1.0);
}
