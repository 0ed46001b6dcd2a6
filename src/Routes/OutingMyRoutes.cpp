#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Profile/UserLists/QXCustomerSamplelistViewController.h"
#include "Routes/RouteSupport.h"
#include "ViewControllers/Outing/MyOutings/MyActivityListViewController.h"

// My outings and another user's outings.
void installOutingMyRoutes(AppRoutes &routes)
{
    routes.openMyOutings.install([](platform::ViewController *from) {
        routes::pushWithoutTabBar(from, new MyActivityListViewController);
    });
    routes.openUserOutings.install([](platform::ViewController *from, qint64 uid) {
        // The pages are the user's joined and published outing lists of the profile lists.
        auto makePage = [](qint64 customerId, int pageType) -> platform::ViewController * {
            return new QXCustomerSamplelistViewController(customerId, pageType);
        };
        routes::pushWithoutTabBar(from, new QXCustomerActivityViewController(uid, makePage));
    });
}
