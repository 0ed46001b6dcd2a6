#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Feed/Likers/DynamicZanUsersViewController.h"
#include "Feed/Store/DynamicDataManager.h"
#include "Routes/RouteSupport.h"

// The users who liked a post.
void installFeedLikersRoutes(AppRoutes &routes)
{
    routes.openPostLikers.install([](platform::ViewController *from, qint64 postId) {
        if (postId <= 0)
            return;
        // The stored copy of the post knows its praise count for the title.
        DynamicInfoPtr post;
        if (const auto store = DynamicDataManager::manager())
            post = store->dynamicInfoWithId(postId);
        if (!post) {
            post = std::make_shared<DynamicInfo>();
            post->dynamicId = postId;
        }
        routes::pushWithoutTabBar(from, new DynamicZanUsersViewController(post));
    });
}
