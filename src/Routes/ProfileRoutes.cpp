#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Profile/Friends/FriendListViewController.h"
#include "Routes/RouteSupport.h"

// The friends list, from the me page's counters.
void installProfileRoutes(AppRoutes &routes)
{
    routes.openFriendsList.install(
        [](platform::ViewController *from) { routes::pushWithoutTabBar(from, new FriendListViewController); });
}
