/*
 * Opens a team's member list and invitation screen, and presents a picker that answers with one
 * member. All three routes do nothing for a null team. The first two screens are pushed, while the
 * picker is presented and has to be dismissed once a member is chosen.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Messaging/TeamMembers/InviteMemberViewController.h"
#include "Messaging/TeamMembers/TeamMemberViewController.h"
#include "Platform/UI/TableView.h"
#include "Routes/RouteSupport.h"

#include <QPointer>

#include <memory>

// A team's members, the member picker and the invitation menu.
void installTeamMembersRoutes(AppRoutes &routes)
{
    routes.openTeamMembers.install([](platform::ViewController *from, const KorvaIMTeamInfoPtr &team) {
        if (!team)
            return;
        auto *screen = new TeamMemberViewController;
        screen->setStyle(platform::TableView::Style::Grouped);
        screen->setTeamInfo(team);
        routes::pushWithoutTabBar(from, screen);
    });
    routes.presentTeamMemberPicker.install(
        [](platform::ViewController *from, const KorvaIMTeamInfoPtr &team, bool plainMembersOnly,
           std::function<void(const KorvaIMMemberInfoPtr &member)> chosen) {
            if (!team)
                return;
            // The picker closes itself before answering: its caller cannot tell which screen of
            // its stack the presentation started from.
            auto picker = std::make_shared<QPointer<platform::ViewController>>();
            // The answer must exist before the picker it dismisses, because the factory takes it
            // as an argument. Both therefore share a slot that is filled by the assignment below.
            // The slot holds a QPointer, which does not own the picker, so a picker that keeps
            // this function does not keep itself alive.
            auto answer = [picker, chosen = std::move(chosen)](const KorvaIMMemberInfoPtr &member) {
                // Null if the picker has already been destroyed; the member is still handed on.
                if (*picker)
                    (*picker)->dismissViewController(true);
                if (chosen)
                    chosen(member);
            };
            *picker = TeamMemberViewController::memberSelectionViewControllerForTeam(team, plainMembersOnly, answer);
            routes::present(from, *picker);
        });
    routes.openTeamInvite.install([](platform::ViewController *from, const KorvaIMTeamInfoPtr &team, bool isNewCreateTeam) {
        if (!team)
            return;
        auto *screen = new InviteMemberViewController;
        screen->setTeamInfo(team);
        screen->setIsNewCreateTeam(isNewCreateTeam);
        routes::pushWithoutTabBar(from, screen);
    });
}
