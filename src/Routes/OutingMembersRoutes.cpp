/*
 * Installs two openers: member management for one outing, and the list of the user's published
 * outings. The first needs an outing with an id above 0 and sets it on the screen before the push;
 * the second takes no data.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Routes/RouteSupport.h"
#include "ViewControllers/Outing/Members/MemberManageViewController.h"
#include "ViewControllers/Outing/Members/PublishedActivityList.h"

// An outing's member management and the user's published outings.
void installOutingMembersRoutes(AppRoutes &routes)
{
    routes.openOutingMembers.install([](platform::ViewController *from, const KRActivityInfoPtr &outing) {
        if (!outing || outing->activityID <= 0)
            return;
        auto *screen = new MemberManageViewController;
        screen->setActivityInfo(outing);
        routes::pushWithoutTabBar(from, screen);
    });
    routes.openMyPublishedOutings.install([](platform::ViewController *from) {
        routes::pushWithoutTabBar(from, new PublishedActivityListViewController);
    });
}
