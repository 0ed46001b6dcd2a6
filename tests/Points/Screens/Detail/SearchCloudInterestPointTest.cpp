// The cloud point search: pages of twenty with load-more, a failed page that keeps what was
// shown, the no-result label, and deleting by swipe, which the presenting list hears of; and
// how every list of cloud points opens a row.

#include "Points/Services/Upload/PointDetailFixture.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Points/Screens/Detail/CloudPoiListViewController.h"
#include "Points/Screens/Detail/SearchCloudInterestPointViewController.h"
#include "Points/Screens/List/NewCloudInterestPointViewController.h"
#include "support/TestUtilities.h"

#include "Controls/Overlays/ShownMessages.h"

#include <QLineEdit>
#include <QMouseEvent>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::shownMessages;
using testing_support::waitUntil;

// The server keeps a record of each request, and the tests read both the lists on screen and that
// record to tell which page was asked for and how often.
class SearchCloudPoints : public PointDetailTest
{
protected:
    void SetUp() override
    {
        PointDetailTest::SetUp();
        logIn(42);
    }
    // Pages of twenty out of total; the pages in failing answer with a server error.
    void servePages(int total, QList<int> failing = {})
    {
        // Pages count from 1 and ids from 5000. With a total of 39, page 1 holds 5000 to 5019 and
        // page 2 the nineteen from 5020 to 5038. Calling this again replaces the answers for the
        // requests that follow.
        server().route("GET", "/myipoint", [total, failing](const HttpRequestRecord &request) {
            const int page = request.queryValue("currPageIndex").value_or(QString()).toInt();
            // The failure comes as an error code in a normal JSON answer, with a text of its own,
            // so that a test can tell the server's words from the ones the screen shows.
            if (failing.contains(page))
                return HttpResponse::json(QVariantMap{{"errCode", 9}, {"errMsg", QStringLiteral("server words")}});
            QVariantList points;
            for (int i = (page - 1) * 20; i < qMin(total, page * 20); ++i)
                points.append(serverPoint(5000 + i));
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"ipoints", points}});
        });
    }
    SearchCloudInterestPointViewController *open()
    {
        auto *search = new SearchCloudInterestPointViewController;
        show(search);
        return search;
    }
    // Counts all requests since the test began, including failed and repeated ones.
    qsizetype requests() { return server().requestsTo("/myipoint").size(); }
    // A request is on record before its answer has been handled, so the count alone is not enough.
    // Waiting for the loading sign to go as well makes sure that the list has taken the answer in.
    bool answered(SearchCloudInterestPointViewController *search, qsizetype count)
    {
        return waitUntil([&] { return requests() == count && !ViewProgress::isLoading(search->view()); });
    }
};

// The list can only guess from a page's size whether more follow: a full twenty keeps load-more,
// anything less ends it.
TEST_F(SearchCloudPoints, AFullPageKeepsLoadMoreAndAShortOneEndsIt)
{
    servePages(39);
    SearchCloudInterestPointViewController *search = open();
    EXPECT_EQ(requests(), 0) << "nothing is asked before a search";
    search->startToSearch(search->searchBar(), search->searchBar()->textField());
    ASSERT_TRUE(answered(search, 1));
    const HttpRequestRecord first = server().requestsTo("/myipoint").first();
    EXPECT_FALSE(first.queryValue("key").has_value()) << "an empty field lists every point";
    EXPECT_EQ(first.queryValue("type"), QStringLiteral("-1"));
    EXPECT_EQ(first.queryValue("pageSize"), QStringLiteral("20"));
    EXPECT_EQ(search->items().size(), 20);
    EXPECT_FALSE(search->allLoaded()) << "exactly twenty may have more";
    renderToPng(*m_window, QStringLiteral("Points/SearchCloudInterestPointViewController"));

    // The trigger comes through the control's delegate call, as a pull would send it, where the
    // next test calls loadDataMore() directly.
    search->korvaneLoadMoreControlDidTriggerLoadMore(search->loadMoreControl());
    ASSERT_TRUE(waitUntil([&] { return search->items().size() == 39; }));
    EXPECT_TRUE(search->allLoaded()) << "nineteen is the last page";
    EXPECT_EQ(server().requestsTo("/myipoint").last().queryValue("currPageIndex"), QStringLiteral("2"));
}

TEST_F(SearchCloudPoints, AFailedPageKeepsWhatWasShownAndCanBePulledAgain)
{
    // Of the three full pages, the third keeps failing for the whole test, including when it is
    // asked for again.
    servePages(60, {3});
    SearchCloudInterestPointViewController *search = open();
    // The text is set before the search starts, since it is read from the field and sent as the
    // key.
    search->searchBar()->textField()->setText(QStringLiteral("ridge"));
    search->startToSearch(search->searchBar(), search->searchBar()->textField());
    ASSERT_TRUE(waitUntil([&] { return search->items().size() == 20; }));
    EXPECT_EQ(server().requestsTo("/myipoint").first().queryValue("key"), QStringLiteral("ridge"));
    search->loadDataMore();
    ASSERT_TRUE(waitUntil([&] { return search->items().size() == 40; }));
    search->loadDataMore();
    ASSERT_TRUE(waitUntil([&] { return shownMessages(search->view()).contains(QStringLiteral("网络不太给力哦")); }))
        << "never the server's words";
    EXPECT_EQ(search->items().size(), 40);
    EXPECT_FALSE(search->allLoaded());
    search->loadDataMore();
    // The fourth request is the repeat, after pages 1, 2 and 3. A failed page must not move the
    // page count on, or this one would ask for page 4 and leave a gap of twenty points.
    ASSERT_TRUE(answered(search, 4));
    EXPECT_EQ(server().requestsTo("/myipoint").last().queryValue("currPageIndex"), QStringLiteral("3")) << "the same page again";
}

TEST_F(SearchCloudPoints, NoPointsOnPageOneEmptiesTheListAndShowsTheNoResultLabel)
{
    servePages(3);
    SearchCloudInterestPointViewController *search = open();
    search->updateData();
    ASSERT_TRUE(waitUntil([&] { return search->items().size() == 3; }));
    // The label may not have been created yet or may exist hidden; both count as not shown.
    EXPECT_TRUE(search->resultInfoLabel() == nullptr || search->resultInfoLabel()->isHidden());
    // The same screen searches again and now gets an empty first page, so the three old rows have
    // to go and not stay beside the label.
    servePages(0);
    search->updateData();
    ASSERT_TRUE(waitUntil([&] { return search->items().isEmpty(); }));
    ASSERT_NE(search->resultInfoLabel(), nullptr);
    EXPECT_TRUE(search->resultInfoLabel()->isVisible());
}

TEST_F(SearchCloudPoints, ASwipeDeletesOnTheServerAndTellsTheListWhichPointsWent)
{
    servePages(3);
    // Deleting fails at first, so that the test can see the row kept before the same swipe
    // succeeds.
    server().routeJson("GET", "/delipoint", QVariantMap{{"errCode", 4}, {"errMsg", QStringLiteral("no")}});
    auto *cloud = new NewCloudInterestPointViewController;
    show(cloud);
    ASSERT_TRUE(waitUntil([&] { return cloud->items().size() == 3; }));

    ASSERT_NE(cloud->searchBar(), nullptr);
    cloud->searchBarShouldBeginEditing();
    QApplication::processEvents();
    platform::ViewController *top = m_window->rootViewController();
    // The search is presented in a stack of its own, so the walk goes from the root to the topmost
    // presented screen and looks for the search there.
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    auto *stack = dynamic_cast<platform::NavigationController *>(top);
    ASSERT_NE(stack, nullptr);
    auto *search = dynamic_cast<SearchCloudInterestPointViewController *>(stack->topViewController());
    ASSERT_NE(search, nullptr) << "the cloud list presents the search";
    // The search loads its own list of the same three points, so each screen has a row for 5001
    // that has to go.
    search->updateData();
    ASSERT_TRUE(waitUntil([&] { return search->items().size() == 3; }));

    // Row 1 is the point 5001, as the ids start from 5000.
    search->commitEditingStyle(search->tableView(), platform::TableViewCell::EditingStyle::Delete, {0, 1});
    // A failed delete changes no row, so there is no new list size to wait for; the request on
    // record and the end of the loading sign stand in for it.
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo("/delipoint").size() == 1 && !ViewProgress::isLoading(search->view()); }));
    EXPECT_EQ(search->items().size(), 3) << "a failed delete keeps the row";
    EXPECT_TRUE(shownMessages(search->view()).contains(QStringLiteral("删除失败")));

    server().routeJson("GET", "/delipoint", QVariantMap{{"errCode", 0}, {"errMsg", ""}});
    search->commitEditingStyle(search->tableView(), platform::TableViewCell::EditingStyle::Delete, {0, 1});
    ASSERT_TRUE(waitUntil([&] { return search->items().size() == 2; }));
    EXPECT_EQ(search->indexOfUploadId(5001), -1);
    // The cloud list was not loaded again. It drops its row because the search tells it which
    // point went.
    EXPECT_EQ(cloud->items().size(), 2) << "the list removed the same point";
    EXPECT_EQ(cloud->indexOfUploadId(5001), -1);

    // Cancelling must close the presented stack, so that the cloud list is in front again.
    search->cancelButtonClick(search->searchBar(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return m_window->rootViewController()->presentedViewController() == nullptr; }));
}

// The search, the cloud tab's list and the backup list open a row the same way: its cloud
// detail by server id, with the list as the delegate that hears of a sync.
TEST_F(SearchCloudPoints, EveryCloudPointListOpensARowAsItsCloudDetail)
{
    servePages(3);
    // The callers pass one screen in several roles: as the list, as the delegate that receives the
    // tap, and as the listener the detail must report to. A failed ASSERT inside the lambda leaves
    // only the lambda, so the remaining lists are still checked.
    auto opensRow = [&](platform::ViewController *list, platform::TableViewDelegate *rows, platform::TableView *table,
                        CloudPointDetailViewControllerDelegate *listener) {
        platform::NavigationController *navigation = list->navigationController();
        ASSERT_NE(navigation, nullptr);
        // Row 1 is again the point 5001, and that server id is what the detail must be opened
        // with.
        rows->didSelectRowAtIndexPath(table, {0, 1});
        QApplication::processEvents();
        auto *detail = qobject_cast<CloudPointDetailViewController *>(navigation->topViewController());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->pointId(), 5001);
        EXPECT_EQ(detail->delegate(), listener);
    };
    {
        SCOPED_TRACE("search");
        SearchCloudInterestPointViewController *search = open();
        search->updateData();
        ASSERT_TRUE(waitUntil([&] { return search->items().size() == 3; }));
        opensRow(search, search, search->tableView(), search);
    }
    {
        SCOPED_TRACE("cloud tab");
        auto *cloud = new NewCloudInterestPointViewController;
        show(cloud);
        ASSERT_TRUE(waitUntil([&] { return cloud->items().size() == 3; }));
        opensRow(cloud, cloud, cloud->tableView(), cloud);
    }
    {
        SCOPED_TRACE("backup list");
        // This list asks only for the account's own record.
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        // The id is the same one that the set-up logs in with, and it is saved before the list is
        // shown because the list reads it to ask for its points.
        user->uid = 42;
        AccountManager::saveLoggedUserInfo(user);
        AccountManager::setHasLoggedIn(true);
        auto *backup = new CloudPoiListViewController;
        show(backup);
        ASSERT_TRUE(waitUntil([&] { return backup->pointsArray().size() == 3; }));
        opensRow(backup, backup, backup->tableView(), backup);
        // The login flag is kept by AccountManager and not by this test's objects, so it is
        // cleared again for whatever runs next.
        AccountManager::setHasLoggedIn(false);
    }
}
