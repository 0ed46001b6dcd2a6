#pragma once

#include "Teams/Screens/Detail/TeamDetailFixture.h"

#include "Messaging/Services/Messages/KorvaIMMessage.h"

#include <QList>

class LeaderOrderViewController;

// The team screens' fixture with the team service running and the team server also taking
// chat messages: a leader-command message from a team's leader is kept as the team's items
// and relayed to the other members; from anybody else it is refused as the real server does.
class LeaderCommandTest : public TeamScreenTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the leader command screen of a stored team through its route.
    LeaderOrderViewController *openLeaderOrder(qint64 teamId);
    // The leader-command messages a peer received, decoded.
    QList<KorvaIMMessagePtr> commandMessagesTo(qint64 uid);
    // Every chat message the server was sent.
    QList<KorvaIMMessagePtr> sentMessages() const { return m_sent; }
    // Ids of the interest point marks on every map (a coordinate point shows under its id).
    static QList<qint64> pointIdsOnMaps();
    // Taps the row of section 1 at `row` on the screen.
    static void tapRow(LeaderOrderViewController *screen, int section, int row);

private:
    QList<KorvaIMMessagePtr> m_sent;
};
