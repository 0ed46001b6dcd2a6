/*
 * Connects the hot tags route to a newly made tag screen, which is presented and also returned to
 * the caller.
 */
#include "Routes/FeedRouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Feed/Tags/QXDynamicHotTagViewController.h"
#include "Routes/RouteSupport.h"

void installFeedTagRoutes(AppRoutes &routes)
{
    routes.presentHotTags.install([](platform::ViewController *from, std::function<void(const TagInfoPtr &tag)> selected)
                                      -> platform::ViewController * {
        // Without a screen to present from, no tag screen is made and the caller gets null.
        if (!routes::origin(from))
            return nullptr;
        auto *hotTags = new QXDynamicHotTagViewController;
        hotTags->setDidSelectedTag(std::move(selected));
        routes::present(from, hotTags);
        return hotTags;
    });
}
