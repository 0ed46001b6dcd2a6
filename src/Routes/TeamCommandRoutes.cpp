/*
 * Pushes the leader's order screen for a team and presents a track chooser for a team command. The
 * chooser's answer travels back through the function the caller passed in.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Messaging/TeamCommand/LeaderOrderViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Routes/RouteSupport.h"
#include "Tracks/List/AllTrackChoiceViewController.h"
#include "Tracks/Model/KorvaTrackInfo.h"

void installTeamCommandRoutes(AppRoutes &routes)
{
    routes.openLeaderOrder.install([](platform::ViewController *from, const KorvaIMTeamInfoPtr &team) {
        auto *screen = new LeaderOrderViewController;
        screen->setTeamInfo(team);
        routes::pushWithoutTabBar(from, screen);
    });
    routes.chooseTeamCommandTrack.install(
        [](platform::ViewController *from, std::function<void(const QList<KorvaTrackInfoPtr> &)> chosen) {
            auto *choice = new AllTrackChoiceViewController;
            // Members load the published track from the cloud: a local one is uploaded first.
            choice->setTrackMustUpdate(true);
            choice->setVCTitle(KRLocalizedString(QStringLiteral("轨迹选择")));
            // The callback takes a list, but with this limit the caller can expect one track at
            // most.
            choice->setSelectionLimitCount(1);
            choice->setSelectedTrackCompleteBlock(
                [chosen = std::move(chosen)](AllTrackChoiceViewController *, const QList<KorvaTrackInfoPtr> &tracks) {
                    // Calling an empty std::function throws, so a caller that passed none is
                    // skipped. The handler only forwards the tracks and does not close the
                    // chooser.
                    if (chosen)
                        chosen(tracks);
                });
            routes::present(from, choice);
        });
}
