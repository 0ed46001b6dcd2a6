#pragma once

#include "Platform/UI/TouchDispatcher.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace platform {

// A recognizer attached to a view (it is a child object of the view). Touches reach it through
// the TouchDispatcher, so it can take a drag away from the view's children.
class GestureRecognizer : public QObject, public TouchClient
{
    Q_OBJECT
public:
    enum class State { Possible = 0, Began = 1, Changed = 2, Ended = 3, Cancelled = 4, Failed = 5 };
    using Callback = std::function<void(GestureRecognizer &)>;
    using Predicate = std::function<bool(GestureRecognizer &)>;

    explicit GestureRecognizer(QWidget *view);
    ~GestureRecognizer() override;

    QWidget *view() const { return m_view; }
    State state() const { return m_state; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Asked before the recognizer begins; no answer means yes.
    void setShouldBegin(Predicate shouldBegin) { m_shouldBegin = std::move(shouldBegin); }
    // Called at every change of state.
    void setAction(Callback action) { m_action = std::move(action); }

    QPointF locationInView(const QWidget *view) const;

    QWidget *touchWidget() const override { return m_view; }

protected:
    bool askShouldBegin();
    void setState(State state);
    QPointF m_location; // global

private:
    QPointer<QWidget> m_view;
    State m_state = State::Possible;
    bool m_enabled = true;
    Predicate m_shouldBegin;
    Callback m_action;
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

// A single tap that ends inside the view.
class TapGestureRecognizer : public GestureRecognizer
{
    Q_OBJECT
public:
    explicit TapGestureRecognizer(QWidget *view);

    bool isTapClient() const override { return true; }
    bool tapShouldFire(const QPointF &global) override;
    void tapFired(const QPointF &global) override;
};

} // namespace platform
