/*
 * Connects three routes to the screens behind them: the list of verification requests, the
 * applicants of an outing, and a user's home without its bottom bar. The first two build their
 * screen, set it up and push it without the tab bar; the third lets UserScreens open the home and
 * then adjusts what it returns.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Messaging/Chat/ApplyMessages/ApplyMessageViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Profile/Home/UserHomeViewController.h"
#include "Profile/Home/UserScreens.h"
#include "Routes/RouteSupport.h"
#include "ViewControllers/Outing/Members/MemberManageViewController.h"
#include "ViewControllers/Outing/Records/KRActivityInfo.h"

// The verification requests and the screens their rows open in other subsystems.
void installChatApplyRoutes(AppRoutes &routes)
{
    routes.openApplyMessages.install([](platform::ViewController *from, const QString &title) {
        auto *screen = new ApplyMessageViewController;
        screen->setTitle(title);
        routes::pushWithoutTabBar(from, screen);
    });
    routes.openOutingApplicants.install([](platform::ViewController *from, qint64 outingId) {
        if (outingId <= 0)
            return;
        // This fresh record carries just the outing's id; its other fields keep their defaults.
        auto outing = std::make_shared<KRActivityInfo>();
        outing->activityID = outingId;
        auto *screen = new MemberManageViewController;
        screen->setActivityInfo(outing);
        screen->setTitle(platform::keytext::text("成员管理"));
        // The second tab: the applicants still to be confirmed.
        screen->setSeletedIndex(1);
        routes::pushWithoutTabBar(from, screen);
    });
    routes.openUserHomeWithoutActions.install([](platform::ViewController *from, qint64 uid) {
        // Nothing is hidden when no home screen comes back.
        if (UserHomeViewController *home = UserScreens::displayFriendViewController(from, uid))
            home->setHideBottomOperationBar(true);
    });
}
