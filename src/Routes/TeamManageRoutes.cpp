/*
 * Pushes the leader's management page or the live page of a team. Both routes turn away a null
 * team before creating a screen.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Messaging/TeamManage/TeamLeaderManageViewController.h"
#include "Messaging/TeamManage/TeamLiveViewController.h"
#include "Routes/RouteSupport.h"

// The leader's management page of a team and the team's live page.
void installTeamManageRoutes(AppRoutes &routes)
{
    routes.openTeamLeaderManage.install([](platform::ViewController *from, const KorvaIMTeamInfoPtr &team) {
        if (!team)
            return;
        auto *screen = new TeamLeaderManageViewController;
        // Set before the push, so the screen already has its team when it comes up.
        screen->setTeamInfo(team);
        routes::pushWithoutTabBar(from, screen);
    });
    routes.openTeamLive.install([](platform::ViewController *from, const KorvaIMTeamInfoPtr &team) {
        if (!team)
            return;
        // Created only once the team is known to exist, so nothing is left to free on the early
        // return.
        auto *screen = new TeamLiveViewController;
        screen->setTeamInfo(team);
        routes::pushWithoutTabBar(from, screen);
    });
}
