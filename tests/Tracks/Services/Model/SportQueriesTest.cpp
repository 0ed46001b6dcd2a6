/*
 * Checks the statistics that the track store derives from sport records: sums per day, month and
 * year, lists of records per day, and removal of backed-up sports. Each test saves a few records
 * with known end times and mileages and then queries the manager, so expected numbers can be
 * worked out from the records at the top of the test. Units are passed as numbers, where 2 groups
 * by day, 3 by month and 4 by year. Ranges are a start position and a length, counted in groups
 * and not in records.
 */
#include "Tracks/Services/Store/TrackStoreFixture.h"

#include "Base/Dates/DateUtility.h"

namespace {

// One record to store. The text is only borrowed, so it must outlive the addSport() call that
// takes it.
struct Sport
{
    const char *end; // local time
    double metres;
    quint64 steps;
};

} // namespace

class SportQueriesTest : public TrackStoreTest
{
protected:
    // Saves a summary built from s and returns the same object, so that tests can watch the
    // manager change it later. A sportId of 0 means the server does not know the record.
    KorvaTrackInfoPtr addSport(const Sport &s, qint16 mark = KorvaTrackInfo::StoreMarkSport, qint64 sportId = 0)
    {
        KorvaTrackInfoPtr info = summary(QStringLiteral("%1 %2").arg(QLatin1String(s.end)).arg(s.metres), mark,
                                         at(QString::fromLatin1(s.end)));
        info->setTotalMileage(s.metres);
        info->setStepCount(s.steps);
        info->setCaloriesExhausted(s.metres / 10);
        info->setSportType(1);
        info->setSportId(sportId);
        // An ASSERT would not compile here, because it needs a function returning void.
        EXPECT_TRUE(m_manager->saveTrackRecord(info));
        return info;
    }
};

TEST_F(SportQueriesTest, NoSportRecordMeansNoUnits)
{
    // A plain track makes sure that the store is not empty, so the queries must filter by kind and
    // not merely find no rows.
    storedTrack(QStringLiteral("just a track"));
    for (int unit : {0, 2, 3, 4}) {
        // "No earliest unit" needs its own marker, since 0 is a possible unit index.
        EXPECT_EQ(m_manager->earlistSportsUnitValueOfType(unit), TrackDataManager::kNSNotFound);
        EXPECT_EQ(m_manager->numberOfSportsUnitByType(unit, at("2024-05-01 10:00")), 0u);
    }
    EXPECT_FALSE(m_manager->dailySportsRecordInRange({0, 5}));
    EXPECT_FALSE(m_manager->lastSportInfo());
}

TEST_F(SportQueriesTest, TotalsPerDayWeekMonthAndYearNewestFirst)
{
    // March 4 adds up to 1500.4 + 2000.7 = 3501.1, all of March to 4501.1 and 2024 to 5001.1; the
    // fractions are gone in the results. The December record is saved last, so order of saving
    // cannot pass for order of time.
    addSport({"2024-03-04 08:00", 1500.4, 100});
    addSport({"2024-03-04 19:00", 2000.7, 200});
    addSport({"2024-03-20 07:00", 1000.0, 50});
    addSport({"2024-04-02 07:00", 500.0, 10});
    addSport({"2023-12-31 07:00", 800.0, 0});
    storedTrack(QStringLiteral("not a sport")); // never counted

    const auto days = m_manager->sportsMilesAndCaloriesSumValueBasedOnUnit(2, {0, 10});
    ASSERT_TRUE(days);
    ASSERT_EQ(days->size(), 4);
    // Newest first, the days are April 2, March 20, March 4 and December 31, which puts the day
    // with two records at index 2.
    const QVariantMap newest = days->at(0), twoOnOneDay = days->at(2);
    EXPECT_EQ(newest.value("date").toInt(), 2);
    EXPECT_EQ(newest.value("month").toInt(), 4);
    EXPECT_EQ(twoOnOneDay.value("date").toInt(), 4);
    EXPECT_EQ(twoOnOneDay.value("totalMileage").toLongLong(), 3501) << "sums are whole numbers";
    EXPECT_EQ(twoOnOneDay.value("count").toLongLong(), 2);
    EXPECT_EQ(twoOnOneDay.value("stepCount").toLongLong(), 300);
    EXPECT_EQ(twoOnOneDay.value("daysSince").toLongLong(),
              DateUtility::unitIndexSince2010WithType(at("2024-03-04 08:00"), DateUtility::DayUnit));

    struct Case { int unit; StoreRange range; QList<qint64> mileage; const char *why; };
    // The range {1, 2} skips April 2 and takes the next two days, hence 1000 and 3501.
    const Case cases[] = {
        {3, {0, 10}, {500, 4501, 800}, "months of 2024-04, 2024-03, 2023-12"},
        {4, {0, 10}, {5001, 800}, "years"},
        {2, {1, 2}, {1000, 3501}, "a window of days"},
        {3, {3, 5}, {}, "a window past the end"},
    };
    for (const Case &c : cases) {
        QList<qint64> got;
        // value_or() treats "no result" and an empty list alike, which lets the window past the
        // end use the same loop.
        for (const QVariantMap &total : m_manager->sportsMilesAndCaloriesSumValueBasedOnUnit(c.unit, c.range).value_or(QList<QVariantMap>()))
            got << total.value("totalMileage").toLongLong();
        EXPECT_EQ(got, c.mileage) << c.why;
    }
    // This overload takes a year in place of a range and returns its months that have records,
    // here March and April.
    const auto year2024 = m_manager->sportsMilesAndCaloriesSumValueBasedOnUnit(3, 2024);
    ASSERT_TRUE(year2024);
    EXPECT_EQ(year2024->size(), 2);

    const qint64 march = DateUtility::unitIndexSince2010WithType(at("2024-03-04 08:00"), DateUtility::MonthUnit);
    EXPECT_EQ(m_manager->sportsMilesAndCaloriesSumValueOfValue(quint64(march), 3)->value("totalMileage").toLongLong(), 4501);
    // Unit indexes run on across the turn of the year, so December 2023 is three below March 2024.
    EXPECT_EQ(m_manager->earlistSportsUnitValueOfType(3), march - 3);
    // Counts the span of months and not those with records: January and February are empty but
    // still part of the 5.
    EXPECT_EQ(m_manager->numberOfSportsUnitByType(3, at("2024-04-15 12:00")), 5u) << "December to April, both included";
    // The result is unsigned, so a span that would be negative has to end at 0 instead of wrapping
    // round.
    EXPECT_EQ(m_manager->numberOfSportsUnitByType(3, at("2023-01-15 12:00")), 0u) << "a date before the earliest unit";
    // Last means the latest end time: April 2 with 500 m, although the December record was saved
    // after it.
    EXPECT_EQ(m_manager->lastSportInfo()->totalMileage(), 500.0);
}

TEST_F(SportQueriesTest, ADateKeepsOutLaterRecordsThatHaveSteps)
{
    addSport({"2024-03-04 08:00", 1000, 100});
    addSport({"2024-03-04 20:00", 2000, 300}); // after the date, with steps
    addSport({"2024-03-04 21:00", 4000, 0});   // after the date, without steps
    const QDateTime noon = at("2024-03-04 12:00");
    const qint64 day = DateUtility::unitIndexSince2010WithType(noon, DateUtility::DayUnit);

    // The date filters out only records that are both later and have steps. Of the three, 2000 m
    // drops out, leaving 1000 + 4000 = 5000 m and a count of 2.
    const auto before = m_manager->sportsMilesAndCaloriesSumValueOfValue(quint64(day), 2, noon);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->value("totalMileage").toLongLong(), 5000);
    EXPECT_EQ(before->value("count").toLongLong(), 2);
    EXPECT_EQ(m_manager->sportsMilesAndCaloriesSumValueOfValue(quint64(day), 2)->value("totalMileage").toLongLong(), 7000)
        << "without a date every record counts";
    // The range query must apply the same date rule as the single-unit query above.
    const auto inRange = m_manager->sportsMilesAndCaloriesSumValueBasedOnUnit(2, {0, 5}, noon);
    ASSERT_TRUE(inRange);
    EXPECT_EQ(inRange->first().value("totalMileage").toLongLong(), 5000);
    // A day without records gives no value, not a row of zeros.
    EXPECT_FALSE(m_manager->sportsMilesAndCaloriesSumValueOfValue(quint64(day + 1), 2));
}

TEST_F(SportQueriesTest, DayListsOfAWindowAndOfAStatisticUnit)
{
    for (int d = 1; d <= 7; ++d) {
        // The qPrintable() buffer lasts until the end of the full expression, which covers the
        // call; keeping the Sport for later would leave its pointer dangling. The day is padded to
        // two digits to match the other date texts.
        addSport({qPrintable(QStringLiteral("2024-06-%1 08:00").arg(d, 2, 10, QLatin1Char('0'))), 100.0 * d, 0});
        addSport({qPrintable(QStringLiteral("2024-06-%1 18:00").arg(d, 2, 10, QLatin1Char('0'))), 100.0 * d + 1, 0});
    }
    // Five means five days, so ten of the fourteen records come back, from June 7 down to June 3.
    const auto lists = m_manager->dailySportsRecordInRange({0, 5});
    ASSERT_TRUE(lists);
    ASSERT_EQ(lists->size(), 5);
    QList<int> dates;
    for (const QVariantMap &day : *lists)
        dates << day.value("date").toInt();
    EXPECT_EQ(dates, (QList<int>{7, 6, 5, 4, 3}));
    const auto records = lists->first().value("records").value<KorvaTrackInfoList>();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0]->totalMileage(), 701.0) << "newest end first";

    // The days within one week, and the groups of a month.
    const qint64 week = DateUtility::unitIndexSince2010WithType(at("2024-06-05 08:00"), DateUtility::WeekOfYearUnit);
    const auto weekDays = m_manager->dailySportsRecordForStatisticUnit({{"weekSince", week}}, {0, 10});
    ASSERT_TRUE(weekDays);
    // Week membership is recomputed from every record's end time, so the test need not know on
    // which weekday a week begins.
    for (const QVariantMap &day : *weekDays) {
        for (const KorvaTrackInfoPtr &r : day.value("records").value<KorvaTrackInfoList>())
            EXPECT_EQ(DateUtility::unitIndexSince2010WithType(r->endTime(), DateUtility::WeekOfYearUnit), week);
    }
    // Groups the month by day and picks the newest three groups, yet returns them in ascending
    // order, the opposite of dailySportsRecordInRange().
    const auto byDay = m_manager->sportsRecordForStatisticUnit({{"monthSince", DateUtility::unitIndexSince2010WithType(at("2024-06-05 08:00"), 3)}},
                                                               {0, 3}, 2);
    ASSERT_TRUE(byDay);
    QList<int> groupDates;
    for (const QVariantMap &group : *byDay)
        groupDates << group.value("date").toInt();
    EXPECT_EQ(groupDates, (QList<int>{5, 6, 7})) << "the newest groups, oldest first";
}

TEST_F(SportQueriesTest, SignOutRemovesTheRecordsTheServerKnows)
{
    // Four records cover the outcomes: a backed-up sport, one never backed up, a backed-up sport
    // that is also a track, and a backed-up sport with point files.
    KorvaTrackInfoPtr known = addSport({"2024-03-04 08:00", 1000, 10}, KorvaTrackInfo::StoreMarkSport, 501);
    KorvaTrackInfoPtr local = addSport({"2024-03-05 08:00", 1000, 10}, KorvaTrackInfo::StoreMarkSport, 0);
    KorvaTrackDataPtr withPoints = storedTrack(QStringLiteral("track and sport"), 3);
    withPoints->trackInfo()->setSportId(502);
    withPoints->trackInfo()->setPointNum(3);
    ASSERT_TRUE(m_manager->saveTrackRecord(withPoints->trackInfo()));
    KorvaTrackDataPtr sportWithFiles = storedTrack(QStringLiteral("sport with points"), 2);
    sportWithFiles->trackInfo()->setSportId(503);
    ASSERT_TRUE(m_manager->saveTrackRecord(sportWithFiles->trackInfo()));
    // The path is found through the store ID, so it must be fetched before the removal, which
    // clears the ID of removed records.
    const QString files = TrackDataManager::pointsCachePathForTrackFileName(
        m_manager->fileNameForTrackOfStoreID(sportWithFiles->trackInfo()->storeID()));
    ASSERT_TRUE(QFile::exists(files));
    // Sports with and without a track record must split the whole set, with none missed or counted
    // twice.
    EXPECT_EQ(m_manager->numberOfLocalSportsWhichHasTrackRecord(true) + m_manager->numberOfLocalSportsWhichHasTrackRecord(false),
              m_manager->numberOfLocalSports());

    // Removal goes through manager() while the checks read through m_manager, so both must work on
    // the same store.
    EXPECT_TRUE(TrackDataManager::manager()->removeAllBackedUpSports());
    EXPECT_EQ(m_manager->numberOfLocalSports(), 1);
    EXPECT_TRUE(known->storeID().isEmpty());
    EXPECT_FALSE(local->storeID().isEmpty()) << "never backed up: kept";
    EXPECT_EQ(withPoints->trackInfo()->storeMark(), KorvaTrackInfo::StoreMarkTrack) << "now only a track record";
    EXPECT_EQ(m_manager->numberOfLocalTracks(), 1);
    EXPECT_FALSE(QFile::exists(files)) << "a sport-only record goes with its files";
}
