/*
 * Opens the user's teams, a single team by id or link, and builds a team search page for another
 * screen to embed. The id and link routes meet in TeamOpening::openTeamWithId. The search page is
 * returned as a view and a search function, so its host drives it without knowing its class.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Messaging/TeamList/MyTeamViewController.h"
#include "Messaging/TeamList/TeamOpening.h"
#include "Messaging/TeamList/TeamSearchView.h"
#include "Platform/Foundation/Localization.h"
#include "Routes/RouteSupport.h"

#include <QPointer>

// My teams, the team search page of the global search and the team links.
void installTeamListRoutes(AppRoutes &routes)
{
    routes.openMyTeams.install([](platform::ViewController *from) {
        auto *screen = new MyTeamViewController;
        screen->setTitle(KRLocalizedString(QStringLiteral("我的队伍")));
        routes::pushWithoutTabBar(from, screen);
    });
    routes.openTeam.install([](platform::ViewController *from, qint64 teamId) {
        TeamOpening::openTeamWithId(from, teamId);
    });
    // Parameters that yield no team id open nothing.
    routes.openTeamLink.install([](platform::ViewController *from, const QVariantMap &parameters) {
        if (const std::optional<qint64> teamId = TeamOpening::teamIdOfLinkParameters(parameters))
            TeamOpening::openTeamWithId(from, *teamId);
    });
    routes.makeTeamSearchPage.install([](platform::ViewController *host, QWidget *parent) {
        // Takes the parent's size as it is now; without a parent the view starts with an empty
        // rectangle.
        auto *view = new TeamSearchView(parent ? parent->rect() : QRect(), parent);
        view->setBaseViewController(host);
        QPointer<TeamSearchView> page(view);
        AppRoutes::TeamSearchPage made;
        made.view = view;
        // The host may keep this function after the view is deleted; a search then does nothing.
        made.search = [page](const QString &keyword) {
            if (page)
                page->startToSearchKey(keyword);
        };
        return made;
    });
}
