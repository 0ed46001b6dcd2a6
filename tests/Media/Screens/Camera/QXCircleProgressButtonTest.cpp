/*
 * Drives the round record button by calling its handlers directly instead of sending touches, and
 * reads back what it reports and shows. A press and the button's clock are separate here: the
 * press handler runs callbacks, while startLongPress() and stopLongPress() start and stop the
 * timing. The tests move that timing either by calling the tick handler themselves or by advancing
 * the simulated clock. The fixture's counters and its list of end states collect the callbacks for
 * the checks.
 */
#include "Media/Screens/Camera/QXCircleProgressButton.h"
#include "Platform/Foundation/Clock.h"
#include "Sport/Kit/Views/QXCircularProgressBar.h"
#include "Platform/UI/UiTestSupport.h"

#include <QWidget>

#include <memory>

namespace {

class CameraButtonTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        host = std::make_unique<QWidget>();
        button = QXCircleProgressButton::buttonWithType(host.get());
        button->setGeometry(0, 0, 80, 80);
        host->resize(200, 200);
        host->show();
        button->setTapButtonBlock([this](QXCircleProgressButton *) { ++taps; });
        button->setStartLongPressButtonBlock([this](QXCircleProgressButton *) { ++starts; });
        // The state is stored as it is during the callback, so a test can tell an end reported
        // while still pressing (1) from one reported when idle (0).
        button->setEndLongPressButtonBlock([this](QXCircleProgressButton *b) { ends.push_back(b->statue()); });
    }

    std::unique_ptr<QWidget> host;
    QXCircleProgressButton *button = nullptr;
    int taps = 0;
    int starts = 0;
    std::vector<quint64> ends;
};

} // namespace

TEST_F(CameraButtonTest, ReportsTapsAndOnlyBeganAndEndedPresses)
{
    button->tapView();
    button->longPress(QXCircleProgressButton::PressState::Began);
    button->longPress(QXCircleProgressButton::PressState::Changed);
    // Neither Cancelled nor Failed counts as an end: after all five states the list still holds a
    // single entry.
    button->longPress(QXCircleProgressButton::PressState::Cancelled);
    button->longPress(QXCircleProgressButton::PressState::Failed);
    button->longPress(QXCircleProgressButton::PressState::Ended);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(button->statue(), 0u) << "the owner starts the clock, not the press";
}

TEST_F(CameraButtonTest, WithoutLongPressesTheDotIsWhiteAndOnlyTapsCount)
{
    // Pixel (30, 30) is the middle of the idle 60 by 60 dot. The view is drawn anew on every call,
    // so the colour is the current one.
    auto dotColour = [this] { return button->centerWhiteView()->grab().toImage().pixelColor(30, 30); };
    EXPECT_EQ(dotColour(), QColor(255, 0, 0));
    button->setCanLongPress(false);
    button->longPress(QXCircleProgressButton::PressState::Began);
    button->longPress(QXCircleProgressButton::PressState::Ended);
    button->tapView();
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(dotColour(), QColor(255, 255, 255));
}

TEST_F(CameraButtonTest, EndsByItselfAtTheMaximumAndALaterReleaseFindsItIdle)
{
    button->setMaxLongPressTime(60);
    button->startLongPress();
    // 60 s at 60 ticks a second makes 3600 ticks. The loop delivers 3599 of them, so the single
    // call after it is the one that must end the press.
    for (int tick = 1; tick < 3600; ++tick)
        button->pressTimeChange();
    EXPECT_TRUE(ends.empty()) << "not before the 3600th tick";
    EXPECT_NEAR(button->progress(), 3599.0 / 3600.0, 1e-9);
    EXPECT_NEAR(button->progressBar()->tprogress(), button->progress(), 1e-12) << "the ring follows";
    button->pressTimeChange();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], 1u) << "reported while still pressing";
    EXPECT_EQ(button->statue(), 0u);
    EXPECT_EQ(button->progress(), 0);
    EXPECT_EQ(button->longPressTime(), 0);
    EXPECT_FALSE(button->isTicking());

    // An owner must expect this second end callback after the button has stopped by itself.
    button->longPress(QXCircleProgressButton::PressState::Ended);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[1], 0u) << "the lifted finger is reported again, with the button idle";
}

TEST_F(CameraButtonTest, WithoutMaximumTheClockRunsAndNothingEnds)
{
    button->startLongPress();
    // 7200 ticks at 60 a second are 120 s. With no maximum set there is nothing to measure
    // progress against, so it stays 0.
    for (int tick = 0; tick < 7200; ++tick)
        button->pressTimeChange();
    EXPECT_NEAR(button->longPressTime(), 120.0, 1e-6);
    EXPECT_EQ(button->progress(), 0);
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(button->statue(), 1u);
}

TEST_F(CameraButtonTest, ItsClockTicksSixtyTimesASecondOnTheRunLoop)
{
    button->setMaxLongPressTime(10);
    button->startLongPress();
    platform::Clock::advance(1.0);
    // The tolerance of 1.5 / 60 = 0.025 s leaves room for one tick more or less at the edge of the
    // second.
    EXPECT_NEAR(button->longPressTime(), 1.0, 1.5 / 60) << "ticks fire as the clock moves";
    EXPECT_NEAR(button->progress(), button->longPressTime() / 10, 1e-9);
    button->startLongPress();
    EXPECT_EQ(button->longPressTime(), 0) << "a second start restarts from 0";
    button->stopLongPress();
    platform::Clock::advance(1.0);
    EXPECT_EQ(button->longPressTime(), 0) << "stopped";
    EXPECT_FALSE(button->isTicking());
}

TEST_F(CameraButtonTest, DotIsADiscWhenIdleAndASmallSquareWhilePressing)
{
    EXPECT_EQ(button->centerWhiteView()->geometry(), QRect(10, 10, 60, 60));
    button->startLongPress();
    // Both sizes stay centred in the 80 wide button: 10 + 60 + 10 when idle and 28 + 24 + 28 while
    // pressing.
    EXPECT_EQ(button->centerWhiteView()->geometry(), QRect(28, 28, 24, 24));
    button->stopLongPress();
    EXPECT_EQ(button->centerWhiteView()->geometry(), QRect(10, 10, 60, 60));
    EXPECT_EQ(button->progressBar()->geometry(), QRect(0, 0, 80, 80));
}
