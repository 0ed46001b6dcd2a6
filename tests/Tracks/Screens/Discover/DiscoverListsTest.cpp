/*
 * These tests drive four list screens of tracks and albums against a fake HTTP server whose route
 * for a path can be replaced in the middle of a test. A test sets the reply, shows the screen or
 * triggers a reload, then polls until rows, message or footer change. Because the replies are
 * asynchronous, a state is awaited before it is checked. The albums screen is followed through
 * paging, refresh and failure, and the table-driven test puts all four screens through the same
 * failing first load and retries.
 */
#include "Tracks/Services/Cloud/DiscoverFixture.h"

#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Tracks/Screens/Discover/HotNearbyTracksViewController.h"
#include "Tracks/Screens/Discover/HotTrackAlbumViewController.h"
#include "Tracks/Screens/Discover/NearestTracksViewController.h"
#include "Tracks/Screens/Discover/RecommendTrackViewController.h"

#include <QLabel>
#include <QPushButton>

#include <functional>

using testing_support::shownMessages;

class DiscoverListsTest : public DiscoverTest
{
};

TEST_F(DiscoverListsTest, HotAlbumsPageTenAtATimeAndRefreshReplacesTheList)
{
    // The route is set before the screen is shown, since showing it sends the first request. The
    // reply holds ten albums with ids from 1.
    server().routeJson("GET", "/hotTrackAlbumList", albumsReply(1, 10));
    auto *screen = new HotTrackAlbumViewController;
    show(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->albumArray().size() == 10; }));
    EXPECT_EQ(screen->navigationItem()->title(), QStringLiteral("热门专辑"));
    const HttpRequestRecord first = server().requestsTo("/hotTrackAlbumList").first();
    EXPECT_EQ(query(first, "currPageIndex"), QStringLiteral("1"));
    EXPECT_EQ(query(first, "pageSize"), QStringLiteral("10"));
    EXPECT_TRUE(screen->dragControls()->isLoadMoreShown()) << "a full page may have more behind it";
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/HotTrackAlbumViewController"));

    // Three albums against a page size of 10 make a short page. They are appended, 10 + 3 = 13,
    // and load-more goes away.
    server().routeJson("GET", "/hotTrackAlbumList", albumsReply(11, 3));
    screen->dragControls()->triggerLoadMore();
    ASSERT_TRUE(waitUntil([&] { return screen->albumArray().size() == 13; }));
    EXPECT_EQ(query(server().requestsTo("/hotTrackAlbumList").last(), "currPageIndex"), QStringLiteral("2"));
    EXPECT_FALSE(screen->dragControls()->isLoadMoreShown()) << "a short page ends the list";

    // Ids from 100 tell the new rows from the old ones. The list stands at 13 rows here, so the
    // wait for 10 cannot be met before the refresh has replaced them.
    server().routeJson("GET", "/hotTrackAlbumList", albumsReply(100, 10));
    screen->dragControls()->triggerRefresh();
    ASSERT_TRUE(waitUntil([&] { return screen->albumArray().size() == 10; }));
    EXPECT_EQ(screen->albumArray().first()->albumId, 100);
    EXPECT_TRUE(screen->dragControls()->isLoadMoreShown());
    EXPECT_TRUE(screen->dragControls()->lastRefreshDate().isValid()) << "the pull remembers its time";

    // An empty first page is a valid answer, not a failure: the rows go and a label takes their
    // place.
    server().routeJson("GET", "/hotTrackAlbumList", albumsReply(0, 0));
    screen->dragControls()->triggerRefresh();
    ASSERT_TRUE(waitUntil([&] { return screen->albumArray().isEmpty(); }));
    ASSERT_TRUE(screen->nothingFoundLabel());
    EXPECT_EQ(screen->nothingFoundLabel()->text(), QStringLiteral("未找到任何专辑"));
    EXPECT_EQ(screen->numberOfRowsInSection(screen->tableView(), 0), 0) << "no stale rows";
    EXPECT_FALSE(screen->dragControls()->isLoadMoreShown());
}

TEST_F(DiscoverListsTest, HotAlbumsSayWhyARefreshFailedAndKeepTheirRows)
{
    server().routeJson("GET", "/hotTrackAlbumList", albumsReply(1, 4));
    auto *screen = new HotTrackAlbumViewController;
    show(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->albumArray().size() == 4; }));

    // This failure is reported in the reply's body, with its own text. The later one is an HTTP
    // 500 without such a body, which shows the general network message instead.
    server().routeJson("GET", "/hotTrackAlbumList", QVariantMap{{"errCode", 3}, {"errMsg", QStringLiteral("拒绝")}});
    screen->dragControls()->triggerRefresh();
    // The opening sent request 1 and the refresh sends request 2. The count shows only that the
    // request arrived, so the message is awaited separately before the rows are checked.
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo("/hotTrackAlbumList").size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return shownMessages(m_window.get()).contains(QStringLiteral("拒绝")); }))
        << "the server's reason is shown";
    EXPECT_EQ(screen->albumArray().size(), 4) << "a failure keeps the rows";

    server().route("GET", "/hotTrackAlbumList", [](const HttpRequestRecord &) { return HttpResponse::text("oops", "text/plain", 500); });
    screen->dragControls()->triggerRefresh();
    ASSERT_TRUE(waitUntil([&] { return shownMessages(m_window.get()).contains(QStringLiteral("网络不太给力哦")); }));
    EXPECT_EQ(screen->albumArray().size(), 4);
}

TEST_F(DiscoverListsTest, FullListsThatFailFirstSayWhyAndRetryUntilTheRowsCome)
{
    // Each list's screen, its path, the rows it holds, and its failure footer.
    struct Footer
    {
        // Both pointers are borrowed from the screen. A null retry means that no failure is shown,
        // which is what the waits below test.
        QLabel *tips = nullptr;
        QPushButton *retry = nullptr;
    };
    // One row of the table. The two accessors take the base controller and cast it themselves, so
    // the loop can treat unrelated screen classes alike.
    struct Case
    {
        const char *name;
        const char *path;
        QVariantMap good;
        std::function<platform::ViewController *()> make;
        std::function<int(platform::ViewController *)> rows;
        std::function<Footer(platform::ViewController *)> footer;
    };
    // The cast is not checked at run time. It holds because the table pairs this helper and
    // trackRows only with the three track screens; the albums screen brings its own pair.
    auto tracks = [](platform::ViewController *screen) {
        auto *list = static_cast<BasicTracksViewController *>(screen);
        return Footer{list->tipsLabel(), list->retryButton()};
    };
    auto trackRows = [](platform::ViewController *screen) {
        auto *list = static_cast<BasicTracksViewController *>(screen);
        return list->numberOfRowsInSection(list->tableView(), 0);
    };
    const Case cases[] = {
        {"hot albums", "/hotTrackAlbumList", albumsReply(1, 3), [] { return new HotTrackAlbumViewController; },
         [](platform::ViewController *screen) {
             auto *list = static_cast<HotTrackAlbumViewController *>(screen);
             return list->numberOfRowsInSection(list->tableView(), 0);
         },
         [](platform::ViewController *screen) {
             auto *list = static_cast<HotTrackAlbumViewController *>(screen);
             return Footer{list->nothingFoundLabel(), list->retryButton()};
         }},
        {"recommended", "/reqrecommendedtrack", tracksReply(1, 3), [] { return new RecommendTrackViewController; }, trackRows, tracks},
        {"hot nearby", "/aroundHotTrack", tracksReply(1, 3), [] { return new HotNearbyTracksViewController; }, trackRows, tracks},
        {"nearest", "/tracksearch", tracksReply(1, 3), [] { return new NearestTracksViewController; }, trackRows, tracks},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Requests of earlier cases are dropped, so that the count of 2 below means this screen's
        // first load and its first retry.
        server().clearRequests();
        server().routeJson("GET", c.path, QVariantMap{{"errCode", 1}}, 500);
        platform::ViewController *screen = c.make();
        show(screen);
        ASSERT_TRUE(waitUntil([&] { return c.footer(screen).retry != nullptr; }, 5000)) << "a failure offers a retry";
        EXPECT_FALSE(ViewControllerProgress::isLoading(screen)) << "no spinner stays";
        Footer footer = c.footer(screen);
        ASSERT_TRUE(footer.tips);
        EXPECT_EQ(footer.tips->text(), QStringLiteral("加载失败,请检查网络连接设置"));
        EXPECT_TRUE(footer.retry->isVisibleTo(screen->view()));
        // The retry button's geometry is in its parent's coordinates, so comparing it with the
        // label's parent works because both are laid out in the same footer.
        EXPECT_TRUE(footer.tips->parentWidget()->rect().contains(footer.retry->geometry())) << "the button lies inside its footer";
        EXPECT_FALSE(footer.tips->geometry().intersects(footer.retry->geometry()));
        testing_support::renderToPng(*m_window, QStringLiteral("Tracks/%1-failed").arg(QString::fromUtf8(screen->metaObject()->className())));

        // A retry that fails again keeps the footer; one that succeeds shows the rows.
        footer.retry->click();
        // Without the request count this wait could pass at once on the state left by the first
        // failure. Two requests and no spinner mean that the retry was sent and has ended.
        ASSERT_TRUE(waitUntil([&] { return server().requestsTo(c.path).size() == 2 && !ViewControllerProgress::isLoading(screen); }, 5000));
        ASSERT_TRUE(waitUntil([&] { return c.footer(screen).retry != nullptr; }, 5000));
        // The good reply is routed only after the second failure. The button is then read again
        // through the accessor, because a reload may have replaced the one held in footer.
        server().routeJson("GET", c.path, c.good);
        c.footer(screen).retry->click();
        ASSERT_TRUE(waitUntil([&] { return c.rows(screen) == 3; }, 5000));
        // After success the retry pointer must be null, while the label may still exist as long as
        // it is hidden.
        EXPECT_FALSE(c.footer(screen).retry) << "the rows replace the failure";
        EXPECT_FALSE(c.footer(screen).tips && c.footer(screen).tips->isVisibleTo(screen->view()));
    }
}
