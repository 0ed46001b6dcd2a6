/*
 * Exercises a team requester end to end against a loopback server, over both its socket commands
 * and its HTTP calls. The fixture holds one requester and one recording delegate. Socket commands
 * answer through a block that the fixture turns into a waitable value, while most HTTP results
 * arrive at the delegate and are appended to a list in order of arrival. Answers are asynchronous,
 * so each test that reads one waits for it first, then checks it together with the server's own
 * state, the pushes to other members and the recorded requests. Tests that expect delegate calls
 * must set the delegate themselves.
 */
#include "Teams/Services/Network/TeamLoopbackServer.h"

#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Socket/KorvaIMUserPosInfo.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"

#include "support/TestUtilities.h"

#include <QTcpServer>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::SocketPacketRecord;
using testing_support::waitUntil;

namespace {

// What the delegate heard, in order.
struct TeamRequestHeard
{
    // One word for the callback that fired, such as "create" or "error"; tests tell entries apart
    // by it.
    QString what;
    // Depends on the kind: a map for "create", a list for the list answers, the request path for
    // "error", and just the number of items for "commands".
    QVariant value;
    quint64 page = 0;
    // The team id for "members" and "commands", but the user id for "tail"; 0 for the other kinds.
    qint64 id = 0;
    // Filled for "error" entries alone, so 0 elsewhere does not prove success; look at the kind
    // first.
    qint32 code = 0;
    QString message;
    // Set from the "commands" callback, which reports its failures itself instead of through the
    // error callback.
    std::optional<KRError> error;
};

// Turns each delegate callback into one entry of a common list, so a test can check the number,
// order and content of the answers in one place. The requester argument is ignored, so a test that
// must tell two requesters apart gives each its own recorder.
class TeamRequestsRecorder : public TeamAssistObjectDelegate
{
public:
    void assistObjectResponseWithErrorType(TeamAssistObject *, qint32 errorType, const QString &errMsg,
                                           const QString &url) override
    {
        // The path goes into the value field, which lets tests look up a failure by the request it
        // belongs to.
        TeamRequestHeard &entry = add(QStringLiteral("error"), url);
        entry.code = errorType;
        entry.message = errMsg;
    }
    void assistObjectCreateTeamSuccess(TeamAssistObject *, const QVariantMap &teamInfo) override
    {
        add(QStringLiteral("create"), teamInfo);
    }
    void assistObjectQueryTeamSuccess(TeamAssistObject *, const QVariantList &teams, quint64 currentPage) override
    {
        add(QStringLiteral("query"), teams, currentPage);
    }
    void assistObjectSearchTeamSuccess(TeamAssistObject *, const QVariantList &teams, quint64 currentPage) override
    {
        add(QStringLiteral("search"), teams, currentPage);
    }
    void assistObjectGetTeamPersonalSettingSusccess(TeamAssistObject *, const QVariantList &settings) override
    {
        add(QStringLiteral("settings"), settings);
    }
    void assistObjectGetMemberSuccess(TeamAssistObject *, const QVariantList &members, quint64 currentPage,
                                      qint64 teamId) override
    {
        add(QStringLiteral("members"), members, currentPage, teamId);
    }
    void assistObjectGetTeamInfoWithIdSuccess(TeamAssistObject *, const QVariantList &teams) override
    {
        add(QStringLiteral("teams"), teams);
    }
    void assistObjectGetMemberTailSuccess(TeamAssistObject *, const QVariantList &positions, qint64 userId) override
    {
        add(QStringLiteral("tail"), positions, 0, userId);
    }
    void assistObjectGetLeaderDataFinish(TeamAssistObject *, const QList<TeamLeaderCommandData> &data, qint64 teamId,
                                         const std::optional<KRError> &error) override
    {
        // The size is stored as qsizetype and has to be read back as that type. The error is
        // written through the reference that add returns, in the same statement, before another
        // append can move the entry.
        add(QStringLiteral("commands"), QVariant::fromValue(qsizetype(data.size())), 0, teamId).error = error;
        // Holds the data of the latest answer only, whereas the list of entries keeps growing.
        commands = data;
    }

    // Appends an entry and returns a reference to it inside the list, so a caller can fill in the
    // rarer fields. The reference is good only until the next append.
    TeamRequestHeard &add(const QString &what, const QVariant &value = {}, quint64 page = 0, qint64 id = 0)
    {
        TeamRequestHeard entry;
        entry.what = what;
        entry.value = value;
        entry.page = page;
        entry.id = id;
        heard.append(entry);
        return heard.last();
    }

    // The count is the total since the recorder was made, not the number of further answers. After
    // one answer has been heard, waiting for the next one takes waitFor(2).
    bool waitFor(int count) { return waitUntil([&] { return heard.size() >= count; }); }

    QList<TeamRequestHeard> heard;
    QList<TeamLeaderCommandData> commands;
};

// One socket answer, with whether it came on the main thread.
struct TeamCommandAnswer
{
    // Starts at -1 so that a command that was never answered cannot be mistaken for success, which
    // is 0.
    qint32 code = -1;
    QString message;
    QByteArray body;
    bool onMain = false;
};

// Adds a requester, a recorder and helpers for single socket answers to the server fixture. The
// two are not connected here, because many tests need only the answer block.
class TeamRequestsTest : public TeamServerTest
{
protected:
    // Makes a block that stores the answer in the slot and notes the thread it ran on. The block
    // shares ownership of the slot, so an answer that comes after the wait has given up still
    // writes to live memory.
    TeamAssistObject::ResponseBlock into(std::shared_ptr<std::optional<TeamCommandAnswer>> slot)
    {
        return [slot](qint32 code, const QString &message, const QByteArray &body) {
            *slot = TeamCommandAnswer{code, message, body, platform::Dispatch::isMainThread()};
        };
    }

    // Runs a command of the requester and waits for its one answer.
    TeamCommandAnswer run(const std::function<void(TeamAssistObject::ResponseBlock)> &command)
    {
        // Empty until the block runs, which separates "no answer yet" from an answer whose fields
        // are all zero.
        auto slot = std::make_shared<std::optional<TeamCommandAnswer>>();
        command(into(slot));
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value. After a timeout the default answer with code -1 is returned and the caller's
        // checks fail as well.
        EXPECT_TRUE(waitUntil([&] { return slot->has_value(); }));
        return slot->value_or(TeamCommandAnswer{});
    }

    // Adjacent string literals are joined before this is called, so the payloads below can be
    // split by field without changing their bytes.
    static QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

    TeamAssistObject requester;
    TeamRequestsRecorder delegate;
};

} // namespace

// ---- payloads on the wire

TEST_F(TeamRequestsTest, CommandsGoOutWithTheirWordsAndPayloads)
{
    // The ids show the byte order on the wire: 77 is 0x4D and goes out as 4D followed by seven
    // zero bytes, and 1001 is 0x03E9 and goes out as E9 03 followed by six.
    TeamPersonalSetting setting;
    setting.teamId = 77;
    setting.userId = 1001;
    setting.isShareLocation = true;
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = 77;
    team->teamName = QStringLiteral("A");
    team->setPicID(9);
    team->locationShareTimePeriod = 5;
    team->locationShareDistancePeriod = 20;
    // Appears as the last byte, 01, of the team information payload below.
    team->isPrivate = true;
    // Both coordinates are exact in binary floating point, so no rounding enters the comparison of
    // bytes.
    const TeamLeaderCommandData point = TeamLeaderCommandData::initWithPointId(
        5, 116.5f, 40.25f, QStringLiteral("A"), QDateTime::fromMSecsSinceEpoch(999, Qt::UTC));

    // One command to send and the exact bytes the server should receive for it.
    struct Case
    {
        const char *name;
        quint16 command;
        // Takes the requester as an argument and may capture the locals above by reference, as the
        // cases run before this test returns.
        std::function<void(TeamAssistObject &)> send;
        QByteArray payload;
    };
    // Numbers are little-endian, and strings and lists carry a two-byte length or count in front:
    // "A1" is 0200 4131. Empty lists differ by command. Cancelling nothing still sends the count
    // 0000, inviting nobody ends after the team id, and removing nobody leaves out the count but
    // keeps the last byte. That last byte is inverted against the argument: 01 when rejoining is
    // not allowed, 00 when it is.
    const QList<Case> cases{
        {"apply, 19 bytes", 0x155A, [](auto &r) { r.applyToJoinTeam(77, 1, QString(), 0, {}); },
         hex("4D00000000000000" "01" "0000" "0000000000000000")},
        {"personal setting, 27 bytes", 0x475A,
         [&](auto &r) { r.modifyTeamPersonalSettingWithData(setting.makeData(), {}); },
         hex("4D00000000000000" "E903000000000000" "0000" "01" "0000000000000000")},
        {"empty cancel list", 0x615A, [](auto &r) { r.cancelZTeamLeaderCommand(77, {}, {}); },
         hex("4D00000000000000" "0000")},
        {"cancel one point", 0x615A, [&](auto &r) { r.cancelZTeamLeaderCommand(77, {point}, {}); },
         hex("4D00000000000000" "0100") + point.makeData()},
        {"invite nobody", 0x1F5A, [](auto &r) { r.inviteToJoinTeam(77, {}, {}); }, hex("4D00000000000000")},
        {"invite two", 0x1F5A, [](auto &r) { r.inviteToJoinTeam(77, {5, 6}, {}); },
         hex("4D00000000000000" "0200" "0500000000000000" "0600000000000000")},
        {"remove two, may not rejoin", 0x355A, [](auto &r) { r.removeMemberFromTeam(77, {5, 6}, false, {}); },
         hex("4D00000000000000" "0200" "0500000000000000" "0600000000000000" "01")},
        {"remove nobody, may rejoin", 0x355A, [](auto &r) { r.removeMemberFromTeam(77, {}, true, {}); },
         hex("4D00000000000000" "00")},
        {"accept", 0x195A, [](auto &r) { r.memberJoinTeamAccept(true, QStringLiteral("A1"), QString(), {}); },
         hex("01" "0200" "4131" "0000")},
        {"reject", 0x195A, [](auto &r) { r.memberJoinTeamAccept(false, QStringLiteral("A1"), QStringLiteral("no"), {}); },
         hex("02" "0200" "4131" "0200" "6E6F")},
        {"team information", 0x0B5A, [&](auto &r) { r.modifyTeamInfoWithData(TeamAssistObject::teamInfoData(*team), {}); },
         hex("4D00000000000000" "0100" "41" "0900000000000000" "05000000" "14000000" "0000" "01")},
        {"load no team", 0x515A, [](auto &r) { r.loadTeam(0); }, hex("0000000000000000")},
        {"make manager", 0x555A, [](auto &r) { r.setTeam(77, 5, 1, {}); },
         hex("4D00000000000000" "0500000000000000" "01")},
        {"share switch", 0x5D5A, [](auto &r) { r.setZTeam(77, 1, 0, {}); }, hex("4D00000000000000" "01" "00")},
        {"quit", 0x335A, [](auto &r) { r.quitTeam(77, {}); }, hex("4D00000000000000")},
        {"dismiss", 0x295A, [](auto &r) { r.breakTeam(77, {}); }, hex("4D00000000000000")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases share a command word, for example both invitations, so without clearing,
        // the first packet found could be that of an earlier case.
        server().clearPackets();
        c.send(requester);
        // ASSERT, because first() on an empty list would be undefined behaviour.
        ASSERT_TRUE(waitUntil([&] { return !server().requestsFor(c.command).isEmpty(); }));
        const SocketPacketRecord sent = server().requestsFor(c.command).first();
        // Compared as hex text so that a failure prints readable bytes.
        EXPECT_EQ(sent.payload.toHex(), c.payload.toHex());
        EXPECT_EQ(sent.userId, quint64(kMe));
    }
    // 19 is 8 for the team id, 1 for the way of joining, 2 for the length of the empty text and 8
    // for the last id. The personal setting's 27 is 8 + 8 + 2 + 1 + 8.
    EXPECT_EQ(TeamAssistObject::applyPayload(77, 1, QString(), 0).size(), 19);
    EXPECT_EQ(setting.makeData().size(), 27);
}

// ---- membership over the socket, against the team server

TEST_F(TeamRequestsTest, CreatedTeamIsFoundAndAnApplicationIsAcceptedByItsLeader)
{
    requester.setDelegate(&delegate);
    requester.createTeamWithInfo({{QStringLiteral("name"), QStringLiteral("周末徒步")},
                                  {QStringLiteral("pic_id"), 0},
                                  {QStringLiteral("desc"), QStringLiteral("每周六")}});
    ASSERT_TRUE(delegate.waitFor(1));
    ASSERT_EQ(delegate.heard.at(0).what, QStringLiteral("create"));
    // The answer is parsed with the application's own record type, which also checks that the
    // server's dictionary is readable by it.
    const auto created = KorvaIMTeamInfo::initWithDictionary(delegate.heard.at(0).value.toMap());
    EXPECT_EQ(created->teamName, QStringLiteral("周末徒步"));
    EXPECT_EQ(created->teamDesc, QStringLiteral("每周六"));
    // Stops here if the server has no such team, since the next line dereferences the pointer.
    ASSERT_NE(teams().team(created->teamID), nullptr);
    EXPECT_TRUE(teams().team(created->teamID)->isLeader(kMe));
    // A change of state over GET: the session is in a header, never in the URL.
    const HttpRequestRecord sent = http().requestsTo(QStringLiteral("/zteam/createZTeam")).first();
    EXPECT_EQ(sent.header("authCode"), QByteArray("00112233445566778899AABBCCDDEEFF"));
    EXPECT_FALSE(sent.queryKeys().contains(QStringLiteral("authCode")));

    // Ann finds it and applies; the leader hears of it and accepts.
    TeamSearchInfo search;
    // A part of the name is enough: this keyword is the second half of the name given at creation.
    search.keyName = QStringLiteral("徒步");
    search.range = 100;
    requester.searchTeam(search.dictionary(), 1, 10);
    ASSERT_TRUE(delegate.waitFor(2));
    EXPECT_EQ(delegate.heard.at(1).what, QStringLiteral("search"));
    EXPECT_EQ(delegate.heard.at(1).value.toList().size(), 1);
    EXPECT_EQ(delegate.heard.at(1).page, 1u);

    // A second user with a connection of its own, so what it sends and hears does not pass through
    // the requester under test.
    auto &ann = peer(kPeer);
    const auto applied = ann.send(TeamAssistObject::kApplyToJoinCommand,
                                  TeamAssistObject::applyPayload(created->teamID, 1, QStringLiteral("我是Ann"), 0));
    ASSERT_TRUE(applied);
    // Applying does not make Ann a member yet; the server answers that the leader has to decide.
    EXPECT_EQ(applied->errorCode, TeamReplyCode::kWaitingApproval);
    // The push has to arrive before the order number is read, because it shows that the
    // application was recorded and passed on to the leader.
    ASSERT_TRUE(waitForAppPush(0x175A));
    ASSERT_EQ(teams().applications().size(), 1);
    // Accepting refers to the application by this number and not by user or team.
    const QString orderNum = teams().applications().first().orderNum;

    const TeamCommandAnswer accepted = run([&](auto block) { requester.memberJoinTeamAccept(true, orderNum, QString(), block); });
    EXPECT_EQ(accepted.code, 0);
    // Callers may touch the interface from the block, so the thread it runs on is part of what is
    // checked.
    EXPECT_TRUE(accepted.onMain);
    ASSERT_TRUE(ann.waitForPush(0x1B5A));
    EXPECT_NE(teams().team(created->teamID)->member(kPeer), nullptr);
    // The same application a second time no longer exists.
    EXPECT_EQ(run([&](auto block) { requester.memberJoinTeamAccept(true, orderNum, QString(), block); }).code,
              testing_support::TeamLoopbackServer::kNoSuchRequest);
}

// Follows an invitation from the leader's packet to the joined team's record, which comes back in
// the body of the join answer, so no further request is needed to show the team.
TEST_F(TeamRequestsTest, AnAcceptedInvitationAnswersTheJoinedTeam)
{
    // The first argument is the leader and the list holds the other members, so the team starts
    // with two people.
    const qint64 team = teams().addTeam(kPeer, QStringLiteral("山友"), {kThird});
    auto &ann = peer(kPeer);
    const auto invited = ann.send(TeamAssistObject::kInviteCommand, TeamAssistObject::userListPayload(team, {kMe}));
    ASSERT_TRUE(invited);
    EXPECT_EQ(invited->errorCode, 0);
    // The invitation must have reached the application before it is answered, as in real use.
    ASSERT_TRUE(waitForAppPush(0x215A));

    const TeamCommandAnswer joined = run([&](auto block) {
        // Accepting an invitation is the same command as applying; the way of joining and the
        // inviter's id make the difference.
        requester.applyToJoinTeam(team, TeamAssistObject::kJoinByInvitation, QString(), kPeer, block);
    });
    EXPECT_EQ(joined.code, 0);
    // The team record is decoded from the raw body, which the answer block hands over unparsed.
    const auto record = TeamAssistObject::teamFromAcceptReply(joined.body);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->teamID, team);
    EXPECT_EQ(record->teamName, QStringLiteral("山友"));
    // The leader, the third user and now this user.
    EXPECT_EQ(record->memberCount, 3);
    ASSERT_TRUE(ann.waitForPush(0x255A)); // the leader hears the new member
    // An empty body gives a null pointer, so callers have to check the result before using it.
    EXPECT_EQ(TeamAssistObject::teamFromAcceptReply(QByteArray()), nullptr);

    // Joining again is refused as already joined.
    const TeamCommandAnswer again = run([&](auto block) { requester.applyToJoinTeam(team, 1, QString(), 0, block); });
    EXPECT_TRUE(TeamReplyCode::isAlreadyJoined(again.code));
}

// Quitting changes two places, the server's member list and the locally stored team. The stored
// copy is adjusted by the requester after a successful answer, and a refused quit must leave it
// alone.
TEST_F(TeamRequestsTest, QuittingUpdatesTheStoredTeamOnlyWhenDone)
{
    const qint64 team = teams().addTeam(kPeer, QStringLiteral("山友"), {kMe, kThird});
    // Makes this user a manager on the server too, in line with the role stored below.
    teams().team(team)->member(kMe)->identity = 1;
    auto stored = std::make_shared<KorvaIMTeamInfo>();
    stored->teamID = team;
    // Ten does not match the three members on the server on purpose of the check: a result of 9
    // can then come only from subtracting one from the stored count.
    stored->memberCount = 10;
    stored->managerCurrCount = 3;
    stored->teamInfoExt.role = 1;
    ASSERT_TRUE(ContactMananger::manager()->saveTeamInfo(stored, true));

    const TeamCommandAnswer quit = run([&](auto block) { requester.quitTeam(team, block); });
    EXPECT_EQ(quit.code, 0);
    EXPECT_TRUE(quit.onMain);
    // Read again from the store, so the check covers what was saved and not the object built
    // above.
    const auto after = ContactMananger::manager()->teamInfoByteamId(team);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->memberCount, 9);
    // The manager count falls from 3 to 2 because the stored role was 1; the member count falls
    // with it from 10 to 9.
    EXPECT_EQ(after->managerCurrCount, 2);
    // The team stays in the store with the role -2, and with that role it no longer counts as
    // joined.
    EXPECT_EQ(after->teamInfoExt.role, -2);
    EXPECT_FALSE(ContactMananger::manager()->isTeamOfIdHasBennJoined(team));
    ASSERT_TRUE(peer(kPeer).waitForPush(0x395A));
    EXPECT_EQ(teams().team(team)->member(kMe), nullptr);

    // Quitting again: the server's "already quit" leaves the stored team to the caller.
    const TeamCommandAnswer again = run([&](auto block) { requester.quitTeam(team, block); });
    EXPECT_EQ(again.code, TeamReplyCode::kAlreadyQuit);
    // Still 9 and not 8: a repeated quit must not subtract a second time.
    EXPECT_EQ(ContactMananger::manager()->teamInfoByteamId(team)->memberCount, 9);
}

// Covers both sides of the leader's right with two teams, one led by this user and one in which
// the user is a plain member. The refusals come first, and after each one through the requester
// the server's state is checked to be unchanged.
TEST_F(TeamRequestsTest, OnlyTheLeaderDismissesAndRemoves)
{
    const qint64 led = teams().addTeam(kMe, QStringLiteral("我的队"), {kPeer, kThird});
    const qint64 joined = teams().addTeam(kPeer, QStringLiteral("Ann的队"), {kMe, kThird});

    // A member's removal and dismissal are refused and change nothing.
    const TeamCommandAnswer removal = run([&](auto block) { requester.removeMemberFromTeam(joined, {kThird}, true, block); });
    EXPECT_EQ(removal.code, testing_support::TeamLoopbackServer::kNoRight);
    EXPECT_NE(teams().team(joined)->member(kThird), nullptr);
    EXPECT_EQ(run([&](auto block) { requester.breakTeam(joined, block); }).code,
              testing_support::TeamLoopbackServer::kNoRight);
    EXPECT_FALSE(teams().team(joined)->dismissed);
    // So is a removal by another member over its own connection.
    const auto byPeer = peer(kPeer).send(TeamAssistObject::kRemoveMemberCommand,
                                         TeamAssistObject::removePayload(led, {kThird}, true));
    ASSERT_TRUE(byPeer);
    EXPECT_EQ(byPeer->errorCode, testing_support::TeamLoopbackServer::kNoRight);

    // The leader removes Bob for good, then dismisses; the members hear both.
    EXPECT_EQ(run([&](auto block) { requester.removeMemberFromTeam(led, {kThird}, false, block); }).code, 0);
    EXPECT_EQ(teams().team(led)->member(kThird), nullptr);
    // The false passed for rejoining ends up as an entry in the team's barred list, besides the
    // removal itself.
    EXPECT_TRUE(teams().team(led)->barred.contains(kThird));
    // Read from the server's own record of pushes, so the third user needs no open connection
    // here.
    EXPECT_EQ(teams().pushesTo(kThird, 0x375A).size(), 1);
    EXPECT_EQ(run([&](auto block) { requester.breakTeam(led, block); }).code, 0);
    ASSERT_TRUE(peer(kPeer).waitForPush(0x2B5A));
    // After the dismissal even the former leader is told that the team does not exist.
    EXPECT_EQ(run([&](auto block) { requester.loadTeam(led, block); }).code, TeamReplyCode::kTeamNotExist);
}

// With the socket closed the command must still be answered, exactly once, on the main thread and
// with a text to show. Otherwise a caller waiting for its block would wait for ever.
TEST_F(TeamRequestsTest, EveryCommandAnswersOnceOnTheMainThreadWhenNotConnected)
{
    session().closeSocket();
    // Waits until the server has noticed the close, so the command below cannot slip out over a
    // connection that is still going down.
    ASSERT_TRUE(waitUntil([&] { return server().connectionCount() == 0; }));
    server().clearPackets();
    int answers = 0;
    TeamCommandAnswer answer;
    // Counts the calls itself, because the slot used by run would silently overwrite a first
    // answer with a second.
    requester.quitTeam(5001, [&](qint32 code, const QString &message, const QByteArray &body) {
        ++answers;
        answer = {code, message, body, platform::Dispatch::isMainThread()};
    });
    ASSERT_TRUE(waitUntil([&] { return answers > 0; }));
    // The condition is never true, so this simply uses up its short time limit and gives a wrong
    // second answer the chance to arrive.
    testing_support::waitUntil([] { return false; }, 50);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(answer.code, TeamReplyCode::kNotConnected);
    EXPECT_FALSE(answer.message.isEmpty());
    EXPECT_TRUE(answer.onMain);
    // The packet must not have been sent at all, not just gone unanswered.
    EXPECT_TRUE(server().requestsFor(TeamAssistObject::kQuitTeamCommand).isEmpty());
}

// The server receives the command but stays silent, and the clock is moved forward by hand, so the
// timeout is tested without really waiting for it.
TEST_F(TeamRequestsTest, AnUnansweredCommandTimesOutOnce)
{
    const qint64 team = teams().addTeam(kMe, QStringLiteral("我的队"), {kPeer});
    teams().silenceNext(TeamAssistObject::kSetRoleCommand);
    // The clock is set to a known time before sending, so the advance below is measured from
    // there.
    platform::Clock::setNow(platform::Clock::now());
    int answers = 0;
    TeamCommandAnswer answer;
    requester.setTeam(team, kPeer, 1, [&](qint32 code, const QString &message, const QByteArray &body) {
        ++answers;
        answer = {code, message, body, platform::Dispatch::isMainThread()};
    });
    // The command has to be on its way before time moves; if the clock jumped first, the waiting
    // period would begin after the jump and not run out.
    ASSERT_TRUE(waitUntil([&] { return !server().requestsFor(TeamAssistObject::kSetRoleCommand).isEmpty(); }));
    // One second past the limit, so the result does not hang on how the exact boundary is treated.
    platform::Clock::advance(KorvaneIMSocketHandle::kResponseTimeoutSeconds + 1);
    ASSERT_TRUE(waitUntil([&] { return answers > 0; }));
    testing_support::waitUntil([] { return false; }, 50);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(answer.code, TeamReplyCode::kTimedOut);
    EXPECT_TRUE(answer.onMain);
    // The silenced command was not carried out either: Ann's role is still the plain member's 0.
    EXPECT_EQ(teams().team(team)->member(kPeer)->identity, 0);
}

// A refusal by the server must reach the caller with its own code and text unchanged, and must
// neither rename the team nor notify the members. Sending the same change again then succeeds.
TEST_F(TeamRequestsTest, ARefusedCommandAnswersTheServersCodeAndText)
{
    const qint64 team = teams().addTeam(kMe, QStringLiteral("我的队"), {kPeer});
    // Applies to the next such command only, which is why the second attempt below goes through.
    teams().refuseNext(TeamAssistObject::kModifyTeamInfoCommand, 60099, QStringLiteral("名称含有敏感词"));
    KorvaIMTeamInfo changed;
    changed.teamID = team;
    changed.teamName = QStringLiteral("新名字");
    const TeamCommandAnswer refusedAnswer =
        run([&](auto block) { requester.modifyTeamInfoWithData(TeamAssistObject::teamInfoData(changed), block); });
    EXPECT_EQ(refusedAnswer.code, 60099);
    EXPECT_EQ(refusedAnswer.message, QStringLiteral("名称含有敏感词"));
    EXPECT_EQ(teams().team(team)->name, QStringLiteral("我的队"));
    EXPECT_TRUE(teams().pushesTo(kPeer, 0x0D5A).isEmpty());

    // The payload is identical to the refused one, so the different outcome comes from the server
    // alone.
    EXPECT_EQ(run([&](auto block) { requester.modifyTeamInfoWithData(TeamAssistObject::teamInfoData(changed), block); })
                  .code,
              0);
    EXPECT_EQ(teams().team(team)->name, QStringLiteral("新名字"));
    EXPECT_TRUE(peer(kPeer).waitForPush(0x0D5A));
}

// ---- HTTP

TEST_F(TeamRequestsTest, SearchResultsCarryNoPhoneNumbers)
{
    const qint64 team = teams().addTeam(kPeer, QStringLiteral("山友"));
    // Makes sure the full record does contain a phone number. Without this, its absence from the
    // search result would prove nothing.
    ASSERT_TRUE(teams().teamDictionary(*teams().team(team), kMe).value(QStringLiteral("creater")).toMap().contains(
        QStringLiteral("phone")));
    requester.setDelegate(&delegate);
    requester.searchTeam({{QStringLiteral("keyName"), QStringLiteral("山")}}, 1, 10);
    ASSERT_TRUE(delegate.waitFor(1));
    // The streamed code and text show up if an "error" entry arrived in place of the search
    // result.
    ASSERT_EQ(delegate.heard.at(0).what, QStringLiteral("search")) << delegate.heard.at(0).code << " "
                                                                   << delegate.heard.at(0).message.toStdString();
    const QVariantList found = delegate.heard.at(0).value.toList();
    ASSERT_EQ(found.size(), 1);
    const QVariantMap creator = found.first().toMap().value(QStringLiteral("creater")).toMap();
    EXPECT_EQ(creator.value(QStringLiteral("nickName")).toString(), QStringLiteral("Ann"));
    EXPECT_FALSE(creator.contains(QStringLiteral("phone")));
    // The parsed record ends up with an empty phone as well, not with some leftover value.
    EXPECT_TRUE(KorvaIMTeamInfo::initWithDictionary(found.first().toMap())->creater->phone.isEmpty());
}

// Starts one request of each kind without waiting in between and checks that each answer reaches
// its own callback with the right data. It also shows that different kinds of request do not
// cancel each other.
TEST_F(TeamRequestsTest, QueriesAnswerTheirDelegateOperations)
{
    const qint64 team = teams().addTeam(kPeer, QStringLiteral("山友"), {kMe});
    // The card name set on the member here comes back below as the nickname in the personal
    // setting.
    teams().team(team)->member(kMe)->card = QStringLiteral("小我");
    teams().addLeaderCommand(team, TeamLeaderCommandData::initWithTrackId(88, QDateTime::fromSecsSinceEpoch(2000000000)));
    teams().setTrail(kPeer, {{40.0, 116.0, 1000}, {40.1, 116.1, 2000}});
    requester.setDelegate(&delegate);

    requester.getMyTeamWithPageIndex(1, 20, 0);
    requester.getPersonalSettingWithTeamIds({team});
    requester.getMemberWithTeamId(team, 1, 20);
    requester.getTeamInfoWithId({team});
    requester.getMemberTailWithUserId(kPeer, 500, 2, team);
    requester.getLeaderCommandDataByTeamId(team);
    requester.getPersonalSettingWithTeamIds({}); // sends nothing
    // Seven calls but six answers, as the one with an empty id list has nothing to ask for.
    ASSERT_TRUE(delegate.waitFor(6));
    testing_support::waitUntil([] { return false; }, 50);
    ASSERT_EQ(delegate.heard.size(), 6);

    // The answers may come in any order, so they are looked up by kind. A kind that never came
    // gives an empty entry and fails its check below.
    QHash<QString, TeamRequestHeard> byKind;
    for (const TeamRequestHeard &entry : delegate.heard)
        byKind.insert(entry.what, entry);
    EXPECT_EQ(byKind.value(QStringLiteral("query")).value.toList().size(), 1);
    const auto setting = TeamPersonalSetting::initWithDictionary(
        byKind.value(QStringLiteral("settings")).value.toList().value(0).toMap());
    EXPECT_EQ(setting.teamId, team);
    EXPECT_EQ(setting.nickName, QStringLiteral("小我"));
    // The leader and this user.
    EXPECT_EQ(byKind.value(QStringLiteral("members")).value.toList().size(), 2);
    EXPECT_EQ(byKind.value(QStringLiteral("members")).id, team);
    EXPECT_EQ(byKind.value(QStringLiteral("teams")).value.toList().size(), 1);
    EXPECT_EQ(byKind.value(QStringLiteral("tail")).value.toList().size(), 2);
    // For positions the id is the user whose trail was asked for, not the team.
    EXPECT_EQ(byKind.value(QStringLiteral("tail")).id, kPeer);
    EXPECT_FALSE(byKind.value(QStringLiteral("commands")).error.has_value());
    ASSERT_EQ(delegate.commands.size(), 1);
    EXPECT_EQ(delegate.commands.first().dataId, 88);
    // The 2 passed to the call goes out as 120 minutes, that is two hours.
    EXPECT_EQ(http().requestsTo(QStringLiteral("/zteam/queryTeamMemberTail")).first().queryValue(QStringLiteral("minutes")),
              QStringLiteral("120"));
    // Two calls were made for settings, but just the one with a team id became a request.
    EXPECT_TRUE(http().requestsTo(QStringLiteral("/zteam/queryZTeamPersonalSetting")).size() == 1);
    EXPECT_EQ(requester.currentPage(), 1u);
}

// The server makes the team and the answer is lost. Tapped again, by another requester as after
// a restart, the team is looked for among the user's own first: a failed search creates nothing,
// a search that finds it answers with it, and an older team of the same name is not it. The
// server keeps one copy; a create that was answered leaves nothing to look for.
TEST_F(TeamRequestsTest, ACreateWhoseAnswerWasLostIsFoundAmongTheUsersTeamsNotMadeTwice)
{
    // The same information is used for all the attempts, since the lost team is recognised again
    // by what was asked for.
    const QVariantMap info{{QStringLiteral("name"), QStringLiteral("周末徒步")}, {QStringLiteral("desc"), QStringLiteral("每周六")}};
    const qint64 older = teams().addTeam(kMe, QStringLiteral("周末徒步"));
    // 86400 * 1000 is one day in milliseconds. The older team has the same name and leader, so
    // only its creation time sets it apart.
    teams().team(older)->createTimeMs -= 86400 * 1000LL; // yesterday's team of the same name
    // Counts the teams of this name led by this user, the older one included, so one successful
    // create brings the count to 2.
    const auto copies = [this] {
        int count = 0;
        for (const auto &team : teams().teams())
            count += team.name == QStringLiteral("周末徒步") && team.creatorId == kMe ? 1 : 0;
        return count;
    };
    requester.setDelegate(&delegate);
    // The request is carried out and only its answer is lost, which to the requester looks like a
    // transport failure.
    teams().dropHttpNext(QStringLiteral("zteam/createZTeam"));
    requester.createTeamWithInfo(info);
    ASSERT_TRUE(delegate.waitFor(1));
    EXPECT_EQ(delegate.heard.at(0).what, QStringLiteral("error"));
    EXPECT_EQ(delegate.heard.at(0).code, TeamReplyCode::kTransportFailure);
    ASSERT_EQ(copies(), 2) << "the server made it all the same";
    qint64 made = 0;
    // Finds the new team's id from the server, as the requester never learned it; the older one is
    // left out by id.
    for (const auto &team : teams().teams())
        made = team.name == QStringLiteral("周末徒步") && team.id != older ? team.id : made;

    // A fresh object has no memory of the first attempt, so a pass here means that the unfinished
    // create is remembered outside the single requester.
    TeamAssistObject again;
    again.setDelegate(&delegate);
    // Makes the search for the user's own teams fail once. The requester then cannot know whether
    // the team exists, so it has to report an error and not create.
    teams().failHttpNext(QStringLiteral("zteam/queryJoinedZTeamByUserId"), 5);
    again.createTeamWithInfo(info);
    ASSERT_TRUE(delegate.waitFor(2));
    EXPECT_EQ(delegate.heard.at(1).what, QStringLiteral("error")) << "no search, no create";
    EXPECT_EQ(http().requestsTo(QStringLiteral("/zteam/createZTeam")).size(), 1);

    again.createTeamWithInfo(info);
    ASSERT_TRUE(delegate.waitFor(3));
    ASSERT_EQ(delegate.heard.at(2).what, QStringLiteral("create"));
    // The found team is reported through the normal create callback, so the caller need not tell
    // the two cases apart.
    EXPECT_EQ(KorvaIMTeamInfo::initWithDictionary(delegate.heard.at(2).value.toMap())->teamID, made);
    EXPECT_EQ(http().requestsTo(QStringLiteral("/zteam/createZTeam")).size(), 1) << "not created a second time";
    EXPECT_EQ(copies(), 2);

    // Found, the create counts as answered: the next one of the name is a new team, sent at once.
    http().clearRequests();
    again.createTeamWithInfo(info);
    ASSERT_TRUE(delegate.waitFor(4));
    EXPECT_EQ(delegate.heard.at(3).what, QStringLiteral("create"));
    EXPECT_TRUE(http().requestsTo(QStringLiteral("/zteam/queryJoinedZTeamByUserId")).isEmpty());
    // The older team, the one found again and the new one.
    EXPECT_EQ(copies(), 3);
}

// Fails three requests in turn and waits after each, so the entries are known to be in this order.
// Leader commands differ from the other two: their failure comes through their own callback, not
// the general error one.
TEST_F(TeamRequestsTest, FailuresReachTheDelegateWithCodeTextAndPath)
{
    const qint64 team = teams().addTeam(kPeer, QStringLiteral("山友"), {kMe});
    requester.setDelegate(&delegate);
    teams().failHttpNext(QStringLiteral("zteam/queryZTeamInfoByZIds"), 7, QStringLiteral("队伍不存在"));
    requester.getTeamInfoWithId({team});
    ASSERT_TRUE(delegate.waitFor(1));
    // No text is given this time, so the delegate should get the general fallback text in its
    // place.
    teams().failHttpNext(QStringLiteral("zteam/createZTeam"), 9);
    requester.createTeamWithInfo({{QStringLiteral("name"), QStringLiteral("x")}});
    ASSERT_TRUE(delegate.waitFor(2));
    teams().failHttpNext(QStringLiteral("zteam/queryTeamLeaderCommandByTeamId"), 1);
    requester.getLeaderCommandDataByTeamId(team);
    ASSERT_TRUE(delegate.waitFor(3));

    EXPECT_EQ(delegate.heard.at(0).what, QStringLiteral("error"));
    EXPECT_EQ(delegate.heard.at(0).code, 7);
    EXPECT_EQ(delegate.heard.at(0).message, QStringLiteral("队伍不存在"));
    // The path is reported without a leading slash, while the paths recorded by the server begin
    // with one.
    EXPECT_EQ(delegate.heard.at(0).value.toString(), QStringLiteral("zteam/queryZTeamInfoByZIds"));
    EXPECT_EQ(delegate.heard.at(1).code, 9);
    EXPECT_EQ(delegate.heard.at(1).message, QStringLiteral("未知错误"));
    EXPECT_EQ(delegate.heard.at(2).what, QStringLiteral("commands"));
    ASSERT_TRUE(delegate.heard.at(2).error.has_value());
    // The server's code 1 is not passed on here; this callback reports -10000 instead.
    EXPECT_EQ(delegate.heard.at(2).error->code(), -10000);
    // The team id comes along with a failure too, so the caller knows which team it concerns.
    EXPECT_EQ(delegate.heard.at(2).id, team);
}

// The list in the reply may have the wrong shape. Items that are not dictionaries are dropped
// without an error, and a value that is no list at all counts as empty.
TEST_F(TeamRequestsTest, LeaderCommandRepliesKeepOnlyTheItemsThatAreDictionaries)
{
    // Pairs the "commands" value of a reply with the number of items that should survive. The
    // second list has three entries, a dictionary, a number and a string, so one is left.
    const QList<std::pair<QVariant, qsizetype>> replies{
        {QVariantMap{{QStringLiteral("id"), 1}}, 0}, // "commands" an object: empty, no error
        {QVariantList{QVariantMap{{QStringLiteral("id"), 3}, {QStringLiteral("type"), 1}}, 5, QStringLiteral("x")}, 1},
    };
    requester.setDelegate(&delegate);
    for (const auto &[commands, expected] : replies) {
        http().routeJson("*", QStringLiteral("/zteam/queryTeamLeaderCommandByTeamId"),
                         QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("commands"), commands}});
        // The recorder is not emptied between the rounds, so each round waits for one more than it
        // already holds.
        const int before = int(delegate.heard.size());
        requester.getLeaderCommandDataByTeamId(5);
        ASSERT_TRUE(delegate.waitFor(before + 1));
        EXPECT_FALSE(delegate.heard.last().error.has_value());
        // Has to ask for qsizetype, the type the recorder stored the count in.
        EXPECT_EQ(delegate.heard.last().value.value<qsizetype>(), expected);
    }
}

// Points the client at a closed port, so that requests fail before any server can answer, and
// checks the code and text that each kind of call reports.
TEST_F(TeamRequestsTest, TransportFailuresReportMinusTenThousand)
{
    // A port that nobody listens on.
    QTcpServer closed;
    // Listening without a port lets the system choose a free one; closing it right after leaves a
    // number that refuses connections.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    // The address is stored before the engine is reset, so that the engine created next picks it
    // up.
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("http://127.0.0.1:%1/").arg(port),
                                                             kBaseUrlSetting);
    HttpClientEngine::resetInstance();

    requester.setDelegate(&delegate);
    requester.searchTeam({{QStringLiteral("keyName"), QStringLiteral("山")}}, 1, 10);
    requester.getTeamInfoWithId({5});
    // A switch answers through its block and not the delegate, so it needs a wait of its own
    // below.
    std::optional<std::pair<qint32, QString>> switched;
    requester.setZTeam(5, TeamAssistObject::kSwitchAdvisory, 1,
                       [&](qint32 code, const QString &message, const QVariant &) { switched = {code, message}; });
    ASSERT_TRUE(delegate.waitFor(2));
    ASSERT_TRUE(waitUntil([&] { return switched.has_value(); }));
    // The two failures can arrive in either order, so they are looked up by path.
    QHash<QString, TeamRequestHeard> byPath;
    for (const TeamRequestHeard &entry : delegate.heard)
        byPath.insert(entry.value.toString(), entry);
    EXPECT_EQ(byPath.value(QStringLiteral("zteam/queryZTeam")).code, -10000);
    // Search has a text of its own for this failure, different from the one the other two calls
    // report.
    EXPECT_EQ(byPath.value(QStringLiteral("zteam/queryZTeam")).message, QStringLiteral("网络错误"));
    EXPECT_EQ(byPath.value(QStringLiteral("zteam/queryZTeamInfoByZIds")).code, -10000);
    EXPECT_EQ(byPath.value(QStringLiteral("zteam/queryZTeamInfoByZIds")).message, QStringLiteral("网络异常"));
    EXPECT_EQ(switched->first, -10000);
    EXPECT_EQ(switched->second, QStringLiteral("网络异常"));
}

// A newer query replaces the unfinished one of the same requester, whose answer is then never
// heard. Two requesters asking for the same path must not affect each other.
TEST_F(TeamRequestsTest, ANewRequestCancelsOnlyItsOwnRequestersEarlierOne)
{
    teams().addTeam(kMe, QStringLiteral("我的队"));
    // The first two queries wait at the server until released.
    int served = 0;
    http().route("*", QStringLiteral("/zteam/queryJoinedZTeamByUserId"), [&](const HttpRequestRecord &) {
        ++served;
        const HttpResponse reply = HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0},
                                                                  {QStringLiteral("ZTeamInfo"), QVariantList{}}});
        return served <= 2 ? reply.held() : reply;
    });
    TeamAssistObject other;
    TeamRequestsRecorder otherDelegate;
    other.setDelegate(&otherDelegate);
    requester.setDelegate(&delegate);
    requester.getMyTeamWithPageIndex(1, 20, 0);
    other.getMyTeamWithPageIndex(1, 20, 0);
    // Both must have arrived before the third is sent, or the third could be counted among the
    // first two and be held as well.
    ASSERT_TRUE(waitUntil([&] { return http().heldCount() == 2; }));
    requester.getMyTeamWithPageIndex(2, 20, 0); // replaces only this requester's first
    ASSERT_TRUE(delegate.waitFor(1));
    // Lets the replaced query's answer go too, so the check that follows proves it is ignored and
    // not merely late.
    http().releaseHeld();
    ASSERT_TRUE(otherDelegate.waitFor(1));
    testing_support::waitUntil([] { return false; }, 50);
    ASSERT_EQ(delegate.heard.size(), 1);
    EXPECT_EQ(delegate.heard.at(0).what, QStringLiteral("query"));
    // Page 2 belongs to the newer query; page 1 here would mean that the replaced one got through.
    EXPECT_EQ(delegate.heard.at(0).page, 2u);
    EXPECT_EQ(otherDelegate.heard.size(), 1);
    EXPECT_EQ(otherDelegate.heard.at(0).page, 1u);
}

// Covers two rules of lifetime: pages of members may load side by side without replacing each
// other, and a requester destroyed with requests under way must not call its delegate.
TEST_F(TeamRequestsTest, MemberPagesAreNeverCancelledAndAGoneRequesterHearsNothing)
{
    const qint64 team = teams().addTeam(kPeer, QStringLiteral("山友"), {kMe});
    requester.setDelegate(&delegate);
    requester.getMemberWithTeamId(team, 1, 20);
    requester.getMemberWithTeamId(team, 2, 20);
    ASSERT_TRUE(delegate.waitFor(2));
    // The sum of 1 and 2 accepts the pages in either order, while the same page twice would give 2
    // or 4.
    EXPECT_EQ(delegate.heard.at(0).page + delegate.heard.at(1).page, 3u);

    // Declared outside the block so that it outlives the requester and would be there to record a
    // stray call.
    TeamRequestsRecorder lateDelegate;
    {
        // Destroyed at the end of the block, right after sending, while both requests are still
        // open.
        TeamAssistObject gone;
        gone.setDelegate(&lateDelegate);
        gone.getMemberWithTeamId(team, 1, 20);
        gone.getTeamInfoWithId({team});
    }
    // A later request of another requester is answered; the gone one's never are.
    requester.getTeamInfoWithId({team});
    ASSERT_TRUE(delegate.waitFor(3));
    // A little more time, in case an answer for the destroyed requester arrives after the one just
    // heard.
    testing_support::waitUntil([] { return false; }, 100);
    EXPECT_TRUE(lateDelegate.heard.isEmpty());
}

// Sends five settings together, each with a block of its own. A switch of the team needs the
// leader's right, while muting messages is a member's own choice and works in a team led by
// someone else.
TEST_F(TeamRequestsTest, SwitchesAndNoDisturbCarryTheSessionInAHeaderAndAreTheLeaders)
{
    const qint64 led = teams().addTeam(kMe, QStringLiteral("我的队"), {kPeer});
    const qint64 joined = teams().addTeam(kPeer, QStringLiteral("Ann的队"), {kMe});
    // Empty means not yet answered; the success code 0 still counts as an answer, because the wait
    // tests for presence and not for the value.
    std::optional<qint32> advisory, autoClean, notLeader, share, muted;
    requester.setZTeam(led, TeamAssistObject::kSwitchAdvisory, 1, [&](qint32 c, const QString &, const QVariant &) { advisory = c; });
    // Another switch of the same team is not cancelled by the first.
    requester.setZTeam(led, TeamAssistObject::kSwitchAutoClean, 1, [&](qint32 c, const QString &, const QVariant &) { autoClean = c; });
    requester.setZTeam(joined, TeamAssistObject::kSwitchAdvisory, 1, [&](qint32 c, const QString &, const QVariant &) { notLeader = c; });
    requester.setZTeam(led, TeamAssistObject::kSwitchShare, 0, [&](qint32 c, const QString &, const QVariant &) { share = c; });
    requester.setZTeamMsgNoAwake(joined, true, [&](qint32 c, const QString &, const QVariant &) { muted = c; });
    ASSERT_TRUE(waitUntil([&] { return advisory && autoClean && notLeader && share && muted; }));
    EXPECT_EQ(*advisory, 0);
    EXPECT_EQ(*autoClean, 0);
    EXPECT_EQ(*notLeader, testing_support::TeamLoopbackServer::kNoRight);
    EXPECT_EQ(*share, 0);
    EXPECT_EQ(*muted, 0);
    EXPECT_EQ(teams().team(led)->isAdvisory, 1);
    EXPECT_EQ(teams().team(led)->isAutoClean, 1);
    // The refused switch left Ann's team as it was.
    EXPECT_EQ(teams().team(joined)->isAdvisory, 0);
    EXPECT_EQ(teams().team(led)->isShare, 0);
    EXPECT_TRUE(teams().team(joined)->member(kMe)->isMsgNoAwake);
    // The other members are told of a change to the team by a push; Ann belongs to the team led by
    // this user.
    EXPECT_TRUE(peer(kPeer).waitForPush(0x5F5A));
    for (const QString &path : {QStringLiteral("/zteam/setZTeam"), QStringLiteral("/zteam/setZTeamMsgNoAwake")}) {
        SCOPED_TRACE(path.toStdString());
        for (const HttpRequestRecord &sent : http().requestsTo(path)) {
            EXPECT_FALSE(sent.header("authCode").isEmpty());
            EXPECT_FALSE(sent.queryKeys().contains(QStringLiteral("authCode")));
        }
    }
    // The boolean argument goes out as the text "1" for true.
    EXPECT_EQ(http().requestsTo(QStringLiteral("/zteam/setZTeamMsgNoAwake")).first().queryValue(QStringLiteral("action")),
              QStringLiteral("1"));
}

// The user belongs to two teams but shares the location in one. A reported position must be passed
// on to that team and not to the other.
TEST_F(TeamRequestsTest, OwnPositionsReachOnlyTheTeamsInWhichTheUserShares)
{
    const qint64 shared = teams().addTeam(kPeer, QStringLiteral("共享"), {kMe});
    const qint64 quiet = teams().addTeam(kThird, QStringLiteral("不共享"), {kMe});
    // Set for the first team alone; this flag on the member is what the two teams differ in for
    // this test.
    teams().team(shared)->member(kMe)->shareLocation = true;
    KorvaIMPosInfo fix = KorvaIMPosInfo::initWithCoordinate(40.25, 116.5);
    fix.timeStamp = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    // The position is sent once and without naming a team; choosing who receives it is up to the
    // server.
    session().sendData(fix.makeData(), 0x0155);
    ASSERT_TRUE(peer(kPeer).waitForPush(0x3D5A));
    // Decoding the pushed bytes with the client's own type checks that the user id and the
    // coordinates survive the way through the server.
    KorvaneIMPackageData pushed(peer(kPeer).pushes().first().payload);
    const KorvaIMUserPosInfo position = KorvaIMUserPosInfo::initByExtractingDataFromData(pushed);
    EXPECT_EQ(position.userID, kMe);
    EXPECT_NEAR(position.coordinate.latitude, 40.25, 1e-4);
    // Checked after Ann's push has arrived, so the report has been handled by then and an empty
    // list means more than "not yet".
    EXPECT_TRUE(teams().pushesTo(kThird, 0x3D5A).isEmpty());
    EXPECT_NE(teams().team(quiet), nullptr);
}
