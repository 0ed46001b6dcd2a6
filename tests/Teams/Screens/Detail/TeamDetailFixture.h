#pragma once

#include "Teams/Services/Network/TeamLoopbackServer.h"

#include "Platform/UI/UiTestSupport.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"

#include <QString>

class TeamDetailViewController;
class TeamProfileViewController;

namespace platform {
class TableViewCell;
}

// The team server with the app logged in as 1001 ("我"), every route installed and a
// phone-sized window whose stack the team screens are opened on.
class TeamScreenTest : public TeamServerTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The server's team as the store keeps a joined team, with the user's own setting.
    KorvaIMTeamInfoPtr storeJoinedTeam(qint64 teamId);
    // Opens the stored team's detail through its route and waits for the refresh from the
    // server to end.
    TeamDetailViewController *openDetail(qint64 teamId);
    // The visible cell of a row by its title; null when the screen has no such row.
    platform::TableViewCell *cellOf(TeamDetailViewController *screen, const QString &title);
    // Taps the switch of a switch row.
    void flipSwitch(TeamDetailViewController *screen, const QString &title);
    // The text of the latest short message over the window, or empty.
    QString shownMessage() const;
    // Runs the event loop until the predicate holds.
    static bool settleUntil(const std::function<bool()> &predicate, int timeoutMs = 30000);
};
