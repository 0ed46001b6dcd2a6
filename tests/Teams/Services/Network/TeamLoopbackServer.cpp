/*
 * Runs an in-memory team server for tests and two kinds of client of it, so the app and its fellow
 * members can be driven in one process. HTTP queries and binary socket commands work on the same
 * teams, users, applications and invitations, so a change made one way shows up in the other. A
 * command checks the actor's rights, changes that state and then pushes the news: to the app's
 * user through the app's socket, to everyone else through a second socket server that the peer
 * clients connect to. One-shot faults, holds and drops let a test disturb the next call. The
 * fixture starts the servers before the app session connects, and in tear-down the session and
 * HTTP server go before the team state their handlers use.
 */
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Tracks/Services/Cloud/TrackMessageLinks.h"
#include "Teams/Services/Network/TeamLoopbackServer.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Messages/MessagingFixture.h"
#include "Messaging/Services/Socket/KorvaIMUserPosInfo.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"

#include "support/TestUtilities.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QtEndian>

#include <algorithm>
#include <utility>

namespace testing_support {

namespace {

// The least number of bytes the peer's parser needs before it reads the packet's length, and the
// lower limit for that length.
constexpr int kHeader = 28;

// Pushes of module Z, by operation.
constexpr quint16 kTeamChangedPush = 0x0D5A;
// The low byte travels as the packet's main byte and the high byte as its sub byte: 0x175A is main
// 0x5A, the letter Z, and sub 0x17.
constexpr quint16 kApplicationPush = 0x175A;
constexpr quint16 kApplicationAnswerPush = 0x1B5A;
constexpr quint16 kInvitationPush = 0x215A;
constexpr quint16 kMemberJoinedPush = 0x255A;
constexpr quint16 kDismissedPush = 0x2B5A;
constexpr quint16 kRemovedPush = 0x375A;
constexpr quint16 kMembersLeftPush = 0x395A;
constexpr quint16 kMemberPositionPush = 0x3D5A;
constexpr quint16 kMemberSettingPush = 0x495A;
constexpr quint16 kRoleChangedPush = 0x575A;
constexpr quint16 kTeamFlagPush = 0x5F5A;
constexpr quint16 kCommandsCancelledPush = 0x635A;

// Requests of module Z.
constexpr quint16 kApply = 0x155A;
constexpr quint16 kAccept = 0x195A;
constexpr quint16 kInvite = 0x1F5A;
constexpr quint16 kBreak = 0x295A;
constexpr quint16 kQuit = 0x335A;
constexpr quint16 kRemove = 0x355A;
constexpr quint16 kModifyInfo = 0x0B5A;
constexpr quint16 kModifySetting = 0x475A;
constexpr quint16 kLoad = 0x515A;
constexpr quint16 kSetRole = 0x555A;
constexpr quint16 kSwitch = 0x5D5A;
constexpr quint16 kCancelCommands = 0x615A;

// The position uploads of module U: the own position, and the loaded team's members relayed.
constexpr quint16 kOwnPosition = 0x0155;
constexpr quint16 kRelayPositions = 0x0355;

// The constructor routes these words on both sockets. A new request word has to be listed here as
// well as handled in command(), or it gets no route.
const QList<quint16> kCommands{kApply,        kAccept, kInvite, kBreak,  kQuit,           kRemove,     kModifyInfo,
                               kModifySetting, kLoad,   kSetRole, kSwitch, kCancelCommands, kOwnPosition, kRelayPositions};

// Names without the zteam/ prefix, which the constructor adds. answerHttp() compares the prefixed
// form, so a new query needs an entry here and a branch there.
const QStringList kPaths{
    QStringLiteral("createZTeam"), QStringLiteral("queryJoinedZTeamByUserId"), QStringLiteral("queryZTeam"),
    QStringLiteral("queryZTeamPersonalSetting"), QStringLiteral("queryMemberSimpleInfo"),
    QStringLiteral("queryZTeamMemberPosition"), QStringLiteral("queryMyWatchTeamId"),
    QStringLiteral("queryZTeamInfoByZIds"), QStringLiteral("queryTeamMemberTail"),
    QStringLiteral("queryTeamLeaderCommandByTeamId"), QStringLiteral("setZTeam"),
    QStringLiteral("setZTeamMsgNoAwake")};

SocketReply done(const QByteArray &payload = {})
{
    return SocketReply{0, {}, payload};
}

// The text goes to the client as it stands. The literals are read as UTF-8, so this source has to
// stay in that encoding.
SocketReply refused(qint32 code, const char *text)
{
    return SocketReply{code, QString::fromUtf8(text), {}};
}

// The HTTP counterpart of refused(): the code and text become JSON fields instead of the head of a
// socket reply.
QVariantMap error(qint32 code, const char *text)
{
    return {{QStringLiteral("errCode"), code}, {QStringLiteral("errMsg"), QString::fromUtf8(text)}};
}

// Success is errCode 0. Without a key the reply has no other field, which suits calls that only
// set something.
QVariantMap ok(const QString &key = {}, const QVariant &value = {})
{
    QVariantMap reply{{QStringLiteral("errCode"), 0}};
    if (!key.isEmpty())
        reply.insert(key, value);
    return reply;
}

// A parameter that is absent is converted as an empty string, so callers do not have to test for
// it first.
qint64 numberOf(const HttpRequestRecord &request, const QString &key)
{
    return textLongLongValue(request.parameter(key).value_or(QString()));
}

// Pages count from 1: index 3 with size 20 skips 40 entries and returns up to 20 from there. Index
// 0 gives the first page too, a page past the end is empty, and a size of 0 or less returns the
// whole list.
QVariantList page(const QVariantList &all, qint64 pageIndex, qint64 pageSize)
{
    if (pageSize <= 0)
        return all;
    const qint64 first = std::max<qint64>(0, pageIndex - 1) * pageSize;
    return all.mid(first, pageSize);
}

// The keys go out exactly as spelled here, longtitude included, so they must not be tidied on this
// side alone.
QVariantMap positionDictionary(qint64 uid, const TeamServerPosition &position)
{
    const QVariantMap posInfo{{QStringLiteral("latitude"), position.latitude},
                              {QStringLiteral("longtitude"), position.longitude},
                              {QStringLiteral("time"), position.timeMs},
                              {QStringLiteral("gpsStatus"), 1},
                              {QStringLiteral("posType"), 1}};
    return {{QStringLiteral("userId"), uid}, {QStringLiteral("posInfo"), posInfo}};
}

} // namespace

// ---- the team

TeamServerMember *TeamServerTeam::member(qint64 uid)
{
    // The result points into the members list, so it must not be used after a member has been
    // added or removed. Null means the user is not in the team.
    for (TeamServerMember &member : members) {
        if (member.uid == uid)
            return &member;
    }
    return nullptr;
}

const TeamServerMember *TeamServerTeam::member(qint64 uid) const
{
    // The cast picks the non-const overload, which holds the search loop. Without it this function
    // would call itself without end.
    return const_cast<TeamServerTeam *>(this)->member(uid);
}

bool TeamServerTeam::isManager(qint64 uid) const
{
    // Identity is 2 for the leader, 1 for a manager, 0 for a plain member and -1 for someone who
    // joined to ask for advice, so 1 and above covers the leader as well.
    const TeamServerMember *found = member(uid);
    return found && found->identity >= 1;
}

int TeamServerTeam::managerCurrCount() const
{
    // The leader is counted too: a leader with two managers gives 3. kSetRole compares this number
    // with managerCount, so that limit includes the leader's own place.
    return int(std::count_if(members.cbegin(), members.cend(), [](const auto &m) { return m.identity >= 1; }));
}

int TeamServerTeam::shareCount() const
{
    return int(std::count_if(members.cbegin(), members.cend(), [](const auto &m) { return m.shareLocation; }));
}

// ---- the server

TeamLoopbackServer::TeamLoopbackServer(LoopbackHttpServer &http, LoopbackSocketServer &appSocket, QObject *parent)
    : QObject(parent)
    , m_http(http)
    , m_appSocket(appSocket)
    , m_peerSocket(std::make_unique<LoopbackSocketServer>())
{
    // Listening starts here so that peerPort() has a port to give as soon as the object exists.
    m_peerSocket->listen();
    for (const quint16 word : kCommands) {
        // One handler serves both sockets. The actor is taken from the user id in the packet, not
        // from the socket it came in on. The handler holds this object, so neither socket may
        // deliver to it after destruction.
        const auto handler = [this](const SocketPacketRecord &packet) { return handleCommand(packet); };
        m_appSocket.route(word, handler);
        m_peerSocket->route(word, handler);
    }
    for (const QString &name : kPaths) {
        const QString path = QStringLiteral("zteam/") + name;
        // The leading slash belongs to the route only. The handler gets the path without it, which
        // is the form answerHttp() compares and the form failHttpNext() has to be given.
        m_http.route("*", QLatin1Char('/') + path,
                     [this, path](const HttpRequestRecord &request) { return handleHttp(path, request); });
    }
}

TeamLoopbackServer::~TeamLoopbackServer() = default;

quint16 TeamLoopbackServer::peerPort() const
{
    return m_peerSocket->port();
}

void TeamLoopbackServer::addUser(qint64 uid, const QString &nickName, const QString &phone)
{
    // Creates the user or reuses the entry. A second call for the same id overwrites the names and
    // phone but keeps the gender and picture. The user name is derived from the id: 7 becomes
    // user7.
    TeamServerUser &user = m_users[uid];
    user.uid = uid;
    user.userName = QStringLiteral("user%1").arg(uid);
    user.nickName = nickName;
    user.phone = phone;
}

const TeamServerUser *TeamLoopbackServer::user(qint64 uid) const
{
    // Null for an id that was not added. The record builders accept that and send empty names and
    // zeros instead.
    const auto found = m_users.constFind(uid);
    return found == m_users.constEnd() ? nullptr : &*found;
}

qint64 TeamLoopbackServer::addTeam(qint64 leaderId, const QString &name, const QList<qint64> &memberIds)
{
    TeamServerTeam team;
    team.id = m_nextTeamId++;
    team.name = name;
    team.creatorId = leaderId;
    team.createTimeMs = platform::Clock::currentMSecsSinceEpoch();
    // The leader is the first member, with identity 2. The others follow with 0, and nobody shares
    // a location yet.
    team.members.append(TeamServerMember{leaderId, 2, {}, false, false, 0});
    // These ids are added unchecked, unlike in addMember(), so the list must not contain the
    // leader or the same id twice.
    for (const qint64 uid : memberIds)
        team.members.append(TeamServerMember{uid, 0, {}, false, false, 0});
    m_teams.insert(team.id, team);
    return team.id;
}

void TeamLoopbackServer::addMember(qint64 teamId, qint64 uid, qint8 identity)
{
    // Arranges the membership silently: unlike join() it sends no push and leaves applications and
    // invitations alone. An unknown team or an existing member is ignored.
    if (TeamServerTeam *found = team(teamId)) {
        if (!found->member(uid))
            found->members.append(TeamServerMember{uid, identity, {}, false, false, 0});
    }
}

TeamServerTeam *TeamLoopbackServer::team(qint64 teamId)
{
    // Dismissed teams are found as well, so a caller that wants a living team has to test the flag
    // itself. The pointer is good until m_teams changes.
    const auto found = m_teams.find(teamId);
    return found == m_teams.end() ? nullptr : &*found;
}

QString TeamLoopbackServer::addApplication(qint64 teamId, qint64 uid, const QString &text)
{
    // The order number is the only key kAccept uses to find the application again, so a running
    // counter keeps it unique. No push is sent from here; kApply notifies the managers itself.
    const QString orderNum = QStringLiteral("A%1").arg(m_nextOrder++);
    m_applications.append({orderNum, teamId, uid, text});
    return orderNum;
}

void TeamLoopbackServer::addInvitation(qint64 teamId, qint64 inviterId, qint64 uid)
{
    // Only records the invitation, so that a later kApply of type 3 naming the same inviter can
    // succeed. The push belongs to kInvite.
    m_invitations.append({teamId, inviterId, uid});
}

void TeamLoopbackServer::setPosition(qint64 uid, const TeamServerPosition &position)
{
    m_positions.insert(uid, position);
}

void TeamLoopbackServer::setTrail(qint64 uid, const QList<TeamServerPosition> &trail)
{
    m_trails.insert(uid, trail);
}

void TeamLoopbackServer::addLeaderCommand(qint64 teamId, const TeamLeaderCommandData &item)
{
    if (TeamServerTeam *found = team(teamId))
        found->commands.append(item);
}

void TeamLoopbackServer::refuseNext(quint16 command, qint32 code, const QString &text)
{
    // Used up by the next packet with this word. handleCommand() returns it before the command
    // runs, so the team state stays as it was and no push goes out.
    m_socketFaults.insert(command, SocketReply{code, text, {}});
}

void TeamLoopbackServer::silenceNext(quint16 command)
{
    // An empty optional means that no reply is given. The command is swallowed without effect, and
    // the sender has to run into its own time limit.
    m_socketFaults.insert(command, std::nullopt);
}

void TeamLoopbackServer::releaseHeld()
{
    // Emptying the list first means a second call cannot send the same replies again. The reply
    // goes to the app's socket, so holds are meant for the app's requests.
    for (const HeldReply &held : std::exchange(m_held, {}))
        m_appSocket.sendRaw(LoopbackSocketServer::frame(held.request.main, quint8(held.request.sub + 1), held.request.index, 2,
                                                        LoopbackSocketServer::responseBody(held.reply)));
}

void TeamLoopbackServer::failHttpNext(const QString &path, qint32 code, const QString &message)
{
    // The path has to be given as zteam/ plus the name, without a leading slash. A null message
    // leaves errMsg out of the reply, while an empty one is sent as an empty field.
    m_httpFaults.insert(path, {code, message});
}

// ---- pushes

void TeamLoopbackServer::push(qint64 recipient, quint16 command, const QByteArray &payload)
{
    // Recorded before sending, so pushesTo() also lists pushes to users who have no connection to
    // receive them.
    m_pushes.append({recipient, command, payload});
    if (recipient == m_appUserId)
        m_appSocket.push(command, payload, 1, quint64(recipient));
    else
        m_peerSocket->push(command, payload, 1, quint64(recipient));
}

void TeamLoopbackServer::pushToMembers(const TeamServerTeam &team, quint16 command, const QByteArray &payload,
                                       qint64 except)
{
    // Goes by the member list at the time of the call. A command that removes someone first
    // therefore does not reach them here and has to notify them separately.
    for (const TeamServerMember &member : team.members) {
        if (member.uid != except)
            push(member.uid, command, payload);
    }
}

void TeamLoopbackServer::pushMemberPosition(qint64 teamId, qint64 uid, const TeamServerPosition &position)
{
    // The position is kept even if the team is unknown, so later position queries can use it. The
    // member's sharing flag is not tested here, which leaves that choice to the test.
    m_positions.insert(uid, position);
    const TeamServerTeam *found = team(teamId);
    if (!found)
        return;
    KorvaIMPosInfo info;
    info.coordinate = {position.latitude, position.longitude};
    info.timeStamp = QDateTime::fromMSecsSinceEpoch(position.timeMs, Qt::UTC);
    info.gpsOn = true;
    const QByteArray record = KorvaIMUserPosInfo::initWithPositonInfo(info, uid).makeData();
    pushToMembers(*found, kMemberPositionPush, record, uid);
}

QList<TeamServerPush> TeamLoopbackServer::pushesTo(qint64 recipient, quint16 command) const
{
    QList<TeamServerPush> found;
    for (const TeamServerPush &entry : m_pushes) {
        // Command 0 matches every push to this recipient. The order is the order of sending.
        if (entry.recipient == recipient && (command == 0 || entry.command == command))
            found.append(entry);
    }
    return found;
}

// ---- wire forms

QVariantMap TeamLoopbackServer::userDictionary(qint64 uid) const
{
    const TeamServerUser *found = user(uid);
    // An unknown user still gets an entry with the id and zeros, but without names. A missing
    // phone number is left out instead of being sent as an empty field.
    QVariantMap out{{QStringLiteral("userId"), uid}, {QStringLiteral("gender"), found ? found->gender : 0},
                    {QStringLiteral("picId"), found ? found->picId : 0}};
    if (found) {
        out.insert(QStringLiteral("userName"), found->userName);
        out.insert(QStringLiteral("nickName"), found->nickName);
        if (!found->phone.isEmpty())
            out.insert(QStringLiteral("phone"), found->phone);
    }
    return out;
}

QVariantMap TeamLoopbackServer::teamDictionary(const TeamServerTeam &team, qint64 viewer) const
{
    const TeamServerMember *mine = team.member(viewer);
    // Only this field depends on the viewer. Outsiders get -2, advice seekers -1, plain members 0,
    // and the manager and the leader both get 1: identity 2 is not passed on.
    const int role = !mine ? -2 : mine->identity >= 1 ? 1 : mine->identity;
    // These settings sit in a nested map in the HTTP form. The binary form in teamRecord() does
    // not carry them, so a push cannot tell a client about them.
    const QVariantMap ext{{QStringLiteral("type"), team.teamType},     {QStringLiteral("isShare"), team.isShare},
                          {QStringLiteral("isAdvisory"), team.isAdvisory}, {QStringLiteral("isAutoClean"), team.isAutoClean},
                          {QStringLiteral("role"), role},               {QStringLiteral("outingId"), team.outingId}};
    QVariantMap out{{QStringLiteral("id"), team.id},
                    {QStringLiteral("name"), team.name},
                    {QStringLiteral("desc"), team.desc},
                    {QStringLiteral("pic_id"), team.picId},
                    {QStringLiteral("privacyLevel"), team.isPrivate ? 1 : 0},
                    {QStringLiteral("joinRule"), team.joinRule},
                    {QStringLiteral("memberCount"), int(team.members.size())},
                    {QStringLiteral("topLimit"), team.topLimit},
                    {QStringLiteral("managerCount"), team.managerCount},
                    {QStringLiteral("managerCurrCount"), team.managerCurrCount()},
                    {QStringLiteral("creater"), userDictionary(team.creatorId)},
                    {QStringLiteral("createTime"), team.createTimeMs},
                    {QStringLiteral("share_time_interval"), team.timePeriod},
                    {QStringLiteral("share_distance_interval"), team.distancePeriod},
                    {QStringLiteral("shareLocationMemberNum"), team.shareCount()},
                    {QStringLiteral("ext"), ext}};
    if (!team.joinPwd.isEmpty())
        out.insert(QStringLiteral("joinPwd"), team.joinPwd);
    return out;
}

QByteArray TeamLoopbackServer::baseUserRecord(qint64 uid) const
{
    const TeamServerUser *found = user(uid);
    // The binary records have no field names. The reader relies on the order and width of the
    // fields, so an unused one is still written as zero or as an empty string.
    KorvaneIMPackageData data;
    data.addLongData(uid);
    data.addStringData(found ? found->userName : QString());
    data.addStringData(found ? found->nickName : QString());
    data.addLongData(found ? found->picId : 0);
    data.addByteData(found ? found->gender : 0);
    data.addLongData(0); // birthday
    return data.data();
}

QByteArray TeamLoopbackServer::userRecord(qint64 uid) const
{
    const TeamServerUser *found = user(uid);
    // The long form of a user, for invitations and joins. It is not baseUserRecord() with more at
    // the end: the gender comes before the picture here, so the two cannot stand in for each
    // other.
    KorvaneIMPackageData data;
    data.addLongData(uid);
    data.addStringData(found ? found->userName : QString());
    data.addStringData(found ? found->nickName : QString());
    data.addByteData(found ? found->gender : 0);
    data.addByteData(0);                           // account type
    data.addLongData(found ? found->picId : 0);
    data.addLongData(0);                           // background picture
    data.addStringData(QString());                 // no phone number in pushes
    data.addStringData(QString());                 // signature
    data.addIntData(0);                            // place
    data.addStringData(QString());                 // mail
    data.addStringData(QString());                 // interests
    data.addByteData(0);                           // verified
    data.addByteData(1);                           // online
    // These placeholders have to stay although they are empty. Dropping one would shift everything
    // behind it for the reader.
    data.addStringData(QString());
    data.addStringData(QString());
    data.addByteData(0);
    data.addByteData(0);
    data.addLongData(0);                           // birthday
    for (int i = 0; i < 6; ++i)
        data.addStringData(QString());             // real name .. the unused text
    data.addByteData(0);
    data.addByteData(0);
    data.addShortData(0);                          // no album
    data.addStringData(QString());                 // tags
    data.addIntData(0);
    data.addIntData(0);
    return data.data();
}

QByteArray TeamLoopbackServer::teamRecord(const TeamServerTeam &team) const
{
    KorvaneIMPackageData data;
    data.addLongData(team.id);
    data.addByteData(team.isPrivate ? 1 : 0);
    data.addByteData(team.joinRule);
    data.addStringData(team.joinPwd);
    data.addStringData(team.name);
    data.addLongData(team.picId);
    // The counts are taken from the member list now, so a command has to change the membership
    // before it builds this record.
    data.addIntData(qint32(team.members.size()));
    data.addIntData(team.topLimit);
    data.addIntData(team.managerCount);
    data.addIntData(team.managerCurrCount());
    data.addStringData(team.desc);
    data.addRawData(baseUserRecord(team.creatorId));
    data.addLongData(team.createTimeMs);
    data.addIntData(team.timePeriod);
    data.addIntData(team.distancePeriod);
    data.addIntData(team.shareCount());
    return data.data();
}

QByteArray TeamLoopbackServer::personalSettingRecord(qint64 teamId, const TeamServerMember &member) const
{
    KorvaneIMPackageData data;
    // Carries the member's whole setting, not just what changed, so the receiver can replace what
    // it has.
    data.addLongData(teamId);
    data.addLongData(member.uid);
    data.addStringData(member.card);
    data.addByteData(member.shareLocation ? 1 : 0);
    data.addLongData(member.shareUpdateTimeMs);
    return data.data();
}

QByteArray TeamLoopbackServer::teamIdPayload(qint64 teamId) const
{
    KorvaneIMPackageData data;
    data.addLongData(teamId);
    return data.data();
}

QList<qint64> TeamLoopbackServer::idsOf(const HttpRequestRecord &request, const QString &key)
{
    QList<qint64> ids;
    // Reads the query part only, not a request body. Both spellings of a list are taken: teamIds=5
    // and teamIds[]=6 together give 5 and 6. Order and repeats are kept, and text that is not a
    // number becomes 0.
    const QUrlQuery query(QString::fromUtf8(request.rawQuery));
    for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (name == key || name == key + QStringLiteral("[]"))
            ids.append(value.toLongLong());
    }
    return ids;
}

void TeamLoopbackServer::join(TeamServerTeam &team, qint64 uid, qint8 identity)
{
    // Joining twice changes nothing and sends nothing, so the others do not see the same person
    // arrive again.
    if (team.member(uid))
        return;
    team.members.append(TeamServerMember{uid, identity, {}, false, false, 0});
    // Membership settles whatever was pending for this user and team. An old order number can then
    // no longer be accepted, and an old invitation does not bring the user back after leaving.
    m_applications.removeIf([&](const auto &a) { return a.teamId == team.id && a.userId == uid; });
    m_invitations.removeIf([&](const auto &i) { return i.teamId == team.id && i.userId == uid; });
    KorvaneIMPackageData data;
    data.addLongData(team.id);
    data.addRawData(userRecord(uid));
    KorvaIMPosInfo none;
    // A position record is part of the layout. The newcomer has not reported one yet, so a default
    // position with the user's id fills the place.
    data.addRawData(KorvaIMUserPosInfo::initWithPositonInfo(none, uid).makeData());
    data.addByteData(identity < 0 ? 4 : 0);
    // The newcomer is left out and has to learn of the success from the caller: through the reply
    // in kApply, or the answer push in kAccept.
    pushToMembers(team, kMemberJoinedPush, data.data(), uid);
}

// ---- socket commands

std::optional<SocketReply> TeamLoopbackServer::handleCommand(const SocketPacketRecord &packet)
{
    const quint16 word = packet.command();
    // The order of the checks matters: a fault wins over everything, position uploads cannot be
    // held, and a hold applies just to commands that really run.
    const auto fault = m_socketFaults.find(word);
    if (fault != m_socketFaults.end()) {
        // Copied out first, because erasing the entry invalidates the iterator.
        const std::optional<SocketReply> reply = *fault;
        m_socketFaults.erase(fault);
        return reply;
    }
    if (word == kOwnPosition || word == kRelayPositions) {
        positions(word, qint64(packet.userId), packet.payload);
        return done();
    }
    // Removing the word makes the hold one-shot. The command runs at once, so its state change and
    // pushes are visible while its reply waits for releaseHeld(). That lets a test look at the
    // time between the two.
    if (m_holds.remove(word)) {
        m_held.append({packet, command(word, qint64(packet.userId), packet.payload)});
        return std::nullopt;
    }
    // Pushes are sent from inside the command, so they leave before its reply does.
    return command(word, qint64(packet.userId), packet.payload);
}

void TeamLoopbackServer::positions(quint16 word, qint64 actor, const QByteArray &payload)
{
    KorvaneIMPackageData in(payload);
    // Stores the position and passes it on. Both the sender and the person it describes are
    // skipped, and with a relayed position those may be two different users.
    const auto relay = [this](const TeamServerTeam &team, const KorvaIMUserPosInfo &position, qint64 except) {
        m_positions.insert(position.userID, {position.coordinate.latitude, position.coordinate.longitude,
                                             position.timeStamp.toMSecsSinceEpoch()});
        const QByteArray record = position.makeData();
        for (const TeamServerMember &member : team.members) {
            if (member.uid != except && member.uid != position.userID)
                push(member.uid, kMemberPositionPush, record);
        }
    };
    if (word == kOwnPosition) {
        const auto own = KorvaIMUserPosInfo::initWithPositonInfo(KorvaIMPosInfo::initByExtractingDataFromData(in), actor);
        // Kept even when no team is shared with, in which case the loop below sends nothing.
        m_positions.insert(actor, {own.coordinate.latitude, own.coordinate.longitude, own.timeStamp.toMSecsSinceEpoch()});
        // The upload names no team, so it goes to each living team in which the actor shares.
        // Someone who is in two of those teams with the actor gets the push twice.
        for (const TeamServerTeam &team : std::as_const(m_teams)) {
            const TeamServerMember *mine = team.member(actor);
            if (!team.dismissed && mine && mine->shareLocation)
                relay(team, own, actor);
        }
        return;
    }
    // A relay names no team either; it concerns the one the actor loaded with kLoad. Without a
    // loaded team the lookup is for id 0.
    const TeamServerTeam *loaded = team(m_loaded.value(actor));
    const qint16 count = in.extractShort();
    for (qint16 i = 0; i < count; ++i) {
        // Each record is taken out even if there is no team to send it to, because the next one
        // starts where this one ends.
        const KorvaIMUserPosInfo position = KorvaIMUserPosInfo::initByExtractingDataFromData(in);
        if (loaded && !loaded->dismissed)
            relay(*loaded, position, actor);
    }
}

SocketReply TeamLoopbackServer::command(quint16 word, qint64 actor, const QByteArray &payload)
{
    KorvaneIMPackageData in(payload);
    // Comes first because its payload starts with the answer and the order number. Reading a team
    // id up front, as for the other commands, would consume those bytes.
    if (word == kAccept) {
        const bool accept = in.extractByte() == 1;
        const QString orderNum = in.extractString().value_or(QString());
        in.extractString();
        const auto application = std::find_if(m_applications.cbegin(), m_applications.cend(),
                                              [&](const auto &a) { return a.orderNum == orderNum; });
        if (application == m_applications.cend())
            return refused(kNoSuchRequest, "申请不存在");
        // A copy, because the entry is removed from the list below while its user and team are
        // still needed.
        const TeamServerApplication taken = *application;
        TeamServerTeam *target = team(taken.teamId);
        if (!target || target->dismissed)
            return refused(60003, "该队伍已解散");
        if (!target->isManager(actor))
            return refused(kNoRight, "没有权限");
        // The applicant got in some other way in the meantime. The application is useless now, so
        // it is dropped along with the refusal.
        if (target->member(taken.userId)) {
            m_applications.removeIf([&](const auto &a) { return a.orderNum == orderNum; });
            return refused(60005, "对方已加入");
        }
        // A decision uses up the application whether it is yes or no. A second manager who answers
        // later gets kNoSuchRequest.
        m_applications.removeIf([&](const auto &a) { return a.orderNum == orderNum; });
        KorvaneIMPackageData answer;
        answer.addStringData(orderNum);
        answer.addByteData(accept ? 1 : 0);
        answer.addStringData(QString());
        // Joining comes before the team record is written, so the applicant's answer shows the new
        // member count: a team of 3 is reported as 4. A declined applicant gets the unchanged
        // team.
        if (accept)
            join(*target, taken.userId, 0);
        answer.addRawData(teamRecord(*target));
        push(taken.userId, kApplicationAnswerPush, answer.data());
        return done();
    }

    // The remaining requests handled here start with the team id. The pointer may be null at this
    // stage, which the shared check further down deals with.
    const qint64 teamId = in.extractLonglong();
    TeamServerTeam *target = team(teamId);
    if (word == kLoad) {
        // Id 0 means that the actor closes the loaded team. No team has to exist for that, so this
        // command is handled ahead of the shared check.
        if (teamId == 0) {
            m_loaded.remove(actor);
            return done();
        }
        if (!target || target->dismissed)
            return refused(60003, "队伍不存在");
        if (!target->member(actor))
            return refused(kNotMember, "不是队伍成员");
        // A user has one loaded team at a time. It decides where relayed positions go and what
        // queryMyWatchTeamId answers.
        m_loaded.insert(actor, teamId);
        return done();
    }
    if (word == kModifySetting) {
        // The fields are taken in the order of the payload before any check. The user id is a
        // field of its own, but it has to be the actor: nobody changes another member's setting.
        const qint64 userId = in.extractLonglong();
        const QString card = in.extractString().value_or(QString());
        const bool share = in.extractByte() != 0;
        if (!target || target->dismissed)
            return refused(60003, "队伍不存在");
        TeamServerMember *mine = target->member(actor);
        if (!mine)
            return refused(kNotMember, "不是队伍成员");
        if (userId != actor)
            return refused(kNoRight, "没有权限");
        mine->card = card;
        // The time belongs to the sharing flag. Changing just the card keeps the old time, and so
        // does sending the same flag again.
        if (mine->shareLocation != share) {
            mine->shareLocation = share;
            mine->shareUpdateTimeMs = platform::Clock::currentMSecsSinceEpoch();
        }
        pushToMembers(*target, kMemberSettingPush, personalSettingRecord(teamId, *mine), actor);
        return done();
    }
    // From here on the target is a living team, so the cases below use the pointer without testing
    // it.
    if (!target || target->dismissed)
        return refused(60003, "队伍不存在");

    switch (word) {
    case kApply: {
        const quint8 type = quint8(in.extractByte());
        const QString text = in.extractString().value_or(QString());
        const qint64 inviterId = in.extractLonglong();
        // The order of refusals decides which one is seen. A barred user is turned away even with
        // a valid invitation, and a full team is closed to those who only seek advice, since they
        // are in the member list too.
        if (target->member(actor))
            return refused(60005, "已加入该队伍");
        if (target->barred.contains(actor))
            return refused(kBarred, "你已被禁止加入该队伍");
        if (target->members.size() >= target->topLimit)
            return refused(kTeamFull, "队伍人数已满");
        // Taking up an invitation. Team, invited user and inviter all have to match, so naming the
        // wrong inviter fails even if someone else did invite this user.
        if (type == 3) {
            const bool invited = std::any_of(m_invitations.cbegin(), m_invitations.cend(), [&](const auto &i) {
                return i.teamId == teamId && i.userId == actor && i.inviterId == inviterId;
            });
            if (!invited)
                return refused(kNoSuchRequest, "邀请已失效");
            join(*target, actor, 0);
            // Only this way of joining returns the team in the reply. It is built after join(), so
            // it counts the new member.
            return done(teamRecord(*target));
        }
        // Joining to ask for advice needs the leader's consent through isAdvisory, but no
        // application. Identity -1 keeps such a member below the managers.
        if (type == 4) {
            if (!target->isAdvisory)
                return refused(kNoRight, "该队伍不接受咨询");
            join(*target, actor, -1);
            return done();
        }
        // Rule 0 is an open team: the user is in at once, and no manager is asked.
        if (target->joinRule == 0) {
            join(*target, actor, 0);
            return done();
        }
        // A user has at most one application waiting per team. A new one replaces the old, whose
        // order number then no longer finds anything.
        m_applications.removeIf([&](const auto &a) { return a.teamId == teamId && a.userId == actor; });
        const QString orderNum = addApplication(teamId, actor, text);
        // The order number goes along in the push, since a manager has to send it back with
        // kAccept.
        KorvaneIMPackageData note;
        note.addRawData(baseUserRecord(actor));
        note.addRawData(teamRecord(*target));
        note.addByteData(type);
        note.addStringData(text);
        note.addStringData(orderNum);
        for (const TeamServerMember &member : target->members) {
            if (member.identity >= 1)
                push(member.uid, kApplicationPush, note.data());
        }
        // Waiting for a decision is reported with an error code although the application was
        // stored. A caller must not take this code for a failure.
        return refused(60021, "申请成功，等待队长同意");
    }
    case kInvite: {
        if (!target->member(actor))
            return refused(kNotMember, "不是队伍成员");
        // The payload may end after the team id, in which case there is nobody to invite and the
        // reply is still a success.
        const qint16 count = in.isEmpty() ? 0 : in.extractShort();
        for (qint16 i = 0; i < count; ++i) {
            const qint64 uid = in.extractLonglong();
            // People already in the team are passed over without an error. The id has been read by
            // then, so the next one is still found in the right place.
            if (target->member(uid))
                continue;
            addInvitation(teamId, actor, uid);
            KorvaneIMPackageData note;
            note.addRawData(teamRecord(*target));
            // The inviter travels with the team, because the invited user has to name that id when
            // applying with type 3.
            note.addRawData(userRecord(actor));
            push(uid, kInvitationPush, note.data());
        }
        return done();
    }
    case kBreak: {
        if (!target->isLeader(actor))
            return refused(kNoRight, "没有权限");
        // The team stays in m_teams with its members, only marked. That keeps the member list for
        // the push below, while later commands for it are refused by the dismissed checks.
        target->dismissed = true;
        pushToMembers(*target, kDismissedPush, teamIdPayload(teamId), actor);
        return done();
    }
    case kQuit: {
        if (!target->member(actor))
            return refused(60008, "已退出该队伍");
        if (target->isLeader(actor))
            return refused(kLeaderCannotQuit, "队长不能退出队伍，请解散队伍");
        target->members.removeIf([&](const auto &m) { return m.uid == actor; });
        // Without this, positions the user relays later would still go to the members of the team
        // just left.
        m_loaded.remove(actor);
        KorvaneIMPackageData note;
        note.addLongData(teamId);
        // A count and then the ids, the same layout kRemove uses for several people, so one reader
        // serves both.
        note.addShortData(1);
        note.addLongData(actor);
        pushToMembers(*target, kMembersLeftPush, note.data(), actor);
        return done();
    }
    case kRemove: {
        QList<qint64> uids;
        // The payload ends with the barred byte. A length of 1 or less leaves no room for a count,
        // so it is taken as 0 and that byte is kept for the flag.
        const qint16 count = in.length() > 1 ? in.extractShort() : 0;
        for (qint16 i = 0; i < count; ++i)
            uids.append(in.extractLonglong());
        const bool barred = in.extractByte() != 0;
        const TeamServerMember *remover = target->member(actor);
        if (!remover || remover->identity < 1)
            return refused(kNoRight, "没有权限");
        // All ids are checked before anyone is removed. If a manager names three people and one of
        // them is another manager, the request is refused and all three stay.
        for (const qint64 uid : uids) {
            const TeamServerMember *removed = target->member(uid);
            // Only the leader removes managers; nobody removes the leader.
            if (removed && (target->isLeader(uid) || (removed->identity >= 1 && !target->isLeader(actor))))
                return refused(kNoRight, "没有权限");
        }
        QList<qint64> gone;
        for (const qint64 uid : uids) {
            // Passes over strangers and repeats. With 5, 5 and 9 sent and 9 not a member, only the
            // first 5 is removed and reported.
            if (!target->member(uid))
                continue;
            target->members.removeIf([&](const auto &m) { return m.uid == uid; });
            if (barred)
                target->barred.insert(uid);
            gone.append(uid);
            // Those removed are no longer in the member list, so the push at the end misses them.
            // They get this one of their own.
            push(uid, kRemovedPush, teamIdPayload(teamId));
        }
        // If nobody was really removed, no news goes out, but the reply is still a success.
        if (!gone.isEmpty()) {
            KorvaneIMPackageData note;
            note.addLongData(teamId);
            note.addShortData(qint16(gone.size()));
            for (const qint64 uid : gone)
                note.addLongData(uid);
            pushToMembers(*target, kMembersLeftPush, note.data(), actor);
        }
        return done();
    }
    case kModifyInfo: {
        const QString name = in.extractString().value_or(QString());
        const qint64 picId = in.extractLonglong();
        const qint32 time = in.extractInt();
        const qint32 distance = in.extractInt();
        const QString desc = in.extractString().value_or(QString());
        const bool isPrivate = in.extractByte() != 0;
        if (!target->isLeader(actor))
            return refused(kNoRight, "没有权限");
        // A name made of spaces counts as empty. An accepted name is stored as it was sent, with
        // any spaces around it.
        if (name.trimmed().isEmpty())
            return refused(kBadValue, "队伍名称不能为空");
        target->name = name;
        target->picId = picId;
        target->timePeriod = time;
        target->distancePeriod = distance;
        target->desc = desc;
        target->isPrivate = isPrivate;
        // The record is built after the new values are in place, so the others receive the changed
        // team in full.
        pushToMembers(*target, kTeamChangedPush, teamRecord(*target), actor);
        return done();
    }
    case kSetRole: {
        const qint64 uid = in.extractLonglong();
        const quint8 role = quint8(in.extractByte());
        if (!target->isLeader(actor))
            return refused(kNoRight, "没有权限");
        TeamServerMember *member = target->member(uid);
        // The leader's own role cannot be changed. Naming the leader gets the same refusal as
        // naming a stranger.
        if (!member || target->isLeader(uid))
            return refused(kNotMember, "不是队伍成员");
        // The limit matters only for someone who is not a manager yet; confirming an existing one
        // passes even when all places are taken. With managerCount 3, the leader and two managers
        // already fill it.
        if (role == 1 && member->identity < 1 && target->managerCurrCount() >= target->managerCount)
            return refused(kManagersFull, "管理员人数已满");
        // Any role other than 1 gives a plain member, so this also turns an advice seeker with
        // identity -1 into a member.
        member->identity = role == 1 ? 1 : 0;
        KorvaneIMPackageData note;
        note.addLongData(teamId);
        note.addStringData(target->name);
        note.addByteData(member->identity);
        note.addRawData(baseUserRecord(actor));
        // Only the person concerned is told, together with who made the change. The other members
        // get no push about it.
        push(uid, kRoleChangedPush, note.data());
        return done();
    }
    case kSwitch: {
        const quint8 type = quint8(in.extractByte());
        const quint8 value = quint8(in.extractByte());
        if (!target->isLeader(actor))
            return refused(kNoRight, "没有权限");
        // Type 1, location sharing for the team, is the one switch set by this command. Types 2
        // and 3 are set over HTTP with setZTeam.
        if (type != 1)
            return refused(kBadValue, "参数错误");
        target->isShare = qint8(value);
        KorvaneIMPackageData note;
        note.addLongData(teamId);
        note.addStringData(QString());
        note.addByteData(1);
        note.addByteData(value);
        pushToMembers(*target, kTeamFlagPush, note.data(), actor);
        return done();
    }
    case kCancelCommands: {
        if (!target->isLeader(actor))
            return refused(kNoRight, "没有权限");
        const qint16 count = in.extractShort();
        QList<TeamLeaderCommandData> cancelled;
        for (qint16 i = 0; i < count; ++i)
            cancelled.append(TeamLeaderCommandData::initByExtractingDataFromData(in));
        // Goes by isSameWithAnother() against each command sent, so one cancelled item can remove
        // several stored ones.
        target->commands.removeIf([&](const TeamLeaderCommandData &item) {
            return std::any_of(cancelled.cbegin(), cancelled.cend(),
                               [&](const auto &c) { return c.isSameWithAnother(item); });
        });
        KorvaneIMPackageData note;
        note.addLongData(teamId);
        // Reports what the leader asked to cancel, including items that matched nothing stored
        // here.
        note.addShortData(qint16(cancelled.size()));
        for (const TeamLeaderCommandData &item : cancelled)
            note.addRawData(item.makeData());
        pushToMembers(*target, kCommandsCancelledPush, note.data(), actor);
        return done();
    }
    default: return refused(kBadValue, "未知命令");
    }
}

// ---- HTTP

HttpResponse TeamLoopbackServer::handleHttp(const QString &path, const HttpRequestRecord &request)
{
    const auto fault = m_httpFaults.find(path);
    if (fault != m_httpFaults.end()) {
        // The answer is built before the erase below, which invalidates the iterator. A fault
        // comes ahead of the session check, so it also works for a call without a session.
        QVariantMap reply{{QStringLiteral("errCode"), fault->first}};
        if (!fault->second.isNull())
            reply.insert(QStringLiteral("errMsg"), fault->second);
        m_httpFaults.erase(fault);
        return HttpResponse::json(reply);
    }
    // The session: a header for the calls that change state, the query for the others.
    const bool hasSession = !request.header("authCode").isEmpty()
                            || !request.queryValue(QStringLiteral("authCode")).value_or(QString()).isEmpty();
    if (!hasSession)
        return HttpResponse::json(error(1113, "您的登录已经失效，请重新登录"));
    const QVariantMap answer = answerHttp(path, numberOf(request, QStringLiteral("userId")), request);
    // The request has already been carried out when the connection is dropped. This is how a test
    // gets a change that took effect although the caller saw a failure.
    if (m_httpDrops.remove(path))
        return HttpResponse::droppedConnection();
    return HttpResponse::json(answer);
}

QVariantMap TeamLoopbackServer::answerHttp(const QString &path, qint64 actor, const HttpRequestRecord &request)
{
    const qint64 pageIndex = numberOf(request, QStringLiteral("currPageIndex"));
    const qint64 pageSize = numberOf(request, QStringLiteral("pageSize"));
    const qint64 teamId = numberOf(request, QStringLiteral("teamId"));
    const auto liveTeam = [this](qint64 id) -> TeamServerTeam * {
        TeamServerTeam *found = team(id);
        return found && !found->dismissed ? found : nullptr;
    };

    if (path == QLatin1String("zteam/createZTeam")) {
        const QVariantMap info =
            dictWithJsonString(request.parameter(QStringLiteral("zTeamCreateInfoJsonStr")).value_or(QString())).toMap();
        const QString name = stringForKey(info, QStringLiteral("name"));
        if (name.trimmed().isEmpty())
            return error(kBadValue, "队伍名称不能为空");
        const qint64 id = addTeam(actor, name);
        // addTeam() has just inserted this id, so the lookup cannot return null.
        TeamServerTeam &made = *team(id);
        made.desc = stringForKey(info, QStringLiteral("desc"));
        made.picId = longLongValueForKey(info, QStringLiteral("pic_id"));
        return ok(QStringLiteral("ZTeamInfo"), teamDictionary(made, actor));
    }
    if (path == QLatin1String("zteam/queryJoinedZTeamByUserId")) {
        // The target chooses the teams, but the role in each entry is that of the user who asks.
        // The two differ when someone looks at another user's teams.
        const qint64 target = numberOf(request, QStringLiteral("targetUserId"));
        QVariantList all;
        for (const TeamServerTeam &entry : m_teams) {
            if (!entry.dismissed && entry.member(target))
                all.append(teamDictionary(entry, actor));
        }
        return ok(QStringLiteral("ZTeamInfo"), page(all, pageIndex, pageSize));
    }
    if (path == QLatin1String("zteam/queryZTeam")) {
        const QVariantMap info =
            dictWithJsonString(request.parameter(QStringLiteral("zTeamSearchInfoJsonStr")).value_or(QString())).toMap();
        const QString key = stringForKey(info, QStringLiteral("keyName"));
        QVariantList all;
        for (const TeamServerTeam &entry : m_teams) {
            // An empty key would be contained in every name, so it is made to find nothing.
            if (entry.dismissed || key.isEmpty())
                continue;
            // Part of the name is enough, in upper or lower case, but an id has to match in full:
            // 12 does not find team 112 by its number.
            if (entry.name.contains(key, Qt::CaseInsensitive) || QString::number(entry.id) == key)
                all.append(teamDictionary(entry, actor));
        }
        return ok(QStringLiteral("ZTeamInfo"), page(all, pageIndex, pageSize));
    }
    if (path == QLatin1String("zteam/queryZTeamPersonalSetting")) {
        QVariantList settings;
        for (const qint64 id : idsOf(request, QStringLiteral("zTeamIds"))) {
            const TeamServerTeam *found = liveTeam(id);
            const TeamServerMember *mine = found ? found->member(actor) : nullptr;
            // Teams that are unknown, dismissed or not joined by the user are left out, so the
            // answer can be shorter than the list asked for.
            if (!mine)
                continue;
            settings.append(QVariantMap{{QStringLiteral("teamId"), id},
                                        {QStringLiteral("userId"), actor},
                                        {QStringLiteral("teamNickName"), mine->card},
                                        {QStringLiteral("isShareLocation"), mine->shareLocation ? 1 : 0},
                                        {QStringLiteral("isRecieveMsg"), 1},
                                        {QStringLiteral("isMsgNoAwake"), mine->isMsgNoAwake ? 1 : 0}});
        }
        return ok(QStringLiteral("ZTeamPersonalSettingResponse"), settings);
    }
    if (path == QLatin1String("zteam/queryZTeamInfoByZIds")) {
        QVariantList found;
        for (const qint64 id : idsOf(request, QStringLiteral("teamIds"))) {
            if (const TeamServerTeam *entry = liveTeam(id))
                found.append(teamDictionary(*entry, actor));
        }
        // Ids that find nothing are skipped as long as at least one team is found. Only an empty
        // result becomes an error.
        if (found.isEmpty())
            return error(60003, "队伍不存在");
        return ok(QStringLiteral("ZTeamInfo"), found);
    }
    if (path == QLatin1String("zteam/queryMyWatchTeamId")) {
        const qint64 loaded = m_loaded.value(actor);
        return ok(QStringLiteral("teamIds"), loaded ? QVariantList{loaded} : QVariantList{});
    }
    if (path == QLatin1String("zteam/queryTeamMemberTail")) {
        const qint64 target = numberOf(request, QStringLiteral("targetUserId"));
        const qint64 most = numberOf(request, QStringLiteral("maxPointNum"));
        QVariantList trail;
        for (const TeamServerPosition &position : m_trails.value(target))
            trail.append(positionDictionary(target, position));
        // Keeps the last points of the trail: 10 points with a limit of 4 start at index 6. A
        // limit above the size starts at 0, and a limit of 0 or less returns everything.
        return ok(QStringLiteral("UserPosInfo"), most > 0 ? trail.mid(std::max<qint64>(0, trail.size() - most)) : trail);
    }

    // The queries below concern one team. An unknown path without a living team is therefore
    // answered with this error, not with the one at the end.
    TeamServerTeam *target = liveTeam(teamId);
    if (!target)
        return error(60003, "队伍不存在");
    if (path == QLatin1String("zteam/queryMemberSimpleInfo")) {
        QVariantList all;
        for (const TeamServerMember &member : target->members) {
            QVariantMap entry = userDictionary(member.uid);
            // The user entry is shared with other answers, but a member list must not give away
            // phone numbers.
            entry.remove(QStringLiteral("phone"));
            entry.insert(QStringLiteral("manageLevel"), member.identity);
            entry.insert(QStringLiteral("userRemark"), member.card);
            entry.insert(QStringLiteral("isShowMyPos"), member.shareLocation ? 1 : 0);
            entry.insert(QStringLiteral("shareLocationUpdateTime"), member.shareUpdateTimeMs);
            all.append(entry);
        }
        return ok(QStringLiteral("value"), page(all, pageIndex, pageSize));
    }
    if (path == QLatin1String("zteam/queryZTeamMemberPosition")) {
        if (!target->member(actor))
            return error(kNotMember, "不是队伍成员");
        QVariantList all;
        for (const TeamServerMember &member : target->members) {
            // Needs both the sharing flag and a reported position. The asking member is in the
            // list too if both hold.
            if (member.shareLocation && m_positions.contains(member.uid))
                all.append(positionDictionary(member.uid, m_positions.value(member.uid)));
        }
        return ok(QStringLiteral("UserPosInfo"), page(all, pageIndex, pageSize));
    }
    if (path == QLatin1String("zteam/queryTeamLeaderCommandByTeamId")) {
        QVariantList commands;
        for (const TeamLeaderCommandData &item : target->commands) {
            commands.append(QVariantMap{{QStringLiteral("id"), item.dataId},
                                        {QStringLiteral("type"), item.type},
                                        {QStringLiteral("endTime"), item.endTime},
                                        {QStringLiteral("size"), item.size},
                                        {QStringLiteral("tempId"), item.tempId},
                                        {QStringLiteral("lng"), item.lng},
                                        {QStringLiteral("lat"), item.lat},
                                        {QStringLiteral("name"), item.name}});
        }
        return ok(QStringLiteral("commands"), commands);
    }
    if (path == QLatin1String("zteam/setZTeam")) {
        const qint64 type = numberOf(request, QStringLiteral("type"));
        const qint8 value = qint8(numberOf(request, QStringLiteral("value")));
        if (!target->isLeader(actor))
            return error(kNoRight, "没有权限");
        // No push follows these switches, so the other members see the new value only when they
        // query the team.
        if (type == 2)
            target->isAdvisory = value;
        else if (type == 3)
            target->isAutoClean = value;
        else
            return error(kBadValue, "参数错误");
        return ok();
    }
    if (path == QLatin1String("zteam/setZTeamMsgNoAwake")) {
        TeamServerMember *mine = target->member(actor);
        if (!mine)
            return error(kNotMember, "不是队伍成员");
        mine->isMsgNoAwake = numberOf(request, QStringLiteral("action")) != 0;
        return ok();
    }
    return error(kBadValue, "未知请求");
}

// ---- the peer client

TeamPeerClient::TeamPeerClient(quint16 port, qint64 uid, QObject *parent)
    : QObject(parent)
    , m_socket(new QTcpSocket(this))
    , m_uid(uid)
{
    // Connected to the signal before the connection starts, so no early data is missed. The
    // connection is not up when the constructor returns; connectToServer() waits for that.
    connect(m_socket, &QTcpSocket::readyRead, this, &TeamPeerClient::onReadyRead);
    m_socket->connectToHost(QHostAddress::LocalHost, port);
}

TeamPeerClient::~TeamPeerClient()
{
    // Cuts the connection at once instead of waiting for unsent data to go out.
    if (m_socket)
        m_socket->abort();
}

bool TeamPeerClient::connectToServer()
{
    return waitUntil([this] { return m_socket && m_socket->state() == QAbstractSocket::ConnectedState; });
}

std::optional<SocketReply> TeamPeerClient::send(quint16 command, const QByteArray &payload, int timeoutMs)
{
    // The index pairs the reply with its request, so replies may come in any order.
    const qint16 index = m_nextIndex++;
    QByteArray body(8, '\0');
    // The body starts with the user id as 8 little-endian bytes, followed by the payload. This id
    // is how the server knows who is acting.
    qToLittleEndian<quint64>(quint64(m_uid), body.data());
    body.append(payload);
    m_socket->write(LoopbackSocketServer::frame(quint8(command & 0xFF), quint8(command >> 8), index, 1, body));
    m_socket->flush();
    // Without a reply in time the result is empty. A reply that arrives later is stored under its
    // own index and cannot be mistaken for the answer to another request.
    if (!waitUntil([this, index] { return m_replies.contains(index); }, timeoutMs))
        return std::nullopt;
    return m_replies.take(index);
}

bool TeamPeerClient::waitForPush(quint16 command, int timeoutMs)
{
    // Looks at every push since the connection was made and removes none. An earlier push with the
    // same word therefore satisfies the wait at once.
    const auto seen = [this, command] {
        return std::any_of(m_pushes.cbegin(), m_pushes.cend(),
                           [command](const SocketPacketRecord &p) { return p.command() == command; });
    };
    return waitUntil(seen, timeoutMs);
}

void TeamPeerClient::onReadyRead()
{
    // TCP keeps no packet borders: one read may bring half a packet or several. The buffer
    // collects the bytes, and the loop takes out whole packets.
    m_buffer.append(m_socket->readAll());
    while (m_buffer.size() >= kHeader) {
        const auto *raw = reinterpret_cast<const uchar *>(m_buffer.constData());
        const int length = qFromLittleEndian<quint16>(raw + 23);
        // With 30 bytes here and a stated length of 40, the loop stops and the bytes stay until
        // more arrive. A length below the header size also stops it, since removing so few bytes
        // could not lead to the next packet.
        if (length < kHeader || m_buffer.size() < length)
            break;
        SocketPacketRecord packet;
        packet.raw = m_buffer.left(length);
        packet.main = raw[3];
        packet.sub = raw[4];
        packet.index = qFromLittleEndian<qint16>(raw + 21);
        packet.streamType = raw[26];
        // Byte 2 of the header says where the body starts, so the header length is not assumed.
        // What is needed from raw is read before the removal below, which changes the buffer it
        // points into.
        const QByteArray body = packet.raw.mid(raw[2]);
        m_buffer.remove(0, length);
        if (packet.streamType == 2 && body.size() >= 6) {
            SocketReply reply;
            reply.errorCode = qFromLittleEndian<qint32>(body.constData());
            // The length counts bytes, not characters, so the text is cut out before it is
            // decoded. With a text of 9 bytes the payload starts at 15.
            const int textLength = qFromLittleEndian<quint16>(body.constData() + 4);
            reply.errorText = QString::fromUtf8(body.mid(6, textLength));
            reply.payload = body.mid(6 + textLength);
            m_replies.insert(packet.index, reply);
        } else if (packet.streamType == 3 && body.size() >= 8) {
            packet.userId = qFromLittleEndian<quint64>(body.constData());
            packet.payload = body.mid(8);
            // Pushes start with the recipient's id. Several peers use the same server, so one
            // meant for another user is dropped here.
            if (qint64(packet.userId) == m_uid)
                m_pushes.append(packet);
        }
    }
}

} // namespace testing_support

// ---- the test fixture

void TeamServerTest::SetUp()
{
    SocketSessionTest::SetUp();
    AccountManager::installNetworkSession();
    // A leader's track in a team chat is told stored or downloading by the tracks, as start-up links it.
    installTrackMessageLinks();
    openUserStores(kMe);
    m_http = std::make_unique<testing_support::LoopbackHttpServer>();
    // The URLs below contain the port, so the server has to be listening before they are written
    // to the settings.
    ASSERT_TRUE(m_http->listen());
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(m_http->url(QStringLiteral("/")), kBaseUrlSetting);
    defaults.setObject(m_http->url(QStringLiteral("/f/")), kUploadBaseUrlSetting);
    defaults.setObject(m_http->url(QStringLiteral("/f/dn1")), kDownloadBaseUrlSetting);
    m_http->serveUploads(QStringLiteral("/f/upfile"));
    // Created before the session connects, so the team commands already have their routes when the
    // app starts to send.
    m_teams = std::make_unique<testing_support::TeamLoopbackServer>(*m_http, server());
    m_teams->addUser(kMe, QStringLiteral("我"));
    m_teams->addUser(kPeer, QStringLiteral("Ann"), QStringLiteral("13800000002"));
    m_teams->addUser(kThird, QStringLiteral("Bob"), QStringLiteral("13800000003"));
    ASSERT_TRUE(connectSession());
    // Pushes to a peer that is not connected are lost, as on the real server.
    peer(kPeer);
    // Both peers are opened in advance, so tests can wait for pushes without first having sent
    // something as that user.
    peer(kThird);
}

void TeamServerTest::TearDown()
{
    // The peers go while the server they are connected to still exists.
    m_peers.clear();
    session().closeSocket();
    // Gives work still in the background queues up to 5 seconds to finish before the links and
    // stores it may use are taken away.
    platform::Dispatch::waitForGlobalQueues(5000);
    KorvaIMMessage::setTrackLinks({});
    SocketSessionTest::TearDown(); // the engines go while the servers still answer
    // The HTTP routes hold a pointer to the team server, so they have to go before it does.
    m_http.reset();
    m_teams.reset();
}

testing_support::TeamPeerClient &TeamServerTest::peer(qint64 uid)
{
    // One client per user for the whole test, so pushes collected earlier can still be found. It
    // is created on first use.
    std::shared_ptr<testing_support::TeamPeerClient> &client = m_peers[uid];
    if (!client) {
        client = std::make_shared<testing_support::TeamPeerClient>(m_teams->peerPort(), uid);
        // A fatal assertion needs a function that returns void, so a failed connection is only
        // recorded here and the test goes on.
        EXPECT_TRUE(client->connectToServer());
    }
    return *client;
}

bool TeamServerTest::waitForAppPush(quint16 command, int timeoutMs)
{
    const auto answered = [this, command] {
        const QList<testing_support::SocketPacketRecord> packets = server().packets();
        return int(std::count_if(packets.cbegin(), packets.cend(), [command](const testing_support::SocketPacketRecord &p) {
            // The app's answers are packets of stream type 4. Both the push's own sub byte and the
            // next one count, so 0x3D5A is answered by sub 0x3D or 0x3E.
            return p.streamType == 4 && p.main == (command & 0xFF)
                   && (p.sub == (command >> 8) || p.sub == (command >> 8) + 1);
        }));
    };
    return testing_support::waitUntil(
        [&] {
            const int pushed = int(m_teams->pushesTo(m_teams->appUserId(), command).size());
            // Waits until there are as many answers as pushes, over the whole test: with two
            // pushes sent and one answered it keeps waiting. No push at all does not count as
            // done.
            return pushed > 0 && answered() >= pushed;
        },
        timeoutMs);
}

QByteArray TeamServerTest::idPayload(qint64 teamId)
{
    // Enough for commands whose payload is the team id alone, such as kLoad, kQuit and kBreak.
    KorvaneIMPackageData data;
    data.addLongData(teamId);
    return data.data();
}
