#pragma once

#include "Platform/UI/UiTestSupport.h"
#include "Teams/Services/Network/TeamLoopbackServer.h"

#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"

#include <QList>
#include <QString>

namespace platform {
class ViewController;
}

// The team server with the app's user 1001 logged in, a phone-sized window with a navigation
// stack, the team list routes installed, and the routes into other screens (chat, detail,
// profile, invitations, scanner) recording where they were asked to go.
class TeamListTest : public TeamServerTest, protected ui_testing::ScreenStack
{
protected:
    struct Opened
    {
        QString destination; // "chat", "detail", "profile", "invite", "scan"
        qint64 teamId = 0;
        KorvaIMTeamInfoPtr team;
        QString title;
        bool flag = false; // invite: isNewCreateTeam
    };

    void SetUp() override;
    void TearDown() override;

    // The team of the server, stored as joined as the app would hold it.
    KorvaIMTeamInfoPtr storeJoined(qint64 teamId);
    // Requests to a path of the team server ("zteam/queryZTeam").
    QList<testing_support::HttpRequestRecord> requestsTo(const QString &path);
    // Lets the work queued on the main loop run.
    static void pump();
    template <class T>
    T *topAs()
    {
        return dynamic_cast<T *>(navigation->topViewController());
    }

    QList<Opened> opened;
};
