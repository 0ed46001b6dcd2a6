/*
 * Keeps one background widget behind the content and at its full size, taking ownership of the
 * widget and deleting the one it replaces.
 */
#include "Shop/Screens/Home/QXEquipmentHomeContentView.h"

void QXEquipmentHomeContentView::setBackgroundView(QWidget *view)
{
    // Without this return, setting the same view again would delete it and then use it.
    if (m_backgroundView == view)
        return;
    delete m_backgroundView.data();
    m_backgroundView = view;
    if (!view)
        return;
    view->setParent(this);
    setFixedChild(view, true);
    view->setGeometry(rect());
    // Behind the cells, headers and the pull-to-refresh band.
    view->lower();
    view->show();
}

void QXEquipmentHomeContentView::resizeEvent(QResizeEvent *event)
{
    QXEquipmentContentView::resizeEvent(event);
    if (m_backgroundView)
        m_backgroundView->setGeometry(rect());
}
