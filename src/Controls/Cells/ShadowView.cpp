/*
 * Swallows presses, moves, releases and wheel turns, and hands the start and end of a touch to the
 * delegate. dismiss cuts the delegate off at once, but during a touch it leaves the deletion to
 * the release.
 */
#include "Controls/Cells/ShadowView.h"

#include <QMouseEvent>
#include <QWheelEvent>

ShadowView::ShadowView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void ShadowView::dismiss()
{
    m_delegate = nullptr;
    m_dismissed = true;
    if (!m_touching)
        deleteLater();
}

void ShadowView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Set before the delegate is called, which may dismiss the cover from inside that call.
    m_touching = true;
    if (m_delegate && m_delegate->canDismissForTouchPoint(event->position()))
        m_delegate->dismissAtTouchPoint(event->position(), false);
}

void ShadowView::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void ShadowView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    m_touching = false;
    if (m_delegate)
        m_delegate->dismissAtTouchPoint(event->position(), true);
    if (m_dismissed)
        deleteLater();
}

void ShadowView::wheelEvent(QWheelEvent *event)
{
    event->accept();
}
