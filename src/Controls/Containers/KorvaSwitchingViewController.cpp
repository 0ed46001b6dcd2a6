/*
 * Builds a row of tabs with a paging scroll view under it and keeps the two in step. A tab tap, a
 * finished swipe and setSeletedIndex all arrive through the row's valueChanged signal at
 * segmentedControlChangedValue, which passes the index to changePageAtIndex. That method attaches
 * or reframes the page, scrolls to it, sends the appearance calls and copies the bar items.
 * m_currentPage records the page in view for all of these steps. The child list is fetched again
 * at each use, so switchViewControllers must keep returning the same children in the same order.
 */
#include "Controls/Containers/KorvaSwitchingViewController.h"

#include "Controls/Containers/SegmentedTabControl.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"

#include <cmath>

namespace {

const QColor kAccentGreen = Palette::color(PaletteRole::Brand);

} // namespace

KorvaSwitchingViewController::KorvaSwitchingViewController(QObject *parent)
    : KorvaViewController(parent)
{
}

KorvaSwitchingViewController::~KorvaSwitchingViewController()
{
    // The scroll view belongs to the widget tree and can outlive this object, so it must not keep
    // it as its delegate. The QPointer is null if the scroll view went first.
    if (m_scrollView)
        m_scrollView->setDelegate(nullptr);
}

QList<platform::ViewController *> KorvaSwitchingViewController::switchViewControllers()
{
    return {};
}

// Before the view loads, the index is only stored, and viewDidLoad applies it. Afterwards the
// unanimated change makes the row emit valueChanged, which turns the page. Taps and swipes do not
// write m_seletedIndex back; currentPage() tells which page is in view.
void KorvaSwitchingViewController::setSeletedIndex(qint64 index)
{
    m_seletedIndex = index;
    if (m_segmentControl)
        m_segmentControl->setSelectedSegmentIndex(int(index), false);
}

void KorvaSwitchingViewController::setSupportScrollPage(bool support)
{
    m_supportScrollPage = support;
    if (m_scrollView)
        m_scrollView->setScrollEnabled(support);
}

// Null for an index past the end and for a null entry in the list. A negative number converted to
// quint64 becomes huge, so it gives null as well.
platform::ViewController *KorvaSwitchingViewController::childAt(quint64 index)
{
    const QList<platform::ViewController *> children = switchViewControllers();
    return index < quint64(children.size()) ? children.at(qsizetype(index)) : nullptr;
}

bool KorvaSwitchingViewController::isInPagingArea(platform::ViewController *child) const
{
    // isViewLoaded() is asked first, so view() is called only for a child whose view already
    // exists.
    return child && m_scrollView && child->isViewLoaded() && child->view()->parentWidget() == m_scrollView;
}

platform::ViewController *KorvaSwitchingViewController::currentChildInArea()
{
    platform::ViewController *child = childAt(m_currentPage);
    return isInPagingArea(child) ? child : nullptr;
}

void KorvaSwitchingViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    QWidget *root = view();
    platform::setBackgroundColor(root, Palette::color(PaletteRole::Paper));

    const QList<platform::ViewController *> children = switchViewControllers();
    QStringList titles;
    // A null child still gets an empty title, so tab numbers and page numbers stay equal.
    for (platform::ViewController *child : children)
        titles.append(child ? child->title() : QString());

    // Built outside the view: it reports a selection from code only once it is in one.
    m_segmentControl = new SegmentedTabControl(titles);
    // The row starts below the status bar, and below the navigation bar too when that one is
    // shown.
    const double rowTop = hideNavigationBarOnViewAppear() ? platform::kStatusBarHeight
                                                          : platform::kStatusBarHeight + platform::kNavigationBarHeight;
    ViewGeometry::setFrame(m_segmentControl, QRectF(0, rowTop, platform::screenSize().width(), kTabRowHeight));
    connect(m_segmentControl, &SegmentedTabControl::valueChanged, this,
            [this] { segmentedControlChangedValue(m_segmentControl); });
    QFont font = m_segmentControl->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Body));
    m_segmentControl->setFont(font);
    m_segmentControl->setSelectionIndicatorHeight(2);
    m_segmentControl->setSelectedTextColor(kAccentGreen);
    m_segmentControl->setSelectionIndicatorColor(kAccentGreen);
    m_segmentControl->setSegmentEdgeInset(QMarginsF(6, 0, 6, 0));
    platform::setBackgroundColor(m_segmentControl, Qt::white);
    ViewDrawing::drawLineFromPoint(m_segmentControl, QPointF(0, kTabRowHeight - 1),
                                   QPointF(m_segmentControl->width(), kTabRowHeight - 1), 0.5,
                                   Palette::color(PaletteRole::DividerSoft));
    m_segmentControl->setParent(root);
    m_segmentControl->show();

    m_currentPage = 0;
    const double areaTop = ViewGeometry::bottom(m_segmentControl);
    auto *area = new platform::ScrollView(root);
    ViewGeometry::setFrame(area, QRectF(0, areaTop, root->width(), root->height() - areaTop));
    area->setBounces(false);
    area->setPagingEnabled(true);
    area->setScrollsToTop(false);
    area->setShowsHorizontalScrollIndicator(false);
    area->setShowsVerticalScrollIndicator(false);
    // Applies a value that setSupportScrollPage may have stored before the scroll view existed.
    area->setScrollEnabled(m_supportScrollPage);
    area->setDelegate(this);
    m_scrollView = area;

    for (platform::ViewController *child : children) {
        if (!child)
            continue;
        addChildViewController(child); // tells the child it will move
        child->didMoveToParentViewController(this);
    }

    // Null children count here too, because each index owns one screen width of the content.
    area->setContentSize(QSizeF(platform::screenSize().width() * children.size(), area->height()));
    area->show();

    // Has to come last: the row now has a parent and emits valueChanged at once, and
    // changePageAtIndex then needs the scroll view and the adopted children. This is also what
    // attaches the first page.
    m_segmentControl->setSelectedSegmentIndex(int(m_seletedIndex), false);
}

void KorvaSwitchingViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    if (!m_scrollView || !m_segmentControl)
        return;
    QWidget *root = view();
    const double areaTop = ViewGeometry::bottom(m_segmentControl);
    ViewGeometry::setFrame(m_scrollView, QRectF(0, areaTop, root->width(), root->height() - areaTop));
    const QList<platform::ViewController *> children = switchViewControllers();
    m_scrollView->setContentSize(QSizeF(m_scrollView->width() * children.size(), m_scrollView->height()));
    // Pages not attached yet are skipped; they get their frame when they are first loaded.
    for (qsizetype i = 0; i < children.size(); ++i)
        fixFrameForChildViewControllerAtIndex(quint64(i));
    // Page offsets depend on the width, so the current page must be brought back after a size
    // change: page 2 moves from 640 to 960 when the width grows from 320 to 480. A swipe under way
    // is left alone.
    if (!m_scrollView->isDragging() && !m_scrollView->isDecelerating())
        m_scrollView->setContentOffset(QPointF(double(m_currentPage) * m_scrollView->width(), 0), false);
}

void KorvaSwitchingViewController::segmentedControlChangedValue(SegmentedTabControl *control)
{
    if (control && control->selectedSegmentIndex() >= 0)
        changePageAtIndex(quint64(control->selectedSegmentIndex()), true);
}

// Turns to a page for taps, swipes and calls from code alike. A missing child or scroll view ends
// it before the tab row, the scroll position or m_currentPage has changed.
void KorvaSwitchingViewController::changePageAtIndex(quint64 index, bool animate)
{
    // Null when the page stays the same, so no child is told that it disappears.
    platform::ViewController *previous = index == m_currentPage ? nullptr : childAt(m_currentPage);
    platform::ViewController *next = childAt(index);
    if (!next || !m_scrollView)
        return;
    if (isInPagingArea(next))
        fixFrameForChildViewControllerAtIndex(index);
    else
        loadScrollViewWithPage(index);

    // A page chosen in code moves the tab row too; animated, the row does not report again.
    if (m_segmentControl && m_segmentControl->selectedSegmentIndex() != int(index))
        m_segmentControl->setSelectedSegmentIndex(int(index), true);

    // The appearance calls run the children's own code, so the old child is watched in case it is
    // deleted before its second call.
    QPointer<platform::ViewController> before = previous;
    if (before)
        before->viewWillDisappear(true);
    next->viewWillAppear(true);
    const double w = m_scrollView->width();
    m_scrollView->scrollRectToVisible(QRectF(double(index) * w, 0, w, m_scrollView->height()), animate);
    // Must be set before updateNavigationBarItems, which picks the child by m_currentPage.
    m_currentPage = index;
    next->viewDidAppear(true);
    if (before)
        before->viewDidDisappear(true);
    updateNavigationBarItems();
}

// Puts a child's view into the scroll view at its page's place, so that page 2 at a width of 320
// starts at x 640. A view that already has a parent is left where it is.
void KorvaSwitchingViewController::loadScrollViewWithPage(quint64 index)
{
    platform::ViewController *child = childAt(index);
    if (!child || !m_scrollView)
        return;
    QWidget *page = child->view();
    if (page->parentWidget())
        return;
    const double w = m_scrollView->width();
    m_scrollView->addSubviewInContent(page, QRectF(double(index) * w, 0, w, m_scrollView->height()));
}

void KorvaSwitchingViewController::fixFrameForChildViewControllerAtIndex(quint64 index)
{
    platform::ViewController *child = childAt(index);
    if (!isInPagingArea(child))
        return;
    const double w = m_scrollView->width();
    m_scrollView->setFrameInContent(child->view(), QRectF(double(index) * w, 0, w, m_scrollView->height()));
}

// Takes over the current child's items as they are at this moment; a child that changes its own
// items later needs another call to show them.
void KorvaSwitchingViewController::updateNavigationBarItems()
{
    if (!useChildNavigationItem())
        return;
    platform::ViewController *child = childAt(m_currentPage);
    if (!child)
        return;
    platform::NavigationItem *own = navigationItem();
    platform::NavigationItem *theirs = child->navigationItem();
    own->setLeftBarButtonItems(theirs->leftBarButtonItems());
    own->setRightBarButtonItems(theirs->rightBarButtonItems());
    own->setTitleView(theirs->titleView());
}

void KorvaSwitchingViewController::scrollViewDidEndDecelerating(platform::ScrollView *scrollView)
{
    // The width is the divisor below, so a scroll view without one is left out.
    if (!m_segmentControl || scrollView->width() <= 0)
        return;
    // An offset of 640 at a width of 320 gives page 2.
    const int page = int(std::abs(scrollView->contentOffset().x()) / scrollView->width());
    // Reported by the tab row, which pages through the same steps as a tap.
    m_segmentControl->setSelectedSegmentIndex(page, false);
}

void KorvaSwitchingViewController::scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate)
{
    // A drag released exactly on a page has no deceleration to end: settle the tabs here.
    if (!willDecelerate)
        scrollViewDidEndDecelerating(scrollView);
}

void KorvaSwitchingViewController::viewWillAppear(bool animated)
{
    KorvaViewController::viewWillAppear(animated);
    // Only a child whose page is attached is told, so nothing is forwarded before a first page has
    // been loaded.
    if (platform::ViewController *child = currentChildInArea())
        child->viewWillAppear(animated);
}

void KorvaSwitchingViewController::viewWillDisappear(bool animated)
{
    // The child is told before the base class here, the reverse of the order on appearing.
    if (platform::ViewController *child = currentChildInArea())
        child->viewWillDisappear(animated);
    KorvaViewController::viewWillDisappear(animated);
}

void KorvaSwitchingViewController::viewDidDisappear(bool animated)
{
    if (platform::ViewController *child = currentChildInArea())
        child->viewDidDisappear(animated);
    KorvaViewController::viewDidDisappear(animated);
}
