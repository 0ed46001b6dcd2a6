/*
 * Turns touches and raw Qt events into gestures that are reported through each recognizer's
 * action. Pans, swipes and taps are driven through the TouchClient calls, while long presses and
 * pinches watch mouse, wheel and native gesture events through an application-wide filter. Either
 * way the result goes through setState, which runs the action and returns a finished gesture to
 * Possible, ready for the next one. Timed steps run on the main RunLoop, and their handles are
 * cleared when they fire or are cancelled. SingleOrDoubleTap combines two tap recognizers with
 * such a timer.
 */
#include "Platform/UI/GestureRecognizer.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RunLoop.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QNativeGestureEvent>
#include <QWheelEvent>

#include <cmath>

namespace platform {

namespace {
constexpr double kEdgeWidth = 20.0;

// The application filters see events for every kind of object, so anything that is not a widget is
// turned down here. isAncestorOf stops at window borders, which keeps out a dialog opened from the
// view.
bool isInside(const QWidget *view, const QObject *watched)
{
    auto *widget = qobject_cast<const QWidget *>(watched);
    return view && widget && (widget == view || view->isAncestorOf(widget));
}
} // namespace

GestureRecognizer::GestureRecognizer(QWidget *view)
    : QObject(view)
    , m_view(view)
{
    TouchDispatcher::instance().add(this);
}

GestureRecognizer::~GestureRecognizer()
{
    TouchDispatcher::instance().remove(this);
}

QPointF GestureRecognizer::locationInView(const QWidget *view) const
{
    // A null argument means the recognizer's own view; if that is gone too, the global point is
    // returned unchanged.
    const QWidget *reference = view ? view : m_view.data();
    return reference ? reference->mapFromGlobal(m_location) : m_location;
}

bool GestureRecognizer::askShouldBegin()
{
    if (!m_enabled || !m_view || !m_view->isVisible())
        return false;
    return !m_shouldBegin || m_shouldBegin(*this);
}

bool GestureRecognizer::askShouldBeginOncePerTouch()
{
    // A disabled recognizer or hidden view is not recorded as a refusal, so the gesture can still
    // begin later in the same touch if that changes.
    if (!m_enabled || !m_view || !m_view->isVisible())
        return false;
    if (!m_shouldBegin)
        return true;
    // A refusal fails the gesture until the finger lifts: the question is not asked again on
    // every move of the same touch, so a delegate that asks the user asks once.
    const quint64 touch = TouchDispatcher::instance().touchSerial();
    if (m_refusedTouch == touch)
        return false;
    if (m_shouldBegin(*this))
        return true;
    // Only a refusal is remembered. After a yes, another call in the same touch asks the predicate
    // again.
    m_refusedTouch = touch;
    return false;
}

void GestureRecognizer::setState(State state)
{
    m_state = state;
    // The action may delete this recognizer, so the guard is checked before m_state is written
    // again. The action itself still sees the final state; the return to Possible comes after it.
    QPointer<GestureRecognizer> self(this);
    if (m_action)
        m_action(*this);
    if (self && (state == State::Ended || state == State::Cancelled || state == State::Failed))
        m_state = State::Possible;
}

void GestureRecognizer::fail()
{
    // Failed lasts no longer than the call: the next touch may be this gesture again.
    m_state = State::Possible;
}

PanGestureRecognizer::PanGestureRecognizer(QWidget *view)
    : GestureRecognizer(view)
{
}

QPointF PanGestureRecognizer::translationInView(const QWidget *) const
{
    // Views here are never scaled or rotated, so a translation is the same in every view.
    return m_location - m_origin + m_offset;
}

void PanGestureRecognizer::setTranslation(const QPointF &translation)
{
    // Solves translationInView for the offset, so that it returns the given value at the current
    // location. With the origin at x 100 and the finger at 130, setting 0 stores -30, and moving
    // on to 135 then reads 5.
    m_offset = translation - (m_location - m_origin);
}

QPointF PanGestureRecognizer::velocityInView(const QWidget *) const
{
    return m_velocity;
}

bool PanGestureRecognizer::touchShouldBegin(const QPointF &startGlobal, const QPointF &delta)
{
    QWidget *widget = view();
    if (!widget)
        return false;
    // One matching edge is enough, and with no edges set the pan may start wherever the press
    // landed. In a view 320 wide the right edge takes presses from x 300 on.
    if (m_edges) {
        const QPointF local = widget->mapFromGlobal(startGlobal);
        const bool nearEdge = ((m_edges & Qt::LeftEdge) && local.x() <= kEdgeWidth)
                              || ((m_edges & Qt::RightEdge) && local.x() >= widget->width() - kEdgeWidth)
                              || ((m_edges & Qt::TopEdge) && local.y() <= kEdgeWidth)
                              || ((m_edges & Qt::BottomEdge) && local.y() >= widget->height() - kEdgeWidth);
        if (!nearEdge)
            return false;
    }
    // Filled in before the question is asked, so that the predicate can read this drag's location
    // and translation instead of the previous one's.
    m_origin = startGlobal;
    m_location = startGlobal + delta;
    m_offset = {};
    m_pending = delta;
    m_velocity = {};
    return askShouldBeginOncePerTouch();
}

void PanGestureRecognizer::touchBegan(const QPointF &startGlobal, double time)
{
    // The origin is the press point, not the place where the drag was taken, so the first
    // translation already contains the movement made up to then.
    m_origin = startGlobal;
    m_offset = {};
    m_lastPoint = startGlobal;
    m_lastTime = time;
    m_velocity = {};
}

void PanGestureRecognizer::touchMoved(const QPointF &global, double time)
{
    const double dt = time - m_lastTime;
    // Two events with the same time keep the earlier velocity rather than divide by zero.
    // Otherwise this is the speed of the last step alone: 10 points in 0.02 s give 500 points per
    // second.
    if (dt > 0)
        m_velocity = (global - m_lastPoint) / dt;
    m_lastPoint = global;
    m_lastTime = time;
    m_location = global;
    // Began is not reset by setState, so the first move of a pan reports Began and the following
    // ones Changed.
    setState(state() == State::Possible ? State::Began : State::Changed);
}

void PanGestureRecognizer::touchEnded(const QPointF &global, double time, bool cancelled)
{
    const double dt = time - m_lastTime;
    // A release at the last point keeps the speed of the last move; computing it here would give
    // zero and lose the flick.
    if (dt > 0 && global != m_lastPoint)
        m_velocity = (global - m_lastPoint) / dt;
    m_location = global;
    setState(cancelled ? State::Cancelled : State::Ended);
}

TapGestureRecognizer::TapGestureRecognizer(QWidget *view)
    : GestureRecognizer(view)
{
}

double TapGestureRecognizer::multiTapInterval()
{
    const int desktopMs = qApp ? QGuiApplication::styleHints()->mouseDoubleClickInterval() : 0;
    // A desktop setting of 400 ms gives 0.4 s, while 200 ms, or no application object, gives 0.35
    // s.
    return std::max(kShortestMultiTapInterval, desktopMs / 1000.0);
}

void TapGestureRecognizer::setNumberOfTapsRequired(int taps)
{
    if (taps >= 1)
        m_tapsRequired = taps;
}

// Each call counts a tap, so it must be called just once per tap. With two taps required, the
// first call sets m_taps to 1 and answers false, and the second reaches 2 and goes on to the
// predicate.
bool TapGestureRecognizer::tapShouldFire(const QPointF &global)
{
    QWidget *widget = view();
    if (!widget || !widget->rect().contains(widget->mapFromGlobal(global).toPoint())) {
        m_taps = 0;
        return false;
    }
    const double now = Clock::currentTime();
    const QPointF fromLast = global - m_lastTapPoint;
    // A tap that is too late or too far away is not lost: the count restarts and this tap becomes
    // the first of a new series. Both limits are measured from the previous tap, not from the
    // first.
    if (m_taps > 0
        && (now - m_lastTapTime > multiTapInterval() || std::hypot(fromLast.x(), fromLast.y()) > kMultiTapDistance))
        m_taps = 0;
    ++m_taps;
    m_lastTapTime = now;
    m_lastTapPoint = global;
    if (m_taps < m_tapsRequired)
        return false;
    // Reset before asking, so a refused series is over as well and the next tap counts from one.
    m_taps = 0;
    m_location = global;
    return askShouldBegin();
}

void TapGestureRecognizer::tapFired(const QPointF &global)
{
    m_location = global;
    setState(State::Ended);
}

LongPressGestureRecognizer::LongPressGestureRecognizer(QWidget *view)
    : GestureRecognizer(view)
{
    // An application filter sees the press wherever inside the view it lands, before the
    // widget under the finger (and before the touch dispatcher, which was installed earlier).
    qApp->installEventFilter(this);
}

LongPressGestureRecognizer::~LongPressGestureRecognizer()
{
    if (m_timer)
        RunLoop::main().cancel(m_timer);
}

// Leaves the gesture's state alone; callers follow it with fail() or setState().
void LongPressGestureRecognizer::stopTracking()
{
    if (m_timer)
        RunLoop::main().cancel(m_timer);
    m_timer = 0;
    m_tracking = false;
    m_began = false;
    m_target = nullptr;
}

void LongPressGestureRecognizer::pressTimedOut()
{
    // This timer has already fired, so its handle is dropped before stopTracking() could cancel
    // it.
    m_timer = 0;
    if (!m_tracking)
        return;
    if (!askShouldBegin()) {
        stopTracking();
        fail();
        return;
    }
    m_began = true;
    // The widget under the finger lets go of the press, as it does when a drag is taken.
    if (QWidget *target = m_target) {
        // The release below passes through this same filter. With m_began already set, it would be
        // taken for the finger lifting and end the gesture before Began was reported.
        m_sendingCancel = true;
        // A point far outside the widget makes a button drop its pressed look without counting as
        // clicked.
        const QPointF far(-100000, -100000);
        QMouseEvent release(QEvent::MouseButtonRelease, far, target->mapToGlobal(far), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        m_sendingCancel = false;
    }
    setState(State::Began);
}

bool LongPressGestureRecognizer::eventFilter(QObject *watched, QEvent *event)
{
    // A double click's second press comes as a double-click event: it may be held too.
    const auto type = event->type() == QEvent::MouseButtonDblClick ? QEvent::MouseButtonPress : event->type();
    if (m_sendingCancel || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove
                            && type != QEvent::MouseButtonRelease))
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF global = mouse->globalPosition();

    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton || !isInside(view(), watched))
            return false;
        // The same press offered again to a parent that the child left it to.
        if (m_tracking && global == m_start && mouse->timestamp() == m_pressTimestamp)
            return false;
        stopTracking();
        // isInside has ruled out a null view and a watched object that is not a widget; this
        // dereference and the cast below rely on that.
        if (!isEnabled() || !view()->isVisible())
            return false;
        m_tracking = true;
        m_target = static_cast<QWidget *>(watched);
        m_start = global;
        m_location = global;
        m_pressTimestamp = mouse->timestamp();
        m_timer = RunLoop::main().schedule(m_duration, [this] { pressTimedOut(); }, RunLoopMode::Common, this);
        // The press is passed on, so the widget under the finger behaves normally unless the hold
        // succeeds.
        return false;
    }
    if (!m_tracking)
        return false;

    if (type == QEvent::MouseMove) {
        if (!(mouse->buttons() & Qt::LeftButton))
            return false;
        if (m_began) {
            m_location = global;
            setState(State::Changed);
            // Once begun, moves are swallowed so that the widgets below do not react to them.
            return true;
        }
        const QPointF moved = global - m_start;
        // The limit itself is still allowed: with the default of 10, a shift of (6, 8) measures
        // exactly 10 and keeps the press alive.
        if (std::hypot(moved.x(), moved.y()) > m_allowable) {
            stopTracking();
            fail();
        }
        return false;
    }

    if (mouse->button() != Qt::LeftButton)
        return false;
    if (m_began) {
        m_location = global;
        // Tracking is cleared before the action runs, because the action may delete this
        // recognizer.
        stopTracking();
        setState(State::Ended);
        return true;
    }
    // Lifted too early, or a drag client took the touch (its release of the pressed widget).
    stopTracking();
    fail();
    return false;
}

PinchGestureRecognizer::PinchGestureRecognizer(QWidget *view)
    : GestureRecognizer(view)
{
    qApp->installEventFilter(this);
}

PinchGestureRecognizer::~PinchGestureRecognizer()
{
    if (m_wheelTimer)
        RunLoop::main().cancel(m_wheelTimer);
}

// Called for every zoom step: it moves the location, and starts the gesture only if none is
// running. A refusal is not remembered, so the next step asks again.
bool PinchGestureRecognizer::beginIfNeeded(const QPointF &global)
{
    m_location = global;
    if (m_active)
        return true;
    if (!askShouldBegin())
        return false;
    m_active = true;
    m_scale = 1;
    m_velocity = 0;
    m_lastTime = Clock::currentTime();
    setState(State::Began);
    return true;
}

void PinchGestureRecognizer::changeScale(double factor)
{
    // Written as a negated comparison so that NaN is rejected along with zero and negative
    // factors, any of which would spoil the scale for the rest of the gesture.
    if (!m_active || !(factor > 0) || !std::isfinite(factor))
        return;
    const double now = Clock::currentTime();
    const double before = m_scale;
    m_scale *= factor;
    // Going from 1.0 to 1.1 in 0.05 s gives a velocity of 2 per second; without elapsed time the
    // previous value stays.
    if (now > m_lastTime)
        m_velocity = (m_scale - before) / (now - m_lastTime);
    m_lastTime = now;
    setState(State::Changed);
}

void PinchGestureRecognizer::finish(bool cancelled)
{
    if (m_wheelTimer)
        RunLoop::main().cancel(m_wheelTimer);
    m_wheelTimer = 0;
    if (!m_active)
        return;
    m_active = false;
    m_byWheel = false;
    setState(cancelled ? State::Cancelled : State::Ended);
}

bool PinchGestureRecognizer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        if (!isInside(view(), watched))
            return false;
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        switch (gesture->gestureType()) {
        case Qt::BeginNativeGesture:
            // A begin also opens rotations and swipes; the pinch starts with its first zoom.
            return false;
        case Qt::ZoomNativeGesture:
            if (!beginIfNeeded(gesture->globalPosition()))
                return false;
            // The value is the change of magnification since the last event (0.1 is 10 %).
            changeScale(1 + gesture->value());
            return true;
        case Qt::EndNativeGesture:
            // A pinch started by the wheel is left to its own timer, even if zoom events joined
            // it.
            if (!m_active || m_byWheel)
                return false;
            m_location = gesture->globalPosition();
            finish(false);
            return true;
        default:
            return false;
        }
    }
    if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier) || !isInside(view(), watched))
            return false;
        // Fine-grained wheels send fractions of a notch, and the power below handles them: an
        // angle of 240 scales by 1.21, 60 by about 1.049, and -120 by about 0.909.
        const double notches = wheel->angleDelta().y() / 120.0;
        if (notches == 0)
            return false;
        if (m_active && !m_byWheel)
            return true; // a touchpad pinch is running
        if (!beginIfNeeded(wheel->globalPosition()))
            return false;
        m_byWheel = true;
        changeScale(std::pow(kWheelNotchScale, notches));
        // Each turn restarts the pause, so turns at 0 and 0.2 s end the gesture at 0.5 s.
        if (m_wheelTimer)
            RunLoop::main().cancel(m_wheelTimer);
        m_wheelTimer = RunLoop::main().schedule(kWheelPause, [this] {
            m_wheelTimer = 0;
            finish(false);
        }, RunLoopMode::Common, this);
        return true;
    }
    return false;
}

SwipeGestureRecognizer::SwipeGestureRecognizer(QWidget *view)
    : GestureRecognizer(view)
{
}

bool SwipeGestureRecognizer::matches(const QPointF &delta) const
{
    // The longer axis decides, and a tie counts as vertical. Since y grows downwards, (30, -40) is
    // a stroke up.
    const bool horizontal = std::abs(delta.x()) > std::abs(delta.y());
    if (horizontal)
        return m_directions.testFlag(delta.x() > 0 ? Direction::Right : Direction::Left);
    if (delta.y() == 0)
        return false;
    return m_directions.testFlag(delta.y() > 0 ? Direction::Down : Direction::Up);
}

bool SwipeGestureRecognizer::qualifies(const QPointF &global, double time) const
{
    const QPointF delta = global - m_origin;
    if (!matches(delta))
        return false;
    const double along = std::max(std::abs(delta.x()), std::abs(delta.y()));
    const double across = std::min(std::abs(delta.x()), std::abs(delta.y()));
    // Mostly straight: no more than one point sideways for two along.
    if (along < m_minimumDistance || across * 2 > along)
        return false;
    const double elapsed = time - m_startTime;
    // With the default speed of 200, 60 points in 0.25 s make 240 and pass, while 0.4 s makes 150
    // and fails. No elapsed time counts as fast enough and avoids the division.
    return elapsed <= 0 || along / elapsed >= m_minimumSpeed;
}

bool SwipeGestureRecognizer::touchShouldBegin(const QPointF &startGlobal, const QPointF &delta)
{
    // Only the direction is tested at this stage; length, straightness and speed are judged as the
    // stroke goes on.
    if (!view() || !matches(delta))
        return false;
    m_origin = startGlobal;
    m_location = startGlobal + delta;
    return askShouldBeginOncePerTouch();
}

void SwipeGestureRecognizer::touchBegan(const QPointF &startGlobal, double time)
{
    m_origin = startGlobal;
    m_startTime = time;
    m_recognized = false;
}

void SwipeGestureRecognizer::touchMoved(const QPointF &global, double time)
{
    // One stroke fires once, however far the finger travels afterwards.
    if (m_recognized)
        return;
    m_location = global;
    if (qualifies(global, time)) {
        m_recognized = true;
        setState(State::Recognized);
    }
}

void SwipeGestureRecognizer::touchEnded(const QPointF &global, double time, bool cancelled)
{
    // The action has already run for this stroke, so the release only clears the flag.
    if (m_recognized) {
        m_recognized = false;
        return;
    }
    m_location = global;
    // The release may cover the last points needed, so the stroke is measured once more before it
    // fails.
    if (!cancelled && qualifies(global, time))
        setState(State::Recognized);
    else
        fail();
}

SingleOrDoubleTap::SingleOrDoubleTap(QWidget *view, std::function<void()> single,
                                     std::function<void(GestureRecognizer &tap)> twice)
    : QObject(view)
{
    m_single = new TapGestureRecognizer(view);
    m_single->setAction([this, single = std::move(single)](GestureRecognizer &tap) {
        if (tap.state() != GestureRecognizer::State::Recognized)
            return;
        // It may still be the first of two.
        RunLoop::main().cancel(m_pending);
        // Waits as long as tapShouldFire allows between two taps; a shorter wait could run both
        // callbacks for one pair. At an interval of 0.4 s, a second tap after 0.2 s cancels this
        // call.
        m_pending = RunLoop::main().schedule(
            TapGestureRecognizer::multiTapInterval(),
            [this, single] {
                m_pending = 0;
                if (single)
                    single();
            },
            RunLoopMode::Common, this);
    });
    // Made last, so it is asked first and takes the second tap of a pair.
    m_double = new TapGestureRecognizer(view);
    m_double->setNumberOfTapsRequired(2);
    m_double->setAction([this, twice = std::move(twice)](GestureRecognizer &tap) {
        if (tap.state() != GestureRecognizer::State::Recognized)
            return;
        cancelPendingSingleTap();
        if (twice)
            twice(tap);
    });
}

SingleOrDoubleTap::~SingleOrDoubleTap()
{
    cancelPendingSingleTap();
    // The recognizers are children of the view, not of this object, and their actions capture
    // this, so they must not outlive it. If the view has already deleted them, the pointers are
    // null and the deletes do nothing.
    delete m_single.data();
    delete m_double.data();
}

void SingleOrDoubleTap::cancelPendingSingleTap()
{
    RunLoop::main().cancel(m_pending);
    m_pending = 0;
}

} // namespace platform
