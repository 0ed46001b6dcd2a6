/*
 * Checks that what the recorder puts in the shared defaults comes back correctly through the
 * widget's reader. Most tests drive the recorder through the fixture (start, feed, tick, stop) or
 * write the suite store directly, then ask TodayDataHelper, whose calls take no recorder and so
 * answer from stored state. The selection helper is compared with that reader over the same track
 * and sport types. The last test works one level lower and watches the store's file on disk, to
 * tell whether a save took place at all.
 */
#include "Tracks/Services/Recording/RecordingFixture.h"

#include "TodayWidget/Shared/TodayDataHelper.h"
#include "Tracks/Services/Recording/SportTypeLocalSelHelper.h"

#include <QFile>

#include <sys/stat.h>

using namespace todaydata;

// With status 2 or 3 the heartbeat has to be under two seconds old: an age of 1.9 is live, exactly
// 2.0 is not. With no heartbeat stored the status alone decides, so 2 is live and 0 is not.
TEST_F(RecordingTest, WidgetCountsARecordingLiveOnlyWhileTheHeartbeatIsFresh)
{
    struct Case
    {
        qint64 status;
        std::optional<double> age;
        bool live;
    };
    const Case cases[] = {
        {2, 1.9, true}, {2, 2.0, false}, {2, std::nullopt, true}, {0, 0.0, false}, {0, std::nullopt, false}, {3, 0.5, true},
    };
    for (const Case &c : cases) {
        suite().setInteger(c.status, kTrackRecordingStatus);
        // The suite keeps its values between rows, so a row without an age must remove the key;
        // otherwise the 2.0 of the second row would decide the third.
        if (c.age)
            suite().setObject(platform::Clock::now().addMSecs(-qint64(*c.age * 1000)), kAppActiveTimestamp);
        else
            suite().removeObjectForKey(kAppActiveTimestamp);
        EXPECT_EQ(TodayDataHelper::isRecording(), c.live) << c.status << " " << c.age.value_or(-1);
    }
}

// The application and the widget read one table; the widget knows fewer types.
TEST_F(RecordingTest, TypeKeysOfTheApplicationAndTheWidget)
{
    struct Case
    {
        qint64 trackType;
        qint64 sportType;
        std::optional<QString> application;
        std::optional<QString> widget;
    };
    // The widget's gaps go by type, not by key: sport 18 gives FlagHike on both sides, while track
    // type 8 gives it in the application alone.
    const Case cases[] = {
        {0, 1, QStringLiteral("FlagRun"), QStringLiteral("FlagRun")},
        {2, -1, QStringLiteral("FlagBike"), std::nullopt},
        {7, -1, QStringLiteral("FlagOther"), QStringLiteral("FlagOther")},
        {1, -1, QStringLiteral("FlagCar"), QStringLiteral("FlagCar")},
        {8, -1, QStringLiteral("FlagHike"), std::nullopt},
        {0, 6, QStringLiteral("FlagOther"), std::nullopt},
        {0, 18, QStringLiteral("FlagHike"), QStringLiteral("FlagHike")},
        {0, -1, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        // Neither getKey takes an argument, so both setters have to reach the state that the two
        // helpers read.
        recorder().setTrackType(qint8(c.trackType));
        recorder().setSportType(c.sportType);
        EXPECT_EQ(SportTypeLocalSelHelper::getKey(), c.application) << c.trackType << "/" << c.sportType;
        EXPECT_EQ(TodayDataHelper::getKey(), c.widget) << c.trackType << "/" << c.sportType;
    }
    // A track type and a sport given together name no key, although track type 2 alone is FlagBike
    // and sport 1 alone is FlagRun.
    EXPECT_FALSE(SportTypeLocalSelHelper::keyForTrackRecordingDicDataFlagWithTrackOrSport(2, 1));
}

TEST_F(RecordingTest, DataItemListsStartFromTheDefaultsAndChangesReachBothStores)
{
    recorder().setTrackType(0);
    recorder().setSportType(1);
    const auto runList = SportTypeLocalSelHelper::sportTypeArray();
    ASSERT_TRUE(runList);
    EXPECT_EQ(*runList, (QVariantList{0, 3, 1, 5, 8}));
    // The test has saved nothing yet, but once the default list has been read both stores hold an
    // entry.
    EXPECT_TRUE(standard().objectForKey(kDataItemLists).isValid());
    EXPECT_TRUE(suite().objectForKey(kDataItemLists).isValid());

    recorder().setSportType(3);
    SportTypeLocalSelHelper::saveTypeArray({2, 0, 1, 3, 10});
    // The lists of all types share one dictionary under one key, so saving the list for sport 3
    // must leave the run list as it was, in both stores.
    for (platform::UserDefaults *store : {&standard(), &suite()}) {
        const QVariantMap lists = store->dictionaryForKey(kDataItemLists);
        EXPECT_EQ(lists.value(QStringLiteral("FlagMountain")).toList(), (QVariantList{2, 0, 1, 3, 10}));
        EXPECT_EQ(lists.value(QStringLiteral("FlagRun")).toList(), (QVariantList{0, 3, 1, 5, 8}));
    }
    EXPECT_EQ(TodayDataHelper::sportTypeArray(), (QVariantList{2, 0, 1, 3, 10}));
}

TEST_F(RecordingTest, RecorderMirrorsItsFiguresAndTheReaderDerivesPaces)
{
    start();
    // The second argument counts steps of 10 m, so the two fixes lie 100 m apart; the last one is
    // the speed.
    feed(fix(0, 0, 100, 5, 2.5));
    feed(fix(1, 10, 100, 5, 2.5));
    tick(4);
    EXPECT_EQ(TodayDataHelper::trackRecordingStatus(), 2u);
    EXPECT_EQ(TodayDataHelper::trackType(), 8);
    EXPECT_EQ(TodayDataHelper::moveTime(), 4);
    EXPECT_NEAR(TodayDataHelper::totalDistence(), 100, 0.5);
    // 100 m over 4 s of moving time gives 25, not the 2.5 the fixes report: the average rests on
    // distance and time.
    EXPECT_NEAR(TodayDataHelper::averageMovingSpeed(), 25, 0.2);
    // The current pace rests on the reported speed instead: 2.5 m/s is 150 m a minute, so a
    // kilometre takes 1000 / 150, about 6.67 minutes.
    EXPECT_NEAR(TodayDataHelper::currentTimePerKm(), 1000.0 / 150.0, 1e-6);
    EXPECT_TRUE(TodayDataHelper::isRecording());
    EXPECT_TRUE(suite().objectForKey(kFirstPoint).isValid());
    EXPECT_DOUBLE_EQ(TodayDataHelper::lastRecordingPoint()->value(kPointSpeed).toDouble(), 2.5);

    platform::Heading heading;
    heading.trueHeading = 123.456789;
    platform::NotificationCenter::defaultCenter().post(HeadingDidUpdateNote{heading});
    // The heading is kept in float precision. The next check shows that this sample changes when
    // narrowed, so the two cannot both pass on an unrounded double.
    EXPECT_DOUBLE_EQ(TodayDataHelper::lastHeading(), double(float(123.456789)));
    EXPECT_NE(TodayDataHelper::lastHeading(), 123.456789);

    // After the stop: idle, no sport, figures reset, the start time kept.
    recorder().stopRecording();
    EXPECT_EQ(TodayDataHelper::trackRecordingStatus(), 0u);
    EXPECT_EQ(TodayDataHelper::sportType(), -1);
    EXPECT_EQ(TodayDataHelper::totalDistence(), 0);
    EXPECT_EQ(TodayDataHelper::moveTime(), 0);
    EXPECT_GT(TodayDataHelper::startTime(), 0);
    // With distance and moving time back at 0, the pace reads 0 and not infinity or NaN.
    EXPECT_EQ(TodayDataHelper::averageMovingTimePerKm(), 0.0f);
}

// From an hour up the text is hours and minutes with the seconds dropped: 3725 s is 1 h 2 min 5 s,
// shown as 01:02. Below that it is minutes and seconds, so 125 s is 02:05.
TEST_F(RecordingTest, ReaderTimeText)
{
    EXPECT_EQ(TodayDataHelper::formatedStringFromTimeInterval(3725), QStringLiteral("01:02"));
    EXPECT_EQ(TodayDataHelper::formatedStringFromTimeInterval(125), QStringLiteral("02:05"));
    EXPECT_EQ(TodayDataHelper::formatedStringFromTimeInterval(0), QStringLiteral("00:00"));
}

namespace {
// A save replaces the file: inode and time tell whether anything was written.
QByteArray fileStamp(const QString &path)
{
    struct stat st{};
    // A failed stat gives an empty stamp. Two of those would compare equal, so the caller rules
    // out an empty one first.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QByteArray::number(qulonglong(st.st_ino)) + '/' + QByteArray::number(qlonglong(st.st_mtim.tv_nsec));
}
} // namespace

// An idle application leaves the widget's file alone, heartbeat and compass included; a start
// stamps the heartbeat with the status, so the widget shows the recording at once, and each
// second of the recording is one save.
TEST_F(RecordingTest, TheWidgetFileChangesOnlyWithWhatTheWidgetShows)
{
    // An hour-old heartbeat makes a refresh easy to see, and it would keep the recording from
    // counting as live after the start unless the start stamps a new one.
    const QDateTime stale = platform::Clock::now().addSecs(-3600);
    suite().setObject(stale, kAppActiveTimestamp);
    tick();
    const QByteArray idle = fileStamp(suite().filePath());
    ASSERT_FALSE(idle.isEmpty());
    platform::Heading heading;
    heading.trueHeading = 42;
    tick(3);
    platform::NotificationCenter::defaultCenter().post(HeadingDidUpdateNote{heading});
    settle();
    // Flushes whatever is pending, so an equal stamp below also means that no change was waiting
    // to be written.
    EXPECT_TRUE(suite().synchronize());
    EXPECT_EQ(fileStamp(suite().filePath()), idle);
    EXPECT_EQ(suite().objectForKey(kAppActiveTimestamp).toDateTime(), stale);
    EXPECT_FALSE(suite().objectForKey(kLastHeading).isValid());

    start();
    EXPECT_TRUE(TodayDataHelper::isRecording()) << "no tick needed";
    for (int second = 1; second <= 2; ++second) {
        // Flushed before the stamp is taken, so the difference seen afterwards comes from the
        // tick.
        EXPECT_TRUE(suite().synchronize());
        const QByteArray before = fileStamp(suite().filePath());
        tick();
        EXPECT_NE(fileStamp(suite().filePath()), before) << second;
        EXPECT_EQ(TodayDataHelper::moveTime(), second);
    }
}
