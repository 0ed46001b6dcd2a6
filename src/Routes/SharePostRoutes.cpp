#include "Routes/ShareRouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Feed/Store/DynamicDataManager.h"
#include "Routes/RouteSupport.h"
#include "Share/PostShare/DynamicSharelistViewController.h"

// The platforms one feed post is shared to.
void installSharePostRoutes(AppRoutes &routes)
{
    routes.openPostShareList.install([](platform::ViewController *from, qint64 postId) {
        // Only a published post has a page to link to, and only a stored one says what it shows.
        if (postId <= 0)
            return;
        const auto store = DynamicDataManager::manager();
        const DynamicInfoPtr post = store ? store->dynamicInfoWithId(postId) : nullptr;
        if (!post)
            return;
        routes::push(from, new DynamicSharelistViewController(post));
    });
}
