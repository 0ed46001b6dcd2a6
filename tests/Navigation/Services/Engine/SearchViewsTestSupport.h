/*
 * Fixture for the place search screens, answered by a loopback server. SetUp prepares the clock,
 * the access key, the bar hooks and the tile route, and installs a WGS-84 map source; suggestion
 * and around-search replies are left to each test. openScreen() builds on openWindow(), which
 * keeps every window in a list that navigation() and windowWidget() read. drain() is the shared
 * settling step, run after opening, after pushing and before the server is torn down.
 */
#pragma once

#include "Navigation/Services/Engine/NavigationTestSupport.h"

#include "Controls/Editors/Typing.h"

#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Sources/KRMapSource.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Tracks/Services/Cloud/SearchAssistObject.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <memory>

// The place search screens in a 375 x 667 window inside a navigation stack, with the map
// tiles, the place suggestions and the map-search service all answered by the loopback
// server, a frozen clock and no animations.
class SearchScreenTest : public NavigationTest
{
protected:
    static constexpr const char *kSuggestionPath = "/place/v2/suggestion";
    static constexpr const char *kAroundPath = "/v3/place/around";

    void SetUp() override
    {
        // The server made here is needed by the tile route and by useMapSource() below.
        NavigationTest::SetUp();
        platform::Animation::setEnabled(false);
        GlobalConfig::installGlobalHooks(); // bars hidden where screens ask, as at start-up
        platform::Clock::setNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC));
        SearchAssistObject::setPlaceSearchAccessKey(QStringLiteral("placeKey0123456789"));
        QImage image(256, 256, QImage::Format_RGB32);
        image.fill(QColor(222, 232, 214));
        QByteArray tile;
        QBuffer buffer(&tile);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The handler keeps its own copy of the picture, since the local array is gone when a
        // request arrives.
        server().route("GET", "/tile", [tile](const testing_support::HttpRequestRecord &) {
            return testing_support::HttpResponse::text(tile, "image/png");
        });
        useMapSource(0);
    }
    void TearDown() override
    {
        // Releases the fixture's hold on the windows before draining, so closing screens can still
        // finish their work against a running server.
        windows.clear();
        drain();
        NavigationTest::TearDown();
        // The clock stays frozen through the base teardown and runs again only afterwards.
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
    }

    // The common map source drawn in the given coordinate system (0 WGS-84, 1 GCJ-02, 2 BD-09).
    void useMapSource(quint32 coordinateSystem)
    {
        // SetUp has already installed system 0, so a test for another calls this again:
        // useMapSource(1) replaces "loopback0" with "loopback1". Both draw the same tile picture.
        auto source = std::make_shared<KRMapSource>(QStringLiteral("loopback%1").arg(coordinateSystem));
        source->setName(source->uuid());
        source->setTileUrlTemplate(server().url("/tile") + QStringLiteral("?x={x}&y={y}&z={z}"));
        source->setCoordinateSystem(coordinateSystem);
        source->setMinZoomScale(1);
        source->setMaxZoomScale(20);
        source->setTileSize(256);
        KRMapViewData::sharedInstance().setMapSource(source);
    }

    // A window whose navigation stack starts with root.
    platform::NavigationController *openWindow(platform::ViewController *root)
    {
        auto window = std::make_shared<platform::Window>();
        auto *navigation = NavigationBarConfit::initWithRootViewController(root, true);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Makes the window active for the typing helpers, so it follows makeKeyAndVisible().
        typing::activate(window.get());
        // The list shares ownership, which keeps the window alive after this function returns and
        // until TearDown clears it.
        windows.append(window);
        drain();
        return navigation;
    }
    // Pushes screen over a plain root screen and lets it load.
    template <class Screen>
    Screen *openScreen(Screen *screen)
    {
        // The plain root lies beneath the screen, so there is something to go back to when it is
        // popped.
        platform::NavigationController *navigation = openWindow(new platform::ViewController);
        navigation->pushViewController(screen, false);
        drain();
        return screen;
    }
    platform::NavigationController *navigation() const
    {
        // Looks at the first window opened, so a second openWindow() does not change the answer.
        // The result is null with no window or when its root is another kind of controller.
        return windows.isEmpty() ? nullptr : qobject_cast<platform::NavigationController *>(windows.first()->rootViewController());
    }
    QWidget *windowWidget() const { return windows.isEmpty() ? nullptr : windows.first().get(); }

    static void drain()
    {
        // Each round waits for background work, then handles the events it posted. Three rounds
        // cover chains where a handler queues further work; it is a fixed number, not a wait for a
        // particular result.
        for (int i = 0; i < 3; ++i) {
            platform::Dispatch::waitForGlobalQueues(5000);
            QCoreApplication::processEvents();
        }
    }

    // One suggestion as the service sends it.
    static QVariantMap suggestion(const QString &name, double lat, double lng, const QString &city = QStringLiteral("武汉市"),
                                  const QString &district = QStringLiteral("武昌区"))
    {
        // The uid is built from the name, so suggestions with equal names also share a uid. The
        // cityid is the same for any city passed.
        return QVariantMap{{"name", name}, {"city", city}, {"district", district}, {"cityid", "218"},
                           {"uid", name + QStringLiteral("-uid")}, {"location", QVariantMap{{"lat", lat}, {"lng", lng}}}};
    }
    static QVariantMap suggestions(const QVariantList &places)
    {
        // An empty list still makes a successful reply, with status 0 and no places.
        return QVariantMap{{"status", 0}, {"message", "ok"}, {"result", places}};
    }

    QList<std::shared_ptr<platform::Window>> windows;
};
