/*
 * Exercises the database managers against real store files: paging, duplicate removal, extremes
 * and sums, grouped totals, an unreadable store, per-user stores, the model object cache and a
 * refused save. The tests share one pattern: take a manager, insert records into its context,
 * save, then query and compare the results. Steps values double as record identities, so a list of
 * them shows which records came back and in what order. Several tests hold more than one manager
 * at once, since managers have contexts of their own but share stored rows, a connection per store
 * file and one object cache.
 */
#include "Core/DataBase/DataBaseTestSupport.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Core/Files/ArchiverHelper.h"

#include "support/CategoryLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using platform::ManagedObjectPtr;
using platform::Predicate;

namespace {

// Fixed UTC instants keep the stored timestamps the same wherever the tests run; the calendar
// fields are derived separately in addSample().
QDateTime at(qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC); }

// Week of the year with weeks starting on Sunday; week 1 holds 1 January.
int weekOfYear(const QDate &date)
{
    // Qt numbers Monday 1 to Sunday 7, so the remainder turns Sunday into 0 and leaves the other
    // days alone.
    const int firstDay = QDate(date.year(), 1, 1).dayOfWeek() % 7; // Sunday 0
    // The offset pads the first week as if the year had begun on its Sunday. 1 January 2026 is a
    // Thursday, offset 4: 3 January gives (2 + 4) / 7 + 1 = 1, and Sunday 4 January gives (3 + 4)
    // / 7 + 1 = 2.
    return (date.dayOfYear() - 1 + firstDay) / 7 + 1;
}

// Inserts a record without saving it, so the caller decides which changes go into one save. The
// calendar fields that grouping relies on are filled in here by hand and have to agree with the
// timestamp.
ManagedObjectPtr addSample(DataBaseManager &m, const QDateTime &when, qint64 steps, qint64 calories = 0)
{
    ManagedObjectPtr r = m.context()->insertNewObject(QStringLiteral("Sample"));
    // Year, month, week, day and hour are taken from local time, while timeStamp keeps the instant
    // as passed. Near midnight the two can fall on different days.
    const QDateTime local = when.toLocalTime();
    r->setValue(QStringLiteral("timeStamp"), when);
    r->setValue(QStringLiteral("steps"), steps);
    r->setValue(QStringLiteral("calories"), calories);
    r->setValue(QStringLiteral("year"), local.date().year());
    r->setValue(QStringLiteral("month"), local.date().month());
    r->setValue(QStringLiteral("weekth"), weekOfYear(local.date()));
    r->setValue(QStringLiteral("date"), local.date().day());
    r->setValue(QStringLiteral("hour"), local.time().hour());
    return r;
}

// Keeps the order of the records, so comparing the result checks sorting as well as membership.
QList<qint64> stepsOf(const QList<ManagedObjectPtr> &records)
{
    QList<qint64> out;
    for (const ManagedObjectPtr &r : records)
        out << r->value(QStringLiteral("steps")).toLongLong();
    return out;
}

} // namespace

class DataBaseManagerTest : public DataBaseTest
{
};

class UserFolderTest : public DataBaseTest
{
protected:
    // Set in the constructor because GoogleTest runs it before SetUp(); in the test body it would
    // be too late.
    UserFolderTest() { m_pointUserFolderAtSetUp = false; }
};

// A location counts back from the newest record whichever way the page is listed; the reverse flag
// only decides the order inside the page. With ten records, {3, 3} skips 10, 9 and 8 and takes 7,
// 6 and 5, which the ascending mode hands back as 5, 6, 7.
TEST_F(DataBaseManagerTest, PagesCountFromTheNewestEndInBothDirections)
{
    auto m = DataBaseManager::manager();
    // Timestamps grow with the steps value, so sorting by timeStamp must give the order 1 to 10,
    // unlike the store order.
    ASSERT_TRUE(m);
    // Records 1..10, stored in the order 3, 1, 4, 10, 5, 9, 2, 6, 8, 7 so that sorting matters.
    for (qint64 v : {3, 1, 4, 10, 5, 9, 2, 6, 8, 7})
        addSample(*m, at(1'700'000'000 + v * 60), v);
    ASSERT_TRUE(m->save());

    // A null key asks for no sorting. The ascending mode then counts from the end of the store
    // order, while reverse counts from its start: {0, 3} covers 3, 1, 4 and returns them as 4, 1,
    // 3.
    struct Case { qint64 location, length; bool reverse; const char *key; QList<qint64> want; const char *why; };
    const Case cases[] = {
        {0, 3, true, "timeStamp", {10, 9, 8}, "newest first"},
        {0, 3, false, "timeStamp", {8, 9, 10}, "the same page, oldest first"},
        {3, 3, true, "timeStamp", {7, 6, 5}, "second page newest first"},
        {3, 3, false, "timeStamp", {5, 6, 7}, "second page oldest first"},
        {8, 5, false, "timeStamp", {1, 2}, "the last page is short"},
        {8, 5, true, "timeStamp", {2, 1}, "the last page is short either way"},
        {10, 5, false, "timeStamp", {}, "past the end"},
        {10, 5, true, "timeStamp", {}, "past the end either way"},
        {0, 0, false, "timeStamp", {}, "an empty page"},
        {0, 20, false, "timeStamp", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "a page longer than the records"},
        {0, 1, false, nullptr, {7}, "no key, ascending mode: the last in store order"},
        {0, 3, true, nullptr, {4, 1, 3}, "no key, reverse: the first in store order, reversed"},
        {9, 3, false, nullptr, {3}, "no key counts back from the end of store order"},
    };
    auto request = m->fetchRequestWithEntityName(QStringLiteral("Sample"));
    ASSERT_TRUE(request);
    // One request serves all the cases, and those without a key come last, so a sort order left in
    // it by an earlier call would change their results.
    for (const Case &c : cases) {
        const auto page = m->resultWithFetchRequest(*request, {c.location, c.length},
                                                    c.key ? QString::fromLatin1(c.key) : QString(), c.reverse);
        EXPECT_EQ(stepsOf(page), c.want) << c.why;
    }

    auto none = m->fetchRequestWithEntityName(QStringLiteral("Sample"));
    none->setPredicate(Predicate::compare(QStringLiteral("steps"), Predicate::Op::Greater, 100));
    EXPECT_TRUE(m->resultWithFetchRequest(*none, {0, 5}, QStringLiteral("timeStamp"), false).isEmpty());
    // An unknown entity yields a null request, so callers can test for it before setting a
    // predicate.
    EXPECT_FALSE(m->fetchRequestWithEntityName(QStringLiteral("NoSuchEntity")));
}

TEST_F(DataBaseManagerTest, DuplicatesCollapseToTheFirstRecord)
{
    auto m = DataBaseManager::manager();
    addSample(*m, at(100), 1);
    addSample(*m, at(200), 2);
    addSample(*m, at(300), 3);
    ASSERT_TRUE(m->save());
    auto request = m->fetchRequestWithEntityName(QStringLiteral("Sample"));
    // The predicate leaves the third record out, so the collapse works on a list that is smaller
    // than the table.
    request->setPredicate(Predicate::compare(QStringLiteral("steps"), Predicate::Op::LessOrEqual, 2));
    const auto pair = *m->context()->executeFetchRequest(*request);
    ASSERT_EQ(pair.size(), 2);
    EXPECT_EQ(m->filtOutOnlyEntityInResultList(pair), pair[0]);
    // The extra record is deleted in the context only; the save carries the deletion to the store
    // before the count.
    ASSERT_TRUE(m->save());
    EXPECT_EQ(m->context()->countForFetchRequest(*request).value_or(-1), 1);
    EXPECT_EQ(m->filtOutOnlyEntityInResultList({pair[0]}), pair[0]);
    EXPECT_FALSE(m->context()->hasChanges()) << "a single record deletes nothing";
    // An empty list has no first record to keep, so the result is null.
    EXPECT_FALSE(m->filtOutOnlyEntityInResultList({}));
}

// The extremes distinguish "no value" from a number, whereas a sum over nothing is plainly 0. A
// null date leaves that end of the range open.
TEST_F(DataBaseManagerTest, EdgeValuesAndSumsBetweenDates)
{
    auto m = DataBaseManager::manager();
    // The negative altitude makes sure the minimum is not cut off at zero.
    const struct { qint64 t, steps; double altitude; } rows[] = {{100, 5, 12.0}, {200, 7, 340.0}, {300, 11, -20.0}};
    for (const auto &r : rows)
        addSample(*m, at(r.t), r.steps)->setValue(QStringLiteral("altitude"), r.altitude);
    ASSERT_TRUE(m->save());

    EXPECT_EQ(m->maxVlueForKeyPath(QStringLiteral("altitude"), QStringLiteral("Sample")), 340);
    EXPECT_EQ(m->minVlueForKeyPath(QStringLiteral("altitude"), QStringLiteral("Sample")), -20);
    // The predicate narrows the rows before the maximum is taken: of 5, 7 and 11 only 5 and 7
    // remain, so the answer is 7.
    EXPECT_EQ(m->maxVlueForKeyPath(QStringLiteral("steps"), QStringLiteral("Sample"),
                                   Predicate::compare(QStringLiteral("steps"), Predicate::Op::Less, 10)), 7);
    // No matching row gives an empty result, which a caller can tell from a real maximum of 0. An
    // unknown key path ends the same way.
    EXPECT_FALSE(m->maxVlueForKeyPath(QStringLiteral("altitude"), QStringLiteral("Sample"),
                                      Predicate::compare(QStringLiteral("steps"), Predicate::Op::Greater, 99)));
    EXPECT_FALSE(m->maxVlueForKeyPath(QStringLiteral("nope"), QStringLiteral("Sample")));

    struct Case { QDateTime from, to; qint64 want; const char *why; };
    const Case cases[] = {
        {at(100), at(200), 12, "both ends are inclusive"},
        {at(150), QDateTime(), 18, "open end"},
        {QDateTime(), at(150), 5, "open start"},
        {QDateTime(), QDateTime(), 23, "no range: everything"},
        {at(400), at(500), 0, "nothing in range"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(m->sumValueForKeyPath(QStringLiteral("steps"), QStringLiteral("Sample"), c.from, c.to), c.want) << c.why;
    // Two null dates build no predicate at all, which is how the case without a range comes to sum
    // 5 + 7 + 11 = 23.
    EXPECT_FALSE(DataBaseManager::predicateBetweenDate(QDateTime(), QDateTime()));
}

// Levels 0 to 4 group by hour, day, week, month and year, each a coarser view of the same seven
// records.
TEST_F(DataBaseManagerTest, GroupedSumsByHourDayWeekMonthAndYearAcrossTheNewYear)
{
    auto m = DataBaseManager::manager();
    // Built from local time because addSample() converts back to local; the expected days and
    // hours therefore hold in any time zone.
    auto local = [](int y, int mo, int d, int h) { return QDateTime(QDate(y, mo, d), QTime(h, 0), Qt::LocalTime).toUTC(); };
    // The calories are powers of two, so a total tells exactly which records went into it: 6 can
    // only be 2 + 4, the two at 15:00.
    addSample(*m, local(2025, 12, 30, 10), 100, 1);
    addSample(*m, local(2025, 12, 30, 15), 50, 2);
    addSample(*m, local(2025, 12, 30, 15), 25, 4);
    addSample(*m, local(2025, 12, 31, 9), 20, 8);
    addSample(*m, local(2026, 1, 1, 8), 5, 16);
    addSample(*m, local(2026, 1, 5, 8), 7, 32);
    addSample(*m, local(2026, 2, 1, 8), 1, 64);
    ASSERT_TRUE(m->save());

    auto sums = [&](int level, StoreRange range = {}) {
        QList<QList<qint64>> out;
        for (const QVariantMap &row : m->sumValueForKeyPathes({QStringLiteral("steps"), QStringLiteral("calories")}, level,
                                                              QStringLiteral("Sample"), range)) {
            QList<qint64> line;
            // A row carries only the fields of its level, and the absent ones are skipped. The
            // length of a line thus also checks which fields were returned: five before the sums
            // for hours, one for years.
            for (const char *field : {"year", "month", "weekth", "date", "hour"}) {
                if (row.contains(QLatin1String(field)))
                    line << row.value(QLatin1String(field)).toLongLong();
            }
            line << row.value(QStringLiteral("steps")).toLongLong() << row.value(QStringLiteral("calories")).toLongLong();
            out << line;
        }
        return out;
    };
    // Computed with the same helper that filled the records; for 30 December 2025 it gives (363 +
    // 3) / 7 + 1 = 53.
    const int lastWeek2025 = weekOfYear(QDate(2025, 12, 30));
    EXPECT_EQ(sums(0), (QList<QList<qint64>>{{2025, 12, lastWeek2025, 30, 10, 100, 1},
                                             {2025, 12, lastWeek2025, 30, 15, 75, 6},
                                             {2025, 12, lastWeek2025, 31, 9, 20, 8},
                                             {2026, 1, 1, 1, 8, 5, 16},
                                             {2026, 1, 2, 5, 8, 7, 32},
                                             {2026, 2, 6, 1, 8, 1, 64}}));
    EXPECT_EQ(sums(1), (QList<QList<qint64>>{{2025, 12, lastWeek2025, 30, 175, 7},
                                             {2025, 12, lastWeek2025, 31, 20, 8},
                                             {2026, 1, 1, 1, 5, 16},
                                             {2026, 1, 2, 5, 7, 32},
                                             {2026, 2, 6, 1, 1, 64}}));
    // The week of the new year is split: its days in December belong to the old year's fields.
    EXPECT_EQ(sums(2), (QList<QList<qint64>>{{2025, 12, lastWeek2025, 195, 15},
                                             {2026, 1, 1, 5, 16},
                                             {2026, 1, 2, 7, 32},
                                             {2026, 2, 6, 1, 64}}));
    EXPECT_EQ(sums(3), (QList<QList<qint64>>{{2025, 12, 195, 15}, {2026, 1, 12, 48}, {2026, 2, 1, 64}}));
    EXPECT_EQ(sums(4), (QList<QList<qint64>>{{2025, 195, 15}, {2026, 13, 112}}));
    // Skips the first day group and takes the next two. Paging the records before grouping would
    // instead have picked the two from 30 December at 15:00.
    EXPECT_EQ(sums(1, {1, 2}), (QList<QList<qint64>>{{2025, 12, lastWeek2025, 31, 20, 8}, {2026, 1, 1, 1, 5, 16}}))
        << "the range pages the groups";
}

// The manager is still handed out when its store cannot be opened, and each call on it reports
// failure or an empty answer instead of crashing.
TEST_F(DataBaseManagerTest, AStoreThatCannotOpenGivesAManagerThatFailsUntilItCan)
{
    const QString path = QDir(gDocumentDirectory()).filePath(DataBaseManager::storeFileNameWithType(DataBaseManager::SharedStore));
    {
        // The inner scope closes the file, so the bytes are on disk before a manager tries to open
        // it. They lack the header of an SQLite database.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, '\x7f'));
    }
    {
        // Has to exist before the first manager, since the message is expected while the store is
        // being opened or first used.
        testing_support::CategoryLog log("pendari.database");
        const auto shut = DataBaseManager::manager();
        ASSERT_TRUE(shut) << "callers never get a null manager";
        EXPECT_FALSE(shut->isStoreAvailable());
        EXPECT_FALSE(shut->fetchRequestWithEntityName(QStringLiteral("Sample")));
        EXPECT_EQ(shut->sumValueForKeyPath(QStringLiteral("steps"), QStringLiteral("Sample"), at(0), at(100)), 0);
        EXPECT_FALSE(shut->maxVlueForKeyPath(QStringLiteral("steps"), QStringLiteral("Sample")));
        EXPECT_FALSE(shut->context()->insertNewObject(QStringLiteral("Sample")));
        EXPECT_FALSE(shut->save()) << "nothing is shown as saved";
        // A second manager meets the same bad file, which gives the line count below something to
        // catch if the message were repeated.
        EXPECT_FALSE(DataBaseManager::manager()->isStoreAvailable());
        ASSERT_EQ(log.lines().size(), 1) << "told once, not at every manager or call: " << log.lines().join(u'|').toStdString();
        EXPECT_TRUE(log.lines().first().contains(QStringLiteral("cannot be read or saved")));
    }
    // Unlike manager(), which returns an object that fails, asking for the bare context gives
    // null.
    EXPECT_FALSE(DataBaseManager::managedObjectContextWithType(DataBaseManager::SharedStore));
    EXPECT_EQ(QFileInfo(path).size(), 8192) << "a damaged store is left as it is";

    ASSERT_TRUE(QFile::remove(path));
    auto m = DataBaseManager::manager();
    ASSERT_TRUE(m->isStoreAvailable()) << "the next manager tries again";
    addSample(*m, at(1), 1);
    EXPECT_TRUE(m->save());
}

TEST_F(UserFolderTest, ThePerUserStoreFollowsTheUserFolder)
{
    // Before the launch points the user folder at anyone there is no per-user store.
    EXPECT_FALSE(DataBaseManager::manager<UserStoreManager>()->isStoreAvailable());
    // Asking for the manager above must not have created a folder for user 0 as a side effect.
    EXPECT_FALSE(QFileInfo::exists(QDir(gDocumentDirectory()).filePath(QStringLiteral("user0"))));

    // Switches user: what is cached for the previous one is dropped first, and only then is the
    // folder of the new one set up. Managers obtained afterwards use that folder.
    auto logIn = [](qint64 uid) {
        DataBaseManager::clearUserDataCache();
        ArchiverHelper::resetCurrentUserParameters();
        LocalFileManager::createUserDirectoryForUser(uid);
    };
    auto memoCount = [](DataBaseManager &m) {
        // A failed count becomes -1, so it cannot pass for an empty store.
        return m.context()->countForFetchRequest(platform::FetchRequest(QStringLiteral("Memo"))).value_or(-1);
    };

    logIn(0);
    auto anonymous = DataBaseManager::manager<UserStoreManager>();
    ASSERT_TRUE(anonymous);
    logIn(1001);
    auto first = DataBaseManager::manager<UserStoreManager>();
    ASSERT_TRUE(first);
    first->context()->insertNewObject(QStringLiteral("Memo"))->setValue(QStringLiteral("text"), QStringLiteral("mine"));
    ASSERT_TRUE(first->save());
    EXPECT_TRUE(QFileInfo::exists(QDir(gDocumentDirectory()).filePath(QStringLiteral("user1001/TrevanoUserDataTest.sqlite"))));
    EXPECT_EQ(memoCount(*anonymous), 0) << "a manager made before the switch keeps its store";

    // Three managers on three stores are alive by now; the new one sees none of the first user's
    // memos, and the first still sees its own.
    logIn(2002);
    auto second = DataBaseManager::manager<UserStoreManager>();
    ASSERT_TRUE(second);
    EXPECT_EQ(memoCount(*second), 0);
    EXPECT_EQ(memoCount(*first), 1);

    logIn(1001);
    // Taken while the first manager still holds this user's store open, so the same connection has
    // to be found again instead of a second one being opened on the file.
    auto again = DataBaseManager::manager<UserStoreManager>();
    EXPECT_EQ(memoCount(*again), 1);
    EXPECT_EQ(again->persistentStoreCoordinator(), first->persistentStoreCoordinator())
        << "one connection per store file";
    // The shared store does not move with the user.
    EXPECT_EQ(DataBaseManager::manager()->persistentStoreCoordinator()->path(),
              QDir(gDocumentDirectory()).filePath(QStringLiteral("vexaAssistantDataModel.sqlite")));
}

// Entries are found by the stored record, not by the address of the record object, so a model
// cached through one context is found through another.
TEST_F(DataBaseManagerTest, TheObjectCacheHandsOutOneModelObjectPerRecordUntilPruned)
{
    auto m = DataBaseManager::manager();
    ManagedObjectPtr kept = addSample(*m, at(1), 1);
    ManagedObjectPtr dropped = addSample(*m, at(2), 2);
    ASSERT_TRUE(m->save());
    auto model = std::make_shared<QString>(QStringLiteral("model of 1"));
    DataBaseManager::cacheObject(model, kept);
    // The temporary pointer leaves the cache as the only owner of this model, while the test keeps
    // a reference to the other. The memory warning below separates the two on exactly that.
    DataBaseManager::cacheObject(std::make_shared<QString>(QStringLiteral("model of 2")), dropped);

    // Another manager's context fetches its own record object for the same row.
    auto other = DataBaseManager::manager();
    const auto rows = *other->context()->executeFetchRequest(platform::FetchRequest(QStringLiteral("Sample")));
    EXPECT_EQ(DataBaseManager::cachedObjectForManagedObject<QString>(rows[0]), model);
    EXPECT_FALSE(DataBaseManager::cachedObjectForManagedObject<int>(rows[0])) << "a cached object of another type is not handed out";

    // The next line already expects the pruning to be done, so the cache has to react before
    // post() returns.
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("UIApplicationDidReceiveMemoryWarningNotification"));
    EXPECT_EQ(DataBaseManager::cachedObjectForManagedObject<QString>(kept), model) << "still held elsewhere";
    EXPECT_FALSE(DataBaseManager::cachedObjectForManagedObject<QString>(dropped)) << "held only by the cache";
    // Explicit removal drops the entry even though the test still holds the model.
    DataBaseManager::removeChaceForManagedObject(kept);
    EXPECT_FALSE(DataBaseManager::cachedObjectForManagedObject<QString>(kept));
}

// A refused save leaves the records and the object cache saying what is stored, so the next,
// unrelated save of the same manager writes only its own change.
TEST_F(DataBaseManagerTest, ARefusedSaveRollsBackAndNoCachedModelOutlivesIt)
{
    auto m = DataBaseManager::manager();
    ManagedObjectPtr kept = addSample(*m, at(1), 1);
    ManagedObjectPtr gone = addSample(*m, at(2), 2);
    ASSERT_TRUE(m->save());
    const auto keptModel = std::make_shared<QString>(QStringLiteral("model of 1"));
    DataBaseManager::cacheObject(keptModel, kept);
    // The trigger must be set up on the connection that the manager saves through, hence its own
    // coordinator.
    const platform::StorePtr store = m->persistentStoreCoordinator();
    {
        std::lock_guard lock(store->lock());
        // Only deletions are refused. The update and the insert in the same save would succeed
        // alone, so their disappearance shows that the save is undone as a whole.
        ASSERT_TRUE(store->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON \"Sample\" BEGIN SELECT RAISE(ABORT, 'full'); END")));
    }
    // One save now holds an update, a deletion and an insertion, one of each kind to roll back.
    kept->setValue(QStringLiteral("steps"), 100);
    m->context()->deleteObject(gone);
    ManagedObjectPtr added = addSample(*m, at(3), 3);
    const auto addedModel = std::make_shared<QString>(QStringLiteral("model of the insert"));
    // Cached before the record has been stored, so the entry hangs on an identity that the refused
    // save takes away.
    DataBaseManager::cacheObject(addedModel, added);
    {
        testing_support::CategoryLog log("pendari.database");
        EXPECT_FALSE(m->save());
        EXPECT_TRUE(log.contains(QStringLiteral("full"))) << "the store's reason is logged";
    }
    // The test still holds this model, so the entry is gone because of the rollback and not
    // because nobody used it.
    EXPECT_FALSE(DataBaseManager::cachedObjectForManagedObject<QString>(kept)) << "built from the refused change";
    EXPECT_FALSE(DataBaseManager::cachedObjectForManagedObject<QString>(added));
    // Another context's first insert has the same temporary number; it gets no model of ours.
    auto other = DataBaseManager::manager();
    EXPECT_FALSE(DataBaseManager::cachedObjectForManagedObject<QString>(addSample(*other, at(4), 4)));
    // The record objects themselves are turned back too: the value is 1 again, not 100, and the
    // deleted record is live again.
    EXPECT_EQ(kept->value(QStringLiteral("steps")).toLongLong(), 1);
    EXPECT_FALSE(gone->isDeleted());

    {
        std::lock_guard lock(store->lock());
        // Without the trigger a leftover deletion would go through, so the save below would reveal
        // any change that had survived the rollback.
        ASSERT_TRUE(store->exec(QStringLiteral("DROP TRIGGER refuse")));
    }
    addSample(*m, at(5), 5);
    ASSERT_TRUE(m->save());
    // A fresh context reads what was stored rather than what the first manager holds in memory.
    auto reader = DataBaseManager::manager();
    platform::FetchRequest all(QStringLiteral("Sample"));
    all.setSortDescriptors({{QStringLiteral("timeStamp"), true}});
    // The 1 shows that the update to 100 was dropped, the 2 that the deletion was, and the missing
    // 3 that the insert was. The 4 belongs to another context that was never saved.
    EXPECT_EQ(stepsOf(*reader->context()->executeFetchRequest(all)), (QList<qint64>{1, 2, 5}));
}
