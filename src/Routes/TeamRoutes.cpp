#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Messaging/TeamDetail/TeamDetailViewController.h"
#include "Messaging/TeamDetail/TeamProfileViewController.h"
#include "Routes/RouteSupport.h"

// The team screens: my teams, the team search, team links, a team's detail and profile, its
// members and invitations. Each screen's owner adds its lines here.
namespace {

// A joined team's detail and the profile of a team the user has not joined.
void installTeamDetailRoutes(AppRoutes &routes)
{
    auto openDetail = [](platform::ViewController *from, const KorvaIMTeamInfoPtr &team, bool created) {
        if (!team)
            return;
        auto *screen = new TeamDetailViewController;
        screen->setTeamInfo(team);
        screen->setIsMyNewCreateTeam(created);
        routes::pushWithoutTabBar(from, screen);
    };
    routes.openTeamDetail.install([openDetail](platform::ViewController *from, const KorvaIMTeamInfoPtr &team) {
        openDetail(from, team, false);
    });
    routes.openCreatedTeamDetail.install([openDetail](platform::ViewController *from, const KorvaIMTeamInfoPtr &team) {
        openDetail(from, team, true);
    });
    routes.openTeamProfile.install([](platform::ViewController *from, const AppRoutes::TeamProfileRequest &request) {
        auto *screen = new TeamProfileViewController;
        if (request.team)
            screen->setTeamInfo(request.team);
        else
            screen->setTeamId(request.teamId);
        if (!request.title.isEmpty())
            screen->setTitle(request.title);
        screen->setIsOnlyShowTeamProfile(request.onlyShowProfile);
        routes::pushWithoutTabBar(from, screen);
    });
}

} // namespace

void installTeamRoutes(AppRoutes &routes)
{
    installTeamDetailRoutes(routes);
    installTeamListRoutes(routes);
    installTeamMembersRoutes(routes);
    installTeamMapRoutes(routes);
    installTeamPositionsRoutes(routes);
    installTeamLoadRoutes(routes);
    installTeamCommandRoutes(routes);
    installTeamManageRoutes(routes);
}
