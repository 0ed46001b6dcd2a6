/*
 * Tests how a recording that crosses midnight is cut into one record per local day, and how the
 * days already divided are remembered in a file. A fake recording supplies the points, the sport
 * type and the day's statistics, and the divider asks it for them through its interface. The clock
 * is set to the time of the last fix before a divider is made, so "now" is also the end of the
 * data. Midnight is taken in the zone that the base fixture sets.
 */
#include "Tracks/Services/Recording/SportDayDivider.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Sport/Services/SportHelper.h"
#include "Sport/Services/SportTestSupport.h"
#include "Tracks/Services/Model/TrackPointRecord.h"

#include <QFile>

using platform::Clock;
using sport_test::at;

namespace {

// A sport recording with one fix a minute, from its start to now.
class FakeRecording : public SportDivisionRecording
{
public:
    qint64 type = 1;
    QDateTime start;
    double moveDistance = 0, moveTime = 0;
    int resets = 0;
    QList<TrackPointRecord> points;

    void fixesEveryMinute(const QDateTime &from, const QDateTime &to)
    {
        int i = 0;
        // Both ends are included: 22:00 to 01:30 is 210 minutes and gives 211 points. The times
        // come from at() in UTC, so an hour skipped by the local clock adds no points.
        for (QDateTime t = from; t <= to; t = t.addSecs(60), ++i) {
            TrackPointRecord p;
            // Each step is about 55 metres north, which gives the records a mileage above zero.
            p.latitude = 30.0 + i * 0.0005;
            p.longitude = 120.0;
            p.speed = 1.4;
            p.horizontalAccuracy = 5;
            p.time = double(t.toSecsSinceEpoch());
            points.append(p);
        }
    }

    qint64 sportType() const override { return type; }
    QDateTime startTime() const override { return start; }
    double averageMovingSpeed() const override { return 1.4; }
    double currentDayMoveDistance() const override { return moveDistance; }
    double currentDayMoveTime() const override { return moveTime; }
    QByteArray recordedPointsDataFromDate(const QDateTime &from, const QDateTime &to) const override
    {
        QByteArray data;
        for (const TrackPointRecord &p : points) {
            // Both limits belong to the range, so a fix exactly at midnight falls into the day
            // that starts there and not into one asked for up to 23:59:59.
            if (p.time < double(from.toSecsSinceEpoch()) || p.time > double(to.toSecsSinceEpoch()))
                continue;
            // The data is a plain row of records of kSize bytes, without a header or separators.
            char bytes[TrackPointRecord::kSize];
            p.toBytes(bytes);
            data.append(bytes, TrackPointRecord::kSize);
        }
        return data;
    }
    void resetCurrentDayStatistics() override
    {
        ++resets;
        // Only the statistics are cleared; the points stay.
        moveDistance = moveTime = 0;
    }
    // As the recorder costs it: the sport tables and the account's weight.
    double calories(qint64 sportType, double speed, double minutes) const override
    {
        return SportHelper::caculateCaloriesBySportType(sportType, speed, minutes, false);
    }
};

class SportDayDividerTest : public SportTest
{
protected:
    void SetUp() override
    {
        SportTest::SetUp();
        m_recording.start = at("2016-03-04 22:00");
        m_recording.fixesEveryMinute(m_recording.start, at("2016-03-05 01:30"));
        Clock::setNow(at("2016-03-05 01:30"));
    }
    FakeRecording m_recording;
};

TEST_F(SportDayDividerTest, ARecordingOverMidnightGivesOneRecordPerDay)
{
    // The fragment number of a record comes from the user defaults, so it has to be stored before
    // the record is made.
    platform::UserDefaults::standardUserDefaults().setInteger(41, QStringLiteral("fragmentId"));
    SportDayDivider divider(m_recording);
    const auto first = divider.generateDaySportTrackDataTillDate(at("2016-03-04 23:59:59"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->trackInfo()->startTime(), at("2016-03-04 22:00"));
    EXPECT_EQ(first->trackInfo()->endTime(), at("2016-03-04 23:59:59"));
    // 22:00 to 23:59 are 120 fixes, as the one at 00:00 lies past the limit.
    EXPECT_EQ(first->trackSegments().first().pointCount(), 120u);
    EXPECT_EQ(first->trackInfo()->storeMark(), KorvaTrackInfo::StoreMarkSport);
    EXPECT_EQ(first->trackInfo()->sportType(), 1);
    EXPECT_EQ(first->trackInfo()->trackType(), 8);
    EXPECT_EQ(first->trackInfo()->fragmentId(), 41);
    EXPECT_GT(first->trackInfo()->totalMileage(), 0);

    // The start follows from the day of the limit: the recording began at 22:00 the evening
    // before, yet this record opens at midnight and holds the 91 fixes up to 01:30.
    const auto second = divider.generateDaySportTrackDataTillDate(Clock::now());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->trackInfo()->startTime(), at("2016-03-05 00:00")) << "the new day starts at midnight";
    EXPECT_EQ(second->trackInfo()->endTime(), at("2016-03-05 01:30"));
    EXPECT_EQ(second->trackSegments().first().pointCount(), 91u);

    // Changing the type after the divider was made still has an effect, because it asks the
    // recording anew for each record.
    m_recording.type = -1;
    EXPECT_FALSE(divider.generateDaySportTrackDataTillDate(Clock::now())) << "no sport, no record";
}

// On the night the clocks go forward the day of 23 hours still starts at its own midnight.
class SportDayDividerDaylightSavingTest : public SportTest
{
protected:
    // The zone goes to the base constructor, so it is already in force when the test body calls
    // at().
    SportDayDividerDaylightSavingTest() : SportTest("Europe/Berlin") {}
};

TEST_F(SportDayDividerDaylightSavingTest, TheDayOfTheChangeStartsAtItsMidnight)
{
    FakeRecording recording;
    recording.start = at("2024-03-30 23:00");
    recording.fixesEveryMinute(recording.start, at("2024-03-31 04:00"));
    Clock::setNow(at("2024-03-31 04:00"));
    SportDayDivider divider(recording);
    const auto day = divider.generateDaySportTrackDataTillDate(Clock::now());
    ASSERT_TRUE(day);
    // Midnight is still at UTC+1 while 04:00 is at UTC+2. Using the later offset for midnight
    // would put the start an hour too early, at 23:00 on the 30th.
    EXPECT_EQ(day->trackInfo()->startTime(), at("2024-03-31 00:00"));
    // 00:00 to 04:00 local is three hours of fixes.
    EXPECT_EQ(day->trackSegments().first().pointCount(), 181u);
    EXPECT_EQ(SportDayDivider::dayKey(at("2024-03-31 03:30")), QStringLiteral("2024-3-31"));
}

TEST_F(SportDayDividerTest, RangesNeedTwoPoints)
{
    SportDayDivider divider(m_recording);
    // Within these 30 seconds only the fix at 22:00 is found.
    EXPECT_FALSE(divider.generateRecordDataFrom(at("2016-03-04 22:00"), at("2016-03-04 22:00:30")))
        << "one point record is no record";
    const auto two = divider.generateRecordDataFrom(at("2016-03-04 22:00"), at("2016-03-04 22:01"));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->trackSegments().first().pointCount(), 2u);
    // Without limits the range is the whole recording, 211 points.
    const auto whole = divider.generateRecordDataFrom(std::nullopt, std::nullopt);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->trackSegments().first().pointCount(), m_recording.points.size());
}

TEST_F(SportDayDividerTest, DividedDaysSurviveARestartUntilCleared)
{
    // Month and day are written without leading zeros.
    EXPECT_EQ(SportDayDivider::dayKey(at("2016-03-05 10:00")), QStringLiteral("2016-3-5"));
    {
        // This divider is gone at the closing brace, so the next one has to learn of the marked
        // day from the file.
        SportDayDivider divider(m_recording);
        EXPECT_FALSE(divider.hasSportDataBeenDividedForDay(at("2016-03-04 12:00")));
        // The mark is for the local day, not the moment: set with 23:00, it is found with 01:00 of
        // the same date.
        EXPECT_TRUE(divider.markSportDataHasBennDividedForDay(at("2016-03-04 23:00"), nullptr));
        EXPECT_TRUE(divider.hasSportDataBeenDividedForDay(at("2016-03-04 01:00")));
        EXPECT_FALSE(divider.hasSportDataBeenDividedForDay(at("2016-03-05 01:00")));
    }
    ASSERT_TRUE(QFile::exists(SportDayDivider::arcPath()));
    SportDayDivider resumed(m_recording);
    EXPECT_TRUE(resumed.hasSportDataBeenDividedForDay(at("2016-03-04 08:00"))) << "read back after a restart";
    m_recording.moveDistance = 100;
    // Clearing removes the file and the marks held in memory, and resets the recording's
    // statistics once.
    resumed.clearDivideRecordData();
    EXPECT_FALSE(QFile::exists(SportDayDivider::arcPath()));
    EXPECT_FALSE(resumed.hasSportDataBeenDividedForDay(at("2016-03-04 08:00")));
    EXPECT_EQ(m_recording.resets, 1);

    // A damaged file must not stop the divider: it starts with no days marked, and the next mark
    // writes a file that a new divider can read.
    QFile broken(SportDayDivider::arcPath());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not an archive");
    broken.close();
    SportDayDivider afterDamage(m_recording);
    EXPECT_FALSE(afterDamage.hasSportDataBeenDividedForDay(at("2016-03-04 08:00"))) << "an unreadable map is empty";
    EXPECT_TRUE(afterDamage.markSportDataHasBennDividedForDay(at("2016-03-04 08:00"), nullptr));
    EXPECT_TRUE(SportDayDivider(m_recording).hasSportDataBeenDividedForDay(at("2016-03-04 08:00")));
}

TEST_F(SportDayDividerTest, CurrentDayCaloriesByTheRecordedSport)
{
    SportDayDivider divider(m_recording);
    m_recording.moveDistance = 3000;
    m_recording.moveTime = 1800; // 6 km/h for 30 minutes: the second walking band
    // 0.154 * 60 * 30 is 277.2. Below, the type alone changes to 2 and the result drops to 122.4,
    // so the sport is looked up at each call.
    EXPECT_NEAR(divider.currentDayCalories(), 0.154 * 60 * 30, 1e-9);
    m_recording.type = 2;
    EXPECT_NEAR(divider.currentDayCalories(), 0.068 * 60 * 30, 1e-9);
    // Without moving time there is no speed to work out from 3000 / 0, and the result has to be
    // exactly 0.
    m_recording.moveTime = 0;
    EXPECT_EQ(divider.currentDayCalories(), 0);
}

} // namespace
