/*
 * Drives the whole widget through its controller: which face it shows, when its figures are
 * rebuilt, what its buttons send and how it is drawn. Tests write status, heartbeat and figures to
 * the suite, then advance the frozen clock; each tick of the running display link makes the
 * controller read the suite again. The cells follow a slower counter, dataRefreshRate, which tests
 * read or set to kForceRebuild to get a rebuild at the next live tick. Advancing the clock also
 * ages the heartbeat, so a test with many ticks has to store the status again or stay within the
 * two seconds.
 */
#include "TodayWidgetFixture.h"

#include "support/TestUtilities.h"
#include "TodayWidget/TodayDataInfoView.h"
#include "TodayWidget/TodayDirectionView.h"
#include "TodayWidget/TodayRecordActionView.h"
#include "TodayWidget/TodayWidgetLook.h"

#include <QAbstractButton>
#include <QLabel>

using namespace todaydata;

class TodayWidgetControllerTest : public TodayWidgetTest
{
protected:
    // Both helpers test both faces, so a widget that shows the two at once, or neither, fails
    // whichever is expected.
    bool showsLive() const { return controller->todayInfoView()->isVisible() && !controller->startButton()->isVisible(); }
    bool showsStart() const { return !controller->todayInfoView()->isVisible() && controller->startButton()->isVisible(); }
};

TEST_F(TodayWidgetControllerTest, TheFaceFollowsTheLiveTest)
{
    openWidget();
    EXPECT_EQ(controller->preferredContentSize(), QSize(0, 110));
    EXPECT_EQ(controller->widgetMarginInsetsForProposedMarginInsets(QMargins(16, 0, 0, 0)), QMargins());
    struct Case
    {
        qint64 status;
        std::optional<double> age; // seconds; negative is a stamp ahead of our clock
        bool live;
    };
    // Live needs a status other than 0 and a heartbeat less than 2 s from now: 1.9 passes, 2.0
    // does not. A missing heartbeat does not count against a recording, so status 2 without one is
    // live, while status 0 without one is not.
    const Case cases[] = {
        {0, 0.1, false},         {2, 0.1, true},  {1, 0.1, true},  {3, 0.1, true},  {2, 1.9, true},
        {2, 2.0, false},         {2, 30, false},  {2, std::nullopt, true},
        {2, -1.9, true},         {2, -2.5, false}, // a stamp from the future is stale past the same window
        {2, -3600, false},       {0, std::nullopt, false},
    };
    for (const Case &c : cases) {
        setStatus(c.status, c.age);
        EXPECT_EQ(TodayDataHelper::isRecording(), c.live) << c.status << " " << c.age.value_or(99);
        // Called directly, so the face is checked without a tick, which would move the clock and
        // with it the age under test.
        controller->refreshTodayExtensionData();
        EXPECT_EQ(showsLive(), c.live) << c.status << " " << c.age.value_or(99);
        EXPECT_EQ(showsStart(), !c.live) << c.status << " " << c.age.value_or(99);
    }
}

TEST_F(TodayWidgetControllerTest, CellsAreRebuiltOnTheFirstTickAndThenEveryEleventh)
{
    setRecording(0, 18);
    setStatus(2);
    suite().setDouble(1500, kTotalDistance);
    openWidget();
    ASSERT_TRUE(controller->isDisplayLinkRunning());
    // The first item of this recording is the distance, so this one label tells whether the cells
    // were rebuilt.
    QLabel *distance = controller->dataInfoView()->valueLabel(0);
    tick();
    EXPECT_EQ(distance->text(), QStringLiteral("1.5")) << "the first tick after appearing rebuilds";
    EXPECT_EQ(controller->dataRefreshRate(), 0);

    // The rebuild just now left the counter at 0. One tick and then nine bring it to 10 with the
    // old distance still shown; the next tick rebuilds.
    suite().setDouble(2500, kTotalDistance);
    suite().setDouble(91, kLastHeading);
    tick();
    EXPECT_EQ(controller->directionView()->directionValueLabel()->text(), QStringLiteral("91°")) << "the heading every tick";
    tick(9);
    EXPECT_EQ(distance->text(), QStringLiteral("1.5")) << "ten ticks: not yet";
    tick();
    EXPECT_EQ(distance->text(), QStringLiteral("2.5")) << "the eleventh";

    // Not live: the counter stands; live again, the rebuild waits for it.
    setStatus(0);
    // Ticks while not live must leave the counter at 0. Had these five counted, the rebuild would
    // come within the ten ticks that follow and show 3.5 too early.
    tick(5);
    EXPECT_EQ(controller->dataRefreshRate(), 0);
    // Storing the status also renews the heartbeat, which the ticks so far have aged.
    setStatus(2);
    suite().setDouble(3500, kTotalDistance);
    tick(10);
    EXPECT_EQ(distance->text(), QStringLiteral("2.5"));
    tick();
    EXPECT_EQ(distance->text(), QStringLiteral("3.5"));

    // The widget update forces a rebuild and always reports new data.
    suite().setDouble(4500, kTotalDistance);
    int result = -1;
    controller->widgetPerformUpdateWithCompletionHandler([&result](int r) { result = r; });
    EXPECT_EQ(result, TodayViewController::kUpdateResultNewData);
    EXPECT_EQ(distance->text(), QStringLiteral("4.5"));
    setStatus(0);
    // Reset so that the second check cannot pass on the first call's answer. Both results are read
    // without a wait, so the handler has to run before the call returns.
    result = -1;
    controller->widgetPerformUpdateWithCompletionHandler([&result](int r) { result = r; });
    EXPECT_EQ(result, TodayViewController::kUpdateResultNewData);
}

TEST_F(TodayWidgetControllerTest, OneDisplayLinkOnScreenAndNoneOff)
{
    setStatus(2);
    openWidget();
    EXPECT_TRUE(controller->isDisplayLinkRunning());
    // The first argument says whether the controller is appearing; false takes it off screen, and
    // the link stops with it.
    controller->beginAppearanceTransition(false, false);
    controller->endAppearanceTransition();
    EXPECT_FALSE(controller->isDisplayLinkRunning());
    // A value that twenty counted ticks would not leave in place: from 3 the counter would return
    // to 0 at the eighth and nineteenth ticks and end at 1.
    controller->setDataRefreshRate(3);
    tick(20);
    EXPECT_EQ(controller->dataRefreshRate(), 3) << "no tick off screen";
    controller->beginAppearanceTransition(true, false);
    controller->endAppearanceTransition();
    EXPECT_EQ(controller->dataRefreshRate(), TodayViewController::kForceRebuild);
    // The heartbeat started 0.2 s old and the 24 ticks of this test add 0.8 s, so the recording is
    // still live and the counter moves.
    tick();
    EXPECT_EQ(controller->dataRefreshRate(), 0) << "one tick, one step of the counter";
    tick(3);
    EXPECT_EQ(controller->dataRefreshRate(), 3) << "a second link would count twice";
}

TEST_F(TodayWidgetControllerTest, EachButtonSendsItsCommandOnly)
{
    setStatus(0);
    openWidget();
    tick();
    ui_testing::tap(window.get(), ui_testing::centreInWindow(controller->startButton()));
    EXPECT_EQ(actions(), QStringList{kActionStartRecord});
    ASSERT_EQ(opened.size(), 1);
    // Compared as QUrl on both sides, because QUrl turns the scheme to lower case and a comparison
    // of plain texts would fail on that.
    EXPECT_EQ(opened.first(), QUrl(QStringLiteral("Trevanos.TodayExtention://todayWedgitAction?todayAction=todayStartRecord")));

    setRecording(0, 18);
    setStatus(2);
    tick();
    ASSERT_TRUE(showsLive());
    opened.clear();
    ui_testing::tap(window.get(), ui_testing::centreInWindow(controller->recordActionView()->pauseButton()));
    ui_testing::tap(window.get(), ui_testing::centreInWindow(controller->recordActionView()->addMarkButton()));
    // The pause button reads the status at the tap: paused or auto-paused resumes.
    for (qint64 status : {1, 3}) {
        // No tick follows, so the row has not been reloaded for the new status; the command has to
        // come from the suite and not from the picture shown.
        setStatus(status);
        ui_testing::tap(window.get(), ui_testing::centreInWindow(controller->recordActionView()->pauseButton()));
    }
    // A tap anywhere else opens the application.
    ui_testing::tap(window.get(), ui_testing::centreInWindow(controller->dataInfoView()));
    // Five taps, five commands in the order of the taps: a tap on a button must not also count as
    // a tap on the widget around it.
    EXPECT_EQ(actions(), (QStringList{kActionPauseRecord, kActionAddMark, kActionResumeRecord, kActionResumeRecord,
                                      kActionOpenApp}));
}

// The two faces as drawn: idle, only the outlined start button on the panel; live, the
// compass with its heading, the three figures under their captions, the activity and the pause
// button, which turns into resume while paused.
TEST_F(TodayWidgetControllerTest, BothFacesArePictured)
{
    const todaylook::Colours &look = todaylook::colours();
    setStatus(0);
    openWidget(360);
    tick();
    const QImage idle = testing_support::renderPicture(*window, QStringLiteral("TodayWidget/TodayViewController-idle"));
    ASSERT_FALSE(idle.isNull());
    // A point near the corner, clear of the button, shows the bare panel; the 4 allows for small
    // differences in the drawn colour.
    EXPECT_TRUE(testing_support::closeColours(testing_support::colourAt(idle, *window, *window, {3, 3}), look.background, 4));
    ASSERT_TRUE(showsStart());
    EXPECT_EQ(controller->startButton()->text(), QStringLiteral("开始记录"));
    // Only a thin outline has this colour, so a small share of the button's area is enough to show
    // that it was drawn.
    EXPECT_GT(testing_support::shareOfColour(idle, *window, *controller->startButton(), look.buttonBorder, 40), 0.02)
        << "the button's outline is drawn";
    EXPECT_FALSE(controller->todayInfoView()->isVisible());

    setRecording(0, 18);
    setStatus(2);
    // Expected from these: 3210 m as 3.2 km, 1925 s as 32 * 60 + 5 = 32:05, and the heading cut to
    // 237°.
    suite().setValues({{kTotalDistance, 3210.0}, {kTotalCalorie, 186.0}, {kMovingTime, 1925}, {kLastHeading, 237.8}});
    // Without this the single tick below might only advance the counter and leave the cells
    // unfilled.
    controller->setDataRefreshRate(TodayViewController::kForceRebuild);
    tick();
    const QImage live = testing_support::renderPicture(*window, QStringLiteral("TodayWidget/TodayViewController-live"));
    ASSERT_FALSE(live.isNull());
    ASSERT_TRUE(showsLive());
    EXPECT_FALSE(controller->startButton()->isVisible());
    const QStringList captions{QStringLiteral("里程(km)"), QStringLiteral("热量消耗(kcal)"), QStringLiteral("运动耗时(s)")};
    const QStringList values{QStringLiteral("3.2"), QStringLiteral("186"), QStringLiteral("32:05")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(controller->dataInfoView()->captionLabel(i)->text(), captions.at(i));
        EXPECT_EQ(controller->dataInfoView()->valueLabel(i)->text(), values.at(i));
        EXPECT_TRUE(controller->dataInfoView()->valueLabel(i)->isVisible());
        EXPECT_GT(controller->dataInfoView()->valueLabel(i)->geometry().top(),
                  controller->dataInfoView()->captionLabel(i)->geometry().top())
            << "each figure under its caption";
    }
    EXPECT_EQ(controller->directionView()->directionValueLabel()->text(), QStringLiteral("237°"));
    EXPECT_EQ(controller->directionView()->directionStringLabel()->text(), QStringLiteral("西南偏西"));
    EXPECT_GT(testing_support::shareOfColour(live, *window, *controller->directionView(), look.roseNorth, 40), 0.005)
        << "the rose's north point is drawn";
    EXPECT_EQ(controller->recordActionView()->stateLabel()->text(), QStringLiteral("徒步中"));
    QAbstractButton *pause = controller->recordActionView()->pauseButton();
    EXPECT_EQ(controller->recordActionView()->pauseImageName(), QStringLiteral("icon_today_pause"));
    EXPECT_GT(testing_support::shareOfColour(live, *window, *pause, look.text, 40), 0.03) << "the pause bars are drawn";

    setStatus(1);
    controller->setDataRefreshRate(TodayViewController::kForceRebuild);
    tick();
    const QImage paused = testing_support::renderPicture(*window, QStringLiteral("TodayWidget/TodayViewController-paused"));
    ASSERT_FALSE(paused.isNull());
    EXPECT_EQ(controller->recordActionView()->stateLabel()->text(), QStringLiteral("暂停中"));
    EXPECT_NE(controller->recordActionView()->pauseImageName(), QStringLiteral("icon_today_pause"));
    // The pictures cover the whole window, so the button's rectangle is mapped to window
    // coordinates before it is cut out of both.
    const QRect button(pause->mapTo(window.get(), QPoint(0, 0)), pause->size());
    EXPECT_NE(live.copy(button), paused.copy(button)) << "the button shows resume in place of pause";
    EXPECT_EQ(controller->dataInfoView()->valueLabel(2)->text(), QStringLiteral("32:05")) << "the figures stay";
}
