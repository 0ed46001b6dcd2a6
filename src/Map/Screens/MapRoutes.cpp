/*
 * Fills the shared MapRoutes table with the handlers that open or create map screens, so that
 * callers need only the table and not the screen classes. install() fetches the shared object and
 * passes it to four helpers, each of which installs one group of lambdas. Nothing is built at that
 * point: a screen or widget comes into being when its route is called. Some routes only make an
 * object and return it, while others also bring it on screen from the controller they are given.
 */
#include "Map/MapRoutes.h"

#include "Controls/Menus/CommonPopView.h"
#include "Controls/Navigation/TransitionAssistObject.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Screens/RouteSupport.h"
#include "Map/Screens/LayerPanels/SetMapLayerView.h"
#include "Map/Screens/MainMap/RecordingSettingViewController.h"
#include "Map/Screens/MainMap/TrackRecordPannelViewController.h"
#include "Map/Screens/OfflineViews/MapSourceViewController.h"
#include "Map/Screens/OfflineViews/OfflineMapTypeViewController.h"
#include "Map/Screens/OfflineViews/OfflineTrackDownload.h"
#include "Map/Screens/TerrainViews/ContourColorSettingViewController.h"
#include "Map/Screens/ToolItems/MapTypeSwitchItem.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/NavigationController.h"

#include <QLoggingCategory>
#include <QObject>
#include <QPushButton>
#include <memory>
#include <optional>

static void installMapRoutes(MapRoutes &routes)
{
    routes.offerOfflineDownloadAlongTrack.install(
        [](platform::ViewController *from, const KorvaTrackDataPtr &track, const KRMapSourcePtr &source) {
            OfflineTrackDownload::offerDownload(routes::origin(from), track, source);
        });

    // Each call returns a new controller without a parent, so showing and owning it is up to the
    // caller.
    routes.makeMapSourceSettings.install([]() -> platform::ViewController * { return new MapSourceViewController; });
    routes.makeContourColorSettings.install([](bool roadNet) -> platform::ViewController * {
        auto *list = new ContourColorSettingViewController;
        // The screen takes its mode as a number: 1 for the road network, 0 for contours.
        list->setContourOrRoadNet(roadNet ? 1 : 0);
        return list;
    });
    // The screen titles itself.
    routes.makeRecordingSettings.install([]() -> platform::ViewController * { return new RecordingSettingViewController; });
}

// The map type switch among a map's tools.
static void installMapTypeSwitchRoutes(MapRoutes &routes)
{
    // Made without a parent; the caller has to put it into a layout or parent of its own.
    routes.makeMapTypeSwitchItem.install([]() -> QWidget * { return new MapTypeSwitchItem; });
}

// The offline maps of the me page.
static void installOfflineMapRoutes(MapRoutes &routes)
{
    routes.openOfflineMaps.install([](platform::ViewController *from) {
        routes::pushWithoutTabBar(from, new OfflineMapTypeViewController);
    });
}

namespace {
Q_LOGGING_CATEGORY(lcSportRoutes, "pendari.routes.sport")
}

// The main map's recording panel.
static void installRecordingPanelRoutes(MapRoutes &routes)
{
    // The recording panel belongs to the main map; the sport page is the one that opens it
    // from outside, so its route lives here.
    routes.openRecordingPanel.install([](platform::ViewController *from) {
        // The controller passed in is only a starting point; everything below uses the one
        // resolved from it, and null means there is nothing to present over.
        platform::ViewController *start = routes::origin(from);
        if (!start) {
            qCWarning(lcSportRoutes) << "no screen to present the recording panel over";
            return;
        }
        // One presentation at a time: over a screen that already presents one (the panel,
        // usually) nothing more opens.
        platform::ViewController *presenter = start;
        // A presentation may be held by a container rather than by the screen inside it, so the
        // search climbs through the parents. It stops at the top, or earlier at a controller that
        // was itself presented. For a page inside a navigation controller inside a tab controller,
        // none of them presented, the check falls on the tab controller.
        while (presenter->parentViewController() && !presenter->presentingViewController())
            presenter = presenter->parentViewController();
        // Checked before anything is created, so a repeated tap leaves no unused panel behind.
        if (presenter->presentedViewController())
            return;
        platform::NavigationController *wrapper = NavigationBarConfit::initWithRootViewController(new TrackRecordPannelViewController, true);
        // The transition object is built around the wrapper, and both its animation name and its
        // role as delegate are set before presenting, so that they are in place when the
        // presentation starts.
        auto *transition = new TransitionAssistObject(wrapper);
        transition->setAnimationName(QStringLiteral("TopPresentAnimation"));
        wrapper->setTransitioningDelegate(transition);
        // Presented from the resolved screen; the controller found by climbing served only for the
        // check.
        start->presentViewController(wrapper, true);
    });
}

MapRoutes &MapRoutes::shared()
{
    // The same object for callers and for install(), which is how handlers installed once become
    // visible everywhere.
    return platform::Shared<MapRoutes>::instance();
}

void MapRoutes::install()
{
    // Has to run before the routes are used, since the handlers are put into the table only here.
    // The four groups fill different routes, so their order does not matter.
    MapRoutes &routes = shared();
    installMapRoutes(routes);
    installMapTypeSwitchRoutes(routes);
    installOfflineMapRoutes(routes);
    installRecordingPanelRoutes(routes);
}
