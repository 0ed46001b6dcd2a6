/*
 * Lets a button be pressed from outside its own frame. Qt delivers such presses to the parent, so
 * the button installs itself as an event filter there, claims left presses that fall in the
 * enlarged area, and sends itself a translated copy of each mouse event until the release. The
 * filter follows the button whenever it gets another parent.
 */
#include "Controls/Buttons/TouchButton.h"

#include <QApplication>
#include <QMouseEvent>

TouchButton::TouchButton(QWidget *parent)
    : KRButton(parent)
{
    watchParent();
}

TouchButton::~TouchButton()
{
    // The guard is null when the parent went first; then there is no filter left to remove.
    if (m_watched)
        m_watched->removeEventFilter(this);
}

void TouchButton::setTouchOffset(float offset)
{
    m_touchOffset = offset;
    m_touchInset = {offset, offset, offset, offset};
}

QRectF TouchButton::touchRect() const
{
    // Positive insets grow the area: a 20 by 20 button with 20 above and below and 30 at the sides
    // answers from (-30, -20) to (50, 40).
    return QRectF(rect()).adjusted(-m_touchInset.left, -m_touchInset.top, m_touchInset.right, m_touchInset.bottom);
}

bool TouchButton::pointInside(const QPointF &point) const
{
    // The bounds are tested as well, so negative insets cannot make part of the button dead.
    return touchRect().contains(point) || QRectF(rect()).contains(point);
}

bool TouchButton::hitButton(const QPoint &pos) const
{
    return pointInside(QPointF(pos)) || QAbstractButton::hitButton(pos);
}

bool TouchButton::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        watchParent();
    return KRButton::event(event);
}

void TouchButton::watchParent()
{
    if (m_watched == parentWidget())
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = parentWidget();
    // A press begun over the old parent is dropped, since its release will not pass through the
    // new one.
    m_forwarding = false;
    if (m_watched)
        m_watched->installEventFilter(this);
}

// A touch outside the frame lands on the parent (or a child of it that leaves touches to it);
// one that starts in the enlarged area belongs to the button until it is released.
bool TouchButton::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: what is watched may be on its way out, when reading the guard is undefined.
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
                       || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    if (!mouse || watched != m_watched)
        return false;
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !isVisible() || !isEnabled())
            return false;
        // The event's own position is in the parent's coordinates, so the global one is mapped
        // instead.
        if (!pointInside(mapFromGlobal(mouse->globalPosition())))
            return false;
        m_forwarding = true;
        forward(event);
        return true;
    }
    case QEvent::MouseMove:
        if (!m_forwarding)
            return false;
        forward(event);
        return true;
    case QEvent::MouseButtonRelease:
        if (!m_forwarding)
            return false;
        // Cleared before forwarding, because the release can run click handlers, which should find
        // the gesture already over.
        m_forwarding = false;
        forward(event);
        return true;
    default:
        return false;
    }
}

void TouchButton::forward(QEvent *event)
{
    auto *mouse = static_cast<QMouseEvent *>(event);
    // The second press of a double click is passed on as an ordinary press, so quick taps each
    // count.
    const QEvent::Type type = event->type() == QEvent::MouseButtonDblClick ? QEvent::MouseButtonPress : event->type();
    QMouseEvent copy(type, mapFromGlobal(mouse->globalPosition()), mouse->scenePosition(), mouse->globalPosition(),
                     mouse->button(), mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
    copy.setTimestamp(mouse->timestamp());
    QApplication::sendEvent(this, &copy);
}
