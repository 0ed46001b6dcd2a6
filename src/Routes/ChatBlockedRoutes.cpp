/*
 * Connects the blocked users route to a newly made list screen, which is pushed onto the caller's
 * stack.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Messaging/Chat/Blocked/MaskMsgFriendListViewController.h"
#include "Routes/RouteSupport.h"

// The blocked users, from the privacy settings.
void installChatBlockedRoutes(AppRoutes &routes)
{
    routes.openBlockedUsers.install(
        [](platform::ViewController *from) { routes::push(from, new MaskMsgFriendListViewController); });
}
