/*
 * Drives the album list screens against a scripted server and checks the requests sent, the rows
 * held, the questions asked and the screens opened. A test routes a reply, shows a screen in a
 * navigation controller, waits for the request or the list to change, and then calls the screen's
 * methods directly. Replies number their albums consecutively, so an expected position follows
 * from an id. In the own-albums list row 0 is the entry to the liked albums, so the album at index
 * n sits in row n + 1.
 */
#include "Tracks/Services/Backup/CloudScreensFixture.h"

#include "Controls/Overlays/LoadingViewHUD.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Profile/ProfileRoutes.h"
#include "Tracks/Screens/CloudViews/LikedAlubmViewController.h"
#include "Tracks/Screens/CloudViews/MyAlbumViewController.h"
#include "Tracks/Screens/List/NewMyTrackViewController.h"

#include <QLabel>
#include <QPushButton>

using testing_support::shownMessages;

namespace {

// Builds a successful list reply with ids first to first + count - 1, so albumsReply(1, 3) holds
// albums 1, 2 and 3. A count of 0 gives an empty list, not a missing one. Each album starts with 2
// likes, the figure the like checks count from.
QVariantMap albumsReply(qint64 first, int count, qint64 owner = 42)
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list.append(QVariantMap{{"albumId", first + i}, {"userId", owner}, {"name", QStringLiteral("专辑 %1").arg(first + i)},
                                {"trackCount", 3}, {"likeCount", 2}});
    return {{"errCode", 0}, {"albums", list}};
}

} // namespace

class AlbumListScreensTest : public CloudScreensTest
{
protected:
    // The route is set first because showing the screen sends the request. The wait is for that
    // request, which also works for a count of 0, where the list gives nothing to wait for; the
    // short settle after it leaves time for the reply to be applied.
    MyAlbumViewController *openMyAlbums(int count)
    {
        server().routeJson("GET", "/trackAlbumList", albumsReply(1, count));
        auto *screen = new MyAlbumViewController;
        m_navigation = show(screen);
        EXPECT_TRUE(waitUntil([&] { return server().requestsTo("/trackAlbumList").size() == 1; }));
        settle(0.2);
        return screen;
    }
    platform::NavigationController *m_navigation = nullptr;
};

TEST_F(AlbumListScreensTest, MyAlbumsAskForTheOwnAlbumsTwentyAtATime)
{
    MyAlbumViewController *screen = openMyAlbums(20);
    ASSERT_EQ(screen->items().size(), 20);
    const auto sent = server().requestsTo("/trackAlbumList").first();
    EXPECT_EQ(sent.queryValue("type").value_or(QString()), QStringLiteral("1"));
    EXPECT_EQ(sent.queryValue("uid").value_or(QString()), QString::number(kUserId));
    EXPECT_EQ(sent.queryValue("pageSize").value_or(QString()), QStringLiteral("20"));
    EXPECT_FALSE(screen->isAllLoaded()) << "a full page may have more behind it";
    EXPECT_EQ(screen->numberOfRowsInSection(screen->tableView(), 0), 21) << "the liked-albums entry first";
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/MyAlbumViewController"));

    // This reply has no album list at all, and the screen takes it as the end: page 2 is asked
    // for, nothing is added, and the 20 albums stay.
    server().routeJson("GET", "/trackAlbumList", QVariantMap{{"errCode", 0}});
    screen->loadDataMore();
    ASSERT_TRUE(waitUntil([&] { return screen->isAllLoaded(); }));
    EXPECT_EQ(server().requestsTo("/trackAlbumList").last().queryValue("currPageIndex").value_or(QString()), QStringLiteral("2"));
    EXPECT_EQ(screen->items().size(), 20);
}

TEST_F(AlbumListScreensTest, NoAlbumsShowsTheEntryRowAndTheEmptyState)
{
    MyAlbumViewController *screen = openMyAlbums(0);
    EXPECT_EQ(screen->numberOfRowsInSection(screen->tableView(), 0), 1);
    EmptyDataSetView *empty = EmptyDataSetView::setViewInView(screen->tableView());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->title(), QStringLiteral("您还没有专辑"));
    // Row 0 holds no album, so no offer to delete may come up for answerAlert() to press.
    screen->askToDeleteRow(0);
    EXPECT_FALSE(answerAlert(QStringLiteral("删除"))) << "the entry row is not an album";
}

// A deletion passes two questions: the first offers 删除 or 取消, and 删除 leads to a second that must
// be confirmed before a request goes out. The three rounds stop at the first question, stop at the
// second, and go through.
TEST_F(AlbumListScreensTest, ADeletionAsksFirstAndRemovesTheAlbumItWasAskedFor)
{
    MyAlbumViewController *screen = openMyAlbums(3);
    server().routeJson("GET", "/deleteTrackAlbum", QVariantMap{{"errCode", 0}});
    screen->askToDeleteRow(2); // album 2
    ASSERT_TRUE(answerAlert(QStringLiteral("取消")));
    settle(0.2);
    EXPECT_FALSE(QXAlertView::currentAlert()) << "cancelling the offer asks nothing more";

    screen->askToDeleteRow(2);
    ASSERT_TRUE(answerAlert(QStringLiteral("删除")));
    settle(0.2);
    ASSERT_TRUE(QXAlertView::currentAlert());
    QXAlertView::currentAlert()->tapCancelButton();
    settle(0.2);
    EXPECT_TRUE(server().requestsTo("/deleteTrackAlbum").isEmpty()) << "cancelled: nothing sent";

    screen->askToDeleteRow(2);
    ASSERT_TRUE(answerAlert(QStringLiteral("删除")));
    settle(0.2);
    ASSERT_TRUE(QXAlertView::currentAlert());
    // The list is refreshed while the question is up: album 2 is now in another row.
    server().routeJson("GET", "/trackAlbumList", albumsReply(0, 4));
    // The new page holds albums 0 to 3, so album 2 moves from row 2 to row 3 and album 1 takes row
    // 2. A deletion that kept the row instead of the id would now remove album 1.
    screen->loadDataAtIndex(1);
    ASSERT_TRUE(waitUntil([&] { return screen->items().size() == 4; }));
    QXAlertView::currentAlert()->tapOtherButton();
    ASSERT_TRUE(waitUntil([&] { return screen->items().size() == 3; }));
    EXPECT_EQ(server().requestsTo("/deleteTrackAlbum").last().queryValue("albumId").value_or(QString()), QStringLiteral("2"));
    // Albums 0, 1 and 3 are left, which puts album 1 at index 1 and album 3 at index 2; a removed
    // id gives -1.
    EXPECT_EQ(screen->indexOfAlbumId(2), -1);
    EXPECT_EQ(screen->indexOfAlbumId(1), 1);
    EXPECT_EQ(screen->indexOfAlbumId(3), 2);
}

TEST_F(AlbumListScreensTest, ARefusedDeletionKeepsTheListAndSaysWhy)
{
    MyAlbumViewController *screen = openMyAlbums(2);
    server().routeJson("GET", "/deleteTrackAlbum", QVariantMap{{"errCode", 5}, {"errMsg", QStringLiteral("删除失败了")}});
    screen->askToDeleteRow(1);
    ASSERT_TRUE(answerAlert(QStringLiteral("删除")));
    settle(0.2);
    ASSERT_TRUE(QXAlertView::currentAlert());
    QXAlertView::currentAlert()->tapOtherButton();
    ASSERT_TRUE(waitUntil([&] { return shownMessages(m_window.get()).contains(QStringLiteral("删除失败了")); }));
    EXPECT_EQ(screen->items().size(), 2);
}

TEST_F(AlbumListScreensTest, NotificationsAndLikesChangeTheAlbumInPlace)
{
    MyAlbumViewController *screen = openMyAlbums(3);
    auto &center = platform::NotificationCenter::defaultCenter();
    // The checks follow each post with no wait, so the change must reach the list before post()
    // returns. Album 2 is at index 1, and Public is stored as privacy 0.
    center.post(AlbumUpdateNote{2, QStringLiteral("新名字"), 0, QString(), TrackAlbumData::Public});
    EXPECT_EQ(screen->items().at(1)->name, QStringLiteral("新名字"));
    EXPECT_EQ(screen->items().at(1)->privacy, 0);
    // The note carries the name as well, so the current one is sent again to change the privacy
    // alone.
    const QString third = screen->items().at(2)->name;
    center.post(AlbumUpdateNote{3, third, 0, QString(), TrackAlbumData::Private});
    EXPECT_EQ(screen->items().at(2)->privacy, 1);
    center.post(AlbumUpdateNote{99, QStringLiteral("别的")});
    for (const TrackAlbumDataPtr &album : screen->items())
        EXPECT_NE(album->name, QStringLiteral("别的")) << "another album's change is none of these";

    // The second argument is the kind of change and the third the album id: 1 raises album 3 from
    // 2 likes to 3, and 2 takes it back to 2. With a null sender, the album has to be found by its
    // id.
    screen->detailViewControllerIsLikeWithType(nullptr, 1, 3);
    EXPECT_EQ(screen->items().at(2)->likeCount, 3);
    screen->detailViewControllerIsLikeWithType(nullptr, 2, 3);
    EXPECT_EQ(screen->items().at(2)->likeCount, 2);

    center.post(AlbumDeletedNote{1});
    ASSERT_EQ(screen->items().size(), 2);
    EXPECT_EQ(screen->items().at(0)->albumId, 2);
}

TEST_F(AlbumListScreensTest, TheEntryRowOpensTheLikedAlbumsWhichReloadOnEveryVisit)
{
    MyAlbumViewController *screen = openMyAlbums(1);
    server().routeJson("GET", "/trackAlbumList", albumsReply(50, 2, 77));
    screen->didSelectRowAtIndexPath(screen->tableView(), platform::IndexPath{0, 0});
    settle(0.3);
    auto *liked = qobject_cast<LikedAlubmViewController *>(m_navigation->topViewController());
    ASSERT_TRUE(liked);
    ASSERT_TRUE(waitUntil([&] { return liked->items().size() == 2; }));
    EXPECT_EQ(server().requestsTo("/trackAlbumList").last().queryValue("type").value_or(QString()), QStringLiteral("2"));
    // The server keeps counting requests, so the number is taken before the album is opened and
    // compared after coming back.
    const int before = int(server().requestsTo("/trackAlbumList").size());

    liked->openAlbumAt(0);
    settle(0.3);
    EXPECT_TRUE(qobject_cast<TrackAlbumDetailViewController *>(m_navigation->topViewController()));
    m_navigation->popViewController(false);
    settle(0.3);
    EXPECT_GT(server().requestsTo("/trackAlbumList").size(), before) << "page 1 again on coming back";
}

// The owner's avatar of a liked album opens the owner of that row's album.
TEST_F(AlbumListScreensTest, TheOwnersAvatarOfALikedAlbumOpensTheOwnersHomePage)
{
    QList<std::pair<platform::ViewController *, qint64>> homes;
    ProfileRoutes::shared().openUserHome.install(
        [&homes](platform::ViewController *from, qint64 uid) { homes.append({from, uid}); });
    QVariantMap reply = albumsReply(50, 2, 77);
    QVariantList albums = reply.value("albums").toList();
    QVariantMap second = albums.at(1).toMap();
    // QVariant hands out copies, so the changed album is written back into the list and the list
    // into the reply. The two rows then differ in owner, 77 and 78, and a click on one can't pass
    // for the other.
    second.insert("userId", 78);
    albums[1] = second;
    reply.insert("albums", albums);
    server().routeJson("GET", "/trackAlbumList", reply);
    auto *liked = new LikedAlubmViewController;
    m_navigation = show(liked);
    ASSERT_TRUE(waitUntil([&] { return liked->items().size() == 2; }));
    settle(0.3);

    auto *row = qobject_cast<AlbumCell2 *>(liked->tableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(row);
    ASSERT_FALSE(row->userButton()->isHidden()) << "liked albums show their owners";
    row->userButton()->click();
    auto *first = qobject_cast<AlbumCell2 *>(liked->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    first->userButton()->click();
    using Home = std::pair<platform::ViewController *, qint64>;
    EXPECT_EQ(homes, (QList<Home>{{liked, 78}, {liked, 77}}));
    // The handler holds a reference to the local homes and sits in the shared routes, so it is
    // taken out before the test ends.
    ProfileRoutes::shared().openUserHome.install({});
}

TEST_F(AlbumListScreensTest, TheAlbumPageOfMyTracksIsMyAlbums)
{
    auto *tracks = new NewMyTrackViewController;
    server().routeJson("GET", "/trackAlbumList", albumsReply(1, 1));
    show(tracks);
    bool found = false;
    for (platform::ViewController *child : tracks->childViewControllers())
        found = found || qobject_cast<MyAlbumViewController *>(child);
    EXPECT_TRUE(found);
}

TEST_F(AlbumListScreensTest, SigningOutLeavesTheAlbumScreensForTheRoot)
{
    MyAlbumViewController *screen = openMyAlbums(1);
    screen->didSelectRowAtIndexPath(screen->tableView(), platform::IndexPath{0, 1});
    settle(0.3);
    ASSERT_TRUE(qobject_cast<TrackAlbumDetailViewController *>(m_navigation->topViewController()));
    platform::NotificationCenter::defaultCenter().post(kSignOutTriggedNote);
    settle(0.5);
    EXPECT_EQ(m_navigation->topViewController(), screen);
}

TEST_F(AlbumListScreensTest, FailedPagesSpeakOnlyWhereTheListSaysSo)
{
    MyAlbumViewController *screen = openMyAlbums(0);
    server().routeJson("GET", "/trackAlbumList", QVariantMap{{"errCode", 3}, {"errMsg", QStringLiteral("服务忙")}});
    screen->loadDataAtIndex(1);
    // A failed load changes nothing in the list to wait for, so the second request is awaited, and
    // the settle gives a message time to appear before its absence is checked.
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo("/trackAlbumList").size() == 2; }));
    settle(0.3);
    EXPECT_FALSE(shownMessages(m_window.get()).contains(QStringLiteral("服务忙"))) << "own albums show the empty state";
    EXPECT_TRUE(EmptyDataSetView::setViewInView(screen->tableView()));

    server().routeJson("GET", "/trackAlbumList", QVariantMap{{"errCode", 3}, {"errMsg", QStringLiteral("服务忙")}});
    screen->didSelectRowAtIndexPath(screen->tableView(), platform::IndexPath{0, 0});
    settle(0.3);
    ASSERT_TRUE(qobject_cast<LikedAlubmViewController *>(m_navigation->topViewController()));
    EXPECT_TRUE(waitUntil([&] { return shownMessages(m_window.get()).contains(QStringLiteral("服务忙")); }))
        << "the liked albums say what the server said";
}
