/*
 * Drives a paged table to check when its load-more footer asks for another page and how it ends. A
 * drag towards the end puts the footer in AboutToLoad, and half a second later it calls the list
 * back, which here just counts the request. The footer then stays loading until the test plays the
 * data source through deliverPage(), whose item count decides between Idle and LoadedAll. Time
 * moves through advance(), so the delays are checked on both sides.
 */
#include "Controls/Lists/BaseTableView.h"

#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/TableViewCell.h"
#include "support/TestUtilities.h"

#include <QLabel>

namespace {

// A paged list of 20 items a page, as the list screens page.
class PagedList : public BaseTableView
{
public:
    explicit PagedList(QWidget *parent) : BaseTableView(QRect(0, 0, 375, 400), platform::TableView::Style::Plain, parent)
    {
        tableView()->setRowHeight(44);
    }
    int rows = 20;
    int pageRequests = 0;
    int numberOfSectionsInTableView(platform::TableView *) override { return 1; }
    int numberOfRowsInSection(platform::TableView *, int) override { return rows; }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *, const platform::IndexPath &ip) override
    {
        auto *cell = new platform::TableViewCell;
        cell->textLabel()->setText(QStringLiteral("轨迹 %1").arg(ip.row + 1));
        return cell;
    }
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *) override { ++pageRequests; }

    // A page shorter than 20 items counts as the last one: 20 items report false, 5 report true.
    // The rows are added and reloaded before the footer is told, so it finds the table at its new
    // length.
    void deliverPage(int items)
    {
        rows += items;
        reloadData();
        loadMoreControl()->korvaneLoadMoreControlDidLoadAll(items < 20, tableView());
    }
    // The begin call comes before the move, so the footer can compare the new offset with the one
    // where the drag started.
    void drag(double toY)
    {
        scrollViewWillBeginDragging(tableView());
        tableView()->setContentOffset(QPointF(0, toY));
    }
};

} // namespace

class LoadMoreControlTest : public ControlsTest
{
};

TEST_F(LoadMoreControlTest, AsksOnceNearTheEndAndShowsNoMoreAfterTheLastPage)
{
    auto *list = new PagedList(window.get());
    list->show();
    list->reloadData();
    KorvaneLoadMoreControl *footer = list->loadMoreControl();
    EXPECT_EQ(footer->height(), 44);

    // 20 rows of 44 points make 880. With 400 visible at offset 10, 470 points remain, which is
    // inside the 500-point trigger range.
    list->drag(10);
    EXPECT_EQ(footer->state(), KorvaneLoadMoreControl::AboutToLoad);
    EXPECT_TRUE(footer->stateLabel2()->isVisibleTo(footer));
    list->tableView()->setContentOffset(QPointF(0, 30));
    // 0.49 and then 0.02 seconds bracket the half-second wait; the extra scroll just before does
    // not add a second request.
    advance(0.49);
    EXPECT_EQ(list->pageRequests, 0) << "half a second passes first";
    advance(0.02);
    EXPECT_EQ(list->pageRequests, 1);
    EXPECT_TRUE(footer->korvaneLoadMoreControlIsLoading());
    list->drag(60);
    list->tableView()->setContentOffset(QPointF(0, 90));
    advance(1);
    EXPECT_EQ(list->pageRequests, 1) << "not again while loading";

    list->deliverPage(20);
    advance(0.1);
    EXPECT_EQ(footer->state(), KorvaneLoadMoreControl::Idle);
    EXPECT_FALSE(footer->isLoading());

    list->drag(100);
    list->tableView()->setContentOffset(QPointF(0, 95));
    EXPECT_EQ(footer->state(), KorvaneLoadMoreControl::Idle) << "moving back towards the top triggers nothing";
    // 40 rows make 1760 points, so 1760 - 900 - 400 leaves 460.
    list->tableView()->setContentOffset(QPointF(0, 900)); // within 500 points of the end of 40 rows
    advance(0.5);
    EXPECT_EQ(list->pageRequests, 2);

    list->deliverPage(5);
    // The final state comes with a short delay: not yet there after 0.1 seconds, there after 0.15.
    advance(0.1);
    EXPECT_NE(footer->state(), KorvaneLoadMoreControl::LoadedAll);
    advance(0.05);
    EXPECT_EQ(footer->state(), KorvaneLoadMoreControl::LoadedAll);
    EXPECT_TRUE(footer->stateLabel3()->isVisibleTo(footer));
    EXPECT_EQ(footer->stateLabel3()->text(), QStringLiteral("没有更多了"));
    list->tableView()->setContentOffset(list->tableView()->maximumContentOffset());
    testing_support::renderToPng(*window, QStringLiteral("controls_list_no_more"));

    footer->korvaneLoadMoreControlDidFinishedLoading(list->tableView());
    list->drag(700);
    advance(1);
    EXPECT_EQ(footer->state(), KorvaneLoadMoreControl::LoadedAll) << "nothing moves it once all is loaded";
    EXPECT_EQ(list->pageRequests, 2);

    footer->korvaneLoadMoreControlReset();
    list->drag(10);
    // 45 rows make 1980 points, so 380 remain below the visible part, again within range.
    list->tableView()->setContentOffset(QPointF(0, 1200));
    advance(0.5);
    EXPECT_EQ(list->pageRequests, 3) << "after a reset the footer is live again";
}

TEST_F(LoadMoreControlTest, ShortListsNeedAlwaysShowAndStayBlankWhenComplete)
{
    auto *list = new PagedList(window.get());
    // Three rows take 132 of the 400 visible points, so there is nothing to scroll and the footer
    // stays Idle until alwaysShow is set.
    list->rows = 3;
    list->show();
    list->reloadData();
    KorvaneLoadMoreControl *footer = list->loadMoreControl();
    footer->korvaneLoadMoreControlWillBeginScroll(list->tableView());
    footer->korvaneLoadMoreControlDidScroll(list->tableView()); // offset 0
    list->tableView()->setBounces(true);
    list->scrollViewWillBeginDragging(list->tableView());
    list->scrollViewDidScroll(list->tableView());
    EXPECT_EQ(footer->state(), KorvaneLoadMoreControl::Idle);

    footer->setAlwaysShow(true);
    footer->korvaneLoadMoreControlWillBeginScroll(list->tableView());
    // The offset has to move past the drag's start; staying at 0, as above, is no move towards the
    // end.
    list->tableView()->setContentOffset(QPointF(0, 1)); // bounced a point past the end
    list->scrollViewDidScroll(list->tableView());
    advance(0.5);
    EXPECT_EQ(list->pageRequests, 1) << "alwaysShow triggers on short content";
    // Five rows make 220 points, still shorter than the view. The 0.2 seconds below outlast the
    // delay after which a long list shows LoadedAll.
    list->deliverPage(2);
    advance(0.2);
    EXPECT_EQ(footer->state(), KorvaneLoadMoreControl::Idle) << "a complete short list keeps a blank footer";

    // The two values add up instead of the second replacing the first, so the height becomes 59.
    footer->setBottom(10);
    footer->setBottom(5);
    EXPECT_EQ(footer->height(), 44 + 15);

    BaseTableView bare;
    EXPECT_EQ(bare.tableView()->numberOfSections(), 0);
}
