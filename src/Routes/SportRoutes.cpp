#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Controls/Navigation/TransitionAssistObject.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Map/MainMap/TrackRecordPannelViewController.h"
#include "Platform/UI/NavigationController.h"
#include "Routes/RouteSupport.h"
#include "Sport/Screens/SportListViewController.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcSportRoutes, "pendari.routes.sport")
}

void installSportRoutes(AppRoutes &routes)
{
    routes.openSportRecords.install([](platform::ViewController *from) {
        // All records: a chart unit is chosen only by a screen that knows one.
        routes::pushWithoutTabBar(from, new SportListViewController);
    });
    // The recording panel belongs to the main map; the sport page is the one that opens it
    // from outside, so its route lives here.
    routes.openRecordingPanel.install([](platform::ViewController *from) {
        platform::ViewController *start = routes::origin(from);
        if (!start) {
            qCWarning(lcSportRoutes) << "no screen to present the recording panel over";
            return;
        }
        // One presentation at a time: over a screen that already presents one (the panel,
        // usually) nothing more opens.
        platform::ViewController *presenter = start;
        while (presenter->parentViewController() && !presenter->presentingViewController())
            presenter = presenter->parentViewController();
        if (presenter->presentedViewController())
            return;
        platform::NavigationController *wrapper = NavigationBarConfit::initWithRootViewController(new TrackRecordPannelViewController, true);
        auto *transition = new TransitionAssistObject(wrapper);
        transition->setAnimationName(QStringLiteral("TopPresentAnimation"));
        wrapper->setTransitioningDelegate(transition);
        start->presentViewController(wrapper, true);
    });
}
