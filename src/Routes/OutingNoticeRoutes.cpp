/*
 * Installs the openers of the outing notices and of the recommended outings. Both work alike: a
 * new screen takes the title the caller passes and is pushed. The title is used as given, without
 * localization or a fallback for an empty one.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Routes/RouteSupport.h"
#include "ViewControllers/Outing/Notices/ActivityMessageViewController.h"
#include "ViewControllers/Outing/Notices/ActivityRecommendMessageViewController.h"

// The outing notices and the recommended outings, from the message centre's rows.
void installOutingNoticeRoutes(AppRoutes &routes)
{
    routes.openOutingNotices.install([](platform::ViewController *from, const QString &title) {
        auto *screen = new ActivityMessageViewController;
        screen->setTitle(title);
        routes::pushWithoutTabBar(from, screen);
    });
    routes.openOutingRecommendations.install([](platform::ViewController *from, const QString &title) {
        auto *screen = new ActivityRecommendMessageViewController;
        screen->setTitle(title);
        routes::pushWithoutTabBar(from, screen);
    });
}
