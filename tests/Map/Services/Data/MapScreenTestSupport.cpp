/*
 * Gives map screen tests a window with a working map whose tiles come from the test server. SetUp
 * stops time and animation, serves one flat tile and makes a source for it the shared map source;
 * openScreen then shows a TestMapScreen inside a navigation controller and keeps its window in
 * `windows`. Tile loading runs in the background, so a test calls drain or waitForMaps before it
 * looks at the result. TearDown lets the windows go first and undoes the rest after that. The free
 * functions build points and tracks along one meridian, where distances are plain differences in
 * metres.
 */
#include "Map/Kit/Screens/MapScreenTestSupport.h"

#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Map/MapViewBase.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "support/TestUtilities.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <cmath>

namespace map_screen_testing {

namespace {
constexpr double kLat0 = 40.05;
constexpr double kLon0 = 116.05;
// Length of one degree of latitude on a sphere of radius 6378137 m, about 111319.5 m.
constexpr double kMetresPerDegree = 6378137.0 * M_PI / 180.0;

QByteArray plainTile()
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(QColor(222, 232, 214));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix to tell it from.
    image.save(&buffer, "PNG");
    return data;
}
} // namespace

void TestMapScreen::viewDidLoad()
{
    KorvaMapViewController::viewDidLoad();
    auto *map = new QXMapView(view());
    map->setGeometry(view()->rect());
    setMapView(map);
    map->setDelegate(this);
    map->setLeftToolItems(defaultLeftItems());
    map->setRightToolItems(defaultRightItems());
}

void TestMapScreen::viewDidLayoutSubviews()
{
    // A layout pass can find no map set yet, hence the test.
    if (mapView())
        mapView()->setGeometry(view()->rect());
}

void TestMapScreen::regionDidChangeAnimated(KRMapView *mapView, bool animated)
{
    // Counted before the base class acts on the change, so the count includes a change that is
    // still being handled.
    ++regionChanges;
    KorvaMapViewController::regionDidChangeAnimated(mapView, animated);
}

platform::LocationCoordinate2D originPlus(double northMetres)
{
    // Only the latitude moves: 1000 m gives 40.05 + 0.00898 degrees, and a negative distance goes
    // south.
    return {kLat0 + northMetres / kMetresPerDegree, kLon0};
}

TrackPointRecord northOf(double metres, double altitude, double time)
{
    TrackPointRecord r;
    const platform::LocationCoordinate2D c = originPlus(metres);
    r.latitude = c.latitude;
    r.longitude = c.longitude;
    r.altitude = altitude;
    r.horizontalAccuracy = 5;
    r.time = time;
    return r;
}

// Each inner list becomes a segment of its own, and a track id of 7 gives the store id "track-7".
KorvaTrackDataPtr trackOf(const QList<QList<TrackPointRecord>> &segments, qint64 trackId)
{
    TrackSegmentList list;
    for (const QList<TrackPointRecord> &points : segments)
        list.append(TrackSegment(points.constData(), quint64(points.size())));
    auto info = KorvaTrackInfo::create();
    info->setTrackId(trackId);
    info->setStoreID(QStringLiteral("track-%1").arg(trackId));
    KorvaTrackDataPtr track = KorvaTrackData::create(list, std::nullopt, info);
    // Until here the info holds only its two ids; the call needs the track with its segments
    // already in place.
    track->updateTrackInfoWithDataStatistics();
    return track;
}

void MapScreenTest::SetUp()
{
    TerrainTest::SetUp();
    // Taps on a map open other subsystems' screens through the routes, as after start-up.
    ScreenRoutes::install();
    platform::Animation::setEnabled(false);
    platform::Clock::setNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC));
    const QByteArray tile = plainTile();
    // The handler runs after SetUp has returned, so it holds its own copy of the tile. It ignores
    // the request, so every x, y and z gets the same image.
    server().route("GET", "/tile", [tile](const testing_support::HttpRequestRecord &) {
        return testing_support::HttpResponse::text(tile, "image/png");
    });
    source = std::make_shared<KRMapSource>(QStringLiteral("loopback"));
    source->setName(QStringLiteral("loopback"));
    source->setTileUrlTemplate(server().url("/tile") + QStringLiteral("?x={x}&y={y}&z={z}"));
    source->setCoordinateSystem(0);
    source->setMinZoomScale(1);
    source->setMaxZoomScale(20);
    source->setTileSize(256);
    // Handed over once it is filled in, because the data reads the source's coordinate system when
    // it is set.
    KRMapViewData::sharedInstance().setMapSource(source);
}

void MapScreenTest::TearDown()
{
    // Screens and maps go before the shared instances they talk to.
    windows.clear();
    // Work the closed screens left on the queues ends here, while the base fixture is still up.
    drain();
    TerrainTest::TearDown();
    platform::Clock::resume();
    platform::Animation::setEnabled(true);
}

TestMapScreen *MapScreenTest::openScreen(const platform::LocationCoordinate2D &centre, double zoom)
{
    auto window = std::make_shared<platform::Window>();
    auto *screen = new TestMapScreen;
    auto *navigation = new platform::NavigationController(screen);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    windows.append(window);
    // The screen must have loaded its view by now, since the next line uses mapView() without a
    // test for null.
    QCoreApplication::processEvents();
    screen->mapView()->setCenterCoordinate(centre);
    screen->mapView()->setZoomLevel(zoom);
    QCoreApplication::processEvents();
    return screen;
}

// Looks at the first window only, so with several open it answers for the oldest. No window, or a
// root that is no navigation controller, gives null.
platform::ViewController *MapScreenTest::topScreen() const
{
    auto *navigation = windows.isEmpty() ? nullptr
                                         : qobject_cast<platform::NavigationController *>(windows.first()->rootViewController());
    return navigation ? navigation->topViewController() : nullptr;
}

void MapScreenTest::drain()
{
    // Queue work may post events, and those events may start queue work again; three rounds follow
    // such a chain for a few steps, not without end.
    for (int i = 0; i < 3; ++i) {
        platform::Dispatch::waitForGlobalQueues(5000);
        QCoreApplication::processEvents();
    }
}

void MapScreenTest::waitForMaps(QWidget &root)
{
    // A map asks for its tiles a turn of the event loop after it is shown or moved.
    testing_support::waitUntil([&] {
        drain();
        // Finds maps at any depth below root, but not root itself. Hidden maps do not hold up the
        // wait.
        for (platform::MapViewBase *map : root.findChildren<platform::MapViewBase *>())
            if (map->isVisible() && map->tileCompositor().pendingCount() > 0)
                return false;
        return true;
    });
    drain();
}

} // namespace map_screen_testing
