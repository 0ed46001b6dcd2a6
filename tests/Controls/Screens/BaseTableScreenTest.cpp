#include "Platform/UI/UiTestSupport.h"

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Platform/UI/Window.h"

using platform::TableView;

TEST_F(UiTest, BaseTableScreenInsetsAddAtLoadAndReplaceLater)
{
    UIBaseTableViewController screen;
    screen.setStyle(TableView::Style::Grouped);
    screen.setNavigationHeightOffset(64); // before the view: kept for the load
    TableView *table = screen.tableView();
    EXPECT_EQ(table->style(), TableView::Style::Grouped);
    EXPECT_EQ(table->contentInset().top(), 64);
    EXPECT_EQ(table->scrollIndicatorInsets().top(), 64);
    EXPECT_EQ(table->separatorInset(), QMargins(10, 0, 0, 0));
    EXPECT_EQ(table->dataSource(), &screen);

    screen.setNavigationHeightOffset(20);
    screen.setBottomOffset(49);
    EXPECT_EQ(table->contentInset(), QMarginsF(0, 20, 0, 49)) << "the top is replaced, not added";
    EXPECT_EQ(table->scrollIndicatorInsets(), QMarginsF(0, 20, 0, 49));
}

TEST_F(UiTest, BaseTableScreenFeedsItsControlsUnlessForbidden)
{
    platform::Window window;
    auto *screen = new UIBaseTableViewController;
    window.setRootViewController(screen);
    window.makeKeyAndVisible();
    TableView *table = screen->tableView();
    screen->scrollViewWillBeginDragging(table);
    EXPECT_EQ(screen->refreshControl(), nullptr) << "controls that were never set up are absent";

    screen->setupRefrshControl();
    screen->setupLoadMoreControl();
    EXPECT_EQ(table->tableFooterView(), screen->loadMoreControl());
    EXPECT_EQ(screen->loadMoreControl()->height(), 44);
    EXPECT_EQ(screen->refreshControl()->height(), table->height());

    screen->setForbidRefreshScroll(true);
    screen->scrollViewWillBeginDragging(table);
    EXPECT_FALSE(screen->refreshControl()->beginScroll());
    EXPECT_FALSE(screen->loadMoreControl()->beginScroll());
    screen->setForbidRefreshScroll(false);
    screen->scrollViewWillBeginDragging(table);
    EXPECT_TRUE(screen->refreshControl()->beginScroll());
    EXPECT_TRUE(screen->loadMoreControl()->beginScroll());
}
