#include "TodayWidgetFixture.h"

#include "support/TestUtilities.h"

#include <QFile>

using namespace todaydata;

class TodayWidgetSuiteCopyTest : public TodayWidgetTest
{
};

// The widget answers from a copy that a save of the suite's file refreshes, not from the file
// on every call.
TEST_F(TodayWidgetSuiteCopyTest, TheCopyFollowsSavesOfTheSuite)
{
    suite().setDouble(100, kTotalDistance);
    TodayDataHelper::followSuiteChanges();
    ASSERT_TRUE(TodayDataHelper::followsSuiteChanges());
    EXPECT_EQ(TodayDataHelper::totalDistence(), 100);

    suite().setDouble(200, kTotalDistance);
    EXPECT_EQ(TodayDataHelper::totalDistence(), 100) << "a copy until the change is seen";
    EXPECT_TRUE(testing_support::waitUntil([] { return TodayDataHelper::totalDistence() == 200; }));

    // Each save replaces the file; the copy keeps following.
    for (int status : {2, 1, 0}) {
        suite().setInteger(status, kTrackRecordingStatus);
        EXPECT_TRUE(testing_support::waitUntil([status] { return TodayDataHelper::trackRecordingStatus() == quint64(status); }))
            << status;
    }

    // A removed suite reads as empty.
    QFile::remove(suite().filePath());
    EXPECT_TRUE(testing_support::waitUntil([] { return TodayDataHelper::totalDistence() == 0; }));
}
