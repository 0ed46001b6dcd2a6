/*
 * Stacks page widgets on top of one another and shows one at a time, advanced by a timer.
 * reloadData() builds the pages with the page maker, which must be set before it, and page changes
 * go through setCurrentPage(), which only toggles visibility.
 */
#include "Outings/Screens/MainPage/ActivityBannerView.h"

#include <QMouseEvent>

ActivityBannerView::ActivityBannerView(QWidget *parent)
    : QWidget(parent)
{
    m_timer.setInterval(kAutoScrollMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { scrollToNextPage(); });
}

void ActivityBannerView::reloadData(int pageCount)
{
    // Deleted later rather than at once, so a reload started from a page's own event handler does
    // not destroy that page in the middle of it.
    for (const QPointer<QWidget> &page : std::as_const(m_pages))
        if (page)
            page->deleteLater();
    m_pages.clear();
    for (int i = 0; i < pageCount && m_pageMaker; ++i) {
        QWidget *page = m_pageMaker(i);
        if (!page)
            continue;
        // setParent() hides the widget, so a page stays out of sight until setCurrentPage() shows
        // it.
        page->setParent(this);
        page->setGeometry(rect());
        m_pages.append(page);
    }
    setCurrentPage(0);
    if (m_pages.size() > 1)
        m_timer.start();
    else
        m_timer.stop();
}

void ActivityBannerView::setCurrentPage(int index)
{
    // Clamped to the pages there are: with 3 pages, 7 becomes 2 and -1 becomes 0.
    m_current = m_pages.isEmpty() ? 0 : qBound(0, index, int(m_pages.size()) - 1);
    for (int i = 0; i < m_pages.size(); ++i)
        if (m_pages.at(i))
            m_pages.at(i)->setVisible(i == m_current);
}

void ActivityBannerView::scrollToNextPage()
{
    if (!m_pages.isEmpty())
        setCurrentPage((m_current + 1) % int(m_pages.size()));
}

void ActivityBannerView::tapCurrentPage()
{
    if (m_tapped && !m_pages.isEmpty())
        m_tapped(m_current);
}

void ActivityBannerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (const QPointer<QWidget> &page : std::as_const(m_pages))
        if (page)
            page->setGeometry(rect());
}

void ActivityBannerView::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // A release outside the widget does not count, so dragging off cancels the tap.
    if (rect().contains(event->position().toPoint()))
        tapCurrentPage();
}
