#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Feed/Detail/DynamicDetailViewController.h"
#include "Routes/RouteSupport.h"

// A feed post by its id: links, messages and other subsystems' screens.
void installFeedDetailRoutes(AppRoutes &routes)
{
    routes.openFeedPost.install([](platform::ViewController *from, qint64 postId) {
        if (postId <= 0)
            return;
        routes::pushWithoutTabBar(from, DynamicDetailViewController::initWithDynamicId(postId));
    });
}
