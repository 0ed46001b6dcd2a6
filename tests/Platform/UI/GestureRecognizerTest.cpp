/*
 * Drives the gesture recognizers with synthetic mouse, wheel and touchpad events while a test
 * clock supplies the time, so that limits can be approached to a hundredth of a second.
 * Recognizers are attached to a plain area inside the window, or to a scroll view in it, and the
 * actions they call record states or count fires. Since a recognizer acts on elapsed time as well
 * as on events, the tests alternate between sending input and advancing the clock; that order is
 * part of each case.
 */
#include "UiTestSupport.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QStyleHints>
#include <QWheelEvent>

using namespace platform;
using State = GestureRecognizer::State;

namespace {

class GestureRecognizerTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window.makeKeyAndVisible();
        area = new QWidget(&window);
        // The area starts at the window's origin, so the same point is valid in both, which the
        // tests rely on when they mix the two.
        area->setGeometry(0, 0, 375, 400);
        area->show();
    }

    // Records every state its recognizer reports.
    void watch(GestureRecognizer *recognizer)
    {
        // Appends to one list shared by all watched recognizers, so a test that starts a second
        // gesture clears it first or compares the whole sequence.
        recognizer->setAction([this](GestureRecognizer &r) { states << r.state(); });
    }

    Window window;
    QWidget *area = nullptr;
    QList<State> states;
};

TEST_F(GestureRecognizerTest, TapFiresOnlyForItsCountOfQuickNearbyTaps)
{
    struct Case
    {
        const char *name;
        int required;
        QList<QPointF> points;
        double pause; // seconds between taps
        int expectedFires;
    };
    const QList<Case> cases = {
        {"single taps each fire", 1, {{100, 100}, {100, 100}, {100, 100}}, 0.1, 3},
        {"a quick double tap", 2, {{100, 100}, {104, 102}}, 0.2, 1},
        {"four quick taps are two doubles", 2, {{100, 100}, {100, 100}, {100, 100}, {100, 100}}, 0.1, 2},
        {"too slow for a double", 2, {{100, 100}, {100, 100}}, 0.5, 0},
        {"too far apart for a double", 2, {{100, 100}, {200, 100}}, 0.1, 0},
        {"a triple tap", 3, {{50, 50}, {50, 50}, {50, 50}}, 0.1, 1},
        // The press travels up from the child to the window, where Qt rounds the point.
        {"a tap between pixels", 1, {{100.5, 30.5}}, 0.1, 1},
    };
    for (const Case &c : cases) {
        // Each case gets its own recognizer, deleted before the next, so that two of them never
        // count the same taps.
        auto *recognizer = new TapGestureRecognizer(area);
        recognizer->setNumberOfTapsRequired(c.required);
        int fires = 0;
        recognizer->setAction([&](GestureRecognizer &r) {
            EXPECT_EQ(r.state(), State::Recognized);
            ++fires;
        });
        for (const QPointF &point : c.points) {
            ui_testing::tap(&window, point);
            Clock::advance(c.pause);
        }
        EXPECT_EQ(fires, c.expectedFires) << c.name;
        delete recognizer;
        // Lets the time window for a further tap run out, so that the last tap of one case cannot
        // join the first of the next.
        Clock::advance(1);
    }
    TapGestureRecognizer recognizer(area);
    recognizer.setNumberOfTapsRequired(0);
    EXPECT_EQ(recognizer.numberOfTapsRequired(), 1) << "no tap count below one";
}

// The desktop sends the second click of a double click as a double-click event, not a press:
// it is still the second tap, within the desktop's double-click interval even where that is
// longer than the recognizers' own shortest window.
TEST_F(GestureRecognizerTest, ADesktopDoubleClickIsTheSecondTap)
{
    QStyleHints *hints = QGuiApplication::styleHints();
    const int desktopInterval = hints->mouseDoubleClickInterval();
    // This setting belongs to the whole process, so the old value is kept and put back at the end
    // of the test. The hint is in milliseconds, the recognizer's interval in seconds: 600 becomes
    // 0.6.
    hints->setMouseDoubleClickInterval(600);
    EXPECT_DOUBLE_EQ(TapGestureRecognizer::multiTapInterval(), 0.6);

    struct Case
    {
        const char *name;
        double between; // seconds between the clicks
        bool desktopDoubleClick; // the desktop calls the second click a double click
        int doubles;
        int singles;
    };
    // With the interval at 0.6 s, clicks 0.5 s apart still make a double, while 0.7 s apart they
    // are two separate singles.
    const QList<Case> cases = {
        {"a quick double click", 0.1, true, 1, 0},
        {"a double click slower than the shortest window", 0.5, true, 1, 0},
        {"two clicks too far apart in time", 0.7, false, 0, 2},
    };
    for (const Case &c : cases) {
        int doubles = 0;
        int singles = 0;
        auto *taps = new SingleOrDoubleTap(area, [&] { ++singles; }, [&](GestureRecognizer &) { ++doubles; });
        if (c.desktopDoubleClick) {
            ui_testing::doubleTap(&window, {120, 140}, c.between);
        } else {
            ui_testing::tap(&window, {120, 140});
            Clock::advance(c.between);
            ui_testing::tap(&window, {120, 140});
        }
        // Longer than the 0.6 s interval, so a single tap still waiting for a possible second one
        // is settled before the counts are read.
        Clock::advance(1);
        EXPECT_EQ(doubles, c.doubles) << c.name;
        EXPECT_EQ(singles, c.singles) << c.name;
        delete taps;
        Clock::advance(1);
    }

    // Held down, the second click of a double click is a long press.
    auto *hold = new LongPressGestureRecognizer(area);
    watch(hold);
    ui_testing::tap(&window, {120, 140});
    Clock::advance(0.1);
    const QPointF at(120, 140);
    // Built by hand because the click has to stay down: it is sent as a double-click event with no
    // ordinary press before it, and the release follows only after the hold.
    QMouseEvent second(QEvent::MouseButtonDblClick, at, window.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    // Stamped with the test clock, so that the event's time agrees with the time the recognizer is
    // run on.
    second.setTimestamp(ulong(Clock::currentMSecsSinceEpoch()));
    QApplication::sendEvent(area, &second);
    Clock::advance(hold->minimumPressDuration() + 0.01);
    EXPECT_EQ(states, QList<State>{State::Began});
    QMouseEvent lifted(QEvent::MouseButtonRelease, at, window.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
    QApplication::sendEvent(area, &lifted);
    EXPECT_EQ(states, (QList<State>{State::Began, State::Ended}));
    delete hold;

    hints->setMouseDoubleClickInterval(desktopInterval);
    // The interval is the larger of the recognizer's own minimum and the desktop's setting, so a
    // desktop with a very short interval does not shorten it.
    EXPECT_DOUBLE_EQ(TapGestureRecognizer::multiTapInterval(),
                     std::max(TapGestureRecognizer::kShortestMultiTapInterval, desktopInterval / 1000.0));
}

TEST_F(GestureRecognizerTest, LongPressBeginsOnlyWhenItsTimeIsUpAndTakesTheTouch)
{
    // The button covers the point pressed below and is a child of the area, so the press reaches
    // both the button and the recognizer on its parent.
    auto *button = new QPushButton(QStringLiteral("Hold"), area);
    button->setGeometry(100, 100, 100, 40);
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    auto *recognizer = new LongPressGestureRecognizer(area);
    recognizer->setMinimumPressDuration(0.8);
    watch(recognizer);

    ui_testing::press(&window, {150, 120});
    Clock::advance(0.79);
    EXPECT_TRUE(states.isEmpty()) << "not before its duration";
    EXPECT_TRUE(button->isDown());
    // Brings the hold to 0.81 s, just past the 0.8 s set above.
    Clock::advance(0.02);
    EXPECT_EQ(states, QList<State>{State::Began});
    EXPECT_FALSE(button->isDown()) << "the button let go of the press";
    ui_testing::move(&window, {170, 130});
    EXPECT_EQ(recognizer->locationInView(area), QPointF(170, 130));
    // The release falls inside the button, which would normally make it a click; none comes
    // because the recognizer took the press when it began.
    ui_testing::release(&window, {170, 130});
    EXPECT_EQ(states, (QList<State>{State::Began, State::Changed, State::Ended}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(recognizer->state(), State::Possible);

    // A short press is still the button's click.
    states.clear();
    ui_testing::press(&window, {150, 120});
    // Well under 0.8 s, so the recognizer never begins and the button keeps its press.
    Clock::advance(0.3);
    ui_testing::release(&window, {150, 120});
    Clock::advance(1);
    EXPECT_TRUE(states.isEmpty());
    EXPECT_EQ(clicks, 1);
}

TEST_F(GestureRecognizerTest, LongPressFailsWhenTheFingerMovesOrLiftsOrADragTakesIt)
{
    auto *recognizer = new LongPressGestureRecognizer(area);
    recognizer->setAllowableMovement(10);
    watch(recognizer);

    ui_testing::press(&window, {100, 100});
    Clock::advance(0.2);
    // A move of 12 points exceeds the 10 allowed. The failure is final for this press: holding on
    // for another second does not begin the gesture.
    ui_testing::move(&window, {112, 100});
    Clock::advance(1);
    ui_testing::release(&window, {112, 100});
    EXPECT_TRUE(states.isEmpty()) << "moved beyond the allowable movement";

    ui_testing::press(&window, {100, 100});
    Clock::advance(0.2);
    // The distance is measured in a straight line, about 8.5 points for 6 across and 6 down.
    ui_testing::move(&window, {106, 106}); // within 10 points
    // Makes 0.51 s since the press, measured against the default duration, which this test leaves
    // as it is.
    Clock::advance(0.31);
    EXPECT_EQ(states, QList<State>{State::Began}) << "a small movement is allowed";
    ui_testing::release(&window, {106, 106});

    // A scroll view under the finger takes a drag that is still within the allowable movement.
    states.clear();
    auto *scroll = new ScrollView(area);
    scroll->setGeometry(0, 200, 375, 200);
    scroll->setContentSize({375, 1000});
    scroll->show();
    auto *inScroll = new LongPressGestureRecognizer(scroll);
    // The drag below covers 20 points, within these 30, so distance cannot be what stops this
    // recognizer; only the scroll view's claim on the drag can.
    inScroll->setAllowableMovement(30);
    watch(inScroll);
    ui_testing::press(&window, {100, 300});
    Clock::advance(0.1);
    ui_testing::move(&window, {100, 280});
    Clock::advance(1);
    ui_testing::release(&window, {100, 280});
    EXPECT_TRUE(states.isEmpty());
    EXPECT_GT(scroll->contentOffset().y(), 0) << "the scroll view had the drag";
}

QNativeGestureEvent zoomEvent(Qt::NativeGestureType type, const QPointF &local, QWidget *widget, double value)
{
    // The same point serves as local and scene position, two is the number of fingers, and the
    // final delta stays zero because the zoom is carried by value alone.
    return QNativeGestureEvent(type, QPointingDevice::primaryPointingDevice(), 2, local, local,
                               widget->mapToGlobal(local), value, QPointF());
}

TEST_F(GestureRecognizerTest, PinchFollowsTheTouchpadZoomWithScaleAndVelocity)
{
    auto *recognizer = new PinchGestureRecognizer(area);
    watch(recognizer);
    auto send = [&](Qt::NativeGestureType type, double value) {
        auto event = zoomEvent(type, {100, 100}, area, value);
        QApplication::sendEvent(area, &event);
    };
    send(Qt::BeginNativeGesture, 0);
    EXPECT_TRUE(states.isEmpty()) << "nothing until the fingers zoom";
    Clock::advance(0.1);
    // Each value is a relative change that multiplies the scale: 1 × 1.1 = 1.1, then 1.1 × 1.1 =
    // 1.21. Velocity is the change of scale over time, (1.21 - 1.1) / 0.1 = 1.1 per second.
    send(Qt::ZoomNativeGesture, 0.1);
    EXPECT_DOUBLE_EQ(recognizer->scale(), 1.1);
    Clock::advance(0.1);
    send(Qt::ZoomNativeGesture, 0.1);
    EXPECT_DOUBLE_EQ(recognizer->scale(), 1.21);
    EXPECT_NEAR(recognizer->velocity(), 1.1, 1e-4) << "0.11 of scale in 0.1 s";
    Clock::advance(0.1);
    send(Qt::ZoomNativeGesture, -0.5);
    EXPECT_LT(recognizer->velocity(), 0) << "fingers closing";
    send(Qt::EndNativeGesture, 0);
    EXPECT_EQ(states, (QList<State>{State::Began, State::Changed, State::Changed, State::Changed, State::Ended}));
    EXPECT_EQ(recognizer->locationInView(area), QPointF(100, 100));

    // The next pinch starts again from 1.
    states.clear();
    // No begin event is sent this time; a zoom on its own is enough to start a gesture, and the
    // scale does not continue from the last one.
    send(Qt::ZoomNativeGesture, 0.2);
    EXPECT_DOUBLE_EQ(recognizer->scale(), 1.2);
    send(Qt::EndNativeGesture, 0);
    EXPECT_EQ(states.last(), State::Ended);
}

TEST_F(GestureRecognizerTest, PinchByCtrlWheelEndsWhenTheWheelRests)
{
    auto *scroll = new ScrollView(area);
    scroll->setGeometry(area->rect());
    scroll->setContentSize({375, 2000});
    scroll->show();
    auto *recognizer = new PinchGestureRecognizer(scroll);
    watch(recognizer);
    auto wheel = [&](int angle, Qt::KeyboardModifiers modifiers) {
        const QPointF local(100, 100);
        // A plain wheel carries no scroll phase, so no event says that the gesture is over; the
        // recognizer has to conclude it from a pause.
        QWheelEvent event(local, scroll->mapToGlobal(local), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(scroll, &event);
    };
    wheel(-120, Qt::NoModifier);
    EXPECT_TRUE(states.isEmpty()) << "a plain wheel scrolls";
    EXPECT_GT(scroll->contentOffset().y(), 0);
    const QPointF offset = scroll->contentOffset();

    // One wheel notch is 120 units and scales by 1.1, so two of them within the same gesture give
    // 1.21.
    wheel(120, Qt::ControlModifier);
    Clock::advance(0.1);
    wheel(120, Qt::ControlModifier);
    EXPECT_NEAR(recognizer->scale(), 1.21, 1e-9);
    EXPECT_EQ(scroll->contentOffset(), offset) << "the zoom does not scroll";
    Clock::advance(PinchGestureRecognizer::kWheelPause - 0.01);
    // Began does not stand in for a change: two turns of the wheel give three states.
    EXPECT_EQ(states, (QList<State>{State::Began, State::Changed, State::Changed}));
    // Passes the pause by 0.01 s, counted from the last turn of the wheel.
    Clock::advance(0.02);
    EXPECT_EQ(states.last(), State::Ended);
    // Two notches the other way in a single event divide by 1.1 twice. The result is 1 / 1.21 and
    // not 1, because the earlier gesture has ended.
    wheel(-240, Qt::ControlModifier);
    EXPECT_NEAR(recognizer->scale(), 1 / 1.21, 1e-9) << "a new gesture, zooming out";
}

TEST_F(GestureRecognizerTest, SwipeNeedsItsDirectionDistanceAndSpeed)
{
    using Direction = SwipeGestureRecognizer::Direction;
    struct Case
    {
        const char *name;
        SwipeGestureRecognizer::Directions directions;
        QPointF from;
        QPointF to;
        double secondsPerStep; // of 8 steps
        bool recognized;
    };
    // Speed is the distance over 8 steps: 200 points at 0.02 s a step is 1250 points a second, at
    // 0.2 s only 125. The short case moves at 500 points a second but covers just 40 points, and
    // the crooked one goes 80 points down for 100 across.
    const QList<Case> cases = {
        {"quick to the right", Direction::Right, {50, 200}, {250, 200}, 0.02, true},
        {"the wrong way", Direction::Right, {250, 200}, {50, 200}, 0.02, false},
        {"too short", Direction::Right, {50, 200}, {90, 200}, 0.01, false},
        {"too slow", Direction::Right, {50, 200}, {250, 200}, 0.2, false},
        {"crooked", Direction::Right, {50, 100}, {150, 180}, 0.02, false},
        {"up, one of two allowed", Direction::Up | Direction::Down, {180, 350}, {180, 150}, 0.02, true},
        {"left not allowed", Direction::Up | Direction::Down, {300, 200}, {100, 200}, 0.02, false},
    };
    for (const Case &c : cases) {
        auto *recognizer = new SwipeGestureRecognizer(area);
        recognizer->setDirection(c.directions);
        states.clear();
        watch(recognizer);
        ui_testing::drag(&window, c.from, c.to, 8, c.secondsPerStep);
        // A swipe is reported once, as Recognized, without the Began and Ended of the continuous
        // gestures, and afterwards the recognizer is ready for the next touch.
        EXPECT_EQ(states, c.recognized ? QList<State>{State::Recognized} : QList<State>{}) << c.name;
        EXPECT_EQ(recognizer->state(), State::Possible) << c.name;
        delete recognizer;
    }
}

TEST_F(GestureRecognizerTest, SwipeThresholdsCanBeSet)
{
    auto *recognizer = new SwipeGestureRecognizer(area);
    recognizer->setDirection(SwipeGestureRecognizer::Direction::Left);
    recognizer->setMinimumDistance(150);
    recognizer->setMinimumSpeed(50);
    watch(recognizer);
    // Takes 1.6 s, which is 75 points a second and above the 50 required, so the distance alone
    // decides.
    ui_testing::drag(&window, {300, 200}, {180, 200}, 8, 0.2);
    EXPECT_TRUE(states.isEmpty()) << "120 points is short of 150";
    ui_testing::drag(&window, {300, 200}, {100, 200}, 8, 0.2);
    EXPECT_EQ(states, QList<State>{State::Recognized}) << "125 points a second is quick enough now";
}

} // namespace
