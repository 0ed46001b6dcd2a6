/*
 * Connects the sport routes to their screens: each handler builds a new screen when its route is
 * opened and pushes it without the tab bar. install must run before a route is used, since it puts
 * the handlers into the shared table that callers open routes through.
 */
#include "Sport/SportRoutes.h"

#include "Controls/Screens/RouteSupport.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/NavigationController.h"
#include "Sport/Screens/Figures/QXSportHistoryViewController.h"
#include "Sport/Screens/Figures/SportListViewController.h"

#include <QLoggingCategory>

// The sport history, from the me page.
static void installSportHistoryRoutes(SportRoutes &routes)
{
    // The caller's title is applied before the push, so the screen appears with it.
    routes.openSportHistory.install([](platform::ViewController *from, const QString &title) {
        auto *history = new QXSportHistoryViewController;
        routes::setTitleIfGiven(history, title);
        routes::pushWithoutTabBar(from, history);
    });
}

static void installSportRoutes(SportRoutes &routes)
{
    routes.openSportRecords.install([](platform::ViewController *from) {
        // All records: a chart unit is chosen only by a screen that knows one.
        routes::pushWithoutTabBar(from, new SportListViewController);
    });
}

SportRoutes &SportRoutes::shared()
{
    return platform::Shared<SportRoutes>::instance();
}

void SportRoutes::install()
{
    // The handlers go into the shared instance, the one other code reaches through shared().
    SportRoutes &routes = shared();
    installSportHistoryRoutes(routes);
    installSportRoutes(routes);
}
