/*
 * Connects the system notice and feed notice routes to their list screens. Both follow the same
 * steps: make a new screen, give it the caller's title, and push it without the tab bar, so two
 * calls make two separate screens.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Messaging/Chat/FeedNotices/TrackMessageViewController.h"
#include "Messaging/Chat/SystemNotices/SystemMessageViewController.h"
#include "Routes/RouteSupport.h"

// The system notices (-2) and the feed notices (-24), from the recent chats rows.
void installChatSystemNoticeRoutes(AppRoutes &routes)
{
    routes.openSystemMessages.install([](platform::ViewController *from, const QString &title) {
        auto *screen = new SystemMessageViewController;
        screen->setTitle(title);
        routes::pushWithoutTabBar(from, screen);
    });
    routes.openFeedNotices.install([](platform::ViewController *from, const QString &title) {
        auto *screen = new TrackMessageViewController;
        screen->setTitle(title);
        routes::pushWithoutTabBar(from, screen);
    });
}
