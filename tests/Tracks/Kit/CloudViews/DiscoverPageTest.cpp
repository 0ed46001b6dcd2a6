/*
 * Checks the discover page and the full list screens it leads to. The page has three sections, 0
 * for recommendations, 1 for albums and 2 for nearby tracks; each is filled by a request of its
 * own and kept in an optional that has no value until content arrives. Tests route the replies,
 * open the page in a navigation controller and wait on those optionals or on the server's request
 * log before they look at rows. Replies are also cached on disk and shown by the next page, so a
 * test that needs an empty page has to remove that file first.
 */
#include "Tracks/Services/Cloud/DiscoverFixture.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/BarItems.h"
#include "Profile/ProfileRoutes.h"
#include "Tracks/Kit/CloudViews/AlbumCells.h"
#include "Tracks/Screens/CloudViews/CloudTrackDetailTransitionViewController.h"
#include "Tracks/Screens/CloudViews/TrackCell.h"
#include "Tracks/Screens/Discover/DiscoverTrackViewController.h"
#include "Tracks/Screens/Discover/HotNearbyTracksViewController.h"
#include "Tracks/Screens/Discover/HotTrackAlbumViewController.h"
#include "Tracks/Screens/Discover/NearbyTracksMainViewController.h"
#include "Tracks/Screens/Discover/NearestTracksViewController.h"
#include "Tracks/Screens/Discover/RecommendTrackViewController.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Ids count up from 900, so a count of 2 gives tracks 900 and 901. A count of 0 is still a
// successful reply, with an empty list, and not a failure.
QVariantMap weeklyReply(int count)
{
    QVariantList tracks;
    for (int i = 0; i < count; ++i)
        tracks.append(QVariantMap{{"trackId", 900 + i}, {"name", QStringLiteral("推荐 %1").arg(i)},
                                  {"recommendDesc", QStringLiteral("风景很好")}, {"markImages", QVariantList{11, 12}}});
    return {{"errCode", 0}, {"tracks", tracks}};
}

} // namespace

class DiscoverPageTest : public DiscoverTest
{
protected:
    // Album ids start at 1 and nearby track ids at 300. Later checks rely on this: the second
    // album is id 2, and the first nearby row opens track 300.
    void routeAll(int recommended, int albums, int nearby)
    {
        server().routeJson("GET", "/recommandTracks", weeklyReply(recommended));
        server().routeJson("GET", "/hotTrackAlbumList", albumsReply(1, albums));
        server().routeJson("GET", "/aroundHotTrack", tracksReply(300, nearby));
    }
    // Replaces m_navigation each time, so after a second call it belongs to the newest page.
    DiscoverTrackViewController *openPage()
    {
        auto *page = new DiscoverTrackViewController;
        m_navigation = show(page);
        return page;
    }
    // What the one row of a section without content shows: a turning spinner, or a message
    // with a visible retry button.
    struct AbsentRow
    {
        bool spinning = false;
        QString message;
        QPushButton *retry = nullptr;
    };
    // Takes a snapshot of the row, and scrolls the table and runs the event loop to get it.
    // Without a visible cell the result is all defaults: no spinner, no message, no retry button.
    // The retry pointer belongs to the cell, so take a new snapshot after anything that may
    // rebuild the row.
    static AbsentRow absentRow(DiscoverTrackViewController *page, int section)
    {
        AbsentRow row;
        // Rows off screen have no cell; bring the row in first.
        page->tableView()->scrollToRowAtIndexPath({section, 0}, platform::TableView::ScrollPosition::None, false);
        QApplication::processEvents();
        platform::TableViewCell *cell = page->tableView()->cellForRowAtIndexPath({section, 0});
        if (!cell || !cell->isVisible())
            return row;
        // An indicator has to be both visible and turning; one that was stopped or hidden does not
        // count as loading.
        for (auto *indicator : cell->findChildren<platform::ActivityIndicatorView *>())
            row.spinning = row.spinning || (indicator->isVisible() && indicator->isAnimating());
        // Looks at labels placed directly in the content view and passes over deeper ones. If
        // several match, the last one found gives the message.
        for (QLabel *label : cell->contentView()->findChildren<QLabel *>())
            if (label->isVisible() && !label->text().isEmpty() && label->parentWidget() == cell->contentView())
                row.message = label->text();
        auto *retry = cell->findChild<QPushButton *>(DiscoverTrackViewController::kSectionRetryButtonName);
        // The button's geometry is in its parent's coordinates, so this asks whether it lies
        // wholly inside the parent. A button that reaches down to 60 in a parent 44 high would be
        // cut off and counts as missing.
        if (retry && retry->isVisible() && retry->parentWidget()->rect().contains(retry->geometry()))
            row.retry = retry;
        return row;
    }
    platform::NavigationController *m_navigation = nullptr;
};

TEST_F(DiscoverPageTest, FirstOpeningShowsLoadingRowsThenEachSectionAndCachesTheReplies)
{
    // Holding only the recommendations lets the test see two filled sections next to one that is
    // still loading.
    server().route("GET", "/recommandTracks", [](const HttpRequestRecord &) { return HttpResponse::json(weeklyReply(2)).held(); });
    server().routeJson("GET", "/hotTrackAlbumList", albumsReply(1, 3));
    server().routeJson("GET", "/aroundHotTrack", tracksReply(300, 3));
    DiscoverTrackViewController *page = openPage();
    platform::TableView *table = page->tableView();
    for (int section = 0; section < 3; ++section) {
        EXPECT_EQ(page->numberOfRowsInSection(table, section), 1) << "a loading row while nothing came";
        EXPECT_EQ(page->heightForHeaderInSection(table, section), 44);
    }
    // These optionals gain a value when a section's content arrives, which makes them the signal
    // to wait for.
    ASSERT_TRUE(waitUntil([&] { return page->hotAlbumList() && page->nearbyTrackList(); }));
    EXPECT_EQ(page->numberOfRowsInSection(table, 1), 3);
    EXPECT_EQ(page->numberOfRowsInSection(table, 2), 3);
    EXPECT_EQ(page->numberOfRowsInSection(table, 0), 1) << "the recommendations have not come yet";
    const HttpRequestRecord nearby = server().requestsTo("/aroundHotTrack").first();
    EXPECT_EQ(query(nearby, "latitude").toDouble(), 0.0) << "no known position is sent as 0, 0";
    EXPECT_EQ(query(nearby, "longitude").toDouble(), 0.0);
    EXPECT_EQ(query(nearby, "pageSize"), QStringLiteral("3"));
    EXPECT_EQ(query(server().requestsTo("/hotTrackAlbumList").first(), "pageSize"), QStringLiteral("3"));

    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return page->recommendedTrackList().has_value(); }, 5000));
    EXPECT_EQ(page->numberOfRowsInSection(table, 0), 2);
    auto *nearbyCell = dynamic_cast<TrackCell *>(page->cellForRowAtIndexPath(table, {2, 0}));
    // The cast gives null if the row is still a loading or failure row, so it is checked before
    // the button is read.
    ASSERT_TRUE(nearbyCell);
    EXPECT_EQ(nearbyCell->likeButton()->text(), QStringLiteral("<500m")) << "the nearby rows show the distance";
    settle(0.5);
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/DiscoverTrackViewController"));

    // The cache is written on background queues after the replies came. Reading it before they are
    // drained could find an entry missing.
    ASSERT_TRUE(platform::Dispatch::waitForGlobalQueues(5000));
    const std::optional<QVariantMap> cached = DiscoverTrackViewController::loadCachedData();
    ASSERT_TRUE(cached);
    // Compared as a set, so the order of the keys does not matter, but a missing or an extra key
    // fails.
    EXPECT_EQ(QSet<QString>(cached->keyBegin(), cached->keyEnd()),
              (QSet<QString>{QStringLiteral("RecommendTrack"), QStringLiteral("HotAlbums"), QStringLiteral("NearbyTracks")}))
        << "no write lost another's entry";

    // A second page shows the cached content before any reply.
    server().route("GET", "/recommandTracks", [](const HttpRequestRecord &) { return HttpResponse::json(weeklyReply(0)).held(); });
    server().route("GET", "/hotTrackAlbumList", [](const HttpRequestRecord &) { return HttpResponse::json(albumsReply(1, 0)).held(); });
    server().route("GET", "/aroundHotTrack", [](const HttpRequestRecord &) { return HttpResponse::json(tracksReply(1, 0)).held(); });
    // All three replies are now held and carry no rows, so sizes of 2, 3 and 3 can come only from
    // the cache.
    auto *second = new DiscoverTrackViewController;
    m_navigation->pushViewController(second, false);
    QApplication::processEvents();
    ASSERT_TRUE(second->recommendedTrackList() && second->hotAlbumList() && second->nearbyTrackList());
    EXPECT_EQ(second->recommendedTrackList()->size(), 2);
    EXPECT_EQ(second->hotAlbumList()->size(), 3);
    EXPECT_EQ(second->nearbyTrackList()->size(), 3);
    server().releaseHeld();
}

TEST_F(DiscoverPageTest, AFailingServerTurnsEachSpinnerIntoARetryRowAndRetryFillsTheSection)
{
    // Two kinds of failure have to look the same to the user: an answer with status 500, and a
    // connection that is refused.
    const struct { const char *name; bool closedPort; } cases[] = {{"answers 500", false}, {"cannot be reached", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The first round ends with filled sections. Left in place, their cached content would be
        // shown in the second round instead of the failure rows. Clearing the log makes the
        // request counts start from zero again.
        QFile::remove(DiscoverTrackViewController::cacheFilePath());
        server().clearRequests();
        for (const char *path : {"/recommandTracks", "/hotTrackAlbumList", "/aroundHotTrack"})
            server().routeJson("GET", path, QVariantMap{{"errCode", 1}}, 500);
        std::optional<testing_support::LoopbackHttpServer> gone;
        if (c.closedPort) {
            gone.emplace();
            ASSERT_TRUE(gone->listen());
            // The address is read from the running server, so this has to come before the server
            // is destroyed.
            pointEnvironmentAt(*gone);
            gone.reset(); // its port now refuses every connection
        }
        DiscoverTrackViewController *page = openPage();
        if (c.closedPort)
            pointEnvironmentAt(server()); // the page's requests keep the closed base
        ASSERT_TRUE(waitUntil([&] {
            for (int section = 0; section < 3; ++section)
                if (absentRow(page, section).spinning || !absentRow(page, section).retry)
                    return false;
            return true;
        }, 5000)) << "every section stops its spinner";
        for (int section = 0; section < 3; ++section) {
            const AbsentRow row = absentRow(page, section);
            EXPECT_EQ(row.message, QStringLiteral("加载失败,请检查网络连接设置")) << section;
            EXPECT_EQ(page->heightForHeaderInSection(page->tableView(), section), 44) << "the header stays with its more button";
        }
        // A failure leaves the optionals without a value, unlike an empty reply for
        // recommendations or albums, which sets an empty list.
        EXPECT_FALSE(page->recommendedTrackList() || page->hotAlbumList() || page->nearbyTrackList());
        settle(0.5);
        testing_support::renderToPng(*m_window, QStringLiteral("Tracks/DiscoverTrackViewController-failed"));

        if (c.closedPort)
            continue; // the page's requests keep the closed port
        // Retrying one section asks for that section only and fills it; the others keep their retry rows.
        routeAll(2, 3, 2);
        // Working replies are routed before the click, so the retry can succeed.
        absentRow(page, DiscoverTrackViewController::AlbumSection).retry->click();
        // Either outcome is accepted, because absentRow runs the event loop and the reply may
        // already have come in by then.
        EXPECT_TRUE(absentRow(page, DiscoverTrackViewController::AlbumSection).spinning || page->hotAlbumList()) << "the retried section loads again";
        ASSERT_TRUE(waitUntil([&] { return page->hotAlbumList().has_value(); }, 5000));
        EXPECT_EQ(page->numberOfRowsInSection(page->tableView(), DiscoverTrackViewController::AlbumSection), 3);
        // The failed first load and the retry make 2. Nearby stays at 1, which shows that the
        // retry left the other sections alone.
        EXPECT_EQ(server().requestsTo("/hotTrackAlbumList").size(), 2);
        EXPECT_EQ(server().requestsTo("/aroundHotTrack").size(), 1);
        EXPECT_TRUE(absentRow(page, DiscoverTrackViewController::NearbySection).retry);

        // Tapping a failure row retries too, and a pull asks again for the rest.
        page->didSelectRowAtIndexPath(page->tableView(), {DiscoverTrackViewController::NearbySection, 0});
        ASSERT_TRUE(waitUntil([&] { return page->nearbyTrackList().has_value(); }, 5000));
        // Recommendations have not been retried so far, so their content can come only from this
        // pull.
        page->dragControls()->triggerRefresh();
        ASSERT_TRUE(waitUntil([&] { return page->recommendedTrackList().has_value(); }, 5000));
        EXPECT_EQ(page->numberOfRowsInSection(page->tableView(), DiscoverTrackViewController::RecommendSection), 2);

        // With content shown, a failed refresh keeps it.
        for (const char *path : {"/recommandTracks", "/hotTrackAlbumList", "/aroundHotTrack"})
            server().routeJson("GET", path, QVariantMap{{"errCode", 1}}, 500);
        page->dragControls()->triggerRefresh();
        // The fourth album request: the failed load, the retry, the first pull and now this one. A
        // pull asks again even for a section that already has content.
        ASSERT_TRUE(waitUntil([&] { return server().requestsTo("/hotTrackAlbumList").size() == 4; }));
        // The request is counted before its failure reaches the page. Without this pause the
        // checks below could pass simply by being early.
        settle(0.5);
        EXPECT_EQ(page->numberOfRowsInSection(page->tableView(), DiscoverTrackViewController::AlbumSection), 3);
        EXPECT_FALSE(absentRow(page, DiscoverTrackViewController::AlbumSection).retry);
    }
}

TEST_F(DiscoverPageTest, EmptyRepliesHideTheirSectionsButAnEmptyNearbyReplyKeepsIt)
{
    routeAll(0, 0, 0);
    DiscoverTrackViewController *page = openPage();
    platform::TableView *table = page->tableView();
    // Nearby is left out of this wait: an empty reply gives it no value, so waiting for one would
    // run into the time limit.
    ASSERT_TRUE(waitUntil([&] { return page->recommendedTrackList() && page->hotAlbumList(); }, 5000));
    for (int section : {0, 1}) {
        EXPECT_EQ(page->numberOfRowsInSection(table, section), 0);
        // A hidden section keeps a tiny header height of 0.01 instead of 0, and has no header view
        // at all.
        EXPECT_DOUBLE_EQ(page->heightForHeaderInSection(table, section), 0.01);
        EXPECT_EQ(page->viewForHeaderInSection(table, section), nullptr);
    }
    // An empty nearby reply sets no list that could be waited on, so a fixed pause gives it time
    // to arrive.
    settle(0.2);
    EXPECT_FALSE(page->nearbyTrackList()) << "no nearby track keeps the section's one row";
    EXPECT_EQ(page->numberOfRowsInSection(table, 2), 1);
    const AbsentRow row = absentRow(page, 2);
    EXPECT_FALSE(row.spinning) << "nothing found is said, not loaded for ever";
    EXPECT_EQ(row.message, QStringLiteral("附近暂无热门轨迹"));
    // Asserted, not just expected, because the button is clicked below.
    ASSERT_TRUE(row.retry);
    server().routeJson("GET", "/aroundHotTrack", tracksReply(300, 2));
    row.retry->click();
    ASSERT_TRUE(waitUntil([&] { return page->nearbyTrackList().has_value(); }, 5000));
    EXPECT_EQ(page->numberOfRowsInSection(table, 2), 2);
}

TEST_F(DiscoverPageTest, RefreshesOnTheTickAfter7200AndAPullRestartsTheCount)
{
    routeAll(1, 1, 1);
    DiscoverTrackViewController *page = openPage();
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo("/recommandTracks").size() == 1; }));
    auto &center = platform::NotificationCenter::defaultCenter();
    // The refresh comes on the 7201st post: after these 7200 the log still shows one request, and
    // the single post further down brings the second.
    for (int tick = 0; tick < 7200; ++tick)
        center.post(kHeartBeatNote);
    // A request that must not happen can only be ruled out after giving it time to show up.
    settle(0.2);
    EXPECT_EQ(server().requestsTo("/recommandTracks").size(), 1) << "the 7200th tick does not refresh";
    center.post(kHeartBeatNote);
    // The sections are fetched one after another, so wait for all three.
    EXPECT_TRUE(waitUntil([&] { return server().requestsTo("/recommandTracks").size() == 2; }));
    EXPECT_TRUE(waitUntil([&] { return server().requestsTo("/aroundHotTrack").size() == 2; }));
    EXPECT_TRUE(waitUntil([&] { return server().requestsTo("/hotTrackAlbumList").size() == 2; }));

    // These ticks bring the count above zero, so that a zero after the pull shows a real restart.
    // It is read without a wait: the pull itself resets the count, not the reply.
    for (int tick = 0; tick < 100; ++tick)
        center.post(kHeartBeatNote);
    page->dragControls()->triggerRefresh();
    EXPECT_EQ(page->count(), 0u);
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo("/recommandTracks").size() == 3; }));
}

TEST_F(DiscoverPageTest, MoreButtonsOpenTheFullListsAndLikesChangeOnlyKnownAlbums)
{
    routeAll(1, 2, 1);
    DiscoverTrackViewController *page = openPage();
    ASSERT_TRUE(waitUntil([&] { return page->hotAlbumList().has_value() && page->nearbyTrackList().has_value(); }));
    // The full recommendation list asks on this path when it opens, and routeAll does not cover
    // it.
    server().routeJson("GET", "/reqrecommendedtrack", tracksReply(1, 0));
    const struct { int tag; const char *kind; } cases[] = {{0, "recommend"}, {1, "albums"}, {2, "nearby"}};
    for (const auto &c : cases) {
        page->sectionMoreButtonTapped(c.tag);
        QApplication::processEvents();
        platform::ViewController *top = m_navigation->topViewController();
        // The tag is the section number, and each has its own screen class. Casting the top
        // controller to the class expected for that tag also fails if nothing was pushed.
        const bool right = c.tag == 0   ? dynamic_cast<RecommendTrackViewController *>(top) != nullptr
                           : c.tag == 1 ? dynamic_cast<HotTrackAlbumViewController *>(top) != nullptr
                                        : dynamic_cast<NearbyTracksMainViewController *>(top) != nullptr;
        EXPECT_TRUE(right) << c.kind;
        // Back to the discover page, so that the next more button starts from the same place.
        m_navigation->popViewController(false);
        QApplication::processEvents();
    }

    // The second album has id 2. Passing 1 for that id adds a like and passing 2 takes it away, so
    // the count goes from likes to likes + 1 and back.
    const qint32 likes = page->hotAlbumList()->at(1)->likeCount;
    page->detailViewControllerIsLikeWithType(nullptr, 1, 2);
    EXPECT_EQ(page->hotAlbumList()->at(1)->likeCount, likes + 1);
    page->detailViewControllerIsLikeWithType(nullptr, 2, 2);
    EXPECT_EQ(page->hotAlbumList()->at(1)->likeCount, likes);
    page->detailViewControllerIsLikeWithType(nullptr, 1, 999);
    // An id that is not in the list gives the largest qint64 as its index, so a caller has to test
    // for that value before using the result to reach into the list.
    EXPECT_EQ(page->indexOfAlbumId(999), std::numeric_limits<qint64>::max());

    // An album's owner avatar and name open the owner's home page.
    QList<qint64> homes;
    ProfileRoutes::shared().openUserHome.install([&homes](platform::ViewController *, qint64 uid) { homes.append(uid); });
    // The owner is written straight onto the album held by the page, so both clicks below have to
    // report user 8.
    page->hotAlbumList()->at(1)->userId = 8;
    page->tableView()->scrollToRowAtIndexPath({DiscoverTrackViewController::AlbumSection, 1},
                                              platform::TableView::ScrollPosition::None, false);
    // The table has cells just for rows on screen, so the scroll and this round of events must
    // come before the cell is asked for.
    QApplication::processEvents();
    auto *owned = qobject_cast<TrackAlbumCell *>(
        page->tableView()->cellForRowAtIndexPath({DiscoverTrackViewController::AlbumSection, 1}));
    ASSERT_TRUE(owned);
    owned->userAvatarView()->click();
    owned->userLabel()->click();
    EXPECT_EQ(homes, (QList<qint64>{8, 8}));
    // The hook is shared and refers to the local list, so it is emptied before that list goes
    // away.
    ProfileRoutes::shared().openUserHome.install({});

    page->didSelectRowAtIndexPath(page->tableView(), {2, 0});
    QApplication::processEvents();
    auto *detail = dynamic_cast<CloudTrackDetailTransitionViewController *>(m_navigation->topViewController());
    ASSERT_TRUE(detail);
    // Row 0 of the nearby section is the first track from routeAll, whose ids start at 300.
    EXPECT_EQ(detail->trackDetailVC()->trackId(), 300);
}

TEST_F(DiscoverPageTest, NearbyScreenFiltersByTypeOnThePageShown)
{
    server().routeJson("GET", "/aroundHotTrack", tracksReply(1, 10));
    auto *screen = new NearbyTracksMainViewController;
    show(screen);
    HotNearbyTracksViewController *hot = screen->hotNearbyTracksVC();
    ASSERT_TRUE(waitUntil([&] { return hot->trackArray().size() == 10; }));
    EXPECT_TRUE(hot->dragControls()->isLoadMoreShown());
    EXPECT_EQ(query(server().requestsTo("/aroundHotTrack").first(), "range"), QStringLiteral("200"));
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/NearbyTracksMainViewController"));

    // The button works as a toggle: the first tap opens the selector and the second closes it. The
    // request count then shows that closing without a choice loads nothing.
    screen->typeButtonTapped();
    ASSERT_TRUE(screen->trackTypeSelectorView() && screen->trackTypeSelectorView()->isVisible());
    screen->typeButtonTapped();
    EXPECT_FALSE(screen->trackTypeSelectorView()->isVisible()) << "a second tap closes it";
    EXPECT_EQ(server().requestsTo("/aroundHotTrack").size(), 1u) << "closing chooses nothing";

    server().routeJson("GET", "/aroundHotTrack", tracksReply(50, 0));
    screen->typeButtonTapped();
    // Calls the selector's callback directly, as a tap on type 2 would, after the tap above has
    // opened the selector again.
    screen->trackTypeSelectorViewDidSelectTrackType(screen->trackTypeSelectorView(), 2);
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo("/aroundHotTrack").size() == 2; }));
    EXPECT_EQ(query(server().requestsTo("/aroundHotTrack").last(), "trackTypeId"), QStringLiteral("2"));
    EXPECT_EQ(screen->typeButton()->title(), KorvaTrackInfo::nameOfTrackType(2));
    // The label does not exist until there is something to say. The request count reaches 2 before
    // the reply is handled, so the label needs a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return hot->tipsLabel() != nullptr; }));
    EXPECT_EQ(hot->tipsLabel()->text(), QStringLiteral("没有搜索到任何轨迹"));
    EXPECT_FALSE(hot->dragControls()->isLoadMoreShown());

    // Type 2 is already set, so after the pause the count must still be 2.
    screen->trackTypeSelectorViewDidSelectTrackType(screen->trackTypeSelectorView(), 2);
    settle(0.2);
    EXPECT_EQ(server().requestsTo("/aroundHotTrack").size(), 2u) << "the type already set sends nothing";

    // Type 0 stands for no filter, and its title is the word for all. The title changes at once,
    // so no wait is needed.
    screen->trackTypeSelectorViewDidSelectTrackType(screen->trackTypeSelectorView(), 0);
    EXPECT_EQ(screen->typeButton()->title(), QStringLiteral("全部"));
}

TEST_F(DiscoverPageTest, NearestListPagesAroundItsTargetAndShowsDistances)
{
    // The Qt calls toList and toMap return copies. The changed entry therefore has to be put back
    // into the list, and the list back into the reply, or the server would send the old distance.
    QVariantMap first = tracksReply(1, 10);
    QVariantList list = first.value("TrackSimpleInfo").toList();
    QVariantMap near = list.first().toMap();
    near.insert("distance", 800);
    list[0] = near;
    first.insert("TrackSimpleInfo", list);
    server().routeJson("GET", "/tracksearch", first);
    auto *screen = new NearestTracksViewController;
    // Set before the screen is shown, because the first request already carries these coordinates.
    screen->setTargetLocation(platform::LocationCoordinate2D{39.9, 116.4});
    show(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->trackArray().size() == 10; }));
    const HttpRequestRecord sent = server().requestsTo("/tracksearch").first();
    EXPECT_EQ(query(sent, "ambitus"), QStringLiteral("1"));
    // The coordinates travel as text in the query, so they are compared with a small tolerance.
    EXPECT_NEAR(query(sent, "latitude").toDouble(), 39.9, 1e-6);
    EXPECT_NEAR(query(sent, "longitude").toDouble(), 116.4, 1e-6);
    EXPECT_FALSE(sent.queryValue("range").has_value()) << "no radius is sent";
    EXPECT_TRUE(screen->dragControls()->isLoadMoreShown());
    auto *cell = dynamic_cast<TrackCell *>(screen->cellForRowAtIndexPath(screen->tableView(), {0, 0}));
    ASSERT_TRUE(cell);
    // The distance of 800 put into the first entry above comes out on the row's like button.
    EXPECT_EQ(cell->likeButton()->text(), QStringLiteral("800米"));

    // Four tracks do not fill a page of 10, so the list ends at 10 + 4 = 14 and load more goes
    // away.
    server().routeJson("GET", "/tracksearch", tracksReply(11, 4));
    screen->dragControls()->triggerLoadMore();
    ASSERT_TRUE(waitUntil([&] { return screen->trackArray().size() == 14; }));
    EXPECT_EQ(query(server().requestsTo("/tracksearch").last(), "currPageIndex"), QStringLiteral("2"));
    EXPECT_FALSE(screen->dragControls()->isLoadMoreShown());
    EXPECT_EQ(screen->pageIndex(), 2);

    server().routeJson("GET", "/tracksearch", QVariantMap{{"errCode", 9}, {"errMsg", QString()}});
    screen->dragControls()->triggerRefresh();
    // The row count is 14 both before and after the failure, so the message is what shows that the
    // reply was handled.
    ASSERT_TRUE(waitUntil([&] { return testing_support::shownMessages(m_window.get()).contains(QStringLiteral("请求失败")); }));
    EXPECT_EQ(screen->trackArray().size(), 14) << "a failure keeps the rows";

    // A successful empty reply clears the rows, where the failure above kept them.
    server().routeJson("GET", "/tracksearch", tracksReply(1, 0));
    screen->dragControls()->triggerRefresh();
    ASSERT_TRUE(waitUntil([&] { return screen->trackArray().isEmpty(); }));
    ASSERT_TRUE(screen->tipsLabel());
    EXPECT_EQ(screen->numberOfRowsInSection(screen->tableView(), 0), 0);
}

TEST_F(DiscoverPageTest, RecommendedListPagesAndTitlesItsTypeButton)
{
    server().routeJson("GET", "/reqrecommendedtrack", tracksReply(1, 10));
    auto *screen = new RecommendTrackViewController;
    show(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->trackArray().size() == 10; }));
    EXPECT_EQ(query(server().requestsTo("/reqrecommendedtrack").first(), "currPageIndex"), QStringLiteral("1"));
    EXPECT_TRUE(screen->dragControls()->isLoadMoreShown());

    server().routeJson("GET", "/reqrecommendedtrack", tracksReply(11, 3));
    // The second page brings 3 tracks, so the list ends at 13 and load more is hidden.
    screen->dragControls()->triggerLoadMore();
    ASSERT_TRUE(waitUntil([&] { return screen->trackArray().size() == 13; }));
    EXPECT_FALSE(screen->dragControls()->isLoadMoreShown());

    server().routeJson("GET", "/reqrecommendedtrack", tracksReply(1, 0));
    // Opens the selector first, since the next line passes its view to the callback.
    screen->typeButtonTapped();
    screen->trackTypeSelectorViewDidSelectTrackType(screen->trackTypeSelectorView(), 3);
    // The third request follows the first page and the load more. Both conditions are awaited,
    // because the request is counted before its empty reply clears the 13 rows.
    ASSERT_TRUE(waitUntil([&] { return screen->trackArray().isEmpty() && server().requestsTo("/reqrecommendedtrack").size() == 3; }));
    EXPECT_EQ(screen->typeButton()->title(), KorvaTrackInfo::nameOfTrackType(3));
    screen->trackTypeSelectorViewDidSelectTrackType(screen->trackTypeSelectorView(), 0);
    EXPECT_EQ(screen->typeButton()->title(), QStringLiteral("全部"));
}
