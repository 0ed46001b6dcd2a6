#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Messaging/TeamCommand/LeaderOrderViewController.h"
#include "Routes/RouteSupport.h"

void installTeamCommandRoutes(AppRoutes &routes)
{
    routes.openLeaderOrder.install([](platform::ViewController *from, const KorvaIMTeamInfoPtr &team) {
        auto *screen = new LeaderOrderViewController;
        screen->setTeamInfo(team);
        routes::pushWithoutTabBar(from, screen);
    });
}
