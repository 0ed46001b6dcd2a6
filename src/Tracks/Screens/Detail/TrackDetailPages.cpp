/*
 * Holds the map, info and marks pages of a screen in fixed slots and lays them side by side in a
 * scroll view. The calls build on each other: adopt fills the slots, makeContentView puts the
 * first page or all of them into the scroll view, and layout gives them their frames. With
 * WhenReached, the screen calls place for a later page once it is needed. A null page keeps its
 * slot, so the indexes and the horizontal positions of the others do not shift.
 */
#include "Tracks/Screens/Detail/TrackDetailPages.h"

#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/ViewUtilities.h"

TrackDetailPages::TrackDetailPages(platform::ViewController *screen, Placement placement)
    : m_screen(screen)
    , m_placement(placement)
{
}

platform::SegmentedControl *TrackDetailPages::makeSwitch(int width, std::function<void(int)> onChange) const
{
    auto *control = new platform::SegmentedControl({KRLocalizedString(QStringLiteral("地图")),
                                                    KRLocalizedString(QStringLiteral("详情")),
                                                    KRLocalizedString(QStringLiteral("标注点"))});
    control->resize(width, 29);
    // Selected before the connection is made, so this first choice does not reach onChange.
    control->setSelectedSegmentIndex(0);
    // The screen is the connection's context object: once it is destroyed, onChange is no longer
    // called.
    QObject::connect(control, &platform::SegmentedControl::valueChanged, m_screen, std::move(onChange));
    return control;
}

void TrackDetailPages::adopt(platform::ViewController *map, platform::ViewController *info, platform::ViewController *marks)
{
    m_pages = {map, info, marks};
    for (platform::ViewController *page : m_pages)
        if (page)
            m_screen->addChildViewController(page);
    // A second pass, so that a page told of its new parent finds its siblings already added.
    for (platform::ViewController *page : m_pages)
        if (page)
            page->didMoveToParentViewController(m_screen);
}

platform::ViewController *TrackDetailPages::page(int index) const
{
    return index >= 0 && index < kCount ? m_pages[index] : nullptr;
}

platform::ScrollView *TrackDetailPages::makeContentView(platform::ScrollViewDelegate *delegate)
{
    m_contentView = new platform::ScrollView(m_screen->view());
    m_contentView->setPagingEnabled(true);
    m_contentView->setBounces(false);
    m_contentView->setShowsHorizontalScrollIndicator(false);
    m_contentView->setShowsVerticalScrollIndicator(false);
    m_contentView->setDelegate(delegate);
    // The map is dragged by the finger; pages change through the switch in the bar.
    m_contentView->setScrollEnabled(false);
    const int placedNow = m_placement == Placement::AllAtOnce ? kCount : 1;
    for (int i = 0; i < placedNow; ++i) {
        if (!m_pages[i])
            continue;
        // The empty frame is a placeholder; layout() sets the real one.
        m_contentView->addSubviewInContent(m_pages[i]->view(), QRectF());
        m_placed[i] = true;
    }
    return m_contentView;
}

// The map page lays itself out under the bar; the lists start below it.
int TrackDetailPages::topOf(int index) const
{
    if (index == 0)
        return 0;
    platform::NavigationController *navigation = m_screen->navigationController();
    // Only a visible, translucent bar makes the lists start lower, by the status bar and
    // navigation bar heights together.
    if (!navigation || navigation->isNavigationBarHidden() || !navigation->navigationBar()->isTranslucent())
        return 0;
    return int(platform::kStatusBarHeight + platform::kNavigationBarHeight);
}

void TrackDetailPages::layout(int currentPage)
{
    if (!m_contentView)
        return;
    const QRect bounds = m_screen->view()->rect();
    m_contentView->setGeometry(bounds);
    const int W = bounds.width(), H = bounds.height();
    m_contentView->setContentSize(QSizeF(W * kCount, H));
    for (int i = 0; i < kCount; ++i) {
        if (!m_pages[i] || !m_placed[i])
            continue;
        const int top = topOf(i);
        // At W = 400 the pages start at x 0, 400 and 800. The height loses what the top takes, so
        // a list still ends at the lower edge.
        m_contentView->setFrameInContent(m_pages[i]->view(), QRectF(W * i, top, W, H - top));
    }
    // Page positions depend on the width, so after a resize the old offset would show parts of two
    // pages. It is set again without animation.
    m_contentView->setContentOffset(QPointF(W * currentPage, 0), false);
}

void TrackDetailPages::place(int index)
{
    platform::ViewController *child = page(index);
    // page() has checked the range by the time m_placed is indexed, so this order matters. A page
    // already placed is left alone, which allows a call on each switch. The frame comes from the
    // scroll view's current size, and scrolling to the page is up to the caller.
    if (!child || m_placed[index] || !m_contentView)
        return;
    const int W = m_contentView->width();
    const int top = topOf(index);
    m_contentView->addSubviewInContent(child->view(), QRectF(W * index, top, W, m_contentView->height() - top));
    child->view()->show();
    m_placed[index] = true;
}
