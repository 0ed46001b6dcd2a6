/*
 * Checks the step ring view together with the step store and the step engine that feed it. Stored
 * pieces give the sum saved for today, and steps sent to the engine are added on top once they
 * count. The fixture sets the clock to 5 March 2016, and what is today follows from it. Where a
 * stored sum is expected at once, the pieces are saved before the view is built.
 */
#include "Sport/Kit/Views/QXSportActivity.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/QXStepEngine.h"
#include "Sport/Services/SportRecorderLink.h"
#include "Sport/Kit/Views/QXCircularProgressBar.h"
#include "Sport/Services/SportTestSupport.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "support/TestUtilities.h"

#include <QFontMetricsF>
#include <QPushButton>

#include <cmath>

using platform::Clock;
using sport_test::at;
using sport_test::piece;

namespace {

class StepRingViewTest : public SportTest
{
protected:
    void SetUp() override
    {
        SportTest::SetUp();
        // With animations on, the ring could still be moving when a test reads its progress right
        // after a step.
        platform::Animation::setEnabled(false);
        Clock::setNow(at("2016-03-05 10:00"));
    }
    void TearDown() override
    {
        // The hook is shared by the whole process; left set, it would make later tests count steps
        // as during a recording.
        SportRecorderLink::shared().recrodingStatus = nullptr;
        platform::Animation::setEnabled(true);
        SportTest::TearDown();
    }
    QXStepEngine &engine() { return QXStepEngine::shareStepEngine(); }
    void storeToday(qint64 steps)
    {
        EXPECT_TRUE(QXStepDataManager::manager()->saveMoreStepObjects({piece("2016-03-04 20:00", "2016-03-04 20:30", 4000), // yesterday
                                                           piece("2016-03-05 08:00", "2016-03-05 08:30", steps)}));
    }
    void steps(int count)
    {
        for (int i = 0; i < count; ++i) {
            Clock::advance(0.5);
            engine().currentStepInfoAppendStepCount(1, std::nullopt, false);
        }
    }
};

TEST_F(StepRingViewTest, TitlesInTenThousands)
{
    // From 10000 on the count is shown in units of 10000 with one decimal: 12345 is 1.2345 and
    // becomes 1.2w.
    const std::pair<quint64, const char *> cases[] = {{0, "0"}, {9999, "9999"}, {10000, "1.0w"}, {12345, "1.2w"}, {10003, "1.0w"}};
    for (const auto &[count, text] : cases)
        EXPECT_EQ(QXSportActivity::titleOfStepCount(count), QString::fromUtf8(text)) << count;
}

TEST_F(StepRingViewTest, ThePieceCountsOnceTheEngineWouldKeepIt)
{
    storeToday(9998);
    QXSportActivity view;
    view.resize(55, 50);
    EXPECT_EQ(view.savedStepCount(), 9998u) << "yesterday's steps are not today's";
    EXPECT_EQ(view.sportButton()->text(), QStringLiteral("9998"));

    // New steps are held back until there are five. Two give 2 / 5 = 0.4 of the ring, four leave
    // the count at 9998, and the fifth adds all five at once: 10003.
    steps(2);
    EXPECT_EQ(view.sportButton()->text(), QStringLiteral("9998")) << "two steps may still be dropped";
    EXPECT_NEAR(view.progressBar()->tprogress(), 0.4, 1e-9) << "they fill 40 % of the ring";
    steps(2);
    EXPECT_EQ(view.todayStepCount(), 9998u);
    steps(1);
    EXPECT_EQ(view.todayStepCount(), 10003u);
    EXPECT_EQ(view.sportButton()->text(), QStringLiteral("1.0w"));
    {
        // The title's line lies inside the disc within its 3-point border.
        const QPushButton *button = view.sportButton();
        const double radius = (button->width() - 6) / 2.0;
        const QFontMetricsF metrics(button->font());
        const double half = metrics.height() / 2;
        ASSERT_LT(half, radius);
        EXPECT_LE(metrics.horizontalAdvance(button->text()), 2 * std::sqrt(radius * radius - half * half));
        EXPECT_GE(button->font().pixelSize(), 9) << "still readable";
    }
    testing_support::renderToPng(view, QStringLiteral("Sport/QXSportActivity"));

    engine().setState(QXStepEngine::Walking);
    steps(1);
    EXPECT_EQ(view.progressBar()->tprogress(), 1.1) << "walking: every step pulses";
}

TEST_F(StepRingViewTest, DuringARecordingTheFirstStepCounts)
{
    storeToday(100);
    // With this status a single step counts at once, 100 + 1 = 101, without the wait for five.
    SportRecorderLink::shared().recrodingStatus = [] { return 2u; };
    QXSportActivity view;
    view.resize(55, 50);
    steps(1);
    EXPECT_EQ(view.todayStepCount(), 101u);
}

TEST_F(StepRingViewTest, ANewDayOrASavedPieceReloadsTheStoredSum)
{
    storeToday(700);
    QXSportActivity view;
    EXPECT_EQ(view.todayStepCount(), 700u);
    EXPECT_TRUE(QXStepDataManager::manager()->saveMoreStepObjects({piece("2016-03-05 09:00", "2016-03-05 09:10", 300)}));
    platform::NotificationCenter::defaultCenter().post(kStepEngineDidSaveOneSportInfo);
    EXPECT_EQ(view.todayStepCount(), 1000u);

    // The running application tells of the new day itself, at local midnight.
    ASSERT_TRUE(platform::Application::sharedApplication().launch());
    Clock::setNow(at("2016-03-05 23:59"));
    // 23:59:00 plus 59 seconds is the last second of the 5th; two more reach 00:00:01 on the 6th.
    Clock::advance(59);
    EXPECT_EQ(view.sportButton()->text(), QStringLiteral("1000")) << "still the 5th";
    Clock::advance(2);
    EXPECT_EQ(view.savedStepCount(), 0u) << "the new day has no pieces yet";
    EXPECT_EQ(view.sportButton()->text(), QStringLiteral("0"));
}

TEST_F(StepRingViewTest, TheButtonRunsTheOwnersAction)
{
    QXSportActivity view;
    view.resize(55, 50);
    view.show();
    QObject owner;
    int pressed = 0;
    view.addPressedTarget(&owner, [&] { ++pressed; });
    view.sportButton()->click();
    EXPECT_EQ(pressed, 1);
    // The ring is a 50-point square at the left of the 55-point view, and the button sits 4 points
    // inside it: 4 + 42 + 4 = 50.
    EXPECT_EQ(view.sportButton()->geometry(), QRect(4, 4, 42, 42));
    EXPECT_EQ(view.progressBar()->geometry(), QRect(0, 0, 50, 50));
    EXPECT_TRUE(view.progressBar()->testAttribute(Qt::WA_TransparentForMouseEvents)) << "taps reach the button";
}

} // namespace

TEST_F(StepRingViewTest, OnlyTheOwnersPiecesAreCounted)
{
    // A piece without an owner counts for whoever is logged in: user 7 sees 200 + 30 = 230, user 9
    // sees 500 + 30 = 530.
    EXPECT_TRUE(QXStepDataManager::manager()->saveMoreStepObjects({piece("2016-03-05 07:00", "2016-03-05 07:30", 500, 0, 9), // left by user 9
                                                       piece("2016-03-05 08:00", "2016-03-05 08:30", 200, 0, 7),
                                                       piece("2016-03-05 09:00", "2016-03-05 09:10", 30)})); // logged out
    struct Case { qint64 uid; quint64 shown; const char *why; };
    for (const Case &c : {Case{7, 230, "the user's and the logged-out pieces"}, Case{0, 30, "logged out: only those"},
                          Case{9, 530, "the previous user again"}}) {
        if (c.uid)
            sport_test::logIn(c.uid);
        else
            sport_test::logOut();
        // The view is built after the change of user, so its first sum is already that user's.
        QXSportActivity view;
        EXPECT_EQ(view.todayStepCount(), c.shown) << c.why;
    }
}
