/*
 * Fixture and reply builders for tests of place screens that run against a loopback server. SetUp
 * freezes the clock, turns animations off, points the base URL at the server and installs a
 * one-colour tile source; it registers only the tile route, so a test supplies its own altitude
 * and geocoder replies. A test then calls show() to put a screen in the window and drives alert
 * sheets through tapSheetAction(). TearDown destroys the window and lets background work finish
 * while the server is still up.
 */
#pragma once

#include "Navigation/Services/Engine/NavigationTestSupport.h"
#include "Controls/Overlays/ShownMessages.h"

#include "Core/Network/ServerEnvironment.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Sources/KRMapSource.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTextDocument>

#include <functional>
#include <memory>

namespace placetest {

// The visible text of a rich-text label.
inline QString plain(const QLabel *label)
{
    // A null label gives an empty string, so a lookup that found nothing can be passed straight
    // in.
    if (!label)
        return {};
    // Parsing the markup drops the tags and resolves entities: "<b>1.2</b> km" becomes "1.2 km".
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// A reverse-geocoding reply of the web service for any point.
inline QVariantMap geocoderReply(const QString &address, const QVariantList &pois = {})
{
    // Only the formatted address and the pois vary. The components stay the same whatever address
    // is passed, so the two can disagree.
    return {{"status", 0},
            {"result", QVariantMap{{"formatted_address", address},
                                   {"addressComponent", QVariantMap{{"province", "湖北省"}, {"city", "武汉市"},
                                                                    {"district", "武昌区"}, {"street", "中山路"},
                                                                    {"street_number", "1号"}}},
                                   {"pois", pois}}}};
}

inline QVariantMap geocoderPlace(const char *name, const char *address, int distance, double x = 114.31, double y = 30.51)
{
    // The uid comes from the name, "A" giving "A-uid", so two places of one name share a uid. In
    // the point, x is the longitude and y the latitude.
    return {{"name", name}, {"addr", address}, {"uid", QString::fromUtf8(name) + "-uid"}, {"distance", distance},
            {"point", QVariantMap{{"x", x}, {"y", y}}}};
}

} // namespace placetest

// A loopback server for the geocoder, the place search and the altitude service, a plain
// WGS-84 tile source, a frozen clock, no animations, and a 375 x 667 window.
class PlaceViewsTest : public NavigationTest
{
protected:
    static inline const QString kAltitudes = QStringLiteral("/getBatchAltitudeByLatlngs");
    static inline const QString kGeocoder = QStringLiteral("/geocoder/v2/");

    void SetUp() override
    {
        // Must come first: it creates the server that the settings and routes below use.
        NavigationTest::SetUp();
        platform::Animation::setEnabled(false);
        platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
        platform::UserDefaults::standardUserDefaults().setObject(server().url(QStringLiteral("/")), kBaseUrlSetting);
        QImage image(256, 256, QImage::Format_RGB32);
        image.fill(QColor(222, 232, 214));
        QByteArray tile;
        QBuffer buffer(&tile);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The tile bytes are captured by value because the handler runs long after SetUp has
        // returned.
        server().route("GET", "/tile", [tile](const testing_support::HttpRequestRecord &) {
            return testing_support::HttpResponse::text(tile, "image/png");
        });
        source = makeSource(0);
        KRMapViewData::sharedInstance().setMapSource(source);
        m_window = std::make_unique<platform::Window>();
        m_window->resize(375, 667);
    }
    void TearDown() override
    {
        // The window goes first so that its screens start no new work while the queues are
        // emptied.
        m_window.reset();
        // Background work can post to the main thread, and that can queue more background work, so
        // waiting and event handling alternate for three rounds.
        for (int i = 0; i < 3; ++i) {
            platform::Dispatch::waitForGlobalQueues(5000);
            QApplication::processEvents();
        }
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
        // Comes after the rounds above because the base class destroys the server that late
        // requests may still need.
        NavigationTest::TearDown();
    }

    KRMapSourcePtr makeSource(quint32 coordinateSystem)
    {
        // The number is part of the identifier, so makeSource(0) and makeSource(1) yield
        // "loopback0" and "loopback1" while both show the same name.
        auto s = std::make_shared<KRMapSource>(QStringLiteral("loopback%1").arg(coordinateSystem));
        s->setName(QStringLiteral("loopback"));
        // The tile position travels in the query, which leaves the path at /tile, the route SetUp
        // registered.
        s->setTileUrlTemplate(server().url("/tile") + QStringLiteral("?x={x}&y={y}&z={z}"));
        s->setCoordinateSystem(coordinateSystem);
        s->setMinZoomScale(1);
        s->setMaxZoomScale(20);
        s->setTileSize(256);
        return s;
    }

    // root inside a navigation stack of the window.
    platform::NavigationController *show(platform::ViewController *root)
    {
        auto *navigation = new platform::NavigationController(root);
        m_window->setRootViewController(navigation);
        m_window->makeKeyAndVisible();
        QApplication::processEvents();
        return navigation;
    }

    // Every altitude request answered with this height (or the given reply).
    void answerAltitudes(const QVariant &reply)
    {
        server().routeJson("POST", kAltitudes, reply);
    }
    static QVariantMap altitudeReply(double metres) { return {{"errCode", 0}, {"altitudes", QVariantList{metres}}}; }

    // The user stands here.
    static void userAt(const platform::LocationCoordinate2D &c)
    {
        // The time is taken from platform::Clock, so the location carries the frozen time rather
        // than the wall time.
        KRLocationService::sharedService().refrashFakeLocation(
            platform::Location(c, 20, 5, 5, -1, -1, platform::Clock::now()));
    }

    platform::AlertController *shownSheet() const
    {
        // Follows the chain of presented controllers to its end. The result is null when the
        // topmost one is not an alert, even if an alert lies beneath it.
        platform::ViewController *top = m_window->rootViewController();
        while (top && top->presentedViewController())
            top = top->presentedViewController();
        return qobject_cast<platform::AlertController *>(top);
    }
    bool tapSheetAction(const QString &title)
    {
        platform::AlertController *sheet = shownSheet();
        if (!sheet)
            return false;
        // Called for its effect, so that the view exists before its buttons are asked for.
        sheet->view();
        const QList<platform::AlertAction> actions = sheet->actions();
        for (int i = 0; i < actions.size(); ++i) {
            if (actions.at(i).title == title) {
                // Relies on buttons and actions having the same order. The first matching title
                // wins, and the sheet is not touched after the click, which may dismiss it.
                sheet->actionButtons().at(i)->click();
                QApplication::processEvents();
                // A second pass gives work queued during the first a chance to run.
                QApplication::processEvents();
                return true;
            }
        }
        return false;
    }

    static bool waitFor(const std::function<bool()> &predicate) { return testing_support::waitUntil(predicate, 5000); }

    KRMapSourcePtr source;
    std::unique_ptr<platform::Window> m_window;
};
