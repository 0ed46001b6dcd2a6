/*
 * Drives the hot album list screen against the fixture's test server and checks its rows, its
 * load-more control and its messages. Each step routes a reply, triggers a load and then waits
 * until the album array, the request log or a message shows the result. The route has to be
 * changed before the trigger, since the same path serves a different reply at each step.
 */
#include "DiscoverFixture.h"

#include "Controls/Overlays/LoadingViewHUD.h"
#include "Tracks/Discover/HotTrackAlbumViewController.h"

#include <QLabel>

using testing_support::shownMessages;

class DiscoverListsTest : public DiscoverTest
{
};

TEST_F(DiscoverListsTest, HotAlbumsPageTenAtATimeAndRefreshReplacesTheList)
{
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

    // Three albums are fewer than the page size of 10, so the rows grow to 10 + 3 = 13 and load
    // more goes away.
    server().routeJson("GET", "/hotTrackAlbumList", albumsReply(11, 3));
    screen->dragControls()->triggerLoadMore();
    ASSERT_TRUE(waitUntil([&] { return screen->albumArray().size() == 13; }));
    EXPECT_EQ(query(server().requestsTo("/hotTrackAlbumList").last(), "currPageIndex"), QStringLiteral("2"));
    EXPECT_FALSE(screen->dragControls()->isLoadMoreShown()) << "a short page ends the list";

    // Waiting for 10 rows passes only if the 13 old ones were replaced, not added to; id 100 in
    // front shows that the rows are the new ones.
    server().routeJson("GET", "/hotTrackAlbumList", albumsReply(100, 10));
    screen->dragControls()->triggerRefresh();
    ASSERT_TRUE(waitUntil([&] { return screen->albumArray().size() == 10; }));
    EXPECT_EQ(screen->albumArray().first()->albumId, 100);
    EXPECT_TRUE(screen->dragControls()->isLoadMoreShown());
    EXPECT_TRUE(screen->dragControls()->lastRefreshDate().isValid()) << "the pull remembers its time";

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

    // This refusal comes as an error code in the JSON body and shows the server's own text. The
    // later one is a plain HTTP 500, which gives the general network message.
    server().routeJson("GET", "/hotTrackAlbumList", QVariantMap{{"errCode", 3}, {"errMsg", QStringLiteral("拒绝")}});
    screen->dragControls()->triggerRefresh();
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo("/hotTrackAlbumList").size() == 2; }));
    // The request count rises before the reply has been handled, so the message is awaited too.
    // The row count is 4 before and after, and waiting on it would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return shownMessages(m_window.get()).contains(QStringLiteral("拒绝")); }))
        << "the server's reason is shown";
    EXPECT_EQ(screen->albumArray().size(), 4) << "a failure keeps the rows";

    server().route("GET", "/hotTrackAlbumList", [](const HttpRequestRecord &) { return HttpResponse::text("oops", "text/plain", 500); });
    screen->dragControls()->triggerRefresh();
    ASSERT_TRUE(waitUntil([&] { return shownMessages(m_window.get()).contains(QStringLiteral("网络不太给力哦")); }));
    EXPECT_EQ(screen->albumArray().size(), 4);
}
