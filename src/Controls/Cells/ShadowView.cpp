#include "Controls/Cells/ShadowView.h"

#include <QMouseEvent>
#include <QWheelEvent>

ShadowView::ShadowView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void ShadowView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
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
    if (m_delegate)
        m_delegate->dismissAtTouchPoint(event->position(), true);
}

void ShadowView::wheelEvent(QWheelEvent *event)
{
    event->accept();
}
