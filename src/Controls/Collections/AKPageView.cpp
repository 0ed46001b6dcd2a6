/*
 * Lays its pages side by side, each as large as the view, and scrolls them one at a time.
 * Replacing the pages and resizing both end in layoutSubviews, which derives the content size and
 * all frames from the current size.
 */
#include "Controls/Collections/AKPageView.h"


AKPageView::AKPageView(QWidget *parent) : platform::ScrollView(parent)
{
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setBounces(false);
    setPagingEnabled(true);
}

// Pages destroyed elsewhere have become null pointers and are skipped, so the remaining ones close
// up.
QList<QWidget *> AKPageView::pageViews() const
{
    QList<QWidget *> views;
    for (const QPointer<QWidget> &view : m_pageViews)
        if (view)
            views.append(view);
    return views;
}

void AKPageView::setPageViews(const QList<QWidget *> &views)
{
    // A page that is also in the new list is kept; deletion of the others waits for the event
    // loop.
    for (const QPointer<QWidget> &old : std::as_const(m_pageViews))
        if (old && !views.contains(old.data())) {
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
    m_pageViews.clear();
    for (QWidget *view : views) {
        view->setParent(this);
        view->show();
        m_pageViews.append(view);
    }
    layoutSubviews();
}

void AKPageView::layoutSubviews()
{
    const QList<QWidget *> pages = pageViews();
    const double w = width();
    const double h = height();
    setContentSize(QSizeF(w * pages.size(), h));
    // At a width of 320, the third page starts at x 640.
    for (int i = 0; i < pages.size(); ++i)
        setFrameInContent(pages[i], QRectF(i * w, 0, w, h));
}

bool AKPageView::touchShouldBegin(const QPointF &startGlobal, const QPointF &delta)
{
    // Controls take focus; plain page backgrounds do not, and those still scroll.
    for (QWidget *hit = childAt(mapFromGlobal(startGlobal).toPoint()); hit && hit != this; hit = hit->parentWidget())
        if (hit->focusPolicy() != Qt::NoFocus && hit->isEnabled())
            return false;
    return platform::ScrollView::touchShouldBegin(startGlobal, delta);
}

void AKPageView::resizeEvent(QResizeEvent *event)
{
    platform::ScrollView::resizeEvent(event);
    layoutSubviews();
}
