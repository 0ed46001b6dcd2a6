/*
 * Installs the handler that pushes an event's sign-in list. A null event opens nothing; otherwise
 * the event is set before the push, so the screen has its data when shown.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Routes/RouteSupport.h"
#include "ViewControllers/Outing/EventSignIn/ActivitySignInListTableViewController.h"

// An event's sign-in points with the user's progress ("签到").
void installOutingEventSignInRoutes(AppRoutes &routes)
{
    routes.openEventSignInList.install([](platform::ViewController *from, const KROutdoorActivityInfoPtr &event) {
        if (!event)
            return;
        auto *screen = new ActivitySignInListTableViewController;
        screen->setActivityInfo(event);
        routes::pushWithoutTabBar(from, screen);
    });
}
