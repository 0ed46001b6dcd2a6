#pragma once

#include "Platform/UI/TouchDispatcher.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace platform {

// A recognizer attached to a view (it is a child object of the view). Touches reach it through
// the TouchDispatcher, so it can take a drag away from the view's children.
class GestureRecognizer : public QObject, public TouchClient
{
    Q_OBJECT
public:
    enum class State {
        Possible = 0,
        Began = 1,
        Changed = 2,
        Ended = 3,
        Cancelled = 4,
        Failed = 5,
        Recognized = Ended, // what a discrete gesture (tap, swipe) reports
    };
    using Callback = std::function<void(GestureRecognizer &)>;
    using Predicate = std::function<bool(GestureRecognizer &)>;

    explicit GestureRecognizer(QWidget *view);
    ~GestureRecognizer() override;

    QWidget *view() const { return m_view; }
    State state() const { return m_state; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Asked before the recognizer begins; no answer means yes. A drag asks once per touch.
    void setShouldBegin(Predicate shouldBegin) { m_shouldBegin = std::move(shouldBegin); }
    // Called at every change of state.
    void setAction(Callback action) { m_action = std::move(action); }

    QPointF locationInView(const QWidget *view) const;

    QWidget *touchWidget() const override { return m_view; }

protected:
    bool askShouldBegin();
    // The same, but a "no" stands for the rest of the touch.
    bool askShouldBeginOncePerTouch();
    void setState(State state);
    // A gesture that turned out not to be this one: the state passes through Failed back to
    // Possible without calling the action.
    void fail();
    QPointF m_location; // global

private:
    QPointer<QWidget> m_view;
    State m_state = State::Possible;
    bool m_enabled = true;
    Predicate m_shouldBegin;
    Callback m_action;
    quint64 m_refusedTouch = 0; // the touch whose question was answered no
};

// A drag. With edges set it begins only from within 20 points of one of those edges of its view.
class PanGestureRecognizer : public GestureRecognizer
{
    Q_OBJECT
public:
    explicit PanGestureRecognizer(QWidget *view);

    void setEdges(Qt::Edges edges) { m_edges = edges; }
    Qt::Edges edges() const { return m_edges; }

    // Movement since the pan began, and its speed in points per second (timed by Clock).
    QPointF translationInView(const QWidget *view = nullptr) const;
    void setTranslation(const QPointF &translation);
    QPointF velocityInView(const QWidget *view = nullptr) const;
    // The movement seen when the recognizer was asked whether to begin.
    QPointF pendingTranslation() const { return m_pending; }

    bool touchShouldBegin(const QPointF &startGlobal, const QPointF &delta) override;
    void touchBegan(const QPointF &startGlobal, double time) override;
    void touchMoved(const QPointF &global, double time) override;
    void touchEnded(const QPointF &global, double time, bool cancelled) override;

private:
    Qt::Edges m_edges;
    QPointF m_origin;
    QPointF m_offset;
    QPointF m_pending;
    QPointF m_velocity;
    QPointF m_lastPoint;
    double m_lastTime = 0;
};

// A tap, or several in a row, that ends inside the view. Taps count as one series while each
// follows the last within multiTapInterval() (timed by Clock) and near where it landed.
class TapGestureRecognizer : public GestureRecognizer
{
    Q_OBJECT
public:
    static constexpr double kShortestMultiTapInterval = 0.35;
    static constexpr double kMultiTapDistance = 45.0;
    // The longer of kShortestMultiTapInterval and the desktop's double-click interval, in
    // seconds: a second click the desktop calls a double click is always the second tap.
    static double multiTapInterval();

    explicit TapGestureRecognizer(QWidget *view);

    int numberOfTapsRequired() const { return m_tapsRequired; }
    // At least one; others are refused.
    void setNumberOfTapsRequired(int taps);

    bool isTapClient() const override { return true; }
    bool tapShouldFire(const QPointF &global) override;
    void tapFired(const QPointF &global) override;

private:
    int m_tapsRequired = 1;
    int m_taps = 0;
    double m_lastTapTime = 0;
    QPointF m_lastTapPoint;
};

// A press held still for minimumPressDuration (on the run loop, so Clock times it): Began when
// the time is up, Changed as the finger then moves, Ended on release. Moving further than
// allowableMovement before then, lifting early, or another client taking the touch as a drag
// fails it. Once begun it owns the touch: the widget under the finger sees it released outside.
class LongPressGestureRecognizer : public GestureRecognizer
{
    Q_OBJECT
public:
    explicit LongPressGestureRecognizer(QWidget *view);
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration() const { return m_duration; }
    void setMinimumPressDuration(double seconds) { m_duration = std::max(0.0, seconds); }
    double allowableMovement() const { return m_allowable; }
    void setAllowableMovement(double points) { m_allowable = std::max(0.0, points); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pressTimedOut();
    void stopTracking();

    double m_duration = 0.5;
    double m_allowable = 10.0;
    bool m_tracking = false;
    bool m_began = false;
    bool m_sendingCancel = false;
    quint64 m_timer = 0;
    QPointer<QWidget> m_target;
    QPointF m_start;
    ulong m_pressTimestamp = 0;
};

// Two fingers moving apart or together: Qt's native zoom gesture (a touchpad), or the wheel
// turned with Ctrl held (a mouse), which ends once the wheel has rested for kWheelPause.
// scale starts at 1 with each gesture (or where setScale puts it); velocity is its change per
// second on Clock.
class PinchGestureRecognizer : public GestureRecognizer
{
    Q_OBJECT
public:
    static constexpr double kWheelPause = 0.3;
    // One notch (120 eighths of a degree) of the wheel scales by this.
    static constexpr double kWheelNotchScale = 1.1;

    explicit PinchGestureRecognizer(QWidget *view);
    ~PinchGestureRecognizer() override;

    double scale() const { return m_scale; }
    void setScale(double scale) { m_scale = scale; }
    double velocity() const { return m_velocity; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool beginIfNeeded(const QPointF &global);
    void changeScale(double factor);
    void finish(bool cancelled);

    double m_scale = 1;
    double m_velocity = 0;
    double m_lastTime = 0;
    bool m_active = false;
    bool m_byWheel = false;
    quint64 m_wheelTimer = 0;
};

// A quick straight stroke in one of the allowed directions: recognised as soon as the finger
// has gone minimumDistance that way, mostly along it, at minimumSpeed on average since the
// press; a stroke that ends short, slow or crooked fails.
class SwipeGestureRecognizer : public GestureRecognizer
{
    Q_OBJECT
public:
    enum class Direction { Right = 1 << 0, Left = 1 << 1, Up = 1 << 2, Down = 1 << 3 };
    Q_DECLARE_FLAGS(Directions, Direction)

    explicit SwipeGestureRecognizer(QWidget *view);

    Directions direction() const { return m_directions; }
    void setDirection(Directions directions) { m_directions = directions; }
    double minimumDistance() const { return m_minimumDistance; }
    void setMinimumDistance(double points) { m_minimumDistance = std::max(0.0, points); }
    // Points per second.
    double minimumSpeed() const { return m_minimumSpeed; }
    void setMinimumSpeed(double pointsPerSecond) { m_minimumSpeed = std::max(0.0, pointsPerSecond); }

    bool touchShouldBegin(const QPointF &startGlobal, const QPointF &delta) override;
    void touchBegan(const QPointF &startGlobal, double time) override;
    void touchMoved(const QPointF &global, double time) override;
    void touchEnded(const QPointF &global, double time, bool cancelled) override;

private:
    bool matches(const QPointF &delta) const;
    bool qualifies(const QPointF &global, double time) const;

    Directions m_directions = Direction::Right;
    double m_minimumDistance = 50.0;
    double m_minimumSpeed = 200.0;
    QPointF m_origin;
    double m_startTime = 0;
    bool m_recognized = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(platform::SwipeGestureRecognizer::Directions)

// A single tap told only once it can no longer become the first of a double tap, and the
// double tap, on one view. The pending single tap goes with a double tap, with
// cancelPendingSingleTap(), with this object or with the view; deleting this object takes its
// recognizers off the view.
class SingleOrDoubleTap : public QObject
{
    Q_OBJECT
public:
    SingleOrDoubleTap(QWidget *view, std::function<void()> single, std::function<void(GestureRecognizer &tap)> twice);
    ~SingleOrDoubleTap() override;

    TapGestureRecognizer *singleRecognizer() const { return m_single; }
    TapGestureRecognizer *doubleRecognizer() const { return m_double; }
    void cancelPendingSingleTap();

private:
    // The recognizers sit on the view; these go with it or take them along.
    QPointer<TapGestureRecognizer> m_single;
    QPointer<TapGestureRecognizer> m_double;
    quint64 m_pending = 0;
};

} // namespace platform
