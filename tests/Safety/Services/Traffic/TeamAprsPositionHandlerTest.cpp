/*
 * Feeds positions heard over APRS radio to the shared handler and checks where each one ends up:
 * posted as a note when its team is the loading one, stored with a member update when it belongs
 * to another joined team, or dropped. The fixture logs in, freezes the clock, seeds two teams and
 * records the names of posted notes, so a test can tell drawing from storing. Results are read
 * back through the contact store, not from the handler. Because the handler, the settings and the
 * loading team are shared instances, tests set the values they depend on before sending a
 * position.
 */
#include "Safety/Services/Traffic/TeamAprsPositionHandler.h"

#include "Account/Services/LoggedInTestFixture.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/MainMap/MainMapNotes.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Safety/Services/Traffic/AprsMessageManager.h"
#include "Safety/Services/Traffic/TeamMateDataModel.h"
#include "Tracks/Services/Model/TrackPointRecord.h"

#include <algorithm>

namespace {

// Minutes count from 10:00 UTC, so at(10) is 10:10 and at(60) is 11:00. Widening to qint64 comes
// before the multiplication, so the product cannot overflow an int.
QDateTime at(int minutes) { return QDateTime(QDate(2026, 5, 1), QTime(10, 0), Qt::UTC).addSecs(qint64(minutes) * 60); }

// Callers vary the latitude to mark a position: reading back 30 or 33 later tells which of several
// reports was kept. Longitude and altitude stay fixed.
KorvaIMUserPosInfo positionOf(qint64 uid, int minutes, double latitude = 30)
{
    KorvaIMUserPosInfo position;
    position.userID = uid;
    position.nickName = QStringLiteral("n%1").arg(uid);
    position.coordinate = {latitude, 103};
    position.altitude = 1200;
    position.timeStamp = at(minutes);
    return position;
}

// Every mate is seeded as a member of both teams, so a test can see which of the two rows a
// position touched and which was left alone.
class TeamAprsPositionHandlerTest : public LoggedInTest
{
protected:
    // These two teams are the ones saved in SetUp, which is what makes them joined. Ids such as
    // 998 and 999 have no saved team, and users from 8001 up lie outside the seeded members 7001
    // to 7010.
    static constexpr qint64 kTeamA = 301;
    static constexpr qint64 kTeamB = 302;
    static constexpr qint64 kMate = 7001;

    void SetUp() override
    {
        LoggedInTest::SetUp();
        // 11:00 is later than the position times used in these tests, and a fixed clock lets a
        // test decide the order of arrivals by advancing it.
        platform::Clock::setNow(at(60));
        // Both notes go into one list in order of arrival, so an empty list shows that neither was
        // posted.
        for (const QString &name : {kTeamMemberPosChangeNote, kMemberPosTransmitFormAprsNote}) {
            platform::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this](const platform::Notification &note) { m_posted.append(note.name); });
        }
        const auto store = contacts(); // one manager: its context holds the rows until saved
        for (qint64 team : {kTeamA, kTeamB}) {
            auto info = std::make_shared<KorvaIMTeamInfo>();
            info->teamID = team;
            ASSERT_TRUE(store->saveTeamInfo(info, true));
            // Ten mates, 7001 to 7010, leave one for each row of the routing table below. More
            // than ten cases would need more mates here.
            for (qint64 uid = kMate; uid < kMate + 10; ++uid) {
                auto member = std::make_shared<KorvaIMMemberInfo>();
                member->uid = uid;
                store->addMemberInfoToDataBase(member, team, 0);
            }
        }
        // The rows added above are written out here, before a test looks them up through a store
        // it fetches itself.
        ASSERT_TRUE(store->save());
    }
    void TearDown() override
    {
        // The real clock has to run again before the next fixture, since the frozen time is global
        // and not part of this object.
        platform::Clock::resume();
        LoggedInTest::TearDown();
    }

    static TeamAprsPositionHandler &handler() { return TeamAprsPositionHandler::sharedInstance(); }
    static std::shared_ptr<ContactMananger> contacts() { return ContactMananger::manager(); }
    // Only a stored row of the team: memberInfoOfID would make one up from a user record.
    static bool hasMemberRow(qint64 team, qint64 uid)
    {
        const auto members = contacts()->membersForParentId(team, 0).value_or(QList<KorvaIMMemberInfoPtr>());
        return std::any_of(members.begin(), members.end(), [uid](const auto &member) { return member->uid == uid; });
    }
    // Gives an invalid time when the team has no row for the user. Comparing the value from before
    // with the one after therefore shows whether a row was updated.
    static QDateTime memberTime(qint64 team, qint64 uid = kMate)
    {
        const auto members = contacts()->membersForParentId(team, 0).value_or(QList<KorvaIMMemberInfoPtr>());
        for (const auto &member : members) {
            if (member->uid == uid)
                return member->shareLocationUpdateTime;
        }
        return {};
    }

    QStringList m_posted;
};

// Sends one position per case with a list of team ids and checks the note, the stored position and
// both member rows. The loading team wins wherever it stands in the list; otherwise the first
// joined team gets the member update.
TEST_F(TeamAprsPositionHandlerTest, OnePositionGoesWhereItsTeamsSay)
{
    struct Case
    {
        const char *what;
        bool allowTemporary;
        qint64 loading;
        QList<qint64> groups;
        QStringList posted;
        bool stored;
        // Lists just the seeded teams whose member time should change. It stays empty for the
        // temporary team even when the position is stored.
        QList<qint64> membersUpdated;
    };
    // With B listed before A and A loading, the position is posted and not stored, so list order
    // does not beat the loading team. With neither loading, {A, B} updates A alone, and {999, B}
    // skips the unknown id and updates B.
    const QList<Case> cases{
        {"temporary team not allowed", false, 0, {TemporaryTeamId}, {}, false, {}},
        {"temporary team loaded though not allowed", false, TemporaryTeamId, {TemporaryTeamId}, {kTeamMemberPosChangeNote}, false, {}},
        {"temporary team allowed", true, 0, {TemporaryTeamId}, {}, true, {}},
        {"loaded and another joined team", false, kTeamA, {kTeamB, kTeamA}, {kTeamMemberPosChangeNote}, false, {}},
        {"two joined teams, neither loaded", false, 0, {kTeamA, kTeamB}, {}, true, {kTeamA}},
        {"a team not joined, then a joined one", false, 0, {999, kTeamB}, {}, true, {kTeamB}},
        {"only teams not joined", false, 0, {999, 998}, {}, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SettingManager::defaultManager().setAllowTemporaryTeam(c.allowTemporary);
        TeamBusinessHandler::sharedInstance().storeLoadingTeamId(c.loading);
        // Notes from the previous case would otherwise be counted in this one.
        m_posted.clear();
        // A mate of its own for each case, a member of both teams with no position yet.
        const qint64 mate = kMate + (&c - cases.data());
        const KorvaIMUserPosInfo position = positionOf(mate, 10);
        const QDateTime beforeA = memberTime(kTeamA, mate);
        const QDateTime beforeB = memberTime(kTeamB, mate);

        handler().receiveOnePosAprsData(position, c.groups);
        EXPECT_EQ(m_posted, c.posted);
        EXPECT_EQ(contacts()->userPosInfoWithUserId(mate).has_value(), c.stored);
        // Both sides are booleans: whether the time changed, and whether the case expects it to. A
        // team missing from the list must therefore stay untouched.
        EXPECT_EQ(memberTime(kTeamA, mate) != beforeA, c.membersUpdated.contains(kTeamA));
        EXPECT_EQ(memberTime(kTeamB, mate) != beforeB, c.membersUpdated.contains(kTeamB));
        // Radio data never makes a user record nor a member of a real team.
        EXPECT_FALSE(contacts()->userInfoByUserId(mate));
        EXPECT_FALSE(hasMemberRow(999, mate));
    }
}

// The position's own timestamp decides, not the order of arrival: the report for minute 5 comes
// after the one for minute 10 and is ignored.
TEST_F(TeamAprsPositionHandlerTest, OnlyNewerPositionsAreStoredWithTheirHistory)
{
    SettingManager::defaultManager().setAllowTemporaryTeam(false);
    // The first ever: no history.
    handler().receiveOnePosAprsData(positionOf(kMate, 10, 30), {kTeamA});
    auto stored = contacts()->userPosInfoWithUserId(kMate);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->historyData.isEmpty());
    EXPECT_EQ(memberTime(kTeamA), at(10));

    // Older or equal: nothing changes, the member record neither.
    handler().receiveOnePosAprsData(positionOf(kMate, 5, 31), {kTeamA});
    handler().receiveOnePosAprsData(positionOf(kMate, 10, 32), {kTeamA});
    stored = contacts()->userPosInfoWithUserId(kMate);
    EXPECT_DOUBLE_EQ(stored->coordinate.latitude, 30);
    EXPECT_EQ(memberTime(kTeamA), at(10));

    // Newer: the previous one joins the history.
    handler().receiveOnePosAprsData(positionOf(kMate, 20, 33), {kTeamA});
    stored = contacts()->userPosInfoWithUserId(kMate);
    EXPECT_DOUBLE_EQ(stored->coordinate.latitude, 33);
    // Exactly one record also proves that the two rejected reports left no trace in the history.
    ASSERT_EQ(stored->historyData.size(), TrackPointRecord::kSize);
    const TrackPointRecord previous = TrackPointRecord::fromBytes(stored->historyData.constData());
    EXPECT_DOUBLE_EQ(previous.latitude, 30);
    EXPECT_DOUBLE_EQ(previous.altitude, 1200);
    EXPECT_DOUBLE_EQ(previous.time, double(at(10).toSecsSinceEpoch()));
    EXPECT_EQ(memberTime(kTeamA), at(20));

    // The 501st record: the 50 oldest go.
    QByteArray history;
    for (int i = 0; i < 500; ++i) {
        TrackPointRecord record;
        record.time = i + 1;
        // The buffer must have its full size first, because toBytes writes into memory it is
        // given.
        QByteArray bytes(TrackPointRecord::kSize, '\0');
        record.toBytes(bytes.data());
        history += bytes;
    }
    const QByteArray trimmed = TeamAprsPositionHandler::appendedHistory(history, positionOf(kMate, 30));
    // 500 records plus the new one make 501; dropping 50 leaves 451. Times run from 1 to 500, so
    // the first survivor carries 51.
    ASSERT_EQ(trimmed.size(), 451 * TrackPointRecord::kSize);
    EXPECT_DOUBLE_EQ(TrackPointRecord::fromBytes(trimmed.constData()).time, 51);
    // One record fewer stays within the limit: 499 plus 1 gives 500 and nothing is dropped. The
    // literal 48 must match TrackPointRecord::kSize.
    EXPECT_EQ(TeamAprsPositionHandler::appendedHistory(history.left(499 * 48), positionOf(kMate, 30)).size(), 500 * 48);
}

// A batch for the loading team is announced and not stored, while a batch for another joined team
// is stored. The user's own position is in the batch to show that it is left out.
TEST_F(TeamAprsPositionHandlerTest, ForwardedPositionsAreStoredOrDrawn)
{
    SettingManager::defaultManager().setAllowTemporaryTeam(true);
    TeamBusinessHandler::sharedInstance().storeLoadingTeamId(kTeamB);
    const QList<KorvaIMUserPosInfo> positions{positionOf(8001, 10), positionOf(kMe, 10), positionOf(8002, 10)};

    handler().receivePosAprsData({}, kTeamA);
    handler().receivePosAprsData(positions, 0);
    handler().receivePosAprsData(positions, kTeamB);
    // The list covers all three calls above. Two notes match the two positions in the batch that
    // are not the user's own.
    EXPECT_EQ(m_posted, (QStringList{kMemberPosTransmitFormAprsNote, kMemberPosTransmitFormAprsNote}));
    EXPECT_FALSE(contacts()->userPosInfoWithUserId(8001));

    // Temporary teams are allowed in this test, yet that does not let an unknown team id through.
    handler().receivePosAprsData(positions, 999); // not joined
    EXPECT_FALSE(contacts()->userPosInfoWithUserId(8001));
    handler().receivePosAprsData(positions, kTeamA);
    EXPECT_TRUE(contacts()->userPosInfoWithUserId(8001));
    EXPECT_TRUE(contacts()->userPosInfoWithUserId(8002));
    EXPECT_FALSE(contacts()->userPosInfoWithUserId(kMe));
    // Positions only: no members made.
    EXPECT_FALSE(hasMemberRow(kTeamA, 8001));
}

// Fills the temporary team to its limit and adds one more, which must push out the member heard
// longest ago.
TEST_F(TeamAprsPositionHandlerTest, TemporaryTeamKeepsTheMostRecentlyHeard)
{
    SettingManager::defaultManager().setAllowTemporaryTeam(true);
    const int cap = TeamAprsPositionHandler::kMaxTemporaryMembers;
    for (int i = 0; i < cap; ++i) {
        handler().receiveOnePosAprsData(positionOf(10000 + i, 1), {TemporaryTeamId});
        // The positions in this loop share one timestamp, so the clock is what tells them apart.
        // Without the advance there would be no oldest member to remove.
        platform::Clock::advance(1);
    }
    // Heard again: the first is the most recent now.
    handler().receiveOnePosAprsData(positionOf(10000, 2), {TemporaryTeamId});
    platform::Clock::advance(1);
    handler().receiveOnePosAprsData(positionOf(20000, 2), {TemporaryTeamId});

    EXPECT_EQ(contacts()->countOfMembersInDataBaseForParent(TemporaryTeamId, 0), cap);
    EXPECT_TRUE(hasMemberRow(TemporaryTeamId, 10000));
    EXPECT_TRUE(hasMemberRow(TemporaryTeamId, 20000));
    // 10000 was refreshed after the loop, which leaves 10001 as the one heard longest ago when
    // 20000 arrives.
    EXPECT_FALSE(hasMemberRow(TemporaryTeamId, 10001));
    // The own id heard by radio is nobody's member.
    handler().receiveOnePosAprsData(positionOf(kMe, 3), {TemporaryTeamId});
    EXPECT_FALSE(hasMemberRow(TemporaryTeamId, kMe));
}

TEST_F(TeamAprsPositionHandlerTest, TeamMateRowTakesTheMapToItsPosition)
{
    const TeamMateDataModel empty;
    EXPECT_TRUE(empty.nickName.isEmpty());
    EXPECT_EQ(empty.pointsNum, 0);
    EXPECT_FALSE(empty.lastDate.isValid());
    EXPECT_FALSE(empty.location);
    EXPECT_FALSE(empty.posData);

    QList<platform::Location> centred;
    QObject owner;
    platform::NotificationCenter::defaultCenter().observe<TeammateDataCellClickNote>(
        &owner, [&centred](const TeammateDataCellClickNote &note) { centred.append(note.location); });
    // The observer is already registered here, so a note from a row without a location would make
    // the count below 2 instead of 1.
    EXPECT_FALSE(empty.postCellClick());
    TeamMateDataModel mate;
    mate.location = platform::Location(31.5, 104.5);
    EXPECT_TRUE(mate.postCellClick());
    ASSERT_EQ(centred.size(), 1);
    EXPECT_DOUBLE_EQ(centred.first().coordinate().latitude, 31.5);
}

} // namespace
