#pragma once

// A stateful team server for tests, on top of the loopback HTTP and message servers.
//
// Usage (a test in test_Messaging):
//
//     #include "Messaging/TeamNetwork/TeamLoopbackServer.h"
//
//     class MyTeamTest : public TeamServerTest {};   // app logged in as 1001, socket connected
//
//     TEST_F(MyTeamTest, Something)
//     {
//         const qint64 team = teams().addTeam(kPeer, QStringLiteral("山友"), {kMe});  // 2002 leads, 1001 member
//         TeamAssistObject requester;                     // the code under test, as in production
//         ...
//         TeamPeerClient &ann = peer(kPeer);              // a second client, user 2002
//         ann.send(TeamAssistObject::kQuitTeamCommand, idPayload(team));
//         ASSERT_TRUE(waitForAppPush(0x395A));             // the app heard "members left"
//         EXPECT_EQ(teams().team(team)->members.size(), 1);
//     }
//
// The model: users, teams with members (identity 2 leader, 1 manager, 0 member, -1 visitor),
// applications, invitations, personal settings, the team each user shows on the map, member
// positions and trails, and leader commands. Every "zteam/" path of the team requester is
// served (GET, any method) and every module-Z command is handled, acting as the request's
// user ("userId" of the query, the user id of the socket packet). The server refuses what the
// real one refuses: leader commands of non-leaders (60010 "没有权限"), unknown or dismissed
// teams (60003 "队伍不存在"), a second join (60005) and so on; HTTP refusals answer an
// "errCode" and "errMsg".
//
// The position uploads of module U are served too: the own position (0x0155) is stored and
// pushed (0x3D5A) to the other members of every team in which the user shares; a relay
// (0x0355) to the other members of the sender's loaded team.
//
// Pushes (module Z, the operations the business handler reads) go to the users they concern:
// to the app's user (appUserId, 1001 by default) through the app's message server, to other
// users through a second message server (peerPort) that TeamPeerClient connects to; a peer
// keeps only the pushes addressed to it. pushes() lists everything pushed, in order.
//
// Faults for tests of failure paths: refuseNext (the next socket command answers a code),
// silenceNext (it goes unanswered), holdNext (it answers only on releaseHeld), failHttpNext (the next request of a path answers an
// "errCode"), dropHttpNext (it is carried out and the connection drops before the answer), holdHttp (requests of a path wait until released, via the HTTP server).

#include "Messaging/Services/Socket/SocketSessionFixture.h"
#include "Messaging/Services/Teams/TeamLeaderCommandData.h"

#include "support/LoopbackHttpServer.h"
#include "support/LoopbackSocketServer.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class QTcpSocket;

namespace testing_support {

struct TeamServerUser
{
    qint64 uid = 0;
    QString userName;
    QString nickName;
    QString phone; // served in search results, which the client must not pass on
    qint64 picId = 0;
    quint8 gender = 0;
};

struct TeamServerMember
{
    qint64 uid = 0;
    qint8 identity = 0; // 2 leader, 1 manager, 0 member, -1 visitor
    QString card;       // the nickname in the team
    bool shareLocation = false;
    bool isMsgNoAwake = false;
    qint64 shareUpdateTimeMs = 0;
};

struct TeamServerTeam
{
    qint64 id = 0;
    QString name;
    QString desc;
    QString joinPwd; // sent in team dictionaries as the real server does
    qint64 picId = 0;
    bool isPrivate = false;
    quint8 joinRule = 1; // 0 anybody joins at once, else the leader approves applications
    qint32 topLimit = 200;
    qint32 managerCount = 5; // the leader counted
    qint64 creatorId = 0;
    qint64 createTimeMs = 0;
    qint32 timePeriod = 0;
    qint32 distancePeriod = 0;
    qint8 teamType = 0;
    qint8 isShare = 1;
    qint8 isAdvisory = 0;
    qint8 isAutoClean = 0;
    qint64 outingId = 0;
    bool dismissed = false;
    QList<TeamServerMember> members;
    QSet<qint64> barred; // removed with "may not join again"
    QList<TeamLeaderCommandData> commands;

    TeamServerMember *member(qint64 uid);
    const TeamServerMember *member(qint64 uid) const;
    bool isLeader(qint64 uid) const { return uid == creatorId; }
    bool isManager(qint64 uid) const; // the leader too
    int managerCurrCount() const;
    int shareCount() const;
};

struct TeamServerApplication
{
    QString orderNum;
    qint64 teamId = 0;
    qint64 userId = 0;
    QString text;
};

struct TeamServerInvitation
{
    qint64 teamId = 0;
    qint64 inviterId = 0;
    qint64 userId = 0;
};

struct TeamServerPosition
{
    double latitude = 0;
    double longitude = 0;
    qint64 timeMs = 0;
};

struct TeamServerPush
{
    qint64 recipient = 0;
    quint16 command = 0;
    QByteArray payload;
};

class TeamLoopbackServer : public QObject
{
    Q_OBJECT
public:
    static constexpr qint32 kNoRight = 60010;
    static constexpr qint32 kNotMember = 60006;
    static constexpr qint32 kBarred = 60009;
    static constexpr qint32 kNoSuchRequest = 60013;
    static constexpr qint32 kLeaderCannotQuit = 60014;
    static constexpr qint32 kBadValue = 60015;
    static constexpr qint32 kManagersFull = 60016;
    static constexpr qint32 kTeamFull = 60017;

    // Installs the routes on both servers; the servers must outlive this object.
    TeamLoopbackServer(LoopbackHttpServer &http, LoopbackSocketServer &appSocket, QObject *parent = nullptr);
    ~TeamLoopbackServer() override;

    qint64 appUserId() const { return m_appUserId; }
    void setAppUserId(qint64 uid) { m_appUserId = uid; }
    quint16 peerPort() const;
    LoopbackSocketServer &peerSocket() { return *m_peerSocket; }

    // ---- the model
    void addUser(qint64 uid, const QString &nickName, const QString &phone = {});
    const TeamServerUser *user(qint64 uid) const;
    // A team led by leaderId with these members; returns its id (ids count from 5001).
    qint64 addTeam(qint64 leaderId, const QString &name, const QList<qint64> &memberIds = {});
    void addMember(qint64 teamId, qint64 uid, qint8 identity = 0);
    TeamServerTeam *team(qint64 teamId);
    QList<TeamServerTeam> teams() const { return m_teams.values(); }
    QList<TeamServerApplication> applications() const { return m_applications; }
    // A waiting application of uid to the team, as if sent; returns its id.
    QString addApplication(qint64 teamId, qint64 uid, const QString &text = {});
    QList<TeamServerInvitation> invitations() const { return m_invitations; }
    void addInvitation(qint64 teamId, qint64 inviterId, qint64 uid);
    qint64 loadedTeam(qint64 uid) const { return m_loaded.value(uid); }
    void setPosition(qint64 uid, const TeamServerPosition &position);
    void setTrail(qint64 uid, const QList<TeamServerPosition> &trail);
    void addLeaderCommand(qint64 teamId, const TeamLeaderCommandData &item);

    // ---- faults
    void refuseNext(quint16 command, qint32 code, const QString &text = {});
    void silenceNext(quint16 command);
    // The app's next command of this kind is carried out at once and its answer kept back
    // until releaseHeld sends it, as a reply that arrives late.
    void holdNext(quint16 command) { m_holds.insert(command); }
    int heldCount() const { return int(m_held.size()); }
    void releaseHeld();
    void failHttpNext(const QString &path, qint32 code, const QString &message = {});
    // The next request of the path is carried out and its answer lost: the connection drops.
    void dropHttpNext(const QString &path) { m_httpDrops.insert(path); }

    // ---- pushes
    void push(qint64 recipient, quint16 command, const QByteArray &payload);
    // A member's position as the relay pushes it (0x3D5A) to the team's other members.
    void pushMemberPosition(qint64 teamId, qint64 uid, const TeamServerPosition &position);
    QList<TeamServerPush> pushes() const { return m_pushes; }
    QList<TeamServerPush> pushesTo(qint64 recipient, quint16 command = 0) const;

    // ---- wire forms, as the server writes them
    QVariantMap teamDictionary(const TeamServerTeam &team, qint64 viewer) const;
    QVariantMap userDictionary(qint64 uid) const;
    QByteArray teamRecord(const TeamServerTeam &team) const;
    QByteArray baseUserRecord(qint64 uid) const;
    QByteArray userRecord(qint64 uid) const;
    QByteArray personalSettingRecord(qint64 teamId, const TeamServerMember &member) const;

    // The ids of a repeated query key ("teamIds[]=1&teamIds[]=2"), or of a single value.
    static QList<qint64> idsOf(const HttpRequestRecord &request, const QString &key);

private:
    std::optional<SocketReply> handleCommand(const SocketPacketRecord &packet);
    SocketReply command(quint16 word, qint64 actor, const QByteArray &payload);
    void positions(quint16 word, qint64 actor, const QByteArray &payload);
    HttpResponse handleHttp(const QString &path, const HttpRequestRecord &request);
    QVariantMap answerHttp(const QString &path, qint64 actor, const HttpRequestRecord &request);
    void pushToMembers(const TeamServerTeam &team, quint16 command, const QByteArray &payload, qint64 except);
    void join(TeamServerTeam &team, qint64 uid, qint8 identity);
    QByteArray teamIdPayload(qint64 teamId) const;

    LoopbackHttpServer &m_http;
    LoopbackSocketServer &m_appSocket;
    std::unique_ptr<LoopbackSocketServer> m_peerSocket;
    qint64 m_appUserId = 1001;
    qint64 m_nextTeamId = 5001;
    int m_nextOrder = 1;
    QMap<qint64, TeamServerUser> m_users;
    QMap<qint64, TeamServerTeam> m_teams;
    QList<TeamServerApplication> m_applications;
    QList<TeamServerInvitation> m_invitations;
    QHash<qint64, qint64> m_loaded;
    QHash<qint64, TeamServerPosition> m_positions;
    QHash<qint64, QList<TeamServerPosition>> m_trails;
    QHash<quint16, std::optional<SocketReply>> m_socketFaults; // none: unanswered
    struct HeldReply
    {
        SocketPacketRecord request;
        SocketReply reply;
    };
    QSet<quint16> m_holds;
    QList<HeldReply> m_held;
    QHash<QString, QPair<qint32, QString>> m_httpFaults;
    QSet<QString> m_httpDrops;
    QList<TeamServerPush> m_pushes;
};

// A second user's connection to the peer message server: sends module-Z commands as that user
// and keeps the pushes addressed to it.
class TeamPeerClient : public QObject
{
    Q_OBJECT
public:
    TeamPeerClient(quint16 port, qint64 uid, QObject *parent = nullptr);
    ~TeamPeerClient() override;

    bool connectToServer();
    qint64 uid() const { return m_uid; }
    // Sends and waits for the answer; none when it did not come in time.
    std::optional<SocketReply> send(quint16 command, const QByteArray &payload, int timeoutMs = 5000);
    QList<SocketPacketRecord> pushes() const { return m_pushes; }
    bool waitForPush(quint16 command, int timeoutMs = 5000);

private:
    void onReadyRead();

    QPointer<QTcpSocket> m_socket;
    qint64 m_uid;
    qint16 m_nextIndex = 1;
    QByteArray m_buffer;
    QHash<qint16, SocketReply> m_replies;
    QList<SocketPacketRecord> m_pushes;
};

} // namespace testing_support

// The app logged in as 1001 with its stores open and the socket connected, the API pointed at
// the loopback HTTP server, and a team server over both with the users 1001 "我", 2002 "Ann" and
// 3003 "Bob"; Ann and Bob are connected as peers from the start (a push to a peer that is not
// connected is lost).
class TeamServerTest : public SocketSessionTest
{
protected:
    static constexpr qint64 kMe = 1001;
    static constexpr qint64 kPeer = 2002;
    static constexpr qint64 kThird = 3003;

    void SetUp() override;
    void TearDown() override;

    testing_support::LoopbackHttpServer &http() { return *m_http; }
    testing_support::TeamLoopbackServer &teams() { return *m_teams; }
    // A connected second client of the user, made on first use (2002 and 3003 exist already).
    testing_support::TeamPeerClient &peer(qint64 uid);
    // Waits until the app's session has answered every push of the command sent to it (one at least).
    bool waitForAppPush(quint16 command, int timeoutMs = 5000);
    static QByteArray idPayload(qint64 teamId);

private:
    std::unique_ptr<testing_support::LoopbackHttpServer> m_http;
    std::unique_ptr<testing_support::TeamLoopbackServer> m_teams;
    QHash<qint64, std::shared_ptr<testing_support::TeamPeerClient>> m_peers;
};
