/*
 * Installs the handler that pushes a user's résumé screen. An id of 0 or less opens nothing, and
 * the id is set before the push.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Routes/RouteSupport.h"
#include "ViewControllers/Outing/Resume/NewOutingResumeViewController.h"

// A user's outdoor résumé, by the user's id.
void installOutingResumeRoutes(AppRoutes &routes)
{
    routes.openLeaderResume.install([](platform::ViewController *from, qint64 uid) {
        if (uid <= 0)
            return;
        auto *screen = new NewOutingResumeViewController;
        screen->setUserId(uid);
        routes::pushWithoutTabBar(from, screen);
    });
}
