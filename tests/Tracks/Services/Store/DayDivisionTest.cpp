#include "Tracks/Services/Recording/RecordingFixture.h"

#include "Platform/Foundation/Shared.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QTimeZone>

#include <algorithm>
#include <ctime>

namespace {
// Runs the test in a time zone with daylight saving; puts the old zone back after.
class ZoneGuard
{
public:
    explicit ZoneGuard(const char *zone)
        : m_old(qgetenv("TZ"))
        , m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneGuard()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    bool m_had;
};

QDateTime local(int month, int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, minute, second), Qt::LocalTime).toUTC();
}
} // namespace

// A sport from 22:00 on 30 March to 02:00 on 1 April in Berlin crosses two midnights and the
// night the clocks go forward: it is stored as three day records cut at local midnight, with
// one fragment id.
TEST_F(RecordingTest, SportAcrossMidnightsAndADaylightSavingChangeIsStoredPerLocalDay)
{
    ZoneGuard zone("Europe/Berlin");
    const QDateTime begin = local(3, 30, 22);
    const QDateTime end = local(4, 1, 2);
    platform::Clock::setNow(begin);
    start(1, 0);
    // A fix every ten minutes, 100 m apart.
    int n = 0;
    for (QDateTime t = begin; t <= end; t = t.addSecs(600), ++n) {
        platform::Clock::setNow(t);
        feed(platform::Location({kLatitude + n * 10 * kDegreesPer10m, kLongitude}, 100, 5, 5, 0, 1.5, t));
    }
    platform::Clock::setNow(end);
    bool called = false;
    recorder().stopCurrentTrackRecordingTaskBySaveType(TrackRecordingManager::SaveSportOnly,
                                                       [&](const KorvaTrackDataPtr &) { called = true; });
    settle();
    ASSERT_TRUE(called);

    auto store = TrackDataManager::manager();
    const KorvaTrackInfoPtr last = store->lastSportInfo();
    ASSERT_TRUE(last);
    EXPECT_GT(last->fragmentId(), 0);
    auto days = store->sportsRecordByFragmentId(last->fragmentId(), KorvaTrackInfo::StoreMarkSport);
    ASSERT_TRUE(days);
    ASSERT_EQ(days->size(), 3);
    std::sort(days->begin(), days->end(), [](const auto &a, const auto &b) { return a->startTime() < b->startTime(); });
    EXPECT_EQ(days->at(0)->startTime(), begin);
    EXPECT_EQ(days->at(0)->endTime(), local(3, 30, 23, 59, 59));
    EXPECT_EQ(days->at(1)->startTime(), local(3, 31, 0));
    EXPECT_EQ(days->at(1)->endTime(), local(3, 31, 23, 59, 59));
    EXPECT_EQ(days->at(2)->startTime(), local(4, 1, 0));
    EXPECT_EQ(days->at(2)->endTime(), end);
    // The short day of the clock change still holds its 23 hours of points.
    EXPECT_NEAR(days->at(1)->totalMileage(), 23 * 6 * 100 - 100, 150);
    EXPECT_EQ(store->numberOfLocalSports(), 3);
}

TEST_F(RecordingTest, DayDivisionMarksFinishedDaysOnceAndOnlyInTheForeground)
{
    const QDateTime begin = m_t0;
    platform::Clock::setNow(begin);
    start(1, 0);
    for (int i = 0; i < 6; ++i)
        feed(fix(i * 600, i * 10));
    // The next day: the day change stores yesterday once.
    platform::Clock::setNow(begin.addDays(1));
    bool active = false;
    TrackRecordingManager::links().applicationIsActive = [&active] { return active; };
    recorder().autoCreateSportDataTillDate(std::nullopt);
    EXPECT_EQ(TrackDataManager::manager()->numberOfLocalSports(), 0);
    active = true;
    recorder().autoCreateSportDataTillDate(std::nullopt);
    recorder().autoCreateSportDataTillDate(std::nullopt);
    EXPECT_EQ(TrackDataManager::manager()->numberOfLocalSports(), 1);
    EXPECT_TRUE(recorder().hasSportDataBeenDividedForDay(begin));
    EXPECT_TRUE(QFile::exists(TrackRecordingManager::arcPath()));
    recorder().stopRecording();
    EXPECT_FALSE(QFile::exists(TrackRecordingManager::arcPath()));
}

// A day the store refuses is not marked divided, so the next division stores it; a process
// killed after storing a day but before marking it finds the stored day at the next launch
// and does not store it again.
TEST_F(RecordingTest, ADividedDayIsStoredOnceWhateverFailsBetweenItsWrites)
{
    const QDateTime begin = m_t0;
    platform::Clock::setNow(begin);
    start(1, 0);
    for (int i = 0; i < 6; ++i)
        feed(fix(i * 600, i * 10));
    platform::Clock::setNow(begin.addDays(1));
    auto store = TrackDataManager::manager();

    refuseNewRows(true);
    EXPECT_FALSE(recorder().autoCreateSportDataTillDate(std::nullopt));
    refuseNewRows(false);
    EXPECT_EQ(store->numberOfLocalSports(), 0);
    EXPECT_FALSE(recorder().hasSportDataBeenDividedForDay(begin)) << "a refused day is tried again";

    EXPECT_TRUE(recorder().autoCreateSportDataTillDate(std::nullopt));
    EXPECT_EQ(store->numberOfLocalSports(), 1);
    EXPECT_TRUE(recorder().hasSportDataBeenDividedForDay(begin));

    // Killed before the day was marked: the next launch resumes the recording and divides again.
    settle();
    ASSERT_TRUE(QFile::remove(TrackRecordingManager::arcPath()));
    platform::Shared<TrackRecordingManager>::reset();
    ASSERT_TRUE(recorder().hasUnfinishedRecordingTask());
    recorder().resumeUnfinishedRecording();
    settle();
    EXPECT_TRUE(recorder().autoCreateSportDataTillDate(std::nullopt));
    EXPECT_EQ(TrackDataManager::manager()->numberOfLocalSports(), 1) << "the stored day is not stored twice";
    EXPECT_TRUE(recorder().hasSportDataBeenDividedForDay(begin)) << "and it is marked now";
}
