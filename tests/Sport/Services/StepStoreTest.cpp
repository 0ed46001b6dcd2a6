/*
 * Saves pieces of walking through QXStepDataManager and checks what its queries, sums, upload list
 * and deletions answer afterwards. The clock is pinned before each test of the main fixture,
 * because day and month queries count back from the present. A sum over a date range leaves out a
 * piece that starts before the range, while a sum by unit files a piece under the local day or
 * month of its end. Later tests make the database refuse writes and then read the rows through
 * another manager call, to see that a failed write changed nothing.
 */
#include "Sport/Services/QXStepDataManager.h"

#include "Base/Dates/DateUtility.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Store/Store.h"
#include "Sport/Services/SportTestSupport.h"

#include <algorithm>
#include <functional>

using platform::Clock;
using sport_test::at;
using sport_test::piece;

namespace {

// Pins the present at noon on 5 March 2016, so for the day queries offset 0 is the 5th and offset
// 1 is the 4th. Tests may share literal dates because of this.
class StepStoreTest : public SportTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first and the manager last, so the clock is already fixed when
        // the manager is first asked for.
        SportTest::SetUp();
        Clock::setNow(at("2016-03-05 12:00"));
        m_store = QXStepDataManager::manager();
        ASSERT_TRUE(m_store);
    }
    void TearDown() override
    {
        // Let go of the manager before the base fixture is torn down, the reverse of the order in
        // SetUp.
        m_store.reset();
        SportTest::TearDown();
    }
    // Counts rows by fetching a century-wide span. A fetch that gives no list counts as 0, so
    // callers can compare numbers without unwrapping. A piece dated before 2000 would not be
    // counted.
    qint64 rows()
    {
        return m_store->fetchStepInfosFrom(at("2000-01-01 00:00"), at("2100-01-01 00:00")).value_or(QList<platform::ManagedObjectPtr>()).size();
    }
    std::shared_ptr<QXStepDataManager> m_store;
};

TEST_F(StepStoreTest, SavingANewPieceAddsARowAndSavingAStoredOneUpdatesIt)
{
    auto walk = piece("2016-03-05 08:00", "2016-03-05 08:10", 900);
    ASSERT_TRUE(m_store->saveStepInfo(walk));
    // Saving writes the new row's id back into the piece passed in. That id is what later tells an
    // update from an insert.
    EXPECT_FALSE(walk->storeID().isNull());

    auto stored = m_store->fetchStepObjectsFrom(at("2016-03-05 00:00"), at("2016-03-05 23:59")).value();
    ASSERT_EQ(stored.size(), 1);
    // The change is made on the fetched object, not on walk, so the save has to find the row
    // through the id that the fetch filled in.
    stored.first()->setServerId(77);
    stored.first()->setStepCount(950);
    ASSERT_TRUE(m_store->saveStepInfo(stored.first()));
    EXPECT_EQ(rows(), 1) << "a fetched piece keeps its row";
    // Read back through a second manager() call rather than from the object in hand, so the new
    // count must have reached the store.
    EXPECT_EQ(QXStepDataManager::manager()->lastStepInfo()->stepCount(), 950);
    EXPECT_EQ(m_store->countByServerid(77), 1u);

    // Two pieces with equal times and steps and no server id are not merged: a row is identified
    // by its store id, not by its content. One row plus two gives 3.
    ASSERT_TRUE(m_store->saveStepInfo(piece("2016-03-05 09:00", "2016-03-05 09:10", 300)));
    ASSERT_TRUE(m_store->saveStepInfo(piece("2016-03-05 09:00", "2016-03-05 09:10", 300)));
    EXPECT_EQ(rows(), 3) << "two new pieces, two rows";
    // First and last go by time: the 08:00 piece holds 950 since the update, and both 09:00 pieces
    // hold 300.
    EXPECT_EQ(m_store->firstStepInfo()->stepCount(), 950);
    EXPECT_EQ(m_store->lastStepInfo()->stepCount(), 300);
}

TEST_F(StepStoreTest, SumsByDateRangeAndByUnitFollowTheEndTime)
{
    // The first piece is the telling one. It crosses midnight, so the range query and the day
    // query must disagree about it: 2000 steps in the range, but 1000 + 2000 = 3000 for the day.
    EXPECT_TRUE(m_store->saveMoreStepObjects({piece("2016-03-04 23:50", "2016-03-05 00:05", 1000), // counts for the 5th
                                  piece("2016-03-05 10:00", "2016-03-05 10:30", 2000),
                                  piece("2016-03-04 10:00", "2016-03-04 10:30", 400)}));
    const auto range = m_store->fetchStepInfoSumValueFrom(at("2016-03-05 00:00"), at("2016-03-05 23:59"));
    ASSERT_TRUE(range);
    EXPECT_EQ(range->value("stepCount").toLongLong(), 2000) << "the piece starting on the 4th lies outside the range";
    EXPECT_EQ(range->value("count").toLongLong(), 1);
    // A null start gives no result at all, not a sum over an open range.
    EXPECT_FALSE(m_store->fetchStepInfoSumValueFrom(QDateTime(), at("2016-03-05 23:59")));

    // The offset counts units back from the pinned clock, and the row also carries the calendar
    // parts of its day for display or lookup.
    const auto today = m_store->stepInfoSumValueOffset(0, DateUtility::DayUnit);
    ASSERT_TRUE(today);
    EXPECT_EQ(today->value("stepCount").toLongLong(), 3000);
    EXPECT_EQ(today->value("count").toLongLong(), 2);
    EXPECT_EQ(today->value("date").toLongLong(), 5);
    EXPECT_EQ(today->value("month").toLongLong(), 3);
    EXPECT_EQ(today->value("year").toLongLong(), 2016);
    const auto yesterday = m_store->stepInfoSumValueOffset(1, DateUtility::DayUnit);
    ASSERT_TRUE(yesterday);
    EXPECT_EQ(yesterday->value("stepCount").toLongLong(), 400);
    EXPECT_FALSE(m_store->stepInfoSumValueOffset(2, DateUtility::DayUnit)) << "a day without pieces";

    // The month takes in all three pieces: 1000 + 2000 + 400 = 3400.
    const auto month = m_store->stepInfoSumValueOffset(0, DateUtility::MonthUnit);
    ASSERT_TRUE(month);
    EXPECT_EQ(month->value("stepCount").toLongLong(), 3400);
    // Units are counted from the earliest piece's day up to the given date: the 4th and the 5th
    // make 2. A date before the earliest piece gives 0, not a negative number.
    EXPECT_EQ(m_store->numberOfSportsUnitByType(DateUtility::DayUnit, Clock::now()), 2u);
    EXPECT_EQ(m_store->numberOfSportsUnitByType(DateUtility::DayUnit, at("2016-03-01 12:00")), 0u);
}

// The evening belongs to its own local day: at +8 hours a walk at 20:00 is not moved to the
// next day, and a piece ending after midnight counts for the new day.
TEST_F(StepStoreTest, DayIndexIsTheLocalCalendarDayOfTheEnd)
{
    // The 5th gets 500 + 600 = 1100 and the 6th gets 700. The last two pieces lie only two seconds
    // apart around midnight, so a shift by the zone offset would show at once.
    EXPECT_TRUE(m_store->saveMoreStepObjects({piece("2016-03-05 19:50", "2016-03-05 20:00", 500),
                                  piece("2016-03-05 23:00", "2016-03-05 23:59:59", 600),
                                  piece("2016-03-06 00:00:01", "2016-03-06 00:20", 700)}));
    // The pair is a start position and a maximum number of units. Asking for ten when two exist
    // returns just the two, newest first; the 6th is listed although it lies after the pinned
    // present.
    const QList<QVariantMap> days = m_store->stepMilesAndCaloriesSumValueBasedOnUnit(DateUtility::DayUnit, {0, 10});
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days[0].value("date").toLongLong(), 6);
    EXPECT_EQ(days[0].value("stepCount").toLongLong(), 700);
    EXPECT_EQ(days[1].value("date").toLongLong(), 5);
    EXPECT_EQ(days[1].value("stepCount").toLongLong(), 1100);
    // The index counts days from 1 January 2010 as day 0, which makes 5 March 2016 day 2255.
    EXPECT_EQ(days[1].value("daysSince").toLongLong(),
              QDate(2010, 1, 1).daysTo(QDate(2016, 3, 5)));
}

// Paging steps over empty days, unlike numberOfSportsUnitByType, which counts them. A caller must
// not mix the two kinds of position.
TEST_F(StepStoreTest, UnitPagesCountDaysThatHoldPieces)
{
    QList<QXStepObjectPtr> pieces;
    // Ten days with pieces, every other calendar day.
    for (int i = 0; i < 10; ++i) {
        // Ends fall on 1, 3, 5 and so on up to 19 February, with 100 to 109 steps, so the step
        // count alone tells which day a page returned.
        const QDateTime end = at("2016-02-01 10:00").addDays(2 * i);
        auto p = QXStepObject::create();
        p->setStartTime(end.addSecs(-600));
        p->setEndTime(end);
        p->setStepCount(100 + i);
        pieces.append(p);
    }
    EXPECT_TRUE(m_store->saveMoreStepObjects(pieces));
    // Skipping seven skips the days with 109 down to 103 steps, so the next one holds 102 and is 5
    // February. Counting calendar days instead would land on another piece or on none.
    const auto eighth = m_store->stepMilesAndCaloriesSumValueBasedOnUnit(DateUtility::DayUnit, {7, 1});
    ASSERT_EQ(eighth.size(), 1);
    EXPECT_EQ(eighth.first().value("stepCount").toLongLong(), 102) << "the eighth newest day with pieces";
    EXPECT_EQ(m_store->earlistSportsUnitValueOfType(DateUtility::DayUnit),
              DateUtility::unitIndexSince2010WithType(at("2016-02-01 10:00"), DateUtility::DayUnit));
}

TEST_F(StepStoreTest, EmptyStoreHasNoUnits)
{
    // Emptiness is told apart from real data in each answer: kNoUnit instead of an index, 0 units,
    // a null piece, and a fetch without a value rather than with an empty list. Callers must test
    // for a value before unwrapping a fetch.
    EXPECT_EQ(m_store->earlistSportsUnitValueOfType(DateUtility::DayUnit), QXStepDataManager::kNoUnit);
    EXPECT_EQ(m_store->numberOfSportsUnitByType(DateUtility::DayUnit, Clock::now()), 0u);
    EXPECT_FALSE(m_store->lastStepInfo());
    EXPECT_FALSE(m_store->fetchStepObjectsFrom(at("2016-01-01 00:00"), Clock::now()));
}

// Today holds no piece, yet it counts as a unit because the span runs up to the date asked for.
// The 4th and the 5th make 2.
TEST_F(StepStoreTest, YesterdaysPieceMakesTwoDaysToPageThrough)
{
    EXPECT_TRUE(m_store->saveStepInfo(piece("2016-03-04 09:00", "2016-03-04 09:30", 800)));
    EXPECT_EQ(m_store->numberOfSportsUnitByType(DateUtility::DayUnit, Clock::now()), 2u);
}

TEST_F(StepStoreTest, PiecesToUploadLeaveOutTheUnfitAndOtherAccounts)
{
    // The owner and server id columns decide together with the times and steps whether a piece is
    // due for upload; sent is the expected decision.
    struct Case { const char *start, *end; qint64 steps, serverId, owner; bool sent; const char *why; };
    // Except for the three that go, a row fails on one point, so a broken condition is named by
    // its own message. Both 0 and -1 count as not uploaded, while -9 is held back although it is
    // negative too. The 1970 row starts at 08:00 local time, which at +8 hours is exactly zero in
    // UTC.
    const Case cases[] = {
        {"2016-03-05 08:00", "2016-03-05 08:10", 100, 0, 0, true, "counted while logged out"},
        {"2016-03-05 09:00", "2016-03-05 09:10", 100, 0, 7, true, "the user's own"},
        {"2016-03-05 09:20", "2016-03-05 09:30", 100, -1, 7, true, "a negative id is not uploaded"},
        {"2016-03-05 10:00", "2016-03-05 10:10", 100, 0, 8, false, "another account's"},
        {"2016-03-05 11:00", "2016-03-05 11:10", 0, 0, 7, false, "no steps"},
        {"2016-03-05 12:00", "2016-03-05 12:00", 100, 0, 7, false, "an end not after the start"},
        {"1970-01-01 08:00", "1970-01-01 09:00", 100, 0, 7, false, "a start at 1970-01-01 00:00 UTC"},
        {"2016-03-05 13:00", "2016-03-05 13:10", 100, 55, 7, false, "already uploaded"},
        {"2016-03-05 14:00", "2016-03-05 14:10", 100, -9, 7, false, "the reserved mark"},
    };
    // Unfit pieces are saved without complaint. The filter works when the upload list is read, not
    // when a piece is stored.
    for (const Case &c : cases)
        ASSERT_TRUE(m_store->saveStepInfo(piece(c.start, c.end, c.steps, c.serverId, c.owner)));
    const QList<QXStepObjectPtr> sent = m_store->allNeedBackStepInfo(7);
    // Start times are unique among the cases, so they serve to match the returned pieces to their
    // rows.
    QList<QDateTime> starts;
    for (const auto &p : sent)
        starts.append(p->startTime());
    for (const Case &c : cases)
        EXPECT_EQ(starts.contains(at(c.start)), c.sent) << c.why;
    ASSERT_EQ(sent.size(), 3);
    EXPECT_GT(sent.first()->endTime(), sent.last()->endTime()) << "newest first";
    // With owner 0 the pieces of user 7 drop out, which leaves the 08:00 piece as the only fit
    // one.
    EXPECT_EQ(m_store->allNeedBackStepInfo(0).size(), 1) << "logged out only the unowned pieces go";
}

TEST_F(StepStoreTest, DeletingUploadedPiecesInBatchesKeepsTheUnsent)
{
    int refreshes = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("isNeedRefreshSportViewsNotification"), nullptr, [&](const platform::Notification &) { ++refreshes; });
    QList<QXStepObjectPtr> pieces;
    // Pieces start every ten minutes and last five, so none overlap and no two share a span.
    for (int i = 0; i < 150; ++i) {
        auto p = QXStepObject::create();
        p->setStartTime(at("2016-03-01 08:00").addSecs(i * 600));
        p->setEndTime(p->startTime().addSecs(300));
        p->setStepCount(50);
        p->setServerId(i % 5 == 0 ? 0 : 1000 + i); // 30 unsent, 120 uploaded
        pieces.append(p);
    }
    EXPECT_TRUE(m_store->saveMoreStepObjects(pieces));
    EXPECT_TRUE(m_store->deleteAllBackupStepData());
    EXPECT_EQ(rows(), 30);
    // Saving and deleting together post a single notification, so a listening view reloads once
    // and not for each of the 120 rows removed.
    EXPECT_EQ(refreshes, 1);
    const auto kept = m_store->fetchStepObjectsFrom(at("2016-01-01 00:00"), at("2017-01-01 00:00")).value();
    for (const auto &p : kept)
        EXPECT_LE(p->serverId(), 0);

    // The reserved mark is not positive, so the deletion of uploaded pieces leaves such a row
    // alone; it has to be removed by its exact id. The 30 unsent rows hold 0 and stay.
    EXPECT_TRUE(m_store->saveStepInfo(piece("2016-03-05 08:00", "2016-03-05 08:10", 100, -9)));
    EXPECT_TRUE(m_store->deleteStepDataByServerId(-9));
    EXPECT_EQ(rows(), 30);
}

TEST_F(StepStoreTest, DeletingByRangeAndByPiece)
{
    EXPECT_TRUE(m_store->saveMoreStepObjects({piece("2016-03-05 08:00", "2016-03-05 08:10", 100),
                                  piece("2016-03-05 09:00", "2016-03-05 09:10", 200),
                                  piece("2016-03-05 10:00", "2016-03-05 10:10", 300)}));
    // A sport record from 08:00:05 to 08:10 takes the pieces from 10 s before to 10 s after it.
    EXPECT_TRUE(m_store->deleteStepDataBegin(at("2016-03-05 07:59:55"), at("2016-03-05 08:10:10")));
    EXPECT_EQ(rows(), 2);
    auto left = m_store->fetchStepObjectsFrom(at("2016-03-05 00:00"), at("2016-03-05 23:00")).value();
    // The list mixes a stored piece with one that was saved nowhere. The latter has no row to
    // delete, and the call still succeeds. The fetch runs oldest first, so left.first() is the
    // 09:00 piece and the 300 steps remain.
    EXPECT_TRUE(m_store->deleteStepDatas({left.first(), QXStepObject::create()}));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(m_store->lastStepInfo()->stepCount(), 300);
}

TEST_F(StepStoreTest, CurrentPieceArchiveRoundTrip)
{
    auto p = piece("2016-03-05 08:00", "2016-03-05 08:10", 123, 9, 4);
    // 1.1 has no exact binary form, so a value narrowed to 32 bits differs from the original
    // double. The check below therefore compares as floats, while the integers and times must
    // match exactly.
    p->setCaloriesExhausted(1.1);
    const auto back = QXStepObject::decode(p->encode());
    EXPECT_EQ(back->stepCount(), 123);
    EXPECT_EQ(back->serverId(), 9);
    EXPECT_EQ(back->ownerId(), 4);
    EXPECT_EQ(back->startTime(), p->startTime());
    EXPECT_EQ(back->endTime(), p->endTime());
    EXPECT_FLOAT_EQ(float(back->caloriesExhausted()), 1.1f) << "kept as a 32-bit float";
}

} // namespace

// Across the spring change the day of 23 hours still collects its own pieces.
class StepStoreDaylightSavingTest : public SportTest
{
protected:
    // The zone is handed to the base fixture, so the literal times below are read as Berlin local
    // time.
    StepStoreDaylightSavingTest() : SportTest("Europe/Berlin") {}
};

TEST_F(StepStoreDaylightSavingTest, PiecesAroundTheChangeKeepTheirLocalDays)
{
    // This fixture pins no clock and holds no manager, so the test does both itself, in the same
    // order as the main fixture.
    Clock::setNow(at("2024-04-01 12:00"));
    auto store = QXStepDataManager::manager();
    EXPECT_TRUE(store->saveMoreStepObjects({piece("2024-03-30 23:30", "2024-03-30 23:59:59", 100),
                                piece("2024-03-31 01:30", "2024-03-31 03:30", 200), // over the skipped hour
                                piece("2024-03-31 23:00", "2024-03-31 23:59:59", 300),
                                piece("2024-04-01 00:00:01", "2024-04-01 00:30", 400)}));
    // Each day must keep its own pieces: 400 on 1 April, 200 + 300 = 500 on 31 March, and 100 on
    // 30 March. The piece from 01:30 to 03:30 lasts one real hour, as the clock jumps from 02:00
    // to 03:00.
    const QList<QVariantMap> days = store->stepMilesAndCaloriesSumValueBasedOnUnit(DateUtility::DayUnit, {0, 10});
    ASSERT_EQ(days.size(), 3);
    EXPECT_EQ(days[0].value("date").toLongLong(), 1);
    EXPECT_EQ(days[1].value("date").toLongLong(), 31);
    EXPECT_EQ(days[1].value("stepCount").toLongLong(), 500);
    EXPECT_EQ(days[2].value("date").toLongLong(), 30);
    // Turns the day index back into times, which checks that index and bounds agree on the short
    // day.
    const auto bounds = DateUtility::beginAndEndDateOfUnitSince2010(days[1].value("daysSince").toLongLong(),
                                                                     DateUtility::CalendarUnit::Day);
    ASSERT_EQ(bounds.size(), 2);
    EXPECT_EQ(bounds[0], at("2024-03-31 00:00"));
    // The end bound is the last millisecond of the day, hence the minus one: 82,800,000 - 1 =
    // 82,799,999 ms. A day taken as 24 fixed hours would run into 1 April.
    EXPECT_EQ(bounds[0].msecsTo(bounds[1]), 23 * 3600 * 1000 - 1);
}

namespace {

// The step table refuses every insert, update and delete while it lives.
class RefusingStepTable
{
public:
    // Creating the object installs the triggers and leaving its scope drops them, so a test that
    // returns early still gives the table back.
    RefusingStepTable() { exec(true); }
    ~RefusingStepTable() { exec(false); }

private:
    // Kept apart from the constructor because ASSERT macros return from the function they stand in
    // and so need one that returns void.
    static void exec(bool on)
    {
        const platform::StorePtr store = DataBaseManager::persistentStoreCoordinatorWithType(DataBaseManager::SharedStore);
        ASSERT_TRUE(store);
        // The store's lock is held over all three statements, so the triggers are switched as one
        // group.
        std::lock_guard lock(store->lock());
        for (const char *what : {"INSERT", "UPDATE", "DELETE"}) {
            const QString name = QStringLiteral("refuse%1").arg(QLatin1String(what));
            // ABORT makes SQLite fail the statement and undo what it had changed. Triggers do not
            // fire on SELECT, so rows can still be read while writes are refused.
            ASSERT_TRUE(store->exec(on ? QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON \"DBStepInfo\" BEGIN SELECT RAISE(ABORT, 'full'); END")
                                             .arg(name, QLatin1String(what))
                                       : QStringLiteral("DROP TRIGGER %1").arg(name)));
        }
    }
};

// What a fresh manager reads: steps and server id of every row.
QList<QPair<qint64, qint64>> onDisk()
{
    QList<QPair<qint64, qint64>> rows;
    const auto store = QXStepDataManager::manager();
    for (const auto &p : store->fetchStepObjectsFrom(at("2000-01-01 00:00"), at("2100-01-01 00:00")).value_or(QList<QXStepObjectPtr>()))
        rows.append({p->stepCount(), p->serverId()});
    // Pairs compare by steps first and then by server id, so sorting makes the lists comparable
    // whatever order the fetch used.
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

TEST_F(StepStoreTest, EveryRefusedWriteAnswersFalseAndLeavesNothingPending)
{
    auto walk = piece("2016-03-05 08:00", "2016-03-05 08:10", 300);
    auto sent = piece("2016-03-05 09:00", "2016-03-05 09:10", 500, 77);
    ASSERT_TRUE(m_store->saveMoreStepObjects({walk, sent}));
    const auto before = onDisk();
    // The day index is taken from the walk's end, the same moment the store files a piece by.
    const qint64 day = DateUtility::unitIndexSince2010WithType(at("2016-03-05 08:10"), DateUtility::DayUnit);
    // Builds a new merged piece on each call, so one refused merge cannot hand a changed object to
    // the next case.
    auto merged = [] { return piece("2016-03-05 08:00", "2016-03-05 09:10", 800, 900); };

    // The writes are wrapped in functions because they must run later, once the triggers are in
    // place.
    struct Case { const char *what; std::function<bool()> write; };
    const Case cases[] = {
        {"a new piece", [&] { return m_store->saveStepInfo(piece("2016-03-05 10:00", "2016-03-05 10:10", 40)); }},
        {"a stored piece changed", [&] { walk->setStepCount(301); return m_store->saveStepInfo(walk); }},
        {"several pieces", [&] { return m_store->saveMoreStepObjects({piece("2016-03-05 10:00", "2016-03-05 10:10", 40),
                                                                      piece("2016-03-05 11:00", "2016-03-05 11:10", 41)}); }},
        {"a downloaded piece binding a stored one", [&] { return m_store->saveMoreStepObjects({piece("2016-03-05 08:00", "2016-03-05 08:10", 300, 501)}); }},
        {"today's merge", [&] { return m_store->replaceStepDatas({walk, sent}, merged()); }},
        {"a day's merge", [&] { return m_store->replaceStepDataOfDay(day, {}, merged()); }},
        {"deleting pieces", [&] { return m_store->deleteStepDatas({walk}); }},
        {"deleting a span", [&] { return m_store->deleteStepDataBegin(at("2016-03-05 07:00"), at("2016-03-05 12:00")); }},
        {"deleting by server id", [&] { return m_store->deleteStepDataByServerId(77); }},
        {"deleting a day", [&] { return m_store->deleteStepDataOfDay(day); }},
        {"deleting the uploaded", [&] { return m_store->deleteAllBackupStepData(); }},
    };
    {
        // The inner scope ends the refusal before the last save. Inside it every case must both
        // answer false and leave the rows as they were, since a write in several steps could fail
        // after the first one.
        RefusingStepTable refusing;
        for (const Case &c : cases) {
            EXPECT_FALSE(c.write()) << c.what;
            EXPECT_EQ(onDisk(), before) << c.what;
        }
    }
    // The same manager's next save carries nothing of what was refused.
    ASSERT_TRUE(m_store->saveStepInfo(piece("2016-03-05 11:30", "2016-03-05 11:40", 7)));
    // The walk still reads 300 on disk although a refused case set it to 301 in memory, and no
    // piece of 40 or 41 steps appears. Only the 7-step piece is new.
    EXPECT_EQ(onDisk(), (QList<QPair<qint64, qint64>>{{7, 0}, {300, 0}, {500, 77}}));
}

TEST_F(StepStoreTest, PiecesReadFromTheServerBindToTheStoredOnes)
{
    auto local = piece("2016-03-05 08:00", "2016-03-05 08:10", 300, 0, 12); // its upload's answer was lost
    // The pause time marks the local piece, so the end of the test can tell whether its row was
    // kept or overwritten.
    local->setPauseTime(12);
    ASSERT_TRUE(m_store->saveMoreStepObjects({local, piece("2016-03-05 09:00", "2016-03-05 09:10", 500, 77, 12)}));

    struct Case { QXStepObjectPtr server; const char *why; };
    // A server piece is matched by its id first of all, or else by span and steps to a stored
    // piece still without one. The 502 piece comes twice to cover a duplicate that is not yet
    // stored when the reply arrives.
    const Case cases[] = {
        {piece("2016-03-05 08:00", "2016-03-05 08:10", 300, 501, 12), "the stored piece whose upload answer was lost"},
        {piece("2016-03-05 09:00", "2016-03-05 09:10", 500, 77, 12), "a piece held under its id"},
        {piece("2016-03-05 10:00", "2016-03-05 10:10", 200, 502, 12), "a piece of another device"},
        {piece("2016-03-05 10:00", "2016-03-05 10:10", 200, 502, 12), "the same again in one reply"},
        {piece("2016-03-05 08:00", "2016-03-05 08:10", 301, 503, 12), "the same span with other steps is another piece"},
    };
    QList<QXStepObjectPtr> reply;
    for (const Case &c : cases)
        reply.append(c.server);
    // The whole reply goes in with one call, so duplicates must be noticed within the batch as
    // well as against the stored rows.
    ASSERT_TRUE(m_store->saveMoreStepObjects(reply));
    // Two stored and five read pieces end as four rows: 501 fills in the local walk, 77 and the
    // second 502 add nothing, and 502 and 503 are new.
    EXPECT_EQ(onDisk(), (QList<QPair<qint64, qint64>>{{200, 502}, {300, 501}, {301, 503}, {500, 77}}));
    // Both 08:00 pieces lie exactly on the bounds, which the range includes.
    const auto stored = m_store->fetchStepObjectsFrom(at("2016-03-05 08:00"), at("2016-03-05 08:10")).value();
    for (const auto &p : stored) {
        if (p->serverId() == 501) {
            EXPECT_EQ(p->pauseTime(), 12) << "the stored piece keeps its own figures";
        }
    }
    EXPECT_TRUE(m_store->allNeedBackStepInfo(12).isEmpty()) << "nothing is left to post again";
}
