/*
 * Exercises the team service end to end against a loopback server: pushes go in on one side, and
 * what the app stored, posted, showed or sent back is checked on the other. The fixture installs
 * the service as the engine behind the shared handler, and its helpers seed teams either straight
 * into the local store or through a refresh from the server. Work crosses threads, so recorders
 * collect notices and notifications under a lock while the tests poll with waitUntil. A recorder
 * has to exist before the action it watches, since it keeps just what arrives after it registers.
 * Time is driven by hand, through a fixed clock for ages and expiry and through heartbeat notes
 * for the upload and relay counters.
 */
#include "Teams/Services/Network/TeamLoopbackServer.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Teams/Services/Service/TeamBusinessService.h"
#include "Teams/Services/Service/TeamLeaderCommandMap.h"
#include "Teams/Services/Service/TeamPositionUpload.h"
#include "Teams/Services/Service/TeamPushHandler.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"

#include "support/TestUtilities.h"

#include <QMutex>

using testing_support::waitUntil;

namespace {

// Notices the dispatcher delivers, from any thread.
class NoticeRecorder : public MessageHandleDelegate
{
public:
    // A message without a text body is recorded as an empty string, so the size of texts() counts
    // every delivered message and not just the readable ones.
    void didReceiveMessage(MessageHandler &, const KorvaIMMessagePtr &message) override
    {
        QMutexLocker lock(&m_mutex);
        m_texts.append(message->textBody().value_or(QString()));
    }
    // Hands out a copy taken under the lock, so a test can poll it while another thread is still
    // appending.
    QStringList texts() const
    {
        QMutexLocker lock(&m_mutex);
        return m_texts;
    }

private:
    // Mutable because the const reader has to lock it too.
    mutable QMutex m_mutex;
    QStringList m_texts;
};

// Team notifications, from any thread.
class NoteRecorder
{
public:
    // Registers one observer per name and stores the name beside each note, which lets one
    // recorder watch several kinds. The callbacks hold a bare pointer to this object, so it has to
    // stay where it was built.
    explicit NoteRecorder(const QStringList &names)
    {
        for (const QString &name : names) {
            m_tokens.append(platform::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this, name](const platform::Notification &note) {
                    QMutexLocker lock(&m_mutex);
                    m_notes.append({name, note});
                }));
        }
    }
    // Every token is handed back here because the observers point at this object; left registered,
    // a later post would write into a destroyed list.
    ~NoteRecorder()
    {
        for (quint64 token : m_tokens)
            platform::NotificationCenter::defaultCenter().removeObserver(token);
    }
    struct Note
    {
        QString name;
        platform::Notification raw; // a typed note's value
    };
    // Returns the matching notes in the order they arrived, or an empty list. The payload is read
    // with raw.as<T>(), whose pointer the tests check before using it.
    QList<Note> notes(const QString &name) const
    {
        QMutexLocker lock(&m_mutex);
        QList<Note> found;
        for (const Note &note : m_notes) {
            if (note.name == name)
                found.append(note);
        }
        return found;
    }

private:
    mutable QMutex m_mutex;
    QList<Note> m_notes;
    QList<quint64> m_tokens;
};

// The codes from here to kTeamFlagPush travel from the server to the app. kRelayCommand goes the
// other way: the tests look for it among the requests the server has received.
constexpr quint16 kMemberJoinedPush = 0x255A;
constexpr quint16 kRemovedPush = 0x375A;
constexpr quint16 kMembersLeftPush = 0x395A;
constexpr quint16 kMemberPositionPush = 0x3D5A;
constexpr quint16 kMemberSettingPush = 0x495A;
constexpr quint16 kApplicationAnswerPush = 0x1B5A;
constexpr quint16 kCommandsCancelledPush = 0x635A;
constexpr quint16 kTeamFlagPush = 0x5F5A;
constexpr quint16 kRelayCommand = 0x0355;

} // namespace

// Adds the team service to the server fixture. Tests reach the service through handler() and
// service(), and shape the server's side through teams(), http() and server().
class TeamBusinessTest : public TeamServerTest
{
protected:
    // The order matters: the engine is installed before the base fixture sets up, so the handler
    // already has it by then. TearDown undoes this in reverse, with the service outliving the base
    // teardown.
    void SetUp() override
    {
        TeamBusinessService::install();
        TeamServerTest::SetUp();
        // A known instant makes ages and end times exact. The member settings stamped
        // 1700000001000 and 1700000002000 ms further down lie one and two seconds after it.
        platform::Clock::setNow(QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc()));
    }
    void TearDown() override
    {
        TeamServerTest::TearDown();
        TeamBusinessService::uninstall();
    }

    TeamBusinessHandler &handler() { return TeamBusinessHandler::sharedInstance(); }
    // The static cast is valid only while the installed engine is the one SetUp put there, so this
    // must not be called after uninstall().
    TeamBusinessService &service() { return *static_cast<TeamBusinessService *>(handler().engine()); }
    static std::shared_ptr<ContactMananger> contacts() { return ContactMananger::manager(); }
    // Stands in for the passing of time: each post is one heartbeat. Tests read the counters as
    // soon as this returns, so they depend on the heartbeat being handled within post().
    static void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            platform::NotificationCenter::defaultCenter().post(kHeartBeatNote);
    }

    // A team the app stores as joined, with the user's own setting.
    static KorvaIMTeamInfoPtr storeJoinedTeam(qint64 teamId, bool shares, qint32 timePeriod = 0, qint32 distancePeriod = 0)
    {
        // Writes to the local store alone; the server learns nothing. No creater is set, which the
        // leader command test relies on to get a team whose leader is unknown.
        auto team = std::make_shared<KorvaIMTeamInfo>();
        team->teamID = teamId;
        team->teamName = QStringLiteral("队%1").arg(teamId);
        team->locationShareTimePeriod = timePeriod;
        team->locationShareDistancePeriod = distancePeriod;
        TeamPersonalSetting setting;
        setting.teamId = teamId;
        setting.userId = kMe;
        setting.isShareLocation = shares;
        team->personalSetting = setting;
        // The second argument marks the team as joined; the upload period test passes false to
        // take that mark away again.
        EXPECT_TRUE(contacts()->saveTeamInfo(team, true));
        // Returns what the store gives back for the id rather than the object built above, so
        // callers work with the stored record.
        return contacts()->teamInfoByteamId(teamId);
    }

    // The app's user in the server's team, and the stored copy as a refresh brings it.
    qint64 joinedTeamFromServer(const QList<qint64> &members = {kMe, kThird})
    {
        // kPeer leads the team and counts as a member besides the listed ones: the default list
        // gives three people, {kMe} gives two.
        const qint64 team = teams().addTeam(kPeer, QStringLiteral("山友"), members);
        handler().updateMyTeamData();
        // Both conditions are needed. The team can be stored before the refresh is over, and a
        // refresh still running could overwrite what the test changes next.
        EXPECT_TRUE(waitUntil([&] { return contacts()->isTeamOfIdHasBennJoined(team) && !service().isRefreshingTeams(); }));
        return team;
    }

    // Keeps the store's order, which one test compares exactly, and yields an empty list when the
    // store has no members for the team.
    static QList<qint64> memberIds(qint64 team)
    {
        QList<qint64> ids;
        for (const KorvaIMMemberInfoPtr &member : contacts()->membersForParentId(team, 0).value_or(QList<KorvaIMMemberInfoPtr>()))
            ids.append(member->uid);
        return ids;
    }

    void loadMembers(qint64 team)
    {
        // Registered before the request goes out, so a quick answer cannot slip past. ASSERT_TRUE
        // leaves just this helper and not the test, which is why the caller checks the member list
        // itself.
        NoteRecorder done({kTeamAllMembersDidUpdateNote});
        handler().getMemberFromTeam(team);
        ASSERT_TRUE(waitUntil([&] { return !done.notes(kTeamAllMembersDidUpdateNote).isEmpty(); }));
    }

    std::shared_ptr<NoticeRecorder> recordNotices()
    {
        auto recorder = std::make_shared<NoticeRecorder>();
        MessageHandler::sharedInstance().addMessageObserver(recorder);
        // The fixture holds its own reference until the test object goes, so the recorder lives on
        // even if the test lets go of the returned pointer.
        m_keep.append(recorder);
        return recorder;
    }

    // Field order is the wire format: the team, a short 1 for the single user id that follows,
    // then that id.
    static QByteArray membersLeft(qint64 team, qint64 uid)
    {
        KorvaneIMPackageData data;
        data.addLongData(team);
        data.addShortData(1);
        data.addLongData(uid);
        return data.data();
    }
    // Not static, unlike its neighbours, because the user record comes from the server's own data.
    // The position in it is a default one.
    QByteArray memberJoined(qint64 team, qint64 uid)
    {
        KorvaneIMPackageData data;
        data.addLongData(team);
        data.addRawData(teams().userRecord(uid));
        data.addRawData(KorvaIMPosInfo().makeData());
        data.addByteData(0);
        return data.data();
    }
    // The time comes last and decides between two settings for the same member: the later one
    // stands, whichever arrives first.
    static QByteArray setting(qint64 team, qint64 uid, bool shares, qint64 timeMs, const QString &card = {})
    {
        KorvaneIMPackageData data;
        data.addLongData(team);
        data.addLongData(uid);
        data.addStringData(card);
        data.addByteData(shares ? 1 : 0);
        data.addLongData(timeMs);
        return data.data();
    }

    // Fixes made here differ just in place and in the clock time they are taken at. The 50 is a
    // height, which makes them count as satellite fixes; the upload test passes 0 in that place to
    // get a network fix.
    static platform::Location fixAt(double latitude, double longitude)
    {
        return platform::Location({latitude, longitude}, 50, 5, 3, 0, 1.5, platform::Clock::now());
    }

private:
    QList<std::shared_ptr<MessageHandleDelegate>> m_keep;
};

// ---- pushes

TEST_F(TeamBusinessTest, APeerLeavingReachesTheAppAndTheCountsComeFromTheServer)
{
    const qint64 team = joinedTeamFromServer();
    // Brings the third member into the store first. Without him there, his absence at the end
    // would prove nothing.
    loadMembers(team);
    ASSERT_TRUE(memberIds(team).contains(kThird));
    // A stale local count is not counted down: the server's record replaces it.
    const KorvaIMTeamInfoPtr stored = contacts()->teamInfoByteamId(team);
    // The server's team has three people, two once one has left. Counting down from 10 would give
    // 9, so a final 2 can have come from the server's record alone.
    stored->memberCount = 10;
    contacts()->saveTeamInfo(stored);
    NoteRecorder notes({kTeamMemberQuitNote});

    const auto reply = peer(kThird).send(TeamAssistObject::kQuitTeamCommand, idPayload(team));
    ASSERT_TRUE(reply && reply->errorCode == 0);
    ASSERT_TRUE(waitForAppPush(kMembersLeftPush));

    // Polled apart from the push, because the count arrives with a further answer from the server.
    EXPECT_TRUE(waitUntil([&] { return contacts()->teamInfoByteamId(team)->memberCount == 2; }))
        << contacts()->teamInfoByteamId(team)->memberCount;
    // An exact list, leader first, so it also shows that nobody else was removed.
    EXPECT_EQ(memberIds(team), (QList<qint64>{kPeer, kMe})) << "the leaver left the store";
    const auto quits = notes.notes(kTeamMemberQuitNote);
    ASSERT_EQ(quits.size(), 1);
    const auto *quit = quits[0].raw.as<TeamMemberQuitNote>();
    ASSERT_TRUE(quit);
    ASSERT_TRUE(quit->team);
    EXPECT_EQ(quit->team->teamID, team);
    // The id is carried beside the team object, so a listener can tell the team even when there is
    // no record to attach.
    EXPECT_EQ(quit->teamId, team);
    EXPECT_EQ(quit->userIds, QList<qint64>{kThird});
}

TEST_F(TeamBusinessTest, PushesOfOneModuleApplyInTheOrderTheyCame)
{
    // The third user is left out, so each join in the bursts below really adds someone.
    const qint64 team = joinedTeamFromServer({kMe});
    // The starting value matters to the first burst: its closing flag is 0, and only a change from
    // 1 to 0 can be waited for.
    ASSERT_EQ(contacts()->teamInfoByteamId(team)->teamInfoExt.isShare, 1);
    EXPECT_TRUE(KorvaneIMSocketHandle::handlesPushesInOrder(TeamPushHandler::kModuleLetter))
        << "the session queues the team pushes one after the other";
    // A burst that a pool of workers would apply in any order: the last word counts. The
    // flag push at the end tells when everything before it has been applied.
    auto burst = [&](const QList<QPair<quint16, QByteArray>> &pushes, quint8 flag) {
        for (const auto &push : pushes)
            teams().push(kMe, push.first, push.second);
        // The last byte of this push ends up as the team's isShare, a value none of the other
        // pushes in the bursts is used to set, so it can serve as an end marker.
        KorvaneIMPackageData sentinel;
        sentinel.addLongData(team);
        sentinel.addStringData(QString());
        sentinel.addByteData(1);
        sentinel.addByteData(flag);
        teams().push(kMe, kTeamFlagPush, sentinel.data());
        // The flag must differ from the stored one. If it were equal, the wait would succeed at
        // once, before the burst had been applied. That is why the first call passes 0 and the
        // second 1.
        return waitUntil([&] { return contacts()->teamInfoByteamId(team)->teamInfoExt.isShare == flag; });
    };
    QList<QPair<quint16, QByteArray>> joinsAndLeaves;
    // Sixteen pushes, join and leave in turn, ending with a leave. Applied out of order, a join
    // could come last and the member would still be there.
    for (int i = 0; i < 8; ++i) {
        joinsAndLeaves.append({kMemberJoinedPush, memberJoined(team, kThird)});
        joinsAndLeaves.append({kMembersLeftPush, membersLeft(team, kThird)});
    }
    ASSERT_TRUE(burst(joinsAndLeaves, 0));
    EXPECT_FALSE(memberIds(team).contains(kThird)) << "the last push took him out";

    // A newer setting, then an older one arriving late.
    ASSERT_TRUE(burst({{kMemberJoinedPush, memberJoined(team, kThird)},
                       {kMemberSettingPush, setting(team, kThird, true, 1700000002000, QStringLiteral("老三"))},
                       {kMemberSettingPush, setting(team, kThird, false, 1700000001000)}},
                      1));
    // The first burst ended with him gone, so the second starts by letting him join again; a
    // setting needs a stored member to land on.
    ASSERT_TRUE(memberIds(team).contains(kThird));
    const KorvaIMMemberInfoPtr member = contacts()->memberInfoOfID(kThird, team, 0);
    EXPECT_TRUE(member->sharePosition) << "the older setting does not undo the newer one";
    // The late setting carries an empty card. The name surviving shows that the older push was
    // dropped whole, not just its share flag.
    EXPECT_EQ(member->memberCard, QStringLiteral("老三"));
}

TEST_F(TeamBusinessTest, AnApplicationAcceptedOnTheLeadersClientMakesTheTeamJoined)
{
    // The result is not used: the call makes sure the shared handler exists before the server
    // begins to push.
    handler();
    const qint64 team = teams().addTeam(kPeer, QStringLiteral("山友"), {kThird});
    // The order number ties the application to its answer; the leader's acceptance below has to
    // quote the same one.
    const QString orderNum = teams().addApplication(team, kMe, QStringLiteral("我来了"));
    const auto notices = recordNotices();
    NoteRecorder notes({kJoinedToNewTeamNote, kTeamAllMembersDidUpdateNote});

    // Sent from the leader's own connection, so the app has made no request and learns of the
    // acceptance through the push alone.
    const auto accepted = peer(kPeer).send(TeamAssistObject::kJoinAcceptCommand,
                                           TeamAssistObject::acceptPayload(true, orderNum, QString()));
    ASSERT_TRUE(accepted && accepted->errorCode == 0);
    ASSERT_TRUE(waitForAppPush(kApplicationAnswerPush));

    // The member update is the last step of joining. The checks below do not wait, so they depend
    // on the team, the joined note and the notice all being in place by now.
    ASSERT_TRUE(waitUntil([&] { return !notes.notes(kTeamAllMembersDidUpdateNote).isEmpty(); })) << "its members are fetched";
    EXPECT_TRUE(contacts()->isTeamOfIdHasBennJoined(team));
    const KorvaIMTeamInfoPtr stored = contacts()->teamInfoByteamId(team);
    ASSERT_TRUE(stored->personalSetting);
    EXPECT_EQ(stored->personalSetting->teamId, team);
    EXPECT_EQ(stored->personalSetting->userId, kMe);
    EXPECT_EQ(stored->teamInfoExt.role, 0);
    // The leader, the third user and the newly accepted one.
    EXPECT_EQ(memberIds(team).size(), 3);
    const auto joined = notes.notes(kJoinedToNewTeamNote);
    ASSERT_EQ(joined.size(), 1);
    ASSERT_TRUE(joined[0].raw.as<JoinedToNewTeamNote>());
    ASSERT_TRUE(joined[0].raw.as<JoinedToNewTeamNote>()->team);
    EXPECT_EQ(joined[0].raw.as<JoinedToNewTeamNote>()->team->teamID, team);
    EXPECT_EQ(notices->texts().size(), 1) << "the joining notice";
}

TEST_F(TeamBusinessTest, LoadingAnotherTeamSwapsThePublishedPointsOnEveryMap)
{
    // An hour ahead, so neither point counts as expired while it is being shown.
    const QDateTime end = platform::Clock::now().addSecs(3600);
    const KorvaIMTeamInfoPtr first = storeJoinedTeam(41, false);
    const KorvaIMTeamInfoPtr second = storeJoinedTeam(42, false);
    ASSERT_TRUE(contacts()->saveTeamCommandDatas({TeamLeaderCommandData::initWithPointId(901, 120, 30, QStringLiteral("营地"), end)}, first));
    ASSERT_TRUE(contacts()->saveTeamCommandDatas({TeamLeaderCommandData::initWithPointId(902, 121, 31, QStringLiteral("水源"), end)}, second));
    // Reads the map data shared by the maps instead of a map view. Annotations of another kind, or
    // without an interest point, are skipped, leaving the published points.
    auto shownIds = [] {
        QList<qint64> ids;
        for (const platform::AnnotationPtr &annotation : KRMapViewData::sharedInstance().annotations()) {
            const auto mark = std::dynamic_pointer_cast<KRPointAnnotation>(annotation);
            if (mark && mark->interestPoint())
                ids.append(mark->interestPoint()->interestPointID());
        }
        return ids;
    };

    // The points are checked straight after each call, so the swap has to be complete when
    // setLoadingTeamId returns.
    handler().setLoadingTeamId(41);
    EXPECT_EQ(shownIds(), QList<qint64>{901}) << "a point shows under its temporary id";
    handler().setLoadingTeamId(42);
    EXPECT_EQ(shownIds(), QList<qint64>{902}) << "the first team's point left before the second's came";
    // Zero means no loaded team. It takes the points away and is written to the stored setting
    // too, so the next start does not bring the old team back.
    handler().setLoadingTeamId(0);
    EXPECT_TRUE(shownIds().isEmpty());
    EXPECT_EQ(TeamBusinessHandler::storedLoadingTeamId(), 0);
}

TEST_F(TeamBusinessTest, SmallPushesFollowTheirRules)
{
    const qint64 team = joinedTeamFromServer({kMe});
    const auto notices = recordNotices();
    NoteRecorder notes({kTeamMemberPosChangeNote, kTeamBeenReomvedFromTeamNote, kJoinedToNewTeamNote});

    // Positions: the user's own is dropped, a member's is told.
    KorvaIMPosInfo fix = KorvaIMPosInfo::initWithCoordinate(30, 120);
    // The user's own position goes first and the leader's second. One recorded note, carrying
    // kPeer, shows that the first was dropped and did not block the next.
    teams().push(kMe, kMemberPositionPush, KorvaIMUserPosInfo::initWithPositonInfo(fix, kMe).makeData());
    teams().push(kMe, kMemberPositionPush, KorvaIMUserPosInfo::initWithPositonInfo(fix, kPeer).makeData());
    // A refused application stores nothing and says nothing.
    KorvaneIMPackageData refused;
    refused.addStringData(QString());
    // This byte is the refusal. The full team record still follows below, so it is the answer and
    // not a lack of data that keeps the team from being announced.
    refused.addByteData(0);
    refused.addStringData(QString());
    refused.addRawData(teams().teamRecord(*teams().team(team)));
    teams().push(kMe, kApplicationAnswerPush, refused.data());
    // Removed from a team the app never stored: the notice and a note without a team.
    teams().push(kMe, kRemovedPush, idPayload(777));
    ASSERT_TRUE(waitForAppPush(kMemberPositionPush));
    ASSERT_TRUE(waitForAppPush(kApplicationAnswerPush));
    ASSERT_TRUE(waitForAppPush(kRemovedPush));

    // The removal was pushed last, and team pushes are applied in order, so once its note is here
    // the earlier pushes are done. Only then do the checks that something did not happen mean
    // anything.
    ASSERT_TRUE(waitUntil([&] { return !notes.notes(kTeamBeenReomvedFromTeamNote).isEmpty(); }));
    const auto positions = notes.notes(kTeamMemberPosChangeNote);
    ASSERT_EQ(positions.size(), 1);
    ASSERT_TRUE(positions[0].raw.as<TeamMemberPosChangeNote>());
    EXPECT_EQ(positions[0].raw.as<TeamMemberPosChangeNote>()->position.userID, kPeer);
    EXPECT_TRUE(notes.notes(kJoinedToNewTeamNote).isEmpty());
    const auto removed = notes.notes(kTeamBeenReomvedFromTeamNote);
    const auto *removal = removed[0].raw.as<TeamBeenReomvedFromTeamNote>();
    ASSERT_TRUE(removal);
    EXPECT_FALSE(removal->team);
    EXPECT_EQ(removal->teamId, 777) << "the id travels without a record";
    EXPECT_TRUE(waitUntil([&] { return notices->texts().contains(QStringLiteral("您已被移出队伍")); }));
}

// Team pushes carry no time, and the socket closes whenever the screen locks: a member who joins
// again after a reconnection is a new event, applied with its notice, not a copy of the first.
TEST_F(TeamBusinessTest, AMemberJoiningAgainAfterAReconnectionIsApplied)
{
    const qint64 team = joinedTeamFromServer({kMe});
    const auto notices = recordNotices();
    NoteRecorder notes({kTeamMemberJoinedNote});
    teams().push(kMe, kMemberJoinedPush, memberJoined(team, kThird));
    ASSERT_TRUE(waitForAppPush(kMemberJoinedPush));
    // Notice and note are both awaited at exactly one, a clean starting point for the count of two
    // at the end.
    ASSERT_TRUE(waitUntil([&] { return notices->texts().size() == 1 && notes.notes(kTeamMemberJoinedNote).size() == 1; }));
    // The session counts the answer's age from when its connection reports it written, which
    // can come after the server has read it.
    ASSERT_TRUE(waitUntil([&] { return session().status() == KorvaneIMSocketHandle::Open; }));

    platform::Clock::advance(KorvaneIMSocketHandle::kAnswerArrivalSeconds + 1); // its answer has arrived
    // Both ends are closed and the server's count has to reach zero before reconnecting, so the
    // second push can only travel over the new connection.
    session().closeSocket();
    server().dropConnections();
    ASSERT_TRUE(waitUntil([&] { return server().connectionCount() == 0; }));
    ASSERT_TRUE(connectSession());
    // Built by the same call as the first push, with the same team and user. Were it taken for a
    // repeat, both counts would stay at 1.
    teams().push(kMe, kMemberJoinedPush, memberJoined(team, kThird));
    ASSERT_TRUE(waitForAppPush(kMemberJoinedPush));
    EXPECT_TRUE(waitUntil([&] { return notices->texts().size() == 2 && notes.notes(kTeamMemberJoinedNote).size() == 2; }))
        << notices->texts().size() << " notices";
}

TEST_F(TeamBusinessTest, CancelledCommandsLeaveTheTeamWithTheirNotice)
{
    const qint64 team = joinedTeamFromServer({kMe});
    // Whole seconds, in milliseconds: at the fixed clock, 1700000000000 / 1000 + 3600 is
    // 1700003600, and times 1000 gives 1700003600000.
    const qint64 end = (platform::Clock::currentMSecsSinceEpoch() / 1000 + 3600) * 1000;
    QList<TeamLeaderCommandData> points;
    // The points share one spot and differ in id and name, so a cancellation has to tell them
    // apart by more than their place.
    for (qint64 id = 1; id <= 3; ++id)
        points.append(TeamLeaderCommandData::initWithPointId(id, 120, 30, QStringLiteral("点%1").arg(id),
                                                             QDateTime::fromMSecsSinceEpoch(end, QTimeZone::utc())));
    const TeamLeaderCommandData track = TeamLeaderCommandData::initWithTrackId(88, QDateTime::fromMSecsSinceEpoch(end, QTimeZone::utc()));
    // Track and points are stored together, so the first cancellation must take out the track and
    // leave the three points for the second.
    ASSERT_TRUE(contacts()->saveTeamCommandDatas(points + QList<TeamLeaderCommandData>{track}, contacts()->teamInfoByteamId(team)));
    const auto notices = recordNotices();

    // The wording depends on what is cancelled: a track has a fixed sentence, while points are
    // counted, here 3.
    struct Case { QList<TeamLeaderCommandData> items; QString notice; };
    const Case cases[] = {
        {{track}, QStringLiteral("队长取消了队伍轨迹的加载")},
        {points, QStringLiteral("队长取消了3个队伍标注点的加载")},
    };
    for (const Case &c : cases) {
        teams().push(kMe, kCommandsCancelledPush, TeamAssistObject::cancelLeaderCommandPayload(team, c.items));
        ASSERT_TRUE(waitForAppPush(kCommandsCancelledPush));
        EXPECT_TRUE(waitUntil([&] { return notices->texts().contains(c.notice); })) << c.notice.toStdString();
    }
    // Empty only if both rounds removed their own items. It is read without waiting, so removal
    // has to come before the notice that ended the loop.
    EXPECT_TRUE(contacts()->teamInfoByteamId(team)->leaderCommandData.value_or(QList<TeamLeaderCommandData>()).isEmpty());
}

// A leader command is the leader's only: the sender is checked against the team's creator,
// fetched first when the stored team does not name one.
TEST_F(TeamBusinessTest, LeaderCommandsAreTakenFromTheTeamsLeaderOnly)
{
    const QDateTime end = platform::Clock::now().addSecs(3600);
    // Builds a message addressed to the team with one point in it. Sender and name are free, so
    // the name found in the store later tells whose command was taken.
    const auto command = [&](qint64 teamId, qint64 sender, qint64 pointId, const QString &name) {
        auto message = KorvaIMMessage::create();
        KorvaIMMessageHeader &header = message->messageHeader();
        header.receiverID = teamId;
        header.receiverType = KorvaIMMessage::TeamReceiver;
        header.senderID = sender;
        header.messageType = 6;
        header.time = platform::Clock::now();
        auto body = std::make_shared<MessageSubTeamLeaderCommand>();
        body->leaderCommandData = QList<TeamLeaderCommandData>{TeamLeaderCommandData::initWithPointId(pointId, 120, 30, name, end)};
        message->setBody(body);
        return message;
    };
    const auto storedNames = [&](qint64 teamId) {
        QStringList names;
        for (const TeamLeaderCommandData &item : contacts()->teamInfoByteamId(teamId)->leaderCommandData.value_or(QList<TeamLeaderCommandData>()))
            names.append(item.name);
        return names;
    };

    const qint64 team = joinedTeamFromServer({kMe, kThird});
    ASSERT_TRUE(contacts()->teamInfoByteamId(team)->creater);
    // The third user belongs to this team, so being a member is not enough. Both messages are
    // handed over directly and, with the leader known, are decided on the spot.
    service().leaderCommands().leaderCommandMessageReceived(command(team, kThird, 1, QStringLiteral("队员的")));
    service().leaderCommands().leaderCommandMessageReceived(command(team, kPeer, 2, QStringLiteral("队长的")));
    EXPECT_EQ(storedNames(team), QStringList{QStringLiteral("队长的")});

    // Stored without its leader: the server says who leads it before anything is taken.
    const qint64 other = teams().addTeam(kPeer, QStringLiteral("别队"), {kMe, kThird});
    // Stored by hand so that it lacks the leader whom the server does know.
    storeJoinedTeam(other, false);
    ASSERT_FALSE(contacts()->teamInfoByteamId(other)->creater);
    // The member's message comes first, so simply taking the first one waiting would let the wrong
    // command in.
    service().leaderCommands().leaderCommandMessageReceived(command(other, kThird, 3, QStringLiteral("冒充的")));
    service().leaderCommands().leaderCommandMessageReceived(command(other, kPeer, 4, QStringLiteral("真的")));
    // Both messages are held until the server has named the leader, and are then judged by the
    // same rule as above.
    EXPECT_TRUE(storedNames(other).isEmpty()) << "nothing before the answer";
    ASSERT_TRUE(waitUntil([&] { return !storedNames(other).isEmpty(); }));
    EXPECT_EQ(storedNames(other), QStringList{QStringLiteral("真的")});
}

// ---- settings waiting for the server

TEST_F(TeamBusinessTest, AnUnsentShareChangeWinsTheRefreshAndLeavesTheListOnceSent)
{
    const qint64 team = teams().addTeam(kPeer, QStringLiteral("山友"), {kMe});
    // The local copy shares while the server's does not, and the id on the waiting list is what
    // marks the local value as the newer one.
    storeJoinedTeam(team, true);
    handler().addShareStatusChangedTeamId(team);
    // Refused as not connected, which counts as not yet delivered: the id stays on the list. A
    // refusal for lack of rights, tried in a later test, takes it off.
    teams().refuseNext(TeamAssistObject::kModifyPersonalSettingCommand, TeamReplyCode::kNotConnected);

    handler().prepareForHandle();
    // The request is awaited first because the service is also not refreshing before it has begun;
    // the second wait alone could pass too early.
    ASSERT_TRUE(waitUntil([&] { return !http().requestsTo(QStringLiteral("/zteam/queryZTeamPersonalSetting")).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return !service().isRefreshingTeams(); }));
    EXPECT_TRUE(contacts()->teamInfoByteamId(team)->personalSetting->isShareLocation) << "the local change wins";
    EXPECT_EQ(handler().shareStatusChangedTeamIds(), QList<qint64>{team}) << "and still waits";
    EXPECT_TRUE(handler().sharePosTeamIds().contains(team));
    // The server still has the old flag, so the value kept locally has not reached it yet.
    EXPECT_FALSE(teams().team(team)->member(kMe)->shareLocation);

    // The next connection sends it.
    session().closeSocket();
    ASSERT_TRUE(connectSession());
    EXPECT_TRUE(waitUntil([&] { return teams().team(team)->member(kMe)->shareLocation; }));
    EXPECT_TRUE(waitUntil([&] { return handler().shareStatusChangedTeamIds().isEmpty(); }));
}

TEST_F(TeamBusinessTest, TheServersConfirmedFlagsWinOverOldLocalOnes)
{
    const qint64 team = teams().addTeam(kPeer, QStringLiteral("山友"), {kMe});
    teams().team(team)->member(kMe)->shareLocation = true;
    teams().team(team)->member(kMe)->isMsgNoAwake = true;
    // The opposite values are stored without putting the team on a waiting list, so nothing marks
    // them as newer and the server's flags replace them.
    storeJoinedTeam(team, false);

    handler().updateMyTeamData();
    ASSERT_TRUE(waitUntil([&] { return !http().requestsTo(QStringLiteral("/zteam/queryZTeamPersonalSetting")).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return !service().isRefreshingTeams(); }));

    const KorvaIMTeamInfoPtr stored = contacts()->teamInfoByteamId(team);
    EXPECT_TRUE(stored->personalSetting->isShareLocation);
    EXPECT_TRUE(stored->personalSetting->isMsgNoAwake);
    EXPECT_TRUE(handler().shareStatusChangedTeamIds().isEmpty()) << "nothing is sent back";
    EXPECT_EQ(handler().sharePosTeamIds(), QList<qint64>{team});
    EXPECT_TRUE(handler().isMsgNoAwakeTeam(team));
    // Taking the flag over also switches the position upload on, since there is now a team to
    // share with.
    EXPECT_TRUE(handler().isUploadMyLoction());
}

TEST_F(TeamBusinessTest, ARefusedOrOrphanedChangeLeavesTheListWithoutHoldingUpTheOthers)
{
    const qint64 refused = teams().addTeam(kPeer, QStringLiteral("甲"), {kMe});
    const qint64 accepted = teams().addTeam(kPeer, QStringLiteral("乙"), {kMe});
    storeJoinedTeam(refused, true);
    storeJoinedTeam(accepted, true);
    handler().addShareStatusChangedTeamId(424242); // no longer stored
    handler().addShareStatusChangedTeamId(refused);
    handler().addShareStatusChangedTeamId(accepted);
    // The refusal strikes the next change that goes out. The orphan has no stored setting to send,
    // so the team named refused has to be listed ahead of the accepted one for the refusal to hit
    // it.
    teams().refuseNext(TeamAssistObject::kModifyPersonalSettingCommand, testing_support::TeamLoopbackServer::kNoRight);

    handler().checkShareStatusChangedTeam();
    EXPECT_TRUE(waitUntil([&] { return handler().shareStatusChangedTeamIds().isEmpty(); }));
    // This change goes through although one listed before it was refused: a failure does not end
    // the run through the list.
    EXPECT_TRUE(waitUntil([&] { return teams().team(accepted)->member(kMe)->shareLocation; }));
    // The refusal is the server's word: the next refresh takes its flag.
    EXPECT_TRUE(waitUntil([&] { return !contacts()->teamInfoByteamId(refused)->personalSetting->isShareLocation; }));
    EXPECT_FALSE(teams().team(refused)->member(kMe)->shareLocation);
}

TEST_F(TeamBusinessTest, AWaitingNoDisturbChangeIsSentAndLeavesItsList)
{
    const qint64 team = teams().addTeam(kPeer, QStringLiteral("山友"), {kMe});
    const KorvaIMTeamInfoPtr stored = storeJoinedTeam(team, false);
    // The helper has no argument for this flag, so it is set on the stored record and saved again.
    // The server's member still has it off.
    stored->personalSetting->isMsgNoAwake = true;
    contacts()->saveTeamInfo(stored, true);
    handler().addMsgNoAwakeSettingChangedWaitForUploadTeamId(team);

    handler().checkMsgNoAwakeSettingChangedTeam();

    EXPECT_TRUE(waitUntil([&] { return teams().team(team)->member(kMe)->isMsgNoAwake; }));
    EXPECT_TRUE(waitUntil([&] { return handler().msgNoAwakeSettingChangedTeamIds().isEmpty(); }));
    const auto sent = http().requestsTo(QStringLiteral("/zteam/setZTeamMsgNoAwake"));
    // Exactly one request: the change is not sent twice while its answer is on the way.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_FALSE(sent[0].header("authCode").isEmpty()) << "a change over GET carries the session in a header";
}

TEST_F(TeamBusinessTest, TheRetryListsArePerUserAndKeepEachIdOnce)
{
    handler().addMsgNoAwakeSettingChangedWaitForUploadTeamId(7);
    handler().addMsgNoAwakeSettingChangedWaitForUploadTeamId(7);
    handler().addShareStatusChangedTeamId(8);
    EXPECT_EQ(handler().msgNoAwakeSettingChangedTeamIds(), QList<qint64>{7});
    // Read from the defaults directly, to pin the key itself. It ends in the user's id, so another
    // user of the same device has a list of his own.
    const QVariantList stored = platform::UserDefaults::standardUserDefaults().arrayForKey(QStringLiteral("shareStatusChangedTeamIds1001"));
    EXPECT_EQ(stored, QVariantList{8});
}

// ---- the upload and the relay

TEST_F(TeamBusinessTest, TheUploadPeriodsAreTheSmallestOfTheSharedTeams)
{
    // Each team is a row of share flag, time period and distance period.
    struct Case { QList<std::array<qint32, 3>> teams; quint32 time, distance; bool uploads; const char *why; };
    // A period of 0 stands for the default, not for the smallest value: in the first case 30 and 0
    // become min(30, 5) = 5, and 100 and 0 become min(100, 20) = 20. The second takes 30 from one
    // team and 50 from the other. With no shared team both periods stay at 10000.
    const Case cases[] = {
        {{{1, 30, 100}, {1, 0, 0}}, 5, 20, true, "a team without periods asks for the defaults"},
        {{{1, 30, 100}, {1, 60, 50}}, 30, 50, true, "each period from its own team"},
        {{{1, 30, 100}, {0, 10, 10}}, 30, 100, true, "teams not shared do not count"},
        {{{0, 30, 100}}, 10000, 10000, false, "nothing shared"},
    };
    qint64 id = 100;
    for (const Case &c : cases) {
        // Teams of the case before lose their joined mark, or their periods would go into the
        // minimum of this one.
        for (const KorvaIMTeamInfoPtr &team : contacts()->allLocalJoinedTeams().value_or(QList<KorvaIMTeamInfoPtr>()))
            contacts()->saveTeamInfo(team, false);
        // Ids keep rising from 101 through all the cases, so a new team cannot take over the
        // record of an old one.
        for (const auto &t : c.teams)
            storeJoinedTeam(++id, t[0] == 1, t[1], t[2]);
        handler().recomputeLocationShare();
        EXPECT_EQ(handler().shareTime(), c.time) << c.why;
        EXPECT_EQ(handler().shareDistance(), c.distance) << c.why;
        EXPECT_EQ(handler().isUploadMyLoction(), c.uploads) << c.why;
    }
}

TEST_F(TeamBusinessTest, TheOwnPositionGoesOutByTimeDistanceAndJumps)
{
    TeamPositionUpload &upload = service().positionUpload();
    KRLocationService &location = KRLocationService::sharedService();
    const platform::Location start = fixAt(30, 120);
    // A fix is set before the upload is switched on, so there is something to send at that moment.
    location.refrashFakeLocation(start);
    handler().setIsUploadMyLoction(true);
    // From here a position goes out once 5 ticks have passed and the user has moved 20 m; both set
    // by hand in place of the teams' periods.
    handler().setShareTime(5);
    handler().setShareDistance(20);
    ASSERT_EQ(upload.uploadMyPosTimeCount(), 0u) << "switching on sends at once";

    tick(3);
    // 0.000225 degrees of latitude at about 111 km each is 25 m, past the 20 m limit, but only 3
    // of the 5 ticks have gone by.
    location.refrashFakeLocation(fixAt(30.000225, 120)); // 25 m
    EXPECT_EQ(upload.uploadMyPosTimeCount(), 3u) << "moved, but too soon";
    tick(2);
    EXPECT_EQ(upload.uploadMyPosTimeCount(), 0u) << "the fifth tick sends it";
    const platform::Location far = fixAt(30.0111, 120); // about 1.2 km
    // 0.010875 degrees is about 1.2 km. The counter has just been reset, so it is the distance
    // alone that sends this fix, without waiting for a tick.
    location.refrashFakeLocation(far);
    EXPECT_EQ(upload.preLocation()->coordinate(), far.coordinate()) << "a jump goes at once";
    // The jump set the counter back to 0, so 599 ticks without moving leave it at 599, and the
    // next one triggers the resend.
    tick(599);
    EXPECT_EQ(upload.uploadMyPosTimeCount(), 599u);
    tick(1);
    EXPECT_EQ(upload.uploadMyPosTimeCount(), 0u) << "without moving, every 600 ticks";

    // Four sends: switching on, the fifth tick, the jump and the 600th tick.
    ASSERT_TRUE(waitUntil([&] { return server().requestsFor(TeamPositionUpload::kUploadMyPositionCommand).size() == 4; }));
    // The record carries the fix's own time and kind.
    KorvaneIMPackageData sent(server().requestsFor(TeamPositionUpload::kUploadMyPositionCommand).last().payload);
    // Extraction reads from the front of the payload, and the position is the first thing in it.
    const KorvaIMPosInfo position = KorvaIMPosInfo::initByExtractingDataFromData(sent);
    EXPECT_EQ(position.timeStamp, far.timestamp());
    EXPECT_EQ(position.locatingType, 0);
    EXPECT_TRUE(position.isGpsOn());
    EXPECT_TRUE(server().requestsFor(kRelayCommand).isEmpty());

    // A fix without height is a network fix.
    KorvaneIMPackageData network(TeamPositionUpload::positionData(platform::Location({30, 120}, 0, 80, -1, -1, -3, far.timestamp())));
    const KorvaIMPosInfo cell = KorvaIMPosInfo::initByExtractingDataFromData(network);
    EXPECT_NE(cell.locatingType, 0);
    EXPECT_FALSE(cell.isGpsOn());
    // The fix above was given negative values where it had no reading; the record carries a speed
    // of 0 instead of a negative one.
    EXPECT_EQ(cell.speed, 0.f);
}

TEST_F(TeamBusinessTest, WithoutAFixTheFirstOneIsSentAtOnce)
{
    TeamPositionUpload &upload = service().positionUpload();
    // An empty fix simulates a device that has no position yet.
    upload.setFixSource([] { return std::optional<platform::Location>(); });
    handler().setIsUploadMyLoction(true);
    // Long enough for even the resend without movement. With nothing to send, the upload remembers
    // that one is due.
    tick(600);
    EXPECT_TRUE(upload.isNeedUploadMyLocation());
    // An empty source puts the location service back in charge, so the next fix comes the usual
    // way.
    upload.setFixSource({});
    // The fix itself triggers the send, with no further tick, and clears both the pending mark and
    // the counter.
    KRLocationService::sharedService().refrashFakeLocation(fixAt(30, 120));
    EXPECT_FALSE(upload.isNeedUploadMyLocation());
    EXPECT_EQ(upload.uploadMyPosTimeCount(), 0u);
    EXPECT_TRUE(waitUntil([&] { return server().requestsFor(TeamPositionUpload::kUploadMyPositionCommand).size() == 1; }));
}

TEST_F(TeamBusinessTest, TheLoadedTeamsRecentSharedPositionsAreRelayedEvery61Ticks)
{
    constexpr qint64 kFourth = 4004;
    teams().addUser(kFourth, QStringLiteral("Dan"));
    const qint64 team = joinedTeamFromServer({kMe, kThird, kFourth});
    // Set on the server before the team is loaded, so the flags come along with the fetched
    // members. The fourth user is left out and does not share.
    for (const qint64 uid : {kMe, kPeer, kThird})
        teams().team(team)->member(uid)->shareLocation = true;
    NoteRecorder done({kTeamAllMembersDidUpdateNote});
    // Loading a team also fetches its members, which the relay needs to know who shares.
    handler().setLoadingTeamId(team);
    ASSERT_TRUE(waitUntil([&] { return !done.notes(kTeamAllMembersDidUpdateNote).isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return teams().loadedTeam(kMe) == team; })) << "the server is told";

    const QDateTime now = platform::Clock::now();
    // Each entry but one fails a single rule: kMe is the user himself, kThird is 61 minutes old
    // against a limit of an hour, and kFourth does not share. kPeer, at 59 minutes, is left.
    const struct { qint64 uid; qint64 ageSeconds; } positions[] = {
        {kMe, 10}, {kPeer, 59 * 60}, {kThird, 61 * 60}, {kFourth, 10}};
    for (const auto &p : positions) {
        KorvaIMPosInfo fix = KorvaIMPosInfo::initWithCoordinate(30, 120);
        fix.setTimeStamp(now.addSecs(-p.ageSeconds));
        contacts()->saveUserPosInfo(KorvaIMUserPosInfo::initWithPositonInfo(fix, p.uid));
    }
    const QList<KorvaIMUserPosInfo> relayed = handler().getLoadingTeamMemberPos();
    ASSERT_EQ(relayed.size(), 1) << "recent, shared, not the user's own";
    EXPECT_EQ(relayed[0].userID, kPeer);

    // The 60th tick just brings the counter to 60; the 61st sends and sets it back to 0.
    tick(60);
    EXPECT_EQ(service().positionUpload().transmitPosTimeCount(), 60u);
    tick(1);
    EXPECT_EQ(service().positionUpload().transmitPosTimeCount(), 0u);
    ASSERT_TRUE(waitUntil([&] { return server().requestsFor(kRelayCommand).size() == 1; }));
    KorvaneIMPackageData sent(server().requestsFor(kRelayCommand).first().payload);
    // The count comes before the positions, and extracting moves on through the data, so it has to
    // be read first.
    EXPECT_EQ(sent.extractShort(), 1);
    EXPECT_EQ(KorvaIMUserPosInfo::initByExtractingDataFromData(sent).userID, kPeer);
    EXPECT_TRUE(server().requestsFor(TeamPositionUpload::kUploadMyPositionCommand).isEmpty())
        << "relayed positions never go out as the own one";
}

// ---- leader commands on the maps

TEST_F(TeamBusinessTest, APublishedTrackIsDownloadedOnceAndOnlyBelowTheLimit)
{
    // The answer is held back, so the download is still running when the same track is asked for
    // again.
    http().route("*", QStringLiteral("/downtrack2"),
                 [](const testing_support::HttpRequestRecord &) { return testing_support::HttpResponse::json(QVariantMap{}).held(); });
    const QDateTime end = platform::Clock::now().addSecs(3600);
    TeamLeaderCommandData small = TeamLeaderCommandData::initWithTrackId(71, end);
    // Exactly at the limit still counts as small enough; one byte more, as below, does not. The
    // third track ends at this very second and is already expired.
    small.size = TeamLeaderCommandMap::kLargestMapTrackBytes;
    TeamLeaderCommandData large = TeamLeaderCommandData::initWithTrackId(72, end);
    large.size = TeamLeaderCommandMap::kLargestMapTrackBytes + 1;
    TeamLeaderCommandData expired = TeamLeaderCommandData::initWithTrackId(73, platform::Clock::now());

    handler().loadTeamLeaderCommandData({small, large, expired});
    // Asked for again while the first request is open: it must join that download and not start
    // another.
    handler().loadTeamLeaderCommandData({small});
    ASSERT_TRUE(waitUntil([&] { return http().heldCount() == 1; }));
    // The condition cannot come true, so this simply waits 50 ms, giving a wrongly started
    // download the time to show up.
    testing_support::waitUntil([] { return false; }, 50);
    const auto downloads = http().requestsTo(QStringLiteral("/downtrack2"));
    ASSERT_EQ(downloads.size(), 1);
    EXPECT_EQ(downloads[0].queryValue(QStringLiteral("trackId")), QStringLiteral("71"));
    EXPECT_TRUE(service().leaderCommands().isDownloading(71));
    // Lets the held answer go, so no request is left open when the fixture shuts down.
    http().releaseHeld();
}

TEST_F(TeamBusinessTest, ExpiredCommandsOfTheUsersOwnTeamLeaveWithANotice)
{
    // Built by hand because storeJoinedTeam sets no creater, and it is kMe in that field that
    // makes this the user's own team.
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = 61;
    auto creator = std::make_shared<KorvaIMBaseUserInfo>();
    creator->uid = kMe;
    team->creater = creator;
    contacts()->saveTeamInfo(team, true);
    const QDateTime now = platform::Clock::now();
    // The two ends are one second apart with now as the border: ending now is expired, ending a
    // second later is not.
    const TeamLeaderCommandData lapsed = TeamLeaderCommandData::initWithPointId(5, 120, 30, QStringLiteral("营地"), now);
    const TeamLeaderCommandData valid = TeamLeaderCommandData::initWithPointId(6, 120, 30, QStringLiteral("水源"), now.addSecs(1));
    // Both go into the store together, so the check has to pick one out and keep the other.
    ASSERT_TRUE(contacts()->saveTeamCommandDatas({lapsed, valid}, contacts()->teamInfoByteamId(61)));
    const auto notices = recordNotices();

    handler().checkTeamleaderOrderExpired();

    EXPECT_TRUE(waitUntil([&] { return notices->texts().contains(QStringLiteral("该队伍指令已失效：发布“营地”")); }));
    const auto left = contacts()->teamInfoByteamId(61)->leaderCommandData.value_or(QList<TeamLeaderCommandData>());
    ASSERT_EQ(left.size(), 1) << "an item ending this very second has expired";
    EXPECT_EQ(left[0].tempId, 6);
}

// ---- the loaded team at start-up

TEST_F(TeamBusinessTest, TheStoredLoadedTeamIsKeptOnlyWhileJoined)
{
    // The stored id, whether that team is joined, and the id expected after start-up. -1 is a
    // fixed value and is not looked up among the joined teams.
    const struct { qint64 stored; bool joined; qint64 restored; const char *why; } cases[] = {
        {-1, false, TemporaryTeamId, "-1 is the temporary team"},
        {31, true, 31, "a joined team stays loaded"},
        {32, false, 0, "a team no longer joined is unloaded"},
    };
    for (const auto &c : cases) {
        if (c.joined)
            storeJoinedTeam(c.stored, false);
        // Written straight to the defaults, as an earlier run would have left it, so that
        // setupTeamData has to find it there.
        platform::UserDefaults::standardUserDefaults().setObject(c.stored, QStringLiteral("loadingTeamId"));
        // Run again for every row on the same handler, so each result must replace the one before:
        // 31 from the second row has to give way to 0 in the third.
        handler().setupTeamData();
        EXPECT_EQ(handler().loadingTeamId(), c.restored) << c.why;
    }
}
