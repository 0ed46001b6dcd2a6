/*
 * Puts a team server's message handling behind the leader command tests: the loopback server
 * decodes each sent message, checks the sender's role for leader commands, stores the items they
 * carry and relays the payload to the other members. Helpers open the leader order screen and tap
 * its rows, then process events so that the result can be read at once. Two more read back the
 * outcome, as the commands a member received and the point ids held by the map data.
 */
#include "Teams/Kit/Command/LeaderCommandFixture.h"

#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Data/KRPointAnnotation.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Teams/Screens/Command/LeaderOrderViewController.h"
#include "Teams/Services/Service/TeamBusinessService.h"
#include "Platform/UI/NavigationController.h"
#include "Teams/TeamsRoutes.h"

#include <QApplication>

void LeaderCommandTest::SetUp()
{
    // Installed before the base set-up and uninstalled after the base tear-down, so the service is
    // there for as long as the base fixture stands.
    TeamBusinessService::install();
    TeamScreenTest::SetUp();
    MessageHandler::sharedInstance().prepareForHandle();
    server().route(MessageHandler::kSendMessageCommand,
                   [this](const testing_support::SocketPacketRecord &request) -> std::optional<testing_support::SocketReply> {
                       KorvaneIMPackageData in(request.payload);
                       const KorvaIMMessagePtr message = KorvaIMMessage::initByExtractingDataFromData(in);
                       if (!message)
                           return testing_support::SocketReply{testing_support::TeamLoopbackServer::kBadValue, QStringLiteral("格式错误"), {}};
                       // Recorded ahead of the checks below, so m_sent also holds messages that
                       // are then refused.
                       m_sent.append(message);
                       const KorvaIMMessageHeader &header = message->messageHeader();
                       testing_support::TeamServerTeam *team =
                           header.receiverType == KorvaIMMessage::TeamReceiver ? teams().team(header.receiverID) : nullptr;
                       // A message to some other kind of receiver, or to a team the server does
                       // not know, is answered with an empty reply and relayed to nobody.
                       if (!team)
                           return testing_support::SocketReply{};
                       if (header.messageType == 6) {
                           // Returning here skips both the storing and the relay, so a refused
                           // command leaves no trace on the server or with the members.
                           if (!team->isLeader(qint64(request.userId)))
                               return testing_support::SocketReply{testing_support::TeamLoopbackServer::kNoRight, QStringLiteral("没有权限"), {}};
                           const auto body = std::dynamic_pointer_cast<MessageSubTeamLeaderCommand>(message->body());
                           // An invitation carries no item list; it stores nothing but is still
                           // relayed below.
                           for (const TeamLeaderCommandData &item : body ? body->leaderCommandData.value_or(QList<TeamLeaderCommandData>())
                                                                         : QList<TeamLeaderCommandData>())
                               teams().addLeaderCommand(team->id, item);
                       }
                       // The sender is skipped, and the payload goes out byte for byte, so
                       // receivers decode exactly what was sent.
                       for (const testing_support::TeamServerMember &member : team->members) {
                           if (member.uid != qint64(request.userId))
                               teams().push(member.uid, MessageHandler::kReceiveMessagePush, request.payload);
                       }
                       return testing_support::SocketReply{};
                   });
}

void LeaderCommandTest::TearDown()
{
    TeamScreenTest::TearDown();
    TeamBusinessService::uninstall();
}

LeaderOrderViewController *LeaderCommandTest::openLeaderOrder(qint64 teamId)
{
    TeamsRoutes::shared().openLeaderOrder(root, storeJoinedTeam(teamId));
    QApplication::processEvents();
    // Null when some other screen ended up on top, so callers assert the result before using it.
    return qobject_cast<LeaderOrderViewController *>(navigation->topViewController());
}

QList<KorvaIMMessagePtr> LeaderCommandTest::commandMessagesTo(qint64 uid)
{
    QList<KorvaIMMessagePtr> found;
    for (const testing_support::SocketPacketRecord &push : peer(uid).pushes()) {
        if (push.command() != MessageHandler::kReceiveMessagePush)
            continue;
        KorvaneIMPackageData in(push.payload);
        const KorvaIMMessagePtr message = KorvaIMMessage::initByExtractingDataFromData(in);
        // Type 6 is the value the send route treats as a leader command.
        if (message && message->messageHeader().messageType == 6)
            found.append(message);
    }
    return found;
}

QList<qint64> LeaderCommandTest::pointIdsOnMaps()
{
    QList<qint64> ids;
    for (const platform::AnnotationPtr &annotation : KRMapViewData::sharedInstance().annotations()) {
        const auto mark = std::dynamic_pointer_cast<KRPointAnnotation>(annotation);
        // Annotations of other kinds, and marks without an interest point, are passed over; the
        // ids keep the order of the annotations.
        if (mark && mark->interestPoint())
            ids.append(mark->interestPoint()->interestPointID());
    }
    return ids;
}

void LeaderCommandTest::tapRow(LeaderOrderViewController *screen, int section, int row)
{
    screen->didSelectRowAtIndexPath(screen->tableView(), platform::IndexPath{section, row});
    QApplication::processEvents();
}
