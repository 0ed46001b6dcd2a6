// The outing and member stores of the per-user object store: summary and detail rows,
// counts, sign-up times and the member rows.

#include "Outings/Services/Business/OutingBusinessFixture.h"

#include "Outings/Services/Business/KRActivityDataBaseManager.h"

namespace {

// Saves outings and members through their data managers and reads them back as records, counts,
// pages or raw rows. An outing has one row whichever form is saved, and the form saved last
// decides whether it can be read as a detail. Members likewise have one row per user, where a
// brief save updates some fields and leaves the others. Tests that must read from rows prune the
// object cache and fetch the manager again before reading.
class OutingBusinessStoreTest : public OutingBusinessTest
{
protected:
    // Starts from the same dictionary a summary is made from, then sets fields directly. The team
    // id and comment count are what the tests look for to see that the detail part was stored.
    static KRActivityInfoPtr detail(qint64 id, int role)
    {
        auto activity = KRActivityInfo::initWithDictionary(outing(id, QStringLiteral("detail"), role));
        activity->zteamId = 4040;
        activity->commentNum = 12;
        activity->detailsDescription = QStringLiteral("<p>路线</p>");
        return activity;
    }
};

TEST_F(OutingBusinessStoreTest, SummaryAndDetailRowsReadBackAsWhatWasSaved)
{
    auto store = KRActivityDataBaseManager::manager();
    ASSERT_TRUE(store->saveActivityInfoToDatabase(detail(1, 2)));
    ASSERT_TRUE(store->saveActivityInfoToDatabase(KRActivityBaseInfo::initWithDictionary(outing(2, QStringLiteral("s"), 1))));

    // A fresh process: nothing cached, rows only.
    DataBaseManager::pruneObjectCache();
    // The manager is fetched again after the prune, so the lookups below do not go through the
    // instance that did the saving.
    store = KRActivityDataBaseManager::manager();
    const KRActivityInfoPtr one = store->activityInfoWithActivityID(1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->zteamId, 4040);
    EXPECT_EQ(one->commentNum, 12);
    EXPECT_TRUE(one->storeID.has_value());
    EXPECT_FALSE(store->activityInfoWithActivityID(2)) << "a summary row has no detail form";
    const auto two = store->baseActivityInfoWithActivityID(2);
    ASSERT_TRUE(two);
    // The summary comes back as a plain base record; code that casts to the detail type has to
    // handle null.
    EXPECT_FALSE(std::dynamic_pointer_cast<KRActivityInfo>(two));

    // A summary saved over a detail row marks it a summary row; the detail comes back once a
    // detail record is saved again.
    store->saveActivityInfoToDatabase(KRActivityBaseInfo::initWithDictionary(outing(1, QStringLiteral("renamed"), 2)));
    // Pruned once more, or the detail object read above could still answer for outing 1 and hide
    // the change to its row.
    DataBaseManager::pruneObjectCache();
    store = KRActivityDataBaseManager::manager();
    EXPECT_FALSE(store->activityInfoWithActivityID(1));
    EXPECT_EQ(store->baseActivityInfoWithActivityID(1)->activityName, QStringLiteral("renamed"));
    EXPECT_EQ(store->getAllActivityInRange({0, 1}).size(), 2) << "one row per outing, the range not applied";
}

TEST_F(OutingBusinessStoreTest, CountsFollowTheRoles)
{
    const auto store = KRActivityDataBaseManager::manager();
    // Outing ids are the index plus one, so role 5 belongs to outings 6 and 7. Those two make up
    // the created count.
    const int roles[] = {0, 1, 2, 3, 4, 5, 5, 6};
    for (int i = 0; i < int(std::size(roles)); ++i)
        store->saveActivityInfoToDatabase(KRActivityBaseInfo::initWithDictionary(outing(i + 1, QStringLiteral("o"), roles[i])));
    EXPECT_EQ(store->countOfJoinedActivity(), 5);
    EXPECT_EQ(store->countOfCreatedActivity(), 2);
    EXPECT_EQ(store->jionedActivityIDArray().size(), 5);
    // Published newest first in pages.
    const auto page = store->getCreatedActivitysInRange({0, 1}, true);
    // The result is tested before its size is read, because these queries give nothing at all when
    // no row matches, as the role 9 query below shows.
    ASSERT_TRUE(page && page->size() == 1);
    // Outings 6 and 7 both qualify, and a range of one from location 0 must give 7.
    EXPECT_EQ(page->first()->activityID, 7);
    EXPECT_FALSE(store->getActivitysWithMyRoleWithPredicate(platform::Predicate::equal(QStringLiteral("myRole"), 9),
                                                            KRActivityDataBaseManager::kAll, QString(), true))
        << "none, not an empty list";
}

TEST_F(OutingBusinessStoreTest, SignTimesSetOnlyKnownOutingsWithATime)
{
    const auto store = KRActivityDataBaseManager::manager();
    for (qint64 id : {1, 2})
        store->saveActivityInfoToDatabase(KRActivityBaseInfo::initWithDictionary(outing(id, QStringLiteral("o"), 2)));
    // Two usable entries, one with id 0 and one for an outing that was not saved. The call still
    // succeeds: entries it cannot use are skipped and do not fail the batch.
    ASSERT_TRUE(store->saveActivitysWithActivitySignTimeArray(
        {QVariantMap{{QStringLiteral("outingId"), 1}, {QStringLiteral("signTime"), 2000000}},
         QVariantMap{{QStringLiteral("outingId"), 2}, {QStringLiteral("signTime"), 1000000}},
         QVariantMap{{QStringLiteral("outingId"), 0}, {QStringLiteral("signTime"), 5}},
         QVariantMap{{QStringLiteral("outingId"), 404}, {QStringLiteral("signTime"), 5}}}));
    ASSERT_TRUE(store->saveActivitysWithActivitySignTimeArray({QVariantMap{{QStringLiteral("outingId"), 1}, {QStringLiteral("signTime"), 0}}}));
    // The row is read directly, as the stored time is milliseconds since the epoch turned into a
    // date.
    EXPECT_EQ(store->dataBaseActivityInfoWithID(1)->value(QStringLiteral("signTime")).toDateTime().toMSecsSinceEpoch(), 2000000)
        << "a zero time keeps the stored one";
    // Joined by sign-up time: location 0 is the latest sign-up.
    const auto latest = store->getJoinedActivitysInRange({0, 1});
    ASSERT_TRUE(latest && latest->size() == 1);
    // Outing 1 signed up at 2000000 and outing 2 at 1000000. Outing 1 has the lower id and was
    // saved first, so ordering by newest id or newest row would give 2.
    EXPECT_EQ(latest->first()->activityID, 1);
    // An unknown outing must not gain an empty row just because a sign-up time arrived for it.
    EXPECT_EQ(store->recordCountWithPredicate(platform::Predicate::equal(QStringLiteral("activityID"), 404)), 0);
}

TEST_F(OutingBusinessStoreTest, MemberRowsAreOnePerUserAndBriefSavesKeepTheListFields)
{
    const auto members = KRActivityMemberDataManager::manager();
    auto full = std::make_shared<KRActivityMemberInfo>();
    full->uid = 7;
    full->nickName = QStringLiteral("七");
    full->memberRole = 4;
    full->signature = QStringLiteral("签名");
    full->sponsorOutingNum = 3;
    full->orderNum = QStringLiteral("2");
    full->setGender(1);
    full->activityID = 100;
    ASSERT_TRUE(members->saveActivityMemberInfo(full));
    // The role is left at its default 0 here, which matters for the check below that the stored 4
    // survives.
    auto brief = std::make_shared<KRActivityMemberBriefInfo>();
    brief->uid = 7;
    brief->nickName = QStringLiteral("七七");
    brief->activityID = 200; // the same user for a second outing overwrites the row
    ASSERT_TRUE(members->saveActivityMemberInfo(brief));

    const auto row = members->dataBaseActivityMemberInfoWithID(7);
    ASSERT_TRUE(row);
    // Written on the row itself, then saved, because the check state is not carried by the member
    // records.
    row->setValue(QStringLiteral("checkState"), 3);
    ASSERT_TRUE(members->save());
    const auto read = DBKRActivityMemberInfo::activityMemberInfo(row);
    EXPECT_EQ(read->nickName, QStringLiteral("七七"));
    // The outing id follows the last save, so a row cannot tell that the user is also in outing
    // 100.
    EXPECT_EQ(read->activityID, 200);
    // A brief save does not write the role, so the default 0 of the brief record does not replace
    // the 4.
    EXPECT_EQ(read->memberRole, 4);
    EXPECT_EQ(read->signature, QStringLiteral("签名"));
    EXPECT_EQ(read->sponsorOutingNum, 3);
    EXPECT_EQ(read->orderNum, QStringLiteral("2"));
    EXPECT_EQ(read->gender(), 1);
    // A full save touches more fields than a brief one, so it is the stronger test that the check
    // state is left alone.
    members->saveActivityMemberInfo(full);
    EXPECT_EQ(members->dataBaseActivityMemberInfoWithID(7)->value(QStringLiteral("checkState")).toInt(), 3)
        << "no conversion touches the check state";
    // Despite the method's name the argument is the user id: 7 is the member's uid, while the
    // outings used here are 100 and 200.
    members->removeActivityWith(7);
    EXPECT_FALSE(members->dataBaseActivityMemberInfoWithID(7));
}

} // namespace
