#include "Tracks/Services/Recording/RecordingFixture.h"

#include "Core/Setting/SettingManager.h"
#include "Tracks/Services/Recording/SportTypeLocalSelHelper.h"

// Reports by distance: the milestone follows the setting, the kilometre texts follow the
// remainder rule, and a setting of 0 reports at once and then every kilometre.
TEST_F(RecordingTest, DistanceReportsAndTheirMilestones)
{
    SettingManager &settings = SettingManager::defaultManager();
    settings.setSportDataBroadcastType(0);
    settings.setSportDataBroadcastDistance(500);
    start();
    EXPECT_EQ(recorder().nextMilestoneDistance(), 500);
    feed(fix(0, 0));
    feed(fix(1, 123.4)); // 1234 m
    ASSERT_EQ(spoken.size(), 1);
    // A hike shows the moving time among its first three figures, so that time is spoken.
    EXPECT_TRUE(spoken.first().startsWith(QStringLiteral("你已经运动1.2公里,运动耗时"))) << spoken.first().toStdString();
    EXPECT_TRUE(spoken.first().contains(QStringLiteral(",0.5公里耗时"))) << spoken.first().toStdString();
    EXPECT_EQ(recorder().nextMilestoneDistance(), 1500);
    feed(fix(2, 124));
    EXPECT_EQ(spoken.size(), 1);

    recorder().stopRecording();
    spoken.clear();
    settings.setSportDataBroadcastDistance(0);
    start();
    EXPECT_EQ(recorder().nextMilestoneDistance(), 0);
    feed(fix(10, 0));
    feed(fix(11, 205)); // 2050 m
    ASSERT_EQ(spoken.size(), 1);
    EXPECT_TRUE(spoken.first().startsWith(QStringLiteral("你已经运动2公里"))) << spoken.first().toStdString();
    EXPECT_EQ(recorder().nextMilestoneDistance(), 3000);

    // Voice off: nothing is spoken but the milestone still moves on.
    settings.setIsVoiceBroadcastOpen(false);
    feed(fix(12, 315)); // 3150 m
    EXPECT_EQ(spoken.size(), 1);
    EXPECT_EQ(recorder().nextMilestoneDistance(), 4000);
}

TEST_F(RecordingTest, TimeReportsComeEveryIntervalOfRecordingTicks)
{
    SettingManager &settings = SettingManager::defaultManager();
    settings.setSportDataBroadcastType(1);
    settings.setSportDataBroadcastInterval(600);
    start();
    recorder().setDisableAutoPause(true);
    tick(599);
    EXPECT_TRUE(spoken.isEmpty());
    recorder().pauseRecording();
    tick(30); // paused ticks do not count
    recorder().continueRecording();
    recorder().setDisableAutoPause(true);
    EXPECT_TRUE(spoken.isEmpty());
    tick(1);
    ASSERT_EQ(spoken.size(), 1);
    EXPECT_TRUE(spoken.first().startsWith(QStringLiteral("你已经运动了"))) << spoken.first().toStdString();
}

TEST_F(RecordingTest, WhichTimeADistanceReportSpeaks)
{
    struct Case
    {
        QVariantList list;
        qint64 sportType;
        bool moving;
    };
    const Case cases[] = {
        {{0, 1, 3, 4, 5}, -1, true},  {{0, 4, 3, 1, 5}, 1, false}, {{1, 4, 0, 2, 3}, 1, true},
        {{1, 4, 0, 2, 3}, -1, false}, {{0, 2, 3, 1, 4}, 1, true},  {{0, 2, 3, 1, 4}, -1, false},
    };
    for (const Case &c : cases) {
        // A sport runs with track type 0; a track recording with track type 9 ("FlagOther").
        recorder().setTrackType(c.sportType == -1 ? 9 : 0);
        recorder().setSportType(c.sportType);
        SportTypeLocalSelHelper::saveTypeArray(c.list);
        EXPECT_EQ(recorder().isBroadcastSportTimePrior(), c.moving) << c.sportType;
    }
}
