/*
 * Installs the event activity list under two routes: one pushes it, the other only builds it and
 * returns it, leaving its display to the caller. A further factory, for a test screen, is
 * installed only in builds that define PENDARI_DEVELOPER_SCREENS.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Routes/RouteSupport.h"
#include "ViewControllers/Outing/EventDetail/ActivityListViewController.h"

#ifdef PENDARI_DEVELOPER_SCREENS
#include "ViewControllers/Outing/EventDetail/ActivityTestViewController.h"
#endif

// My event activities: the list pushed alone or as the events page of my outings.
void installOutingEventRoutes(AppRoutes &routes)
{
    routes.openEventActivityList.install([](platform::ViewController *from) {
        routes::pushWithoutTabBar(from, new ActivityListViewController);
    });
    routes.makeMyEventsPage.install([]() -> platform::ViewController * { return new ActivityListViewController; });
#ifdef PENDARI_DEVELOPER_SCREENS
    routes.makeEventTestScreen.install([]() -> platform::ViewController * { return new ActivityTestViewController; });
#endif
}
