/*
 * Installs the share routes of an outing and the opener of its team chat. The three share handlers
 * work alike: a null outing ends the call, otherwise a new screen receives the outing and is
 * pushed. The chat differs, as DialogViewController brings itself into the navigation controller
 * it is given and hands back the chat screen.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Messaging/Chat/Screen/DialogViewController.h"
#include "Messaging/Chat/Share/ShareToFriendViewController.h"
#include "Messaging/TeamList/ShareToTeamViewController.h"
#include "Messaging/Teams/KorvaIMTeamInfo.h"
#include "Routes/RouteSupport.h"
#include "ViewControllers/Outing/Share/ActivityShareViewController.h"

// Sharing an outing (from its detail and after publishing) and consulting an outing's team.
void installOutingShareRoutes(AppRoutes &routes)
{
    routes.openOutingShare.install(
        [](platform::ViewController *from, const KRActivityInfoPtr &outing, bool notGoActivityList) {
            if (!outing)
                return;
            auto *screen = new ActivityShareViewController;
            screen->setActivityInfo(outing);
            // The caller's choice is passed on unchanged and has to be set before the screen is
            // pushed.
            screen->setNotGoActivityList(notGoActivityList);
            routes::pushWithoutTabBar(from, screen);
        });
    routes.openOutingShareToFriend.install([](platform::ViewController *from, const KRActivityInfoPtr &outing) {
        if (!outing)
            return;
        auto *screen = new ShareToFriendViewController;
        screen->setActivityInfo(outing);
        routes::pushWithoutTabBar(from, screen);
    });
    routes.openOutingShareToTeam.install([](platform::ViewController *from, const KRActivityInfoPtr &outing) {
        if (!outing)
            return;
        auto *screen = new ShareToTeamViewController;
        screen->setActivityInfo(outing);
        routes::pushWithoutTabBar(from, screen);
    });
    routes.openOutingConsultation.install([](platform::ViewController *from, const KorvaIMTeamInfoPtr &team) {
        if (!team)
            return;
        // The origin can be null, in which case a null navigation controller is passed on.
        platform::ViewController *origin = routes::origin(from);
        DialogViewController *chat =
            DialogViewController::naviInNavigationController(origin ? origin->navigationController() : nullptr, team);
        // The call above may yield no chat, so the advisory mark is set only on one that exists.
        if (chat)
            chat->setIsAdvisory(true);
    });
}
