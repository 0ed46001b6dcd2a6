#include "Platform/UI/GestureRecognizer.h"

namespace platform {

namespace {
constexpr double kEdgeWidth = 20.0;
}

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
    const QWidget *reference = view ? view : m_view.data();
    return reference ? reference->mapFromGlobal(m_location) : m_location;
}

bool GestureRecognizer::askShouldBegin()
{
    if (!m_enabled || !m_view || !m_view->isVisible())
        return false;
    return !m_shouldBegin || m_shouldBegin(*this);
}

void GestureRecognizer::setState(State state)
{
    m_state = state;
    QPointer<GestureRecognizer> self(this);
    if (m_action)
        m_action(*this);
    if (self && (state == State::Ended || state == State::Cancelled || state == State::Failed))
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
    if (m_edges) {
        const QPointF local = widget->mapFromGlobal(startGlobal);
        const bool nearEdge = ((m_edges & Qt::LeftEdge) && local.x() <= kEdgeWidth)
                              || ((m_edges & Qt::RightEdge) && local.x() >= widget->width() - kEdgeWidth)
                              || ((m_edges & Qt::TopEdge) && local.y() <= kEdgeWidth)
                              || ((m_edges & Qt::BottomEdge) && local.y() >= widget->height() - kEdgeWidth);
        if (!nearEdge)
            return false;
    }
    m_origin = startGlobal;
    m_location = startGlobal + delta;
    m_offset = {};
    m_pending = delta;
    m_velocity = {};
    return askShouldBegin();
}

void PanGestureRecognizer::touchBegan(const QPointF &startGlobal, double time)
{
    m_origin = startGlobal;
    m_offset = {};
    m_lastPoint = startGlobal;
    m_lastTime = time;
    m_velocity = {};
}

void PanGestureRecognizer::touchMoved(const QPointF &global, double time)
{
    const double dt = time - m_lastTime;
    if (dt > 0)
        m_velocity = (global - m_lastPoint) / dt;
    m_lastPoint = global;
    m_lastTime = time;
    m_location = global;
    setState(state() == State::Possible ? State::Began : State::Changed);
}

void PanGestureRecognizer::touchEnded(const QPointF &global, double time, bool cancelled)
{
    const double dt = time - m_lastTime;
    if (dt > 0 && global != m_lastPoint)
        m_velocity = (global - m_lastPoint) / dt;
    m_location = global;
    setState(cancelled ? State::Cancelled : State::Ended);
}

TapGestureRecognizer::TapGestureRecognizer(QWidget *view)
    : GestureRecognizer(view)
{
}

bool TapGestureRecognizer::tapShouldFire(const QPointF &global)
{
    QWidget *widget = view();
    if (!widget || !widget->rect().contains(widget->mapFromGlobal(global).toPoint()))
        return false;
    m_location = global;
    return askShouldBegin();
}

void TapGestureRecognizer::tapFired(const QPointF &global)
{
    m_location = global;
    setState(State::Ended);
}

} // namespace platform
