/*
 * Binds openAddFriends to a handler that makes a new search screen for each call and pushes it
 * through pushWithoutTabBar.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Profile/AddFriends/AddFriendSearchViewController.h"
#include "Routes/RouteSupport.h"

// Adding friends: the add friends screen.
void installProfileAddFriendRoutes(AppRoutes &routes)
{
    routes.openAddFriends.install(
        [](platform::ViewController *from) { routes::pushWithoutTabBar(from, new AddFriendSearchViewController); });
}
