#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Routes/RouteSupport.h"
#include "ViewControllers/Outing/EventDetail/ActivityListViewController.h"

#ifndef NDEBUG
#include "ViewControllers/Outing/EventDetail/ActivityTestViewController.h"
#endif

// My event activities: the list pushed alone or as the events page of my outings.
void installOutingEventRoutes(AppRoutes &routes)
{
    routes.openEventActivityList.install([](platform::ViewController *from) {
        routes::pushWithoutTabBar(from, new ActivityListViewController);
    });
    routes.makeMyEventsPage.install([]() -> platform::ViewController * { return new ActivityListViewController; });
#ifndef NDEBUG
    routes.makeEventTestScreen.install([]() -> platform::ViewController * { return new ActivityTestViewController; });
#endif
}
