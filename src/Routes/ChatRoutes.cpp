#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Messaging/Chat/Recent/RecentViewController.h"
#include "Messaging/Chat/Screen/DialogViewController.h"
#include "Messaging/Messages/MessageHandler.h"
#include "Routes/RouteSupport.h"

// The recent chats list, from the me tab's messages row and the message banners.
static void installRecentChatRoutes(AppRoutes &routes)
{
    routes.openRecentChats.install(
        [](platform::ViewController *from) { routes::pushWithoutTabBar(from, new RecentViewController); });
}

// The chat screen, for every caller, and the dispatcher's banner taps.
static void installChatScreenRoutes(AppRoutes &routes)
{
    routes.openChat.install([](platform::NavigationController *navigation,
                               const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &chatter) -> platform::ViewController * {
        return DialogViewController::naviInNavigationController(navigation, chatter);
    });
    // A banner opens its chat; one without a partner (a notice) opens the recent chats.
    MessageHandler::setChatOpener([](const KorvaIMMessagePtr &message) {
        if (message->chatter())
            AppRoutes::shared().openChat(nullptr, message->chatter());
        else
            AppRoutes::shared().openRecentChats(nullptr);
    });
}

void installChatRoutes(AppRoutes &routes)
{
    installChatScreenRoutes(routes);
    installRecentChatRoutes(routes);
    installChatBlockedRoutes(routes);
}
