/*
 * Builds a full-screen map with a 200-high panel over its bottom edge, where a paging scroll view
 * shows a track's figures. viewDidLoad makes the widgets once and lays them out; later layout
 * passes place them again and run layoutPages, which gets each page from viewForItem, filled by
 * infoDictionaryOfIndex. The page control and the scroll view follow each other: choosing a page
 * scrolls the view, and a finished swipe moves the control. setTrackInfo only stores the pointer,
 * so new info reaches the pages at the next layout pass.
 */
#include "Share/Screens/Picture/TrackShareViewController.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ViewUtilities.h"
#include "Share/Logic/Picture/TrackSharePicLogic.h"

namespace {

constexpr int kTrackShareViewPanelHeight = 200;

} // namespace

TrackShareViewController::TrackShareViewController(QObject *parent) : KorvaMapViewController(parent)
{
}

TrackShareViewController::~TrackShareViewController()
{
    // The scroll view holds a plain link back to this screen as its delegate, so the link is cut
    // before the screen goes. The pointer is null if the screen never loaded.
    if (m_pagingView)
        m_pagingView->setDelegate(nullptr);
}

void TrackShareViewController::viewDidLoad()
{
    KorvaMapViewController::viewDidLoad();
    auto *map = new QXMapView(view());
    map->setDelegate(this);
    setMapView(map);

    m_bottomPanel = new QWidget(view());
    m_backdrop = new QWidget(m_bottomPanel);
    platform::setBackgroundColor(m_backdrop, Palette::color(PaletteRole::DimmingLight));
    m_pagingView = new platform::ScrollView(m_bottomPanel);
    m_pagingView->setPagingEnabled(true);
    m_pagingView->setShowsHorizontalScrollIndicator(false);
    m_pagingView->setShowsVerticalScrollIndicator(false);
    m_pagingView->setDelegate(this);
    m_line = new QWidget(m_bottomPanel);
    platform::setBackgroundColor(m_line, Qt::white);
    m_pageControl = new platform::PageControl(m_bottomPanel);
    m_pageControl->setNumberOfPages(int(kNumberOfItems));
    m_pageControl->setCurrentPage(0);
    QPointer<TrackShareViewController> self(this);
    connect(m_pageControl, &platform::PageControl::valueChanged, this, [self](int page) {
        // Page n starts n page widths in: with pages 335 wide, page 2 scrolls to 670.
        if (self && self->m_pagingView)
            self->m_pagingView->setContentOffset(QPointF(double(page) * self->m_pagingView->width(), 0), true);
    });
    viewDidLayoutSubviews();
}

void TrackShareViewController::viewDidLayoutSubviews()
{
    KorvaMapViewController::viewDidLayoutSubviews();
    // A pass can come before viewDidLoad has made the panel and the map; the members used below
    // would still be null.
    if (!m_bottomPanel || !mapView())
        return;
    const int W = view()->width(), H = view()->height();
    mapView()->setGeometry(view()->rect());
    m_bottomPanel->setGeometry(0, H - kTrackShareViewPanelHeight, W, kTrackShareViewPanelHeight);
    m_backdrop->setGeometry(m_bottomPanel->rect());
    m_pagingView->setGeometry(20, 56, std::max(0, W - 40), 64);
    // One pixel of the screen.
    const qreal pixel = 1.0 / std::max<qreal>(1, view()->devicePixelRatioF());
    // Aligning rounds outwards to whole units: at a pixel ratio of 2 the height 0.5 becomes 1, so
    // the line stays visible and the page control starts at 121.
    m_line->setGeometry(QRectF(10, 56 + 64, std::max(0, W - 10), pixel).toAlignedRect());
    m_pageControl->setGeometry(0, 56 + 64 + m_line->height(), W, 40);
    layoutPages();
}

void TrackShareViewController::layoutPages()
{
    const QSizeF page = m_pagingView->size();
    m_pagingView->setContentSize(QSizeF(page.width() * double(kNumberOfItems), page.height()));
    for (quint64 index = 0; index < kNumberOfItems; ++index) {
        // The first pass creates the pages and later passes reuse them by index, so m_pages stays
        // in page order.
        InfoColumnView *reusing = index < quint64(m_pages.size()) ? m_pages.at(qsizetype(index)).data() : nullptr;
        InfoColumnView *item = viewForItem(index, reusing);
        if (!reusing)
            m_pages.append(item);
        m_pagingView->setFrameInContent(item, QRectF(QPointF(page.width() * double(index), 0), page));
        // Column widths come from the page's width at the time of the call, and viewForItem filled
        // the page before it had this frame. Setting the same items again rebuilds the columns at
        // the final size.
        item->setItems(item->items());
    }
}

std::optional<InfoColumnView::Items> TrackShareViewController::infoDictionaryOfIndex(quint64 index) const
{
    if (!m_trackInfo)
        return std::nullopt;
    return TrackSharePicLogic::infoEntriesOfPage(*m_trackInfo, index, KitStyle::font(FontRole::Symbol), KitStyle::font(FontRole::Caption));
}

InfoColumnView *TrackShareViewController::viewForItem(quint64 index, InfoColumnView *reusing)
{
    InfoColumnView *item = reusing;
    if (!item) {
        item = new InfoColumnView(m_pagingView);
        m_pagingView->addSubviewInContent(item, QRectF(QPointF(), m_pagingView->size()));
        item->show();
    }
    item->setItems(infoDictionaryOfIndex(index).value_or(InfoColumnView::Items()));
    return item;
}

void TrackShareViewController::currentItemIndexDidChange(quint64 index)
{
    if (m_pageControl)
        m_pageControl->setCurrentPage(int(index));
}

void TrackShareViewController::scrollViewDidEndDecelerating(platform::ScrollView *scrollView)
{
    if (scrollView != m_pagingView || m_pagingView->width() <= 0)
        return;
    // Adding half a page before the cut picks the nearest page: at a width of 335 an offset of 500
    // gives 1.99, page 1, and 520 gives 2.05, page 2. An offset pulled below zero counts as page
    // 0.
    currentItemIndexDidChange(quint64(std::max(0.0, scrollView->contentOffset().x() / m_pagingView->width() + 0.5)));
}
