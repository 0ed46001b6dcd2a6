#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Profile/UserLists/QXCustomerSamplelistViewController.h"
#include "Routes/RouteSupport.h"

// The lists of what another user shared.
void installProfileListRoutes(AppRoutes &routes)
{
    routes.openUserSharedList.install([](platform::ViewController *from, qint64 uid, int pageType) {
        // The outing pages belong to the outings screen, which makes them itself.
        if (pageType != QXCustomerSamplelistLogic::Tracks && pageType != QXCustomerSamplelistLogic::Albums)
            return;
        routes::pushWithoutTabBar(from, new QXCustomerSamplelistViewController(uid, pageType));
    });
}
