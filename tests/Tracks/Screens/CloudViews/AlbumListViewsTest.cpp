/*
 * Checks the album cells, the base album screen, the embedded list of one user's albums and the
 * album search view. Cells are filled directly with albums built from JSON; the lists load theirs
 * from a scripted server and are then driven through their table methods. Both embedded lists give
 * each album its own section, so album index n is index path {n, 0}, while the base screen uses
 * the rows of one section. Names, icons and covers are derived from the album id, so a wrong album
 * shows up as a wrong value.
 */
#include "Tracks/Services/Backup/CloudScreensFixture.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Views/KRImageView.h"
#include "Profile/ProfileRoutes.h"
#include "Tracks/Kit/CloudViews/AlbumCells.h"
#include "Tracks/Screens/CloudViews/AlbumListViews.h"

#include <QLabel>
#include <QPushButton>

using testing_support::shownMessages;

namespace {

// The icon and cover numbers come from the id: album 1 has avatar 901 and cover 501, which the
// cell checks rely on. Owner 77 is the default that the home page checks expect for rows left
// alone.
QVariantMap albumJson(qint64 id, qint64 owner = 77)
{
    return {{"albumId", id}, {"userId", owner}, {"name", QStringLiteral("专辑 %1").arg(id)}, {"nickName", "owner"},
            {"icon", 900 + id}, {"cover", 500 + id}, {"trackCount", 3}, {"likeCount", 2}};
}

// Gives consecutive ids from first. A count equal to the page size reads as a full page with
// perhaps more behind it, a smaller one, 0 included, as the end of the list.
QVariantMap albumsReply(qint64 first, int count)
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list.append(albumJson(first + i));
    return {{"errCode", 0}, {"albums", list}};
}

// Parses the JSON first and then sets the track count, so the argument wins over the 3 in the
// JSON.
TrackAlbumDataPtr album(qint64 id, qint32 trackCount = 3)
{
    TrackAlbumDataPtr a = TrackAlbumData::initWithDictionary(albumJson(id));
    a->trackCount = trackCount;
    return a;
}

// Holds one embedded list and remembers what it chose.
class AlbumHost : public platform::ViewController, public BaseTableViewDelegate
{
public:
    // any_cast throws unless the list hands over exactly a TrackAlbumDataPtr, so a different model
    // type fails the test here.
    void baseTableViewDidSelectedWithDataModel(BaseTableView *, const std::any &model) override
    {
        chosen = std::any_cast<TrackAlbumDataPtr>(model);
    }
    TrackAlbumDataPtr chosen;
};

} // namespace

class AlbumListViewsTest : public CloudScreensTest
{
};

TEST_F(AlbumListViewsTest, AlbumRowsShowTheirAlbumAndOnlyTheOwnerTheyAreAskedFor)
{
    AlbumCell cell(QStringLiteral("cellIdentifier"));
    cell.resize(375, int(375 * 0.6 + 40));
    cell.setIsShowUser(false);
    cell.setTrackAlbumData(album(1));
    EXPECT_TRUE(cell.userButton()->isHidden());
    EXPECT_TRUE(cell.userNameLabel()->isHidden());
    EXPECT_EQ(cell.requestedAvatarId(), 0) << "a hidden owner loads no avatar";
    EXPECT_EQ(cell.trackCountLabel()->text(), QStringLiteral("轨迹(3)"));
    EXPECT_EQ(cell.praiseButton()->text(), QStringLiteral("2"));
    EXPECT_EQ(cell.thumbnailView()->fileId(), 501);

    cell.setIsShowUser(true);
    cell.setTrackAlbumData(album(1));
    // This cell is in no table, so its content view is given the cell's size by hand. The album is
    // then set again, so that the positions checked below belong to the full width.
    cell.contentView()->resize(cell.size());
    cell.setTrackAlbumData(album(1));
    EXPECT_FALSE(cell.userButton()->isHidden());
    EXPECT_EQ(cell.requestedAvatarId(), 901);
    EXPECT_EQ(cell.userNameLabel()->text(), QStringLiteral("owner"));
    // The avatar sits 50 above the cover's bottom; the title ends before the track count.
    EXPECT_EQ(cell.userButton()->geometry(), QRect(10, cell.thumbnailView()->height() - 50, 40, 40));
    // QRect::right() is x + width - 1, so 1 is added to get the real edge, 10 in from the width of
    // 375.
    EXPECT_EQ(cell.trackCountLabel()->geometry().right() + 1, 375 - 10);
    EXPECT_EQ(cell.titleLabel()->x(), 10);
    EXPECT_LE(cell.titleLabel()->geometry().right(), cell.trackCountLabel()->x() - 5);
    cell.setHighlighted(true, false);
    EXPECT_TRUE(cell.thumbnailView()->graphicsEffect()) << "dimmed while pressed";
    cell.setHighlighted(false, false);
    EXPECT_FALSE(cell.thumbnailView()->graphicsEffect());

    QXCustomerAlbumTableViewCell customer;
    customer.setAlbum(album(2));
    EXPECT_EQ(customer.subTitleLabel()->text(), QStringLiteral("轨迹（3）"));
    EXPECT_EQ(customer.favoriteButton()->text(), QStringLiteral("2"));
    EXPECT_EQ(customer.reuseIdentifier(), QStringLiteral("customerAlbumCell"));

    AlbumCell2 card(QStringLiteral("cellIdentifier"));
    TrackAlbumDataPtr secret = album(3, 12);
    secret->privacy = 1;
    card.setTrackAlbumData(secret);
    EXPECT_EQ(card.privacyImageName(), QStringLiteral("album-private"));
    EXPECT_EQ(card.trackCountLabel()->text(), QStringLiteral("轨迹(12)"));
    // The same album is changed and set again: the card has to follow the privacy each time it is
    // filled, 1 for private and 0 for public.
    secret->privacy = 0;
    card.setTrackAlbumData(secret);
    EXPECT_EQ(card.privacyImageName(), QStringLiteral("album-public"));
    card.resize(375, 245);
    card.contentView()->resize(card.size());
    card.setTrackAlbumData(secret);
    EXPECT_EQ(card.cardView()->geometry(), QRect(10, 10, 355, 225)) << "the card is inset by 10";

    std::unique_ptr<TrackAlbumCell> hot(TrackAlbumCell::createCellFromNib());
    TrackAlbumDataPtr liked = album(4, 12);
    liked->hasLiked = 1;
    hot->setTrackAlbumData(liked);
    EXPECT_TRUE(hot->likeCountLabel()->isChecked());
    EXPECT_EQ(hot->countLab()->text(), QStringLiteral("轨迹(12)"));
    // This drops the test's only pointer to the album, so the row's own reference must turn null
    // with it. Whoever fills such a row has to keep the album alive.
    liked.reset();
    EXPECT_FALSE(hot->trackAlbumData()) << "the row does not keep its album alive";
}

// Adds nothing to the base screen, so the test sees its behaviour unchanged.
class CountingAlbums : public BasicTrackAlbumsViewController
{
};

TEST_F(AlbumListViewsTest, TheBaseScreenCountsPagesOfTenAndSaysWhenNothingWasFound)
{
    auto *screen = new CountingAlbums;
    platform::NavigationController *navigation = show(screen);
    EXPECT_EQ(screen->pageSize(), 10);
    // The page index is the album count divided by 10 and rounded up: 10 albums make 1 page, 11
    // make 2, and an empty list gives 0. The last entry leaves 21 albums in the screen, which the
    // row checks after the loop use.
    const QList<std::pair<int, int>> pages{{0, 0}, {1, 1}, {10, 1}, {11, 2}, {20, 2}, {21, 3}};
    for (const auto &[count, expected] : pages) {
        QList<TrackAlbumDataPtr> albums;
        for (int i = 0; i < count; ++i)
            albums.append(album(i + 1));
        screen->setAlbumArray(albums);
        EXPECT_EQ(screen->pageIndex(), expected) << count << " albums";
    }
    screen->tableView()->reloadData();
    EXPECT_EQ(screen->numberOfRowsInSection(screen->tableView(), 0), 21);
    EXPECT_EQ(screen->heightForRowAtIndexPath(screen->tableView(), {0, 0}), 193);
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/BasicTrackAlbumsViewController"));

    // There is no entry row here: ids start at 1, so row 4 is album 5.
    screen->didSelectRowAtIndexPath(screen->tableView(), platform::IndexPath{0, 4});
    settle(0.3);
    auto *detail = qobject_cast<TrackAlbumDetailViewController *>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->trackAlbum()->albumId, 5);
    navigation->popViewController(false);
    settle(0.3);

    // The owner's avatar and name open the owner of their own row.
    QList<qint64> homes;
    ProfileRoutes::shared().openUserHome.install([&homes](platform::ViewController *, qint64 uid) { homes.append(uid); });
    // The elements are pointers, so this changes the album the screen itself holds. Row 0 keeps
    // owner 77, and clicking row 1 first makes the order of the uids tell the rows apart.
    screen->albumArray()[1]->userId = 78;
    auto *first = qobject_cast<TrackAlbumCell *>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    auto *second = qobject_cast<TrackAlbumCell *>(screen->tableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(first && second);
    second->userAvatarView()->click();
    second->userLabel()->click();
    first->userLabel()->click();
    EXPECT_EQ(homes, (QList<qint64>{78, 78, 77}));
    ProfileRoutes::shared().openUserHome.install({});

    screen->setAlbumArray({});
    screen->tableView()->reloadData();
    screen->haveNoSearchData();
    ASSERT_TRUE(screen->nothingFoundLabel());
    EXPECT_EQ(screen->nothingFoundLabel()->text(), QStringLiteral("未找到任何专辑"));
    EXPECT_EQ(screen->nothingFoundLabel()->height(), 30);
}

TEST_F(AlbumListViewsTest, TheUserAlbumListLoadsOnceTenAtATimeAndReportsTheChosenAlbum)
{
    auto *host = new AlbumHost;
    show(host);
    auto *list = new AlbumTableView(77, host->view()->rect(), host->view());
    list->setDelegate(host);
    list->show();
    server().routeJson("GET", "/trackAlbumList", albumsReply(1, 10));
    list->startLoadData();
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 10; }));
    const auto sent = server().requestsTo("/trackAlbumList").first();
    EXPECT_EQ(sent.queryValue("uid").value_or(QString()), QStringLiteral("77"));
    EXPECT_EQ(sent.queryValue("type").value_or(QString()), QStringLiteral("1"));
    EXPECT_EQ(sent.queryValue("pageSize").value_or(QString()), QStringLiteral("10"));
    EXPECT_FALSE(list->loadMoreControl()->isLoadedAll()) << "a full page may have more behind it";
    EXPECT_FALSE(LoadingViewHUD::hudInView(list->tableView()));
    EXPECT_EQ(list->numberOfSectionsInTableView(list->tableView()), 10) << "one album a section";
    // The header of section 0 is all but flat, while section 1 gets 10 as the gap between two
    // albums.
    EXPECT_DOUBLE_EQ(list->heightForHeaderInSection(list->tableView(), 0), 0.01);
    EXPECT_DOUBLE_EQ(list->heightForHeaderInSection(list->tableView(), 1), 10);

    list->startLoadData();
    settle(0.2);
    EXPECT_EQ(server().requestsTo("/trackAlbumList").size(), 1) << "later calls only restore the offset";

    server().routeJson("GET", "/trackAlbumList", albumsReply(11, 0));
    list->loadDataMore();
    ASSERT_TRUE(waitUntil([&] { return list->loadMoreControl()->isLoadedAll(); }));
    EXPECT_EQ(server().requestsTo("/trackAlbumList").last().queryValue("currPageIndex").value_or(QString()), QStringLiteral("2"));

    list->didSelectRowAtIndexPath(list->tableView(), platform::IndexPath{3, 0});
    ASSERT_TRUE(host->chosen);
    EXPECT_EQ(host->chosen->albumId, 4);

    server().routeJson("GET", "/trackAlbumList", QVariantMap{{"errCode", 9}, {"errMsg", QStringLiteral("不行")}});
    list->tryToReloadData();
    // This is the third request: page 1, page 2, and this reload, since the repeated
    // startLoadData() sent nothing. The list looks the same after a failure, so the request count
    // is what can be waited for.
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo("/trackAlbumList").size() == 3; }));
    settle(0.3);
    EXPECT_FALSE(LoadingViewHUD::hudInView(list->tableView())) << "a failed page 1 ends its overlay";
    EXPECT_FALSE(shownMessages(m_window.get()).contains(QStringLiteral("不行"))) << "this list says nothing";
    EXPECT_EQ(list->items().size(), 10);

    list->setTopInset(40);
    // The overlay leaves 20 free on either side, is 40 high and has its middle 30 above the list's
    // centre; the 20 taken off is half its height. The 0.5 makes up for QRect::center() being a
    // whole number: a height of 401 from 0 gives 200, not 200.5.
    EXPECT_EQ(list->hudFrame(), QRectF(20, list->geometry().center().y() + 0.5 - 30 - 20, list->width() - 40, 40));
}

// Adds a host screen in a navigation controller to the fixture, which the search view needs to
// open albums and home pages.
class AlbumSearchViewTest : public AlbumListViewsTest
{
protected:
    // The view is given its base controller before any search, because that is the controller it
    // opens home pages from and whose navigation shows the album detail.
    AlbumSearchView *openSearch()
    {
        auto *screen = new AlbumHost;
        m_navigation = show(screen);
        auto *view = new AlbumSearchView(screen->view()->rect(), platform::TableView::Style::Grouped, screen->view());
        view->setBaseViewController(screen);
        view->show();
        return view;
    }
    // The reachability override is static and would last into the next test. Clearing it here also
    // covers a test that a failed ASSERT ended early, as TearDown() still runs then.
    void TearDown() override
    {
        InternetReachability::setStatusOverride({});
        AlbumListViewsTest::TearDown();
    }
    platform::NavigationController *m_navigation = nullptr;
};

TEST_F(AlbumSearchViewTest, ASearchListsMatchingAlbumsAndOpensOneByIdAndName)
{
    AlbumSearchView *view = openSearch();
    server().routeJson("GET", "/searchTrackAlbum", albumsReply(1, 20));
    view->startToSearchKey(QStringLiteral("山"));
    ASSERT_TRUE(waitUntil([&] { return view->items().size() == 20; }));
    const auto sent = server().requestsTo("/searchTrackAlbum").first();
    EXPECT_EQ(sent.queryValue("pageSize").value_or(QString()), QStringLiteral("20"));
    EXPECT_FALSE(view->loadMoreControl()->isLoadedAll());
    EXPECT_EQ(view->numberOfSectionsInTableView(view->tableView()), 20);
    settle(0.3);
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/AlbumSearchView"));

    server().routeJson("GET", "/searchTrackAlbum", albumsReply(21, 2));
    view->loadMore();
    ASSERT_TRUE(waitUntil([&] { return view->items().size() == 22; }));
    EXPECT_EQ(server().requestsTo("/searchTrackAlbum").last().queryValue("currPageIndex").value_or(QString()),
              QStringLiteral("2"));
    EXPECT_TRUE(view->loadMoreControl()->isLoadedAll());

    view->didSelectRowAtIndexPath(view->tableView(), platform::IndexPath{2, 0});
    settle(0.3);
    auto *detail = qobject_cast<TrackAlbumDetailViewController *>(m_navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->trackAlbum()->albumId, 3);
    EXPECT_EQ(detail->trackAlbum()->name, QStringLiteral("专辑 3"));
    EXPECT_NE(detail->trackAlbum(), view->items().at(2)) << "a fresh album, fetched by the detail screen";

    // The list is told of a like by album id, since the detail screen holds another object: 2
    // likes become 3 and go back to 2. Id 999 is not in the list, and reporting it must not add
    // it.
    view->detailViewControllerIsLikeWithType(detail, TrackAlbumData::Like, 3);
    EXPECT_EQ(view->items().at(2)->likeCount, 3);
    view->detailViewControllerIsLikeWithType(detail, TrackAlbumData::CancelLike, 3);
    EXPECT_EQ(view->items().at(2)->likeCount, 2);
    view->detailViewControllerIsLikeWithType(detail, TrackAlbumData::Like, 999);
    EXPECT_EQ(view->indexOfAlbumId(999), -1);
}

// The owner's avatar of a found album opens the owner of that row's album, over the search
// screen.
TEST_F(AlbumSearchViewTest, TheOwnersAvatarOfAFoundAlbumOpensTheOwnersHomePage)
{
    QList<std::pair<platform::ViewController *, qint64>> homes;
    ProfileRoutes::shared().openUserHome.install(
        [&homes](platform::ViewController *from, qint64 uid) { homes.append({from, uid}); });
    AlbumSearchView *view = openSearch();
    server().routeJson("GET", "/searchTrackAlbum",
                       QVariantMap{{"errCode", 0}, {"albums", QVariantList{albumJson(1, 70), albumJson(2, 71)}}});
    view->startToSearchKey(QStringLiteral("山"));
    ASSERT_TRUE(waitUntil([&] { return view->items().size() == 2; }));
    settle(0.3);

    auto *second = qobject_cast<AlbumCell *>(view->tableView()->cellForRowAtIndexPath({1, 0}));
    auto *first = qobject_cast<AlbumCell *>(view->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(first && second);
    ASSERT_FALSE(second->userButton()->isHidden());
    second->userButton()->click();
    first->userButton()->click();
    using Home = std::pair<platform::ViewController *, qint64>;
    EXPECT_EQ(homes, (QList<Home>{{view->baseViewController(), 71}, {view->baseViewController(), 70}}));
    ProfileRoutes::shared().openUserHome.install({});
}

// The answer for a text searched before arrives after the one for the new text: the list
// stays the new text's.
TEST_F(AlbumSearchViewTest, ALateAnswerForAnEarlierTextLeavesTheNewList)
{
    AlbumSearchView *view = openSearch();
    server().route("GET", "/searchTrackAlbum", [](const HttpRequestRecord &request) {
        // The reply for the old text is held back on the server until releaseHeld(), while the new
        // text is answered at once.
        if (request.queryValue("key").value_or(QString()) == QStringLiteral("旧"))
            return HttpResponse::json(albumsReply(1, 3)).held();
        return HttpResponse::json(albumsReply(10, 2));
    });
    view->startToSearchKey(QStringLiteral("旧"));
    // The old request must have reached the server before the new search starts; otherwise the
    // order the test is about would not be certain.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    view->startToSearchKey(QStringLiteral("新"));
    ASSERT_TRUE(waitUntil([&] { return view->items().size() == 2; }));
    server().releaseHeld();
    // The late reply should change nothing visible, so time has to pass before the list is
    // checked. Album 10 in front shows the new text's reply; the old one had albums 1 to 3.
    settle(0.3);
    ASSERT_EQ(view->items().size(), 2);
    EXPECT_EQ(view->items().at(0)->albumId, 10);
    EXPECT_EQ(view->key(), QStringLiteral("新"));
}

// Three outcomes start from the same 3 albums: offline and a server error leave them in place, and
// a successful empty reply clears them.
TEST_F(AlbumSearchViewTest, FailuresAndEmptyResultsAreSaidAndKeepTheList)
{
    AlbumSearchView *view = openSearch();
    server().routeJson("GET", "/searchTrackAlbum", albumsReply(1, 3));
    view->startToSearchKey(QStringLiteral("湖"));
    ASSERT_TRUE(waitUntil([&] { return view->items().size() == 3; }));

    InternetReachability::setStatusOverride([] { return InternetReachability::NotReachable; });
    view->startToSearchKey(QStringLiteral("湖"));
    // Checked with no wait: the offline message must be up when startToSearchKey() returns.
    EXPECT_TRUE(shownMessages(m_window.get()).contains(QStringLiteral("网络错误")));
    EXPECT_EQ(server().requestsTo("/searchTrackAlbum").size(), 1) << "the same text offline is not sent again";
    EXPECT_EQ(view->items().size(), 3);
    InternetReachability::setStatusOverride({});

    server().routeJson("GET", "/searchTrackAlbum", QVariantMap{{"errCode", 4}, {"errMsg", QStringLiteral("搜索太频繁")}});
    view->startToSearchKey(QStringLiteral("河"));
    ASSERT_TRUE(waitUntil([&] { return shownMessages(m_window.get()).contains(QStringLiteral("搜索太频繁")); }));
    EXPECT_EQ(view->key(), QStringLiteral("河"));
    EXPECT_EQ(view->items().size(), 3) << "the list stays until a page 1 arrives";

    server().routeJson("GET", "/searchTrackAlbum", QVariantMap{{"errCode", 0}, {"albums", QVariantList{}}});
    view->startToSearchKey(QStringLiteral("沙漠"));
    ASSERT_TRUE(waitUntil([&] { return view->items().isEmpty(); }));
    EmptyDataSetView *empty = EmptyDataSetView::setViewInView(view->tableView());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->title(), QStringLiteral("没有搜索结果"));
    EXPECT_TRUE(view->loadMoreControl()->isLoadedAll());
}
