/*
 * Decides which widgets get a touch. The recogniser watches presses across the application and
 * reports those in its view without consuming them. The container turns the areas of its touchable
 * direct children into a widget mask, rebuilt whenever a child or its own size changes, so that
 * presses between them fall through.
 */
#include "Controls/Views/TouchForwarding.h"

#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>

UITouchGestureRecognizer::UITouchGestureRecognizer(QWidget *view) : platform::GestureRecognizer(view)
{
    // An application filter sees the press before the widget under the finger does.
    qApp->installEventFilter(this);
}

UITouchGestureRecognizer::~UITouchGestureRecognizer()
{
    qApp->removeEventFilter(this);
}

bool UITouchGestureRecognizer::eventFilter(QObject *watched, QEvent *event)
{
    // Windows that are not widgets get mouse events too, so the type check has to come before the
    // cast.
    if (event->type() != QEvent::MouseButtonPress || !isEnabled() || !watched->isWidgetType())
        return false;
    QWidget *target = static_cast<QWidget *>(watched);
    QWidget *own = view();
    // A press on a descendant counts as one on the view, however deeply it is nested.
    if (!own || !(target == own || own->isAncestorOf(target)))
        return false;
    // The location is kept in screen coordinates and set before the state changes, so that whoever
    // reacts to the state reads this press. Returning false lets the press go on to its widget.
    m_location = static_cast<QMouseEvent *>(event)->globalPosition();
    setState(State::Recognized);
    return false;
}

ForwardTouchView::ForwardTouchView(QWidget *parent) : QWidget(parent)
{
    updateMask();
}

bool ForwardTouchView::pointInside(const QPointF &point) const
{
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible() || child->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        // The point is in this view's coordinates, and each child tests it in its own.
        if (child->rect().contains(child->mapFromParent(point).toPoint()))
            return true;
    }
    return false;
}

void ForwardTouchView::updateMask()
{
    QRegion region;
    // isHidden asks about the child itself, not about its parents, so children count even before
    // this container is on screen.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden() && !child->testAttribute(Qt::WA_TransparentForMouseEvents))
            region += child->geometry();
    // An empty mask would mean no mask at all, so a view with nothing to touch gets one
    // pixel outside itself.
    setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
}

void ForwardTouchView::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    if (event->child()->isWidgetType()) {
        // Qt reports a child while it is still being constructed, so its geometry is not final
        // yet. The filter catches the moves, resizes and shows that follow.
        if (event->added())
            event->child()->installEventFilter(this);
        updateMask();
    }
}

bool ForwardTouchView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        updateMask();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ForwardTouchView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateMask();
}
