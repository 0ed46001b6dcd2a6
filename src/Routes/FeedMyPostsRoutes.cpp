#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Core/Account/AccountManager.h"
#include "Feed/MyPosts/DynamicOpeners.h"
#include "Feed/MyPosts/MyDynamicViewController.h"
#include "Platform/UI/ViewController.h"
#include "Routes/RouteSupport.h"

// The logged-in user's own posts, and the attachment opener every list of posts shares.
void installFeedMyPostsRoutes(AppRoutes &routes)
{
    routes.openPostAttachment.install([](platform::ViewController *from, const DynamicInfoPtr &post) {
        DynamicOpeners::showAttachmentDetailWithDynamicInfo(from, post);
    });
    routes.openMyPosts.install([](platform::ViewController *from) {
        platform::ViewController *screen = routes::origin(from);
        // Nobody's own posts without a login; the openers ask for it first.
        if (!screen || !AccountManager::hasLoggedIn())
            return;
        auto *posts = new MyDynamicViewController;
        if (screen->navigationController())
            routes::pushWithoutTabBar(screen, posts);
        else
            routes::present(screen, posts);
    });
}
