// The cloud point list ("我的云备份") over the loopback server: pages past the first ten, a
// download whose detail request fails, deleting the chosen points, and the filters that send
// a request only when they change something, and an emptied search field giving back the type filter.

#include "Points/Services/Upload/PointDetailFixture.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Account/Services/AccountManager.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Points/Screens/Cells/InterestPointCell.h"
#include "Points/Screens/Detail/CloudPoiListViewController.h"
#include "Points/Screens/Types/PointTypeSelectorView.h"
#include "Platform/UI/BarItems.h"
#include "support/TestUtilities.h"

#include "Controls/Overlays/ShownMessages.h"

#include <QLabel>
#include <QPushButton>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::lastShownMessage;
using testing_support::shownMessages;
using testing_support::renderToPng;
using testing_support::waitUntil;

// These cases script the loopback server's replies, open the cloud list in the test window, drive
// it through the handlers a tap or a pull would reach, and check the rows, the messages and the
// requests the server recorded. The fixture logs in before each case. Showing the list is what
// sends its first request, so a case sets its routes before open() and may replace them midway to
// change the next reply. Replies arrive later, so most steps wait for a row count or for
// settled(), whose request count is the running total for the case and not the number of new
// requests.
class CloudPoiList : public PointDetailTest
{
protected:
    void SetUp() override
    {
        // Login state is held in two places, the base fixture's logIn and AccountManager, and both
        // must name the same uid. The logged-out case has to undo both.
        PointDetailTest::SetUp();
        logIn(42);
        // The account's own record, as a login leaves it.
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = 42;
        AccountManager::saveLoggedUserInfo(user);
        AccountManager::setHasLoggedIn(true);
    }

    // Page n of a list of total points, ten a page.
    void servePages(int total)
    {
        // total is captured by value because the handler runs long after servePages has returned.
        // Calling servePages again takes over the route for later requests.
        server().route("GET", "/myipoint", [total](const HttpRequestRecord &request) {
            // A missing parameter reads as 0, so a request without pageSize gets an empty list and
            // not an error.
            const int page = request.queryValue("currPageIndex").value_or(QString()).toInt();
            const int size = request.queryValue("pageSize").value_or(QString()).toInt();
            QVariantList points;
            // With total 13 and size 10, page 1 gives i from 0 to 9, ids 2000 to 2009; page 2
            // gives 10 to 12, ids 2010 to 2012; page 3 would start at 20, past the end, and give a
            // successful reply with no points.
            for (int i = (page - 1) * size; i < qMin(total, page * size); ++i)
                points.append(serverPoint(2000 + i));
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"ipoints", points}});
        });
    }

    // Returns as soon as the list is shown, without waiting for the first reply, so callers must
    // wait before they read rows.
    CloudPoiListViewController *open()
    {
        auto *list = new CloudPoiListViewController;
        show(list);
        return list;
    }

    // The cast lets a const method call server(); it only reads the request log.
    qsizetype listRequests() const { return const_cast<CloudPoiList *>(this)->server().requestsTo("/myipoint").size(); }
    bool settled(CloudPoiListViewController *list, qsizetype requests)
    {
        // Both halves are needed. The count rises when the server gets the request, while the list
        // may still be waiting for the reply, and the loading flag alone could be clear before a
        // request starts. The count must match exactly, so an extra request fails the wait too.
        return waitUntil([&] { return listRequests() == requests && !ViewProgress::isLoading(list->view()); });
    }
};

TEST_F(CloudPoiList, PagesPastTheFirstTenPointsLoadWithLoadMore)
{
    servePages(13);
    CloudPoiListViewController *list = open();
    ASSERT_TRUE(waitUntil([&] { return list->pointsArray().size() == 10; }));
    const HttpRequestRecord first = server().requestsTo("/myipoint").first();
    EXPECT_EQ(first.queryValue("pageSize"), QStringLiteral("10"));
    // -1 stands for no type chosen; the filter case below relies on the same value.
    EXPECT_EQ(first.queryValue("type"), QStringLiteral("-1"));
    EXPECT_FALSE(first.queryValue("key").has_value()) << "no keyword, no key";
    EXPECT_EQ(list->pageIndex(), 1);
    // Ten points fill the page of ten, so the list can't yet know whether more follow.
    EXPECT_FALSE(list->allLoaded());
    ASSERT_NE(list->loadMoreControl(), nullptr) << "pages past the first are reachable";
    EXPECT_EQ(list->title(), QStringLiteral("我的云备份"));
    const QList<platform::BarButtonItem *> right = list->navigationItem()->rightBarButtonItems();
    ASSERT_EQ(right.size(), 2);
    EXPECT_EQ(right.first()->imageRenderingMode(), platform::BarButtonItem::ImageRenderingMode::AlwaysOriginal)
        << "the type button keeps its own colours";

    auto *cell = dynamic_cast<InterestPointCell *>(list->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->typeLabel()->text().startsWith(u'(')) << "the type name in brackets";
    EXPECT_EQ(list->heightForRowAtIndexPath(list->tableView(), {0, 0}), 40);
    renderToPng(*m_window, QStringLiteral("Points/CloudPoiListViewController"));

    list->korvaneLoadMoreControlDidTriggerLoadMore(list->loadMoreControl());
    // 13 is 10 + 3: the second page is appended to the first, not put in its place.
    ASSERT_TRUE(waitUntil([&] { return list->pointsArray().size() == 13; }));
    EXPECT_EQ(server().requestsTo("/myipoint").last().queryValue("currPageIndex"), QStringLiteral("2"));
    EXPECT_EQ(list->pointsArray().last()->upLoadId(), 2012);
    EXPECT_TRUE(list->allLoaded()) << "a short page is the last";
    EXPECT_EQ(list->pageIndex(), 2);

    // Pulling to refresh starts over at page 1 and replaces the rows.
    list->refreshControlDidTriggerRefresh(list->refreshControl());
    // The count has to fall from 13 to 10, so the old rows can't satisfy this wait.
    ASSERT_TRUE(waitUntil([&] { return list->pointsArray().size() == 10; }));
    EXPECT_EQ(listRequests(), 3);
}

TEST_F(CloudPoiList, ADownloadWhoseDetailRequestFailsEndsItsOverlayAndKeepsTheSelection)
{
    servePages(3);
    // The failure is carried by a non-zero errCode in the body; no HTTP error status is given
    // here, unlike in the failed first load.
    server().routeJson("*", "/ipointdetail", QVariantMap{{"errCode", 7}, {"errMsg", QStringLiteral("busy")}});
    CloudPoiListViewController *list = open();
    ASSERT_TRUE(waitUntil([&] { return list->pointsArray().size() == 3; }));

    list->beginSelectingAtRow(1);
    EXPECT_TRUE(list->isSelecting());
    ASSERT_NE(list->toolBar(), nullptr);
    EXPECT_TRUE(list->toolBar()->isVisible());
    list->tableView()->cellForRowAtIndexPath({0, 1}); // the pressed row is chosen when drawn
    ASSERT_EQ(list->selection().size(), 1);
    list->didSelectRowAtIndexPath(list->tableView(), {0, 2});
    EXPECT_EQ(list->selection().size(), 2);
    renderToPng(*m_window, QStringLiteral("Points/CloudPoiListViewController-selecting"));

    // Item 0 of the tool bar downloads and item 1 deletes. The overlay is looked up right after
    // the tap, so it must be added before tapItem returns.
    list->toolBar()->tapItem(0);
    TaskProgressView *progress = TaskProgressView::viewInView(list->view());
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->textLabel()->text(), QStringLiteral("正在下载..."));
    ASSERT_TRUE(waitUntil([&] { return list->downloadTask()->state().isFinished(); })) << "the progress never waits for nothing";
    EXPECT_FALSE(TaskProgressView::viewInView(list->view()));
    EXPECT_EQ(lastShownMessage(list->view()), QStringLiteral("下载失败"));
    EXPECT_EQ(list->selection().size(), 2) << "kept for another try";
    EXPECT_TRUE(list->isSelecting());
    // Row 1 holds id 2000 + 1, one of the two chosen points, and a failed download must store
    // nothing.
    EXPECT_EQ(store().getInterestPointWithRemoteId(2001), nullptr);

    // Served now, the download stores the points and leaves selection mode.
    server().route("*", "/ipointdetail", [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"ipoints", QVariantList{serverPoint(2001), serverPoint(2002)}}});
    });
    // Nothing is chosen again here: the second try works only because the selection survived the
    // failure.
    list->toolBar()->tapItem(0);
    ASSERT_TRUE(waitUntil([&] { return !list->isSelecting(); }));
    // isFinished() was true for the failed try as well, so success has to be told by the kind.
    ASSERT_TRUE(waitUntil([&] { return list->downloadTask()->state().kind == TaskState::Kind::Done; }));
    EXPECT_FALSE(TaskProgressView::viewInView(list->view()));
    EXPECT_EQ(lastShownMessage(list->view()), QStringLiteral("下载完毕"));
    EXPECT_NE(store().getInterestPointWithRemoteId(2001), nullptr);
    EXPECT_TRUE(list->pointsArray().at(1)->isSynced());
}

TEST_F(CloudPoiList, DeletingTheChosenPointsAsksThenRemovesTheirRows)
{
    servePages(4);
    server().routeJson("GET", "/delipoint", QVariantMap{{"errCode", 0}, {"errMsg", ""}});
    CloudPoiListViewController *list = open();
    ASSERT_TRUE(waitUntil([&] { return list->pointsArray().size() == 4; }));
    list->beginSelectingAtRow(0);
    // Drawing the pressed row is what adds it to the selection, so the cell is fetched before row
    // 3 is chosen.
    list->tableView()->cellForRowAtIndexPath({0, 0});
    list->didSelectRowAtIndexPath(list->tableView(), {0, 3});

    list->toolBar()->tapItem(1);
    ASSERT_NE(QXAlertView::currentAlert(), nullptr);
    QXAlertView::currentAlert()->tapCancelButton();
    EXPECT_TRUE(server().requestsTo("/delipoint").isEmpty()) << "cancel sends nothing";

    // Cancel left the selection alone, so the same two rows are asked about again.
    list->toolBar()->tapItem(1);
    QXAlertView::currentAlert()->tapOtherButton();
    // The route would still serve four points, so a count of two shows that the list removed the
    // rows itself and did not load them again.
    ASSERT_TRUE(waitUntil([&] { return list->pointsArray().size() == 2; }));
    // The ids are accepted under either parameter name.
    const QString ids = server().requestsTo("/delipoint").first().parameter("ids[]").value_or(
        server().requestsTo("/delipoint").first().parameter("ids").value_or(QString()));
    EXPECT_TRUE(ids.contains(QStringLiteral("2000"))) << ids.toStdString();
    EXPECT_FALSE(list->isSelecting());
    EXPECT_TRUE(list->selection().isEmpty());
    // Rows 0 and 3, ids 2000 and 2003, are gone, which leaves 2001 in front.
    EXPECT_EQ(list->pointsArray().first()->upLoadId(), 2001);
}

TEST_F(CloudPoiList, FiltersSendARequestOnlyWhenTheyChangeSomething)
{
    servePages(2);
    CloudPoiListViewController *list = open();
    ASSERT_TRUE(settled(list, 1));

    list->didSelectPointType(nullptr, -1);
    EXPECT_EQ(listRequests(), 1) << "the type already chosen";
    list->didSelectPointType(nullptr, 3);
    ASSERT_TRUE(settled(list, 2));
    EXPECT_EQ(server().requestsTo("/myipoint").last().queryValue("type"), QStringLiteral("3"));

    list->searchButtonTapped();
    ASSERT_NE(list->searchField(), nullptr);
    // Empty text equals the keyword in force, which is none, so the total stays at 2.
    list->searchFieldShouldReturn();
    EXPECT_EQ(listRequests(), 2) << "an empty field without a keyword";
    list->searchField()->setText(QStringLiteral("lake"));
    list->searchFieldShouldReturn();
    ASSERT_TRUE(settled(list, 3));
    EXPECT_EQ(server().requestsTo("/myipoint").last().queryValue("key"), QStringLiteral("lake"));
    list->searchFieldShouldReturn();
    EXPECT_EQ(listRequests(), 3) << "the same text again";
    list->searchField()->clear();
    // Going from "lake" to nothing is a change, so it does send a request, and the key is left out
    // altogether, not sent empty.
    list->searchFieldShouldReturn();
    ASSERT_TRUE(settled(list, 4));
    EXPECT_FALSE(server().requestsTo("/myipoint").last().queryValue("key").has_value()) << "all points again";
}

TEST_F(CloudPoiList, ClearingTheSearchFieldGivesBackTheTitleAndTheTypeFilter)
{
    servePages(2);
    CloudPoiListViewController *list = open();
    ASSERT_TRUE(settled(list, 1));
    platform::NavigationItem *bar = list->navigationItem();
    ASSERT_EQ(bar->rightBarButtonItems().size(), 2) << "the type filter and the search button";

    list->searchButtonTapped();
    EXPECT_NE(bar->titleView(), nullptr);
    ASSERT_EQ(bar->rightBarButtonItems().size(), 1);
    EXPECT_EQ(bar->rightBarButtonItems().first()->title(), QStringLiteral("搜索"));
    list->searchField()->setText(QStringLiteral("lake"));
    // The first right button is read afresh each time because its role changes: it searches while
    // the field is open and opens the type selector otherwise.
    bar->rightBarButtonItems().first()->trigger();
    ASSERT_TRUE(settled(list, 2));
    EXPECT_NE(bar->titleView(), nullptr) << "a keyword keeps the search field";

    list->searchField()->clear();
    bar->rightBarButtonItems().first()->trigger();
    ASSERT_TRUE(settled(list, 3));
    EXPECT_EQ(bar->titleView(), nullptr);
    EXPECT_EQ(bar->title(), QStringLiteral("我的云备份"));
    ASSERT_EQ(bar->rightBarButtonItems().size(), 2);
    bar->rightBarButtonItems().first()->trigger();
    ASSERT_NE(list->typeSelector(), nullptr);
    EXPECT_TRUE(list->typeSelector()->isVisible()) << "the type can be chosen again";

    // Opening the field and searching with nothing typed also ends it.
    list->searchButtonTapped();
    bar->rightBarButtonItems().first()->trigger();
    EXPECT_EQ(bar->titleView(), nullptr);
    EXPECT_EQ(bar->rightBarButtonItems().size(), 2);
    // The three are the opening load, "lake" and the cleared field; ending an unused search adds
    // none.
    EXPECT_EQ(listRequests(), 3);
}

TEST_F(CloudPoiList, AnEmptyReplyKeepsTheRowsAndSaysWhy)
{
    servePages(2);
    CloudPoiListViewController *list = open();
    ASSERT_TRUE(waitUntil([&] { return list->pointsArray().size() == 2; }));
    servePages(0);
    list->refreshControlDidTriggerRefresh(list->refreshControl());
    ASSERT_TRUE(settled(list, 2));
    // Page 1 normally replaces the rows, but a successful reply without points must leave the old
    // ones.
    EXPECT_EQ(list->pointsArray().size(), 2);
    ASSERT_TRUE(waitUntil([&] { return shownMessages(list->view()).contains(QStringLiteral("尚无云端兴趣点")); }));
}

TEST_F(CloudPoiList, AFailedFirstLoadShowsTheFailureAndAReloadButton)
{
    server().routeJson("GET", "/myipoint", QVariantMap{{"errCode", 1}}, 500);
    CloudPoiListViewController *list = open();
    ASSERT_TRUE(settled(list, 1));
    ASSERT_TRUE(waitUntil([&] { return list->retryButton() != nullptr; })) << "more than a blank list and a pull";
    // Used as a lookup in spite of its name: it gives the failure view while there is one and null
    // once the rows have loaded.
    EmptyDataSetView *failure = EmptyDataSetView::setViewInView(list->tableView());
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->isVisible());
    EXPECT_EQ(failure->title(), QStringLiteral("加载失败,请检查网络连接设置"));
    QPushButton *retry = list->retryButton();
    EXPECT_EQ(retry->text(), QStringLiteral("重新加载"));
    EXPECT_TRUE(retry->isVisible());
    EXPECT_GT(retry->y(), failure->titleLabel()->geometry().bottom()) << "the button is under the text";
    // childAt returns the topmost visible child at the button's centre, so a view lying over the
    // button would fail this even though isVisible() holds.
    EXPECT_EQ(m_window->childAt(retry->mapTo(m_window.get(), retry->rect().center())), retry) << "a tap reaches it";
    renderToPng(*m_window, QStringLiteral("Points/CloudPoiListViewController-failed"));

    // A reload that fails again shows the failure again; one that answers fills the list.
    retry->click();
    EXPECT_TRUE(ViewProgress::isLoading(list->view()));
    ASSERT_TRUE(settled(list, 2));
    // The button is asked for again after the second failure, as the earlier pointer may no longer
    // be the one shown.
    ASSERT_TRUE(waitUntil([&] { return list->retryButton() != nullptr; }));
    servePages(3);
    list->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return list->pointsArray().size() == 3; }));
    EXPECT_FALSE(ViewProgress::isLoading(list->view()));
    EXPECT_EQ(EmptyDataSetView::setViewInView(list->tableView()), nullptr);

    // With rows shown, a failed refresh keeps them and offers no reload over them.
    server().routeJson("GET", "/myipoint", QVariantMap{{"errCode", 1}}, 500);
    list->refreshControlDidTriggerRefresh(list->refreshControl());
    // Four in total: the failed load, the failed reload, the good reload and this refresh.
    ASSERT_TRUE(settled(list, 4));
    // Lets queued work run first, so that a reload button added late would still be caught.
    QApplication::processEvents();
    EXPECT_EQ(list->pointsArray().size(), 3);
    EXPECT_EQ(list->retryButton(), nullptr);
}

TEST_F(CloudPoiList, ALocalPointDeletedElsewhereShowsItsBadgeAgain)
{
    servePages(1);
    auto local = point(QStringLiteral("Kept"));
    // 2000 is the id of the only served point, and this match is what ties the cloud row to the
    // local point.
    local->setUpLoadId(2000);
    local->setIsSynced(true);
    EXPECT_TRUE(store().addInterestPoint(local));
    CloudPoiListViewController *list = open();
    ASSERT_TRUE(waitUntil([&] { return list->pointsArray().size() == 1; }));
    ASSERT_TRUE(list->pointsArray().first()->isSynced());
    EXPECT_TRUE(store().deletePointByInterestPointID(local->interestPointID()));
    // Read without a wait or a refresh: the row already in the list must change during the delete
    // call, losing both its synced mark and its local id.
    EXPECT_FALSE(list->pointsArray().first()->isSynced());
    EXPECT_EQ(list->pointsArray().first()->interestPointID(), 0);
}

TEST_F(CloudPoiList, NothingIsAskedWhileLoggedOut)
{
    logOut();
    AccountManager::setHasLoggedIn(false);
    servePages(2);
    CloudPoiListViewController *list = open();
    // There is no request to wait for, so pending events are run once to give a wrongly queued one
    // the chance to start.
    QApplication::processEvents();
    EXPECT_EQ(listRequests(), 0);
    EXPECT_FALSE(ViewProgress::isLoading(list->view()));
}
