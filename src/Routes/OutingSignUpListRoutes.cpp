/*
 * Installs the handler that pushes an outing's sign-up list. The outing must exist and have an id
 * above 0; the title and the outing are both set before the screen is pushed.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Platform/Foundation/Localization.h"
#include "Routes/RouteSupport.h"
#include "ViewControllers/Outing/SignUpList/ActivitySignListViewController.h"

// An outing's sign-up list ("报名进度").
void installOutingSignUpListRoutes(AppRoutes &routes)
{
    routes.openOutingSignUpList.install([](platform::ViewController *from, const KRActivityInfoPtr &outing) {
        if (!outing || outing->activityID <= 0)
            return;
        auto *screen = new ActivitySignListViewController;
        screen->setTitle(KRLocalizedString(QStringLiteral("报名进度")));
        screen->setActivityInfo(outing);
        routes::pushWithoutTabBar(from, screen);
    });
}
