#pragma once

#include "Teams/Screens/Detail/TeamDetailFixture.h"

#include "Messaging/Services/Users/KorvaIMMemberInfo.h"

class AKTableViewCellData;
class TeamLeaderManageViewController;
class TeamManagerslistViewController;

namespace platform {
class AlertController;
}

// The team screens' server and window, with the leader's pages opened through their routes.
class TeamManageTest : public TeamScreenTest
{
protected:
    // The management page of the stored team, as the detail's row opens it.
    TeamLeaderManageViewController *openManage(const KorvaIMTeamInfoPtr &team);
    platform::TableViewCell *manageCell(TeamLeaderManageViewController *screen, const QString &title);
    // Taps a switch of the management page.
    void flipManageSwitch(TeamLeaderManageViewController *screen, const QString &title);
    bool switchIsOn(TeamLeaderManageViewController *screen, const QString &title);
    // Until the loading overlay of the top screen is gone.
    bool waitUntilIdle();
    // The server's members of the team in the contacts store, with their roles.
    void storeMembers(qint64 teamId);
    static void tapAlertButton(platform::AlertController *alert, int index);
};
