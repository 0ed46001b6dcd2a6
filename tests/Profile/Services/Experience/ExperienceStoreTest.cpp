/*
 * Tests experience points from the single record up to concurrent grants. The record tests need no
 * fixture; the others use a store filled by hand with records placed around a frozen noon, and
 * read it back through sums and row counts. A record goes through saving, then marking as sent or
 * refused, then purging, and the store recognises it by the storeID it got when first saved. The
 * last two tests go through the award call and the handler instead, once from several threads and
 * once with nobody logged in.
 */
#include "Profile/Services/Experience/ExperienceTestFixture.h"

using namespace experience_test;
using testing_support::HttpRequestRecord;
using testing_support::waitUntil;

// ---- the record

TEST(ExperienceRecordTest, WireFormSendsFiveKeysWithMillisecondsCutOff)
{
    ExperiInfo r;
    r.type = 1015;
    r.value = 0;
    r.subType = 4;
    r.targetId = (qint64(1) << 40) + 7;
    r.userId = 99;
    r.isUpload = true;
    r.time = QDateTime::fromMSecsSinceEpoch(1'500'900, Qt::UTC).addMSecs(0);
    const QVariantMap wire = r.getDictionaryWithSelf();
    // QVariantMap keeps its keys sorted, so the expected list is in alphabetical order, not in the
    // order the fields are set.
    EXPECT_EQ(wire.keys(), (QStringList{"subType", "targetId", "time", "type", "value"}))
        << "isUpload, userId and storeID stay on the device";
    EXPECT_EQ(wire.value("time").toLongLong(), 1'500'900) << "1,500.9 s after 1970";
    EXPECT_EQ(wire.value("targetId").toLongLong(), (qint64(1) << 40) + 7) << "ids past 32 bits survive";
    EXPECT_EQ(wire.value("value").toLongLong(), 0) << "a value of 0 is sent like any other";

    const ExperiInfo fresh;
    EXPECT_FALSE(fresh.time.isValid());
    EXPECT_FALSE(fresh.isUpload);
    EXPECT_TRUE(fresh.storeID.isNull());
}

TEST(ExperienceRecordTest, SharePlatformNumbersMapToSubTypes)
{
    struct Case { qint64 platform, subType; const char *why; };
    // Known platforms are spread unevenly, with a gap at 3, so the table tries the gap, numbers
    // beyond the end and negative ones; each of these must give -1 and not a neighbour's subType.
    const Case cases[] = {
        {0, 4, "Sina Weibo"}, {1, 1, "WeChat chat"}, {2, 0, "WeChat moments"}, {4, 3, "QQ"}, {5, 2, "QQ zone"},
        {3, -1, "no share target"}, {6, -1, "past the table"}, {7, -1, "past the table"}, {13, -1, "past the table"},
        {-1, -1, "negative"}, {-2, -1, "negative"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExperiInfo::subTypeOfExpreienceWithUMSocialPlatformType(c.platform), c.subType) << c.why;
}

// ---- the store

TEST_F(ExperienceTest, StoreSumsFollowSubTypeTargetUserAndTheDaysBounds)
{
    auto s = store();
    ASSERT_TRUE(s->saveExp(record(1002, 5, dayStart(), 1, 0))) << "exactly at the start: outside";
    ASSERT_TRUE(s->saveExp(record(1002, 8, dayEnd(), 1, 1))) << "exactly at the end: inside";
    ASSERT_TRUE(s->saveExp(record(1002, 15, m_noon, 1, 2)));
    ASSERT_TRUE(s->saveExp(record(1002, 20, m_noon, 1, 0)));
    ASSERT_TRUE(s->saveExp(record(1008, 3, m_noon, 1, 0, 42)));
    ASSERT_TRUE(s->saveExp(record(1008, 3, m_noon, 1, 0, 43)));
    ASSERT_TRUE(s->saveExp(record(1002, 100, m_noon, 2, 0))) << "another user's";
    ASSERT_TRUE(s->saveExp(record(1002, 100, dayEnd().addSecs(1), 1, 0))) << "tomorrow's";

    struct Case { qint64 type, subType, target, uid, want; const char *why; };
    // The day runs from just after its start up to and including its end, so a record on a
    // boundary belongs to one day only. For type 1002 that leaves 8 + 15 + 20 = 43: the 5 at the
    // start, the other user's 100 and tomorrow's 100 stay out.
    const Case cases[] = {
        {1002, -1, 0, 1, 43, "-1 sums every subType of the day"},
        {1002, 0, 0, 1, 20, "subType 0 only; the record at the start is outside"},
        {1002, 1, 0, 1, 8, "the record at the end is inside"},
        {1008, -1, 0, 1, 6, "target 0 ignores the target"},
        {1008, -1, 42, 1, 3, "a target sums only itself"},
        {1008, 0, 43, 1, 3, "subType and target together"},
        {1002, -1, 0, 2, 100, "per user"},
        {1003, -1, 0, 1, 0, "a type never earned sums to 0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(today(c.type, c.uid, c.subType, c.target), c.want) << c.why;
    // The count uses the same bounds as the sums: the three records behind the 43.
    EXPECT_EQ(s->countOfExpForType(1002, dayStart(), dayEnd(), 1), 3);
}

TEST_F(ExperienceTest, StoreSavesARecordOnceAndReadsKeepItsIdentity)
{
    auto s = store();
    const ExperiInfoPtr r = record(1003, 3, m_noon, 5);
    ASSERT_TRUE(s->saveExp(r));
    ASSERT_FALSE(r->storeID.isNull());
    // The first save gave the record its storeID; the second finds the row by it, so the new value
    // replaces the old one and the day's sum becomes 2, not 5.
    r->value = 2;
    ASSERT_TRUE(s->saveExp(r)) << "the second save updates the row";
    EXPECT_EQ(rowsOf(1003, 5), 1);
    EXPECT_EQ(today(1003, 5), 2);
    EXPECT_FALSE(s->saveExp(nullptr));

    auto other = store();
    const QList<ExperiInfoPtr> pending = other->unUploadExpsWithUserId(5);
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.first()->storeID, r->storeID);
    // With false the lookup only finds a row and creates none, as the null for a never stored
    // record below shows.
    const platform::ManagedObjectPtr row = other->dbExpInfoWithExpInfo(pending.first(), false);
    ASSERT_TRUE(row);
    EXPECT_EQ(ExperiInfoDataManager::expInfo(row), ExperiInfoDataManager::expInfo(row)) << "one record per row object";
    EXPECT_FALSE(other->dbExpInfoWithExpInfo(record(1003, 3, m_noon, 5), false)) << "no row for a record never stored";
    EXPECT_TRUE(other->unUploadExpsWithUserId(6).isEmpty()) << "records are per user";

    // This record has the same type, time and user as the stored one but no storeID, so it matches
    // no row. Finding nothing to remove still counts as success.
    EXPECT_TRUE(other->removeExp(record(1003, 3, m_noon, 5)));
    EXPECT_EQ(rowsOf(1003, 5), 1) << "a record never stored removes nothing";
    EXPECT_TRUE(other->removeExp(pending.first()));
    EXPECT_EQ(rowsOf(1003, 5), 0);
}

TEST_F(ExperienceTest, PurgeDropsOldSentAndRefusedRecordsButKeepsUnsentOnes)
{
    auto s = store();
    // 604800 seconds are 7 days; the records are placed an hour after this moment or one second
    // before it.
    const QDateTime cut = m_noon.addSecs(-604800);
    const ExperiInfoPtr recentSent = record(1, 10, cut.addSecs(3600), 1);
    const ExperiInfoPtr oldSent = record(1, 10, cut.addSecs(-1), 1);
    const ExperiInfoPtr oldRefused = record(1003, 3, cut.addSecs(-1), 1);
    const ExperiInfoPtr oldUnsent = record(1004, 5, cut.addSecs(-1), 1);
    // Set before saving, so that the two rows are written as already sent.
    recentSent->isUpload = oldSent->isUpload = true;
    for (const ExperiInfoPtr &r : {recentSent, oldSent, oldRefused, oldUnsent})
        ASSERT_TRUE(s->saveExp(r));
    ASSERT_TRUE(s->markRefused({oldRefused}));

    ASSERT_TRUE(s->removeExpsBeforeSomeTime(cut));
    EXPECT_EQ(rowsOf(1, 1), 1) << "6 days 23 hours old stays; 7 days and a second goes";
    EXPECT_EQ(rowsOf(1003, 1), 0) << "the server refused it: it goes with the week";
    EXPECT_EQ(rowsOf(1004, 1), 1) << "only a failed connection held it back: it waits to be sent";
}

// Eight threads make 48 attempts for 3 points each, of which the cap of 15 lets 5 through.
// Checking the sum and saving the record must act as one step, or two threads could both see 12
// and both add 3.
TEST_F(ExperienceTest, GrantsRacingOnSeveralThreadsNeverPassTheDailyCap)
{
    logIn(7);
    server().routeJson("POST", kUpload, ok());
    constexpr int kThreads = 8;
    constexpr int kEach = 6;
    std::atomic<int> granted{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i)
                if (ExperienceAward::award(ExperienceType::kNewInterestPoint, 0, 0, ExperienceAward::Cap::Type,
                                           ExperienceAward::upTo(3, 15)))
                    ++granted;
            ++finished;
        });
    }
    // The main thread keeps its loop turning: the uploads the grants start are handed to it.
    const bool allDone = waitUntil([&] { return finished.load() == kThreads; }, 30000);
    // Joined before the ASSERT below: leaving the test with a joinable std::thread would end the
    // whole process, and the threads use this function's counters by reference.
    for (std::thread &thread : threads)
        thread.join();
    ASSERT_TRUE(allDone);
    EXPECT_EQ(today(ExperienceType::kNewInterestPoint, 7), 15) << "3 a point, 15 a day";
    EXPECT_EQ(granted.load(), 5);
    EXPECT_EQ(rowsOf(ExperienceType::kNewInterestPoint, 7), 5);

    // Every grant went up once, whatever upload carried it.
    ASSERT_TRUE(waitUntil([&] { return store()->unUploadExpsWithUserId(7).isEmpty(); }));
    // Counts records and not requests, since one upload may carry several grants.
    int sent = 0;
    for (const HttpRequestRecord &request : server().requestsTo(kUpload))
        sent += int(sentRecords(request).size());
    EXPECT_EQ(sent, 5);
}

TEST_F(ExperienceTest, NothingIsRecordedOrAskedWhileLoggedOut)
{
    LevelAchievementHandle &handler = LevelAchievementHandle::sharedInstance();
    EXPECT_FALSE(ExperienceAward::award(1003, 0, 0, ExperienceAward::Cap::Type, ExperienceAward::upTo(3, 15)));
    handler.addExpForShareWithSocialPlatformType(0, ExperienceType::kTrackShare);
    handler.addDynamicExperience(true);
    handler.addArchivementBadgeAtMe();
    handler.uploadAllUnUploadExpreience();
    ASSERT_TRUE(settle());
    // The rows are counted for user 0, the id the fixture prepares a folder for when nobody is
    // logged in.
    EXPECT_EQ(rowsOf(1003, 0) + rowsOf(ExperienceType::kTrackShare, 0) + rowsOf(ExperienceType::kFeedPost, 0), 0);
    EXPECT_TRUE(server().requests().isEmpty());
}
