/*
 * Supplies the fixture and the input helpers that the map view tests share. SetUp freezes the
 * clock, turns animations off and starts a loopback tile server whose tiles have colours computed
 * from their indices, so a rendered pixel can be checked against tileColour. Mouse helpers
 * synthesise events from one press to its release, sharing the grabbing widget and the held
 * buttons between calls. Time moves only through Clock::advance, which makes the length of a
 * gesture exact.
 */
#include "Map/Services/Sources/KRMapViewTestSupport.h"

#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Animation.h"
#include "support/TestUtilities.h"

#include <QBuffer>
#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>

namespace map_view_testing {

// Each index gets its own channel. Tile x=5, y=2, z=14 gives red 40+50*1=90, green 40+50*2=140 and
// blue 60+30*4=180. Adjacent tiles differ, but the pattern repeats every four columns and rows.
QColor tileColour(qint64 x, qint64 y, int z)
{
    return QColor(int(40 + 50 * (x % 4)), int(40 + 50 * (y % 4)), 60 + 30 * (z % 5));
}

namespace {
// PNG is lossless, so the drawn pixels can be compared exactly. The side of 256 matches the tile
// size set in makeSource.
QByteArray tilePng(qint64 x, qint64 y, int z)
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(tileColour(x, y, z));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}
} // namespace

void MapViewTest::SetUp()
{
    PendariTest::SetUp();
    platform::Animation::setEnabled(false);
    platform::Clock::setNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC));
    // The server has to listen before makeSource builds a template from its URL. The route counts
    // a missing index as 0.
    ASSERT_TRUE(server.listen());
    server.route("GET", "/tile", [](const testing_support::HttpRequestRecord &request) {
        return testing_support::HttpResponse::text(tilePng(request.queryValue("x").value_or("0").toLongLong(),
                                                           request.queryValue("y").value_or("0").toLongLong(),
                                                           request.queryValue("z").value_or("0").toInt()),
                                                   "image/png");
    });
    source = makeSource(QStringLiteral("loopback"));
    KRMapViewData::sharedInstance().setMapSource(source);
}

void MapViewTest::TearDown()
{
    PendariTest::TearDown();
    // Clock and animation switch are global, so both are put back for the tests that follow.
    platform::Clock::resume();
    platform::Animation::setEnabled(true);
}

KRMapSourcePtr MapViewTest::makeSource(const QString &uuid, quint32 coordinateSystem, double maxZoom) const
{
    auto made = std::make_shared<KRMapSource>(uuid);
    made->setName(uuid);
    // The braces stay in the template as placeholders, to be filled in with the indices of each
    // requested tile.
    made->setTileUrlTemplate(server.url("/tile") + QStringLiteral("?x={x}&y={y}&z={z}"));
    made->setCoordinateSystem(coordinateSystem);
    made->setMinZoomScale(1);
    made->setMaxZoomScale(maxZoom);
    made->setTileSize(256);
    return made;
}

std::unique_ptr<KRMapView> MapViewTest::makeMap(const platform::LocationCoordinate2D &centre, double zoom, QSize size)
{
    auto map = std::make_unique<KRMapView>();
    map->resize(size);
    map->show();
    map->setCenterCoordinate(centre);
    map->setZoomLevel(zoom);
    QCoreApplication::processEvents();
    return map;
}

// Waits up to ten seconds for the last pending tile, then runs the event loop once more so that
// updates queued by its arrival are handled before a picture is taken.
void MapViewTest::settle(KRMapView &map)
{
    testing_support::waitUntil([&] { return map.baseMapView()->tileCompositor().pendingCount() == 0; }, 10000);
    QCoreApplication::processEvents();
}

void MapViewTest::feedFix(const platform::LocationCoordinate2D &coordinate, double altitude)
{
    KRLocationService::sharedService().refrashFakeLocation(
        platform::Location(coordinate, altitude, 5, 5, -1, -1, platform::Clock::now()));
}

void MapViewTest::feedHeading(double magnetic, double trueHeading)
{
    KRLocationService &service = KRLocationService::sharedService();
    platform::Heading heading;
    heading.magneticHeading = magnetic;
    heading.trueHeading = trueHeading;
    heading.headingAccuracy = 5;
    heading.timestamp = platform::Clock::now();
    // Enters through the callback that a heading update uses, with the service's own manager as
    // the sender.
    service.didUpdateHeading(&service.locationManager(), heading);
}

namespace {
// The widget that took the press receives the moves and the release too, as under a real mouse
// grab. The pointer turns null if that widget is deleted on the way, and further events are then
// dropped.
QPointer<QWidget> g_grabber;
Qt::MouseButtons g_buttons;

void sendMouse(QWidget &window, QEvent::Type type, const QPointF &point, Qt::MouseButton button)
{
    QWidget *target = g_grabber;
    if (!target)
        return;
    const QPointF global = window.mapToGlobal(point);
    QMouseEvent event(type, target->mapFromGlobal(global), window.mapTo(window.window(), point), global, button,
                      g_buttons, Qt::NoModifier);
    // Stamped from the test clock, so event times agree with the Clock::advance calls between
    // them.
    event.setTimestamp(ulong(platform::Clock::currentMSecsSinceEpoch()));
    QApplication::sendEvent(target, &event);
}
} // namespace

void pressAt(QWidget &window, const QPointF &point)
{
    QWidget *target = window.childAt(point.toPoint());
    // childAt gives null where no child lies under the point; the window itself then takes the
    // press.
    g_grabber = target ? target : &window;
    g_buttons = Qt::LeftButton;
    sendMouse(window, QEvent::MouseButtonPress, point, Qt::LeftButton);
}

void moveTo(QWidget &window, const QPointF &point)
{
    sendMouse(window, QEvent::MouseMove, point, Qt::NoButton);
}

void releaseAt(QWidget &window, const QPointF &point)
{
    // Cleared before sending, because in Qt a release event no longer lists the released button
    // among those held.
    g_buttons = Qt::NoButton;
    sendMouse(window, QEvent::MouseButtonRelease, point, Qt::LeftButton);
    g_grabber = nullptr;
}

void tapAt(QWidget &window, const QPointF &point)
{
    pressAt(window, point);
    releaseAt(window, point);
    platform::Clock::advance(0.5);
}

void longPressAt(QWidget &window, const QPointF &point)
{
    pressAt(window, point);
    platform::Clock::advance(0.8);
    releaseAt(window, point);
    platform::Clock::advance(0.5);
}

// Walks in equal steps 0.02 s apart: 100 points in 10 steps are moves of 10 points, or 500 points
// a second, before the rest.
void dragFromTo(QWidget &window, const QPointF &from, const QPointF &to, int steps)
{
    pressAt(window, from);
    for (int i = 1; i <= steps; ++i) {
        platform::Clock::advance(0.02);
        moveTo(window, from + (to - from) * (double(i) / steps));
    }
    platform::Clock::advance(0.3); // at rest before the release: no glide
    moveTo(window, to);
    releaseAt(window, to);
}

int countPixels(const QImage &image, const QColor &colour, int tolerance, QRect area)
{
    // A null rectangle stands for the whole image. The clipping that follows keeps pixelColor
    // inside the image, and an area wholly outside counts 0.
    if (area.isNull())
        area = image.rect();
    area &= image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - colour.red()) <= tolerance && std::abs(p.green() - colour.green()) <= tolerance
                && std::abs(p.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    return count;
}

} // namespace map_view_testing
