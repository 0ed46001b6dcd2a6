/*
 * Builds a screen around one table, which asks this object for its content and reports its
 * scrolling to it. The table is made in loadView, so code that needs it goes through tableView(),
 * which loads the view first, while the setters only touch a table that already exists. Scroll
 * callbacks are passed on to the refresh and load-more controls when a subclass has set them up,
 * and the controls call back when they trigger. By default the table has one empty section and the
 * triggers do nothing.
 */
#include "Controls/Screens/UIBaseTableViewController.h"

#include "Controls/Style/Palette.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"

using platform::ScrollView;
using platform::TableView;

UIBaseTableViewController::UIBaseTableViewController(QObject *parent)
    : platform::ViewController(parent)
{
}

UIBaseTableViewController::~UIBaseTableViewController()
{
    // The table and the controls can outlive this part of the object, since the base class is
    // destroyed after it, and they would then call a delegate that is gone. The pointers are
    // QPointers, so one deleted earlier reads as null and is skipped.
    if (m_tableView) {
        m_tableView->setTableDelegate(nullptr);
        m_tableView->setDataSource(nullptr);
    }
    if (m_refreshControl)
        m_refreshControl->setDelegate(nullptr);
    if (m_loadMoreControl)
        m_loadMoreControl->setDelegate(nullptr);
}

TableView *UIBaseTableViewController::tableView()
{
    // Asking for the view makes it load, and loading fills m_tableView. Calling this therefore has
    // a side effect: code that must not force a load has to test m_tableView or isViewLoaded()
    // instead.
    view();
    return m_tableView;
}

void UIBaseTableViewController::loadView()
{
    platform::ViewController::loadView();
    QWidget *root = view();
    auto *table = new TableView(m_style, root);
    table->setGeometry(root->rect());
    table->setDataSource(this);
    table->setTableDelegate(this);
    table->setBackgroundColor(Palette::color(PaletteRole::Background));
    table->setSeparatorColor(Palette::color(PaletteRole::SeparatorCool));
    table->setSeparatorInset(QMargins(10, 0, 0, 0));
    m_tableView = table;

    // An offset set before the load had no table to go to, so it is applied here, on top of the
    // inset the new table has. With an inset of 0 and an offset of 64 the top becomes 64.
    QMarginsF inset = table->contentInset();
    inset.setTop(inset.top() + m_navigationHeightOffset);
    table->setContentInset(inset);
    table->setScrollIndicatorInsets(inset);
}

void UIBaseTableViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Qt::white);
}

void UIBaseTableViewController::viewDidLayoutSubviews()
{
    // The table follows the view's width and height.
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

void UIBaseTableViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    // Catches up on a request made before the screen had a navigation controller. The done flag
    // keeps later appearances from moving the table again.
    if (m_insetBelowBarWanted && !m_insetBelowBarDone)
        insetBelowTranslucentNavigationBar();
    // The row that led to another screen stays selected until this screen comes back, and is
    // released then.
    if (m_tableView)
        if (const auto selected = m_tableView->indexPathForSelectedRow())
            m_tableView->deselectRowAtIndexPath(*selected, animated);
}

void UIBaseTableViewController::insetBelowTranslucentNavigationBar()
{
    m_insetBelowBarWanted = true;
    platform::NavigationController *navigation = navigationController();
    if (!navigation || m_insetBelowBarDone)
        return;
    // Set before the bar is looked at, so the decision is made once: a bar that is hidden or
    // opaque now gets no inset later either.
    m_insetBelowBarDone = true;
    if (navigation->isNavigationBarHidden() || !navigation->navigationBar()->isTranslucent())
        return;
    // If the view is not loaded yet, the setter only stores the offset, and the tableView() call
    // below loads the table with it. The negative content offset then puts the first row just
    // below the bar; at offset 0 it would lie under it.
    const int top = platform::kStatusBarHeight + platform::kNavigationBarHeight;
    setNavigationHeightOffset(top);
    tableView()->setContentOffset(QPointF(0, -top));
}

void UIBaseTableViewController::setNavigationHeightOffset(float offset)
{
    m_navigationHeightOffset = offset;
    if (!m_tableView)
        return;
    QMarginsF inset = m_tableView->contentInset();
    inset.setTop(offset);
    m_tableView->setContentInset(inset);
    QMarginsF indicators = m_tableView->scrollIndicatorInsets();
    indicators.setTop(offset);
    m_tableView->setScrollIndicatorInsets(indicators);
}

void UIBaseTableViewController::setBottomOffset(float offset)
{
    m_bottomOffset = offset;
    if (!m_tableView)
        return;
    QMarginsF inset = m_tableView->contentInset();
    inset.setBottom(offset);
    m_tableView->setContentInset(inset);
    QMarginsF indicators = m_tableView->scrollIndicatorInsets();
    indicators.setBottom(offset);
    m_tableView->setScrollIndicatorInsets(indicators);
}

void UIBaseTableViewController::setupRefrshControl()
{
    TableView *table = tableView();
    // The control sits above the content, with its lower edge at the top inset. For a table 600
    // high and an offset of 64, y is -664 and the control ends at -64. The frame is worked out
    // once, so the offset has to be set before this call.
    const QRectF frame(0, -(table->height() + m_navigationHeightOffset), table->width(), table->height());
    auto *control = new VBSunRefreshControl(frame);
    control->setDelegate(this);
    table->addSubviewInContent(control, frame);
    m_refreshControl = control;
}

void UIBaseTableViewController::setupLoadMoreControl()
{
    TableView *table = tableView();
    auto *control = new KorvaneLoadMoreControl(QRectF(0, 0, view()->width(), KorvaneLoadMoreControl::kHeight));
    control->setDelegate(this);
    table->setTableFooterView(control);
    m_loadMoreControl = control;
}

int UIBaseTableViewController::numberOfSectionsInTableView(TableView *)
{
    return 1;
}

int UIBaseTableViewController::numberOfRowsInSection(TableView *, int)
{
    return 0;
}

platform::TableViewCell *UIBaseTableViewController::cellForRowAtIndexPath(TableView *, const platform::IndexPath &)
{
    // Goes with the default of 0 rows: a subclass that reports rows has to return cells for them
    // too.
    return nullptr;
}

void UIBaseTableViewController::refreshControlDidTriggerRefresh(VBRefreshControl *) {}

void UIBaseTableViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *) {}

void UIBaseTableViewController::scrollViewDidEndDecelerating(ScrollView *) {}

void UIBaseTableViewController::scrollViewWillBeginDragging(ScrollView *scrollView)
{
    if (m_forbidRefreshScroll)
        return;
    if (m_refreshControl)
        m_refreshControl->refreshControlWillBeginScroll(scrollView);
    if (m_loadMoreControl)
        m_loadMoreControl->korvaneLoadMoreControlWillBeginScroll(scrollView);
}

void UIBaseTableViewController::scrollViewDidScroll(ScrollView *scrollView)
{
    if (m_forbidRefreshScroll)
        return;
    if (m_refreshControl)
        m_refreshControl->refreshControlDidScroll(scrollView);
    if (m_loadMoreControl)
        m_loadMoreControl->korvaneLoadMoreControlDidScroll(scrollView);
}

void UIBaseTableViewController::scrollViewDidEndDragging(ScrollView *scrollView, bool)
{
    // The load-more control gets the start and the movement of a drag but not its end; the refresh
    // control gets all three. The forbid flag cuts off both in each of these callbacks.
    if (m_forbidRefreshScroll)
        return;
    if (m_refreshControl)
        m_refreshControl->refreshControlDidEndDragging(scrollView);
}
