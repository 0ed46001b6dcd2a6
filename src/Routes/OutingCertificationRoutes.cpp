#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Core/Account/LoginManager.h"
#include "Routes/RouteSupport.h"
#include "ViewControllers/Outing/Certification/LeaderCertifyViewController.h"

// The leader certification form. The callers ask the certification status first where their
// screen says so; the form itself belongs to the logged-in user.
void installOutingCertificationRoutes(AppRoutes &routes)
{
    routes.openLeaderCertification.install([](platform::ViewController *from) {
        if (!LoginManager::checkLoggedInOrAsk())
            return;
        routes::pushWithoutTabBar(from, new LeaderCertifyViewController);
    });
}
