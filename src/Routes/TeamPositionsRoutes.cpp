/*
 * Pushes the screen with the positions of a team's members. A null team opens nothing, and the
 * team is set before the push.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Messaging/TeamPositions/MemberPositionViewController.h"
#include "Routes/RouteSupport.h"

void installTeamPositionsRoutes(AppRoutes &routes)
{
    routes.openMemberPositions.install([](platform::ViewController *from, const KorvaIMTeamInfoPtr &team) {
        if (!team)
            return;
        auto *screen = new MemberPositionViewController;
        screen->setTeamInfo(team);
        routes::pushWithoutTabBar(from, screen);
    });
}
