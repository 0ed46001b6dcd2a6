/*
 * Watches a view's parent and sets the view's frame again on each resize. The anchor is a child of
 * the view, so it dies with it, and place finds and updates it there instead of adding a second.
 */
#include "Controls/Cells/RightAnchor.h"

#include <QEvent>
#include <QWidget>

RightAnchor::RightAnchor(QWidget *view)
    : QObject(view)
    , m_view(view)
{
    view->parentWidget()->installEventFilter(this);
}

void RightAnchor::place(QWidget *view, int rightMargin, const QSize &size)
{
    if (!view || !view->parentWidget())
        return;
    auto *anchor = view->findChild<RightAnchor *>(QString(), Qt::FindDirectChildrenOnly);
    if (!anchor)
        anchor = new RightAnchor(view);
    anchor->m_rightMargin = rightMargin;
    anchor->m_size = size;
    anchor->apply();
}

void RightAnchor::apply()
{
    const QWidget *parent = m_view->parentWidget();
    if (!parent)
        return;
    // A view 22 by 22 with margin 20 in a parent 375 by 50 goes to x 333, y 14.
    m_view->setGeometry(parent->width() - m_size.width() - m_rightMargin, (parent->height() - m_size.height()) / 2,
                        m_size.width(), m_size.height());
}

bool RightAnchor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == m_view->parentWidget())
        apply();
    return false;
}
