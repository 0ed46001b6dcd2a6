#pragma once

#include "Teams/Services/Network/TeamLoopbackServer.h"

#include "Platform/UI/UiTestSupport.h"

#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"

#include <QStringList>

namespace platform {
class ViewController;
}

// The team server of TeamServerTest (the app logged in as 1001, socket connected) with a
// phone-sized window, animations off and the member and invitation routes installed.
class TeamMembersTest : public TeamServerTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The server's record of the team as the app stores it, marked joined.
    KorvaIMTeamInfoPtr storeTeam(qint64 teamId);
    // Users 4000 + n, named "队员n", on the server.
    void addServerUsers(int count);
    static void pump();
    // The texts of the overlays over a view.
    static QStringList messagesOn(platform::ViewController *screen);
};
