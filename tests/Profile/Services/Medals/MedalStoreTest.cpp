// The medal records and their store, and the awards as the server describes them.

#include "Account/Services/LoggedInTestFixture.h"

#include "Profile/Services/Medals/ArchivementDataManager.h"
#include "Profile/Logic/Medals/ArchivementInfo.h"
#include "Profile/Logic/Medals/AwardOfLevelArchivement.h"

namespace {

// It equals 2^32 + 5, so an id cut to 32 bits would turn into 5 and the lookups by user would go
// wrong.
constexpr qint64 kMedalOtherUser = 4294967301LL; // past 32 bits, as server ids are

std::shared_ptr<ArchivementDataManager> medalStoreOf()
{
    return DataBaseManager::manager<ArchivementDataManager>();
}

// Builds a medal the way a server reply would and saves it. A failed save is reported here but
// does not stop the test, and the record is returned either way.
ArchivementInfoPtr storedMedal(qint64 id, qint64 uid, qint64 group, qint64 sort, qint64 status)
{
    auto record = ArchivementInfo::initWithDictionary(
        {{"id", id}, {"name", QStringLiteral("勋章%1").arg(id)}, {"sort", sort}, {"status", status}}, uid);
    // The group does not come from the dictionary, so it has to be set before saving; the group
    // counts and lists depend on it.
    record->groupNum = group;
    EXPECT_TRUE(medalStoreOf()->saveArchivement(record));
    return record;
}

QList<qint64> medalIdsOf(const QList<ArchivementInfoPtr> &records)
{
    // Keeps the order of the records, so comparing the result checks sorting as well as
    // membership.
    QList<qint64> ids;
    for (const ArchivementInfoPtr &record : records)
        ids.append(record->archiveID);
    return ids;
}

} // namespace

class MedalStoreTest : public LoggedInTest
{
};

// A later reply updates the stored medal of the same id and user: absent keys keep their
// value (a lit medal stays lit), present keys replace it; a new medal's absent fields are 0.
TEST_F(MedalStoreTest, ARepliedMedalUpdatesItsRowAndKeepsWhatTheReplyLeavesOut)
{
    // This one is never saved, so the next record for id 9 still starts with no stored values
    // behind it.
    auto fresh = ArchivementInfo::initWithDictionary({{"id", 9}}, kMe);
    EXPECT_EQ(fresh->status, 0);
    EXPECT_EQ(fresh->picId, 0);
    EXPECT_TRUE(fresh->name.isEmpty());
    EXPECT_FALSE(fresh->time.isValid());
    EXPECT_EQ(fresh->userId, kMe);

    auto lit = ArchivementInfo::initWithDictionary({{"id", 9},
                                                    {"name", QStringLiteral("登山者")},
                                                    {"desc", QStringLiteral("累计爬升1000米")},
                                                    {"picId", 4294967300LL},
                                                    {"illuminePicId", 77},
                                                    {"status", 2},
                                                    {"time", 1500},
                                                    {"per", 12.5},
                                                    {"url", QStringLiteral("https://example.org/m")},
                                                    {"degreeOfDifficulty", 3.25},
                                                    {"sort", 4}},
                                                   kMe);
    lit->groupNum = 2;
    lit->groupName = QStringLiteral("户外");
    // Has to happen before the next reply is parsed, since that one takes its missing values from
    // the stored row. Saving also gives the record its storeID.
    ASSERT_TRUE(medalStoreOf()->saveArchivement(lit));
    EXPECT_FALSE(lit->storeID.isNull());
    EXPECT_EQ(lit->time.toMSecsSinceEpoch(), 1500) << "milliseconds since 1970";

    // Only the name is sent, yet status, picId and group are already filled in before any save:
    // parsing looks up the stored medal by id and user and lays the reply's keys over it.
    auto again = ArchivementInfo::initWithDictionary({{"id", 9}, {"name", QStringLiteral("登山达人")}}, kMe);
    EXPECT_EQ(again->status, 2) << "a reply without status keeps the lit state";
    EXPECT_EQ(again->picId, 4294967300LL);
    EXPECT_EQ(again->groupName, QStringLiteral("户外")) << "the group fields are the caller's";
    ASSERT_TRUE(medalStoreOf()->saveArchivement(again));

    auto read = medalStoreOf()->archivemnetWithId(9, kMe);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, QStringLiteral("登山达人"));
    EXPECT_EQ(read->desc, QStringLiteral("累计爬升1000米"));
    EXPECT_EQ(read->illuminePicId, 77);
    EXPECT_EQ(read->actionUrl, QStringLiteral("https://example.org/m"));
    EXPECT_DOUBLE_EQ(read->per, 12.5);
    EXPECT_DOUBLE_EQ(read->degreeOfDifficulty, 3.25);
    EXPECT_EQ(read->sortNum, 4);
    // Group 2 was set on the first record only. A count of 1 therefore shows two things: the
    // second save updated the row instead of adding one, and the group survived it.
    EXPECT_EQ(medalStoreOf()->countOfArchivementWithGroupNum(2, kMe), 1) << "one row for the id and user";
    EXPECT_FALSE(medalStoreOf()->archivemnetWithId(9, kMedalOtherUser)) << "the same id of another user is another medal";
    EXPECT_FALSE(medalStoreOf()->saveArchivement(nullptr));
}

// Counts and lists by group: only status 2 counts as lit, equal sort numbers go by id, and
// the lit medals come latest first.
TEST_F(MedalStoreTest, GroupsSortAndCountTheLitMedals)
{
    // Stored in an order that matches neither id nor sort number, so the expected lists cannot
    // come from insertion order. In group 1, medal 20 leads with sort 1, then 10 and 30 tie on 2
    // and go by id.
    storedMedal(30, kMe, 1, 2, 2);
    storedMedal(10, kMe, 1, 2, 1);
    storedMedal(20, kMe, 1, 1, 2);
    storedMedal(40, kMe, 2, 0, 2);
    // Lit, in group 1 and with the lowest sort number: without the filter by user it would head
    // both lists below.
    storedMedal(50, kMedalOtherUser, 1, 0, 2);

    EXPECT_EQ(medalIdsOf(medalStoreOf()->archivementsSortByArchiveSortNumWithGroupNum(1, kMe)), (QList<qint64>{20, 10, 30}));
    EXPECT_EQ(medalIdsOf(medalStoreOf()->archivementsLightedSortByArchiveSortNumWithGroupNum(1, kMe)), (QList<qint64>{20, 30}));
    EXPECT_EQ(medalStoreOf()->countOfArchivementWithGroupNum(1, kMe), 3);
    EXPECT_EQ(medalStoreOf()->countOfLightedArchivementWithGroupNum(1, kMe), 2) << "status 1 is not lit";
    // Counts over all groups: 20 and 30 from group 1 plus 40 from group 2. Medal 10 has status 1
    // and stays out.
    EXPECT_EQ(medalStoreOf()->countOfLightedArchivmentUserId(kMe), 3);
    EXPECT_EQ(medalStoreOf()->countOfLightedArchivmentUserId(kMedalOtherUser), 1);

    // The three lit medals get the times 1000, 5000 and 3000 for ids 20, 40 and 30. Latest first
    // gives 40, 30, 20, which is neither the order of saving nor its reverse.
    auto early = medalStoreOf()->archivemnetWithId(20, kMe);
    early->time = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
    ASSERT_TRUE(medalStoreOf()->saveArchivement(early));
    auto late = medalStoreOf()->archivemnetWithId(40, kMe);
    late->time = QDateTime::fromSecsSinceEpoch(5000, Qt::UTC);
    ASSERT_TRUE(medalStoreOf()->saveArchivement(late));
    auto middle = medalStoreOf()->archivemnetWithId(30, kMe);
    middle->time = QDateTime::fromSecsSinceEpoch(3000, Qt::UTC);
    ASSERT_TRUE(medalStoreOf()->saveArchivement(middle));
    EXPECT_EQ(medalIdsOf(medalStoreOf()->lightedSortedByTimeArchivementUserId(kMe)), (QList<qint64>{40, 30, 20}));
}

// A full list removes the user's medals it no longer holds; an empty list removes them all;
// another user's medals stay.
TEST_F(MedalStoreTest, AFullListDropsTheUsersOtherMedalsOnly)
{
    storedMedal(1, kMe, 1, 0, 0);
    storedMedal(2, kMe, 1, 1, 0);
    storedMedal(3, kMe, 2, 0, 0);
    // Shares id 1 with the medal about to be dropped, so a delete that matched on the id alone
    // would take this one too.
    storedMedal(1, kMedalOtherUser, 1, 0, 0);

    EXPECT_TRUE(medalStoreOf()->deleteArchiveMentNotContainedByArchiveIds({2, 3}, kMe));
    EXPECT_FALSE(medalStoreOf()->archivemnetWithId(1, kMe));
    EXPECT_TRUE(medalStoreOf()->archivemnetWithId(2, kMe));
    EXPECT_TRUE(medalStoreOf()->archivemnetWithId(1, kMedalOtherUser));

    EXPECT_TRUE(medalStoreOf()->deleteArchiveMentNotContainedByArchiveIds({}, kMe));
    // Counts are never negative, so a sum of 0 means both groups are empty. Groups 1 and 2 are the
    // only ones this test fills.
    EXPECT_EQ(medalStoreOf()->countOfArchivementWithGroupNum(1, kMe) + medalStoreOf()->countOfArchivementWithGroupNum(2, kMe), 0);
    EXPECT_TRUE(medalStoreOf()->archivemnetWithId(1, kMedalOtherUser));
}

// An award's keys, absent ones as 0; a list of kinds 1, 3 and 4 shows 1 and 4 in order and
// adds up the lottery chances with the page of the last lottery award.
TEST(MedalAwardsTest, AwardsParseAndSplitByKind)
{
    const auto bare = AwardOfLevelArchivement::initWithDictionary({{"type", 1}});
    EXPECT_EQ(bare->num, 0);
    EXPECT_EQ(bare->money, 0);
    EXPECT_TRUE(bare->urlString.isEmpty());
    const auto coupon = AwardOfLevelArchivement::initWithDictionary(
        {{"type", 1}, {"picId", 4294967299LL}, {"url", "https://a/c"}, {"num", 2}, {"amount", 10}, {"exp", 5}});
    EXPECT_EQ(coupon->picID, 4294967299LL);
    // The key "amount" ends up in money, which title() puts before the kind's name: 10 gives
    // "10元优惠券".
    EXPECT_EQ(coupon->money, 10);
    EXPECT_EQ(coupon->exp, 5);
    EXPECT_EQ(coupon->title(), QStringLiteral("10元优惠券"));
    EXPECT_EQ(coupon->countText(), QStringLiteral("x2"));

    // The two awards of kind 3 give 2 + 1 = 3 chances, and the later one supplies the page. Kind 7
    // must be ignored altogether: its num of 9 would otherwise raise the chances to 12 or add a
    // third shown award.
    const QVariantList list = {QVariantMap{{"type", 1}, {"amount", 5}, {"num", 1}},
                               QVariantMap{{"type", 3}, {"num", 2}, {"url", "https://a/first"}},
                               QVariantMap{{"type", 4}, {"amount", 2}, {"num", 1}},
                               QVariantMap{{"type", 7}, {"num", 9}},
                               QVariantMap{{"type", 3}, {"num", 1}, {"url", "https://a/last"}}};
    const AwardSplit split = AwardSplit::fromList(list);
    ASSERT_EQ(split.shown.size(), 2);
    EXPECT_EQ(split.shown.at(0)->type, 1);
    EXPECT_EQ(split.shown.at(1)->type, 4);
    EXPECT_EQ(split.shown.at(1)->title(), QStringLiteral("2元零钱"));
    // A count is written only when there is more than one: num 2 gave "x2" above, num 1 gives no
    // text.
    EXPECT_TRUE(split.shown.at(1)->countText().isEmpty());
    EXPECT_EQ(split.lotteryChances(), 3);
    EXPECT_EQ(split.lotteryUrl(), QStringLiteral("https://a/last"));
    // A lottery award with num 0 adds nothing; its mere presence does not count as one chance.
    EXPECT_EQ(AwardSplit::fromList(QVariantList{QVariantMap{{"type", 3}, {"num", 0}}}).lotteryChances(), 0);
}
