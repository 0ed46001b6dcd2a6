/*
 * These tests follow a track search from its result list to the map of results and on to download,
 * navigation, mark points and albums. List and map share one results object, so a page fetched by
 * either is seen by the other, and most map tests fill that object directly and skip the list. The
 * map loads the current card's points by itself, so a test waits for hasLoadedTrack before it
 * touches what depends on them. Routes are often replaced in the middle of a test to refuse, count
 * or hold the downloads that follow.
 */
#include "Tracks/Services/Cloud/DiscoverFixture.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Views/TouchForwarding.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Sources/KRMapSource.h"
#include "Platform/UI/UiTestSupport.h"
#include "Tracks/Screens/CloudViews/CloudTrackDetailTransitionViewController.h"
#include "Tracks/Screens/CloudViews/NewCloudTrackDetailViewController.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Navigation/Screens/Guidance/TrackNavigationSettingViewController.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/NavigationBar.h"
#include "Points/Screens/Marks/FileListViewController.h"
#include "Profile/ProfileRoutes.h"
#include "Tracks/Screens/Discover/SearchTrackCell.h"
#include "Tracks/Screens/Discover/TrackMapSeachItemView.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Tracks/Screens/Discover/TrackSearchMapResultViewController.h"
#include "Tracks/Kit/Discover/TrackSearchResultViewController.h"
#include "Map/Services/Data/KRPointAnnotation.h"
#include "Navigation/Kit/SearchViews/SearchOptionView.h"
#include "Navigation/Services/Districts/AreaDataManager.h"
#include "Tracks/Screens/CloudViews/AddTrackToAlbumView.h"
#include "Tracks/Services/Cloud/AlbumAssistObject.h"
#include "Tracks/Services/Model/TrackPointData.h"
#include <QLineEdit>
#include "Controls/Search/SearchResultNaviBar.h"
#include "Platform/Foundation/Localization.h"

#include <QLabel>
#include <QtMath>
#include <QPushButton>

using testing_support::shownMessages;

namespace {

// Keeps the order and any repeats, so comparing with idRange finds gaps, duplicates and wrong
// order at once.
QList<qint64> idsOf(const QList<KorvaTrackInfoPtr> &tracks)
{
    QList<qint64> ids;
    for (const KorvaTrackInfoPtr &track : tracks)
        ids.append(track->trackId());
    return ids;
}

// Both ends are included: idRange(1, 33) has 33 ids. A first above last gives an empty list.
QList<qint64> idRange(qint64 first, qint64 last)
{
    QList<qint64> ids;
    for (qint64 id = first; id <= last; ++id)
        ids.append(id);
    return ids;
}

} // namespace

class DiscoverSearchTest : public DiscoverTest
{
protected:
    void SetUp() override
    {
        // The key is written after the base class has set up. The test of the guide itself removes
        // it again before opening the map.
        DiscoverTest::SetUp();
        // The slide guide shows once per installation; these tests are past it.
        platform::UserDefaults::standardUserDefaults().setBool(true, TrackSearchMapResultViewController::kGuideKey);
    }
    // Page n of a keyword search: ids (n-1)*10+1 onwards, count of them.
    void routeKeywordPages(int lastPageCount, int pages)
    {
        // With lastPageCount 3 and pages 4, pages 1 to 3 hold 10 tracks each, page 4 starts at id
        // 31 and holds 3, and later pages are empty. The numbers are captured by value because the
        // handler runs after this helper has returned. A request without a page index counts as
        // page 1.
        server().route("GET", "/searchTrackByKey", [lastPageCount, pages](const HttpRequestRecord &request) {
            const int page = request.queryValue("currPageIndex").value_or("1").toInt();
            const int count = page < pages ? 10 : page == pages ? lastPageCount : 0;
            return HttpResponse::json(tracksReply((page - 1) * 10 + 1, count, QStringLiteral("tracks")));
        });
    }
    TrackSearchResultViewController *openKeywordSearch(const QString &key)
    {
        // Key and search type are set before the list is shown, because showing it starts the
        // search.
        auto *list = new TrackSearchResultViewController;
        list->setKey(key);
        list->setSearchType(TrackSearchResultViewController::ByKeyword);
        m_navigation = show(list);
        return list;
    }
    // One page of results already fetched: tracks firstId onwards, count of them.
    static CloudTrackSearchResultsPtr pageOfTracks(qint64 firstId, int count)
    {
        // The page size of the results is 10, so a smaller count also marks the end of the
        // results. The field name given to the parser has to match the one in the reply; keyword
        // searches use "tracks" instead.
        CloudTrackSearchResultsPtr results = CloudTrackSearchResults::create(10);
        results->applyPage(1, CloudTrackInfo::tracksFromReply(tracksReply(firstId, count), QStringLiteral("TrackSimpleInfo")));
        return results;
    }
    // The map of results as the list opens it, pushed over a plain screen.
    TrackSearchMapResultViewController *openMap(const CloudTrackSearchResultsPtr &results, int pageSize = 10)
    {
        // Parameters and results are given to the map before it is pushed. The plain screen below
        // it leaves something to pop back to.
        auto *map = new TrackSearchMapResultViewController;
        map->setParamsDictionary({{"pageIndex", 1}, {"pageSize", pageSize}});
        map->setResults(results);
        m_navigation = show(new platform::ViewController);
        m_navigation->pushViewController(map, false);
        return map;
    }
    // Every track download answers with zip.
    void routeDownloads(const QByteArray &zip)
    {
        server().route("GET", "/downtrack2", [zip](const HttpRequestRecord &) { return HttpResponse::text(zip, "application/zip"); });
    }
    // The zipped KML of a track through these points, as "downtrack2" sends it.
    QByteArray zippedTrackOf(const QList<TrackPointRecord> &points)
    {
        // The points take the way of a real track: the KML writer makes the file, which is then
        // zipped as a single entry. Both files are temporary and are removed once their bytes have
        // been read.
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setTrackName(QStringLiteral("fitted"));
        const KorvaTrackDataPtr data = KorvaTrackData::create({fixtures::segment(points)}, TrackPointDataList{}, info);
        const QString kml = QDir(home()).filePath(QStringLiteral("fitted.kml"));
        // EXPECT is used here and not ASSERT, because ASSERT returns without a value and so cannot
        // be used in a function that returns the bytes.
        EXPECT_TRUE(RouteCreateKml::createKMLFromData(data, kml, true, true));
        QFile file(kml);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // The file is closed before it is removed, since some platforms refuse to delete an open
        // file.
        file.close();
        QFile::remove(kml);
        const QString zipPath = QDir(home()).filePath(QStringLiteral("fitted.zip"));
        testing_support::writeRawZip(zipPath, {{"kml", text}});
        QFile zip(zipPath);
        EXPECT_TRUE(zip.open(QIODevice::ReadOnly));
        const QByteArray bytes = zip.readAll();
        zip.close();
        QFile::remove(zipPath);
        return bytes;
    }
    // The controller around the screen shown last, set by the open helpers. It is null until a
    // screen has been opened.
    platform::NavigationController *m_navigation = nullptr;
};

TEST_F(DiscoverSearchTest, ResultsPageThroughListAndMapWithoutDuplicatesOrGaps)
{
    routeKeywordPages(3, 4); // 33 results in all
    TrackSearchResultViewController *list = openKeywordSearch(QStringLiteral("西山"));
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 10; }));
    EXPECT_FALSE(list->results()->reachEnd()) << "a full page may have more behind it";
    ASSERT_TRUE(list->mapButton() && list->mapButton()->isVisible());
    // The keyword bar spans the top over the filter bar, holding the searched text.
    SearchResultNaviBar *bar = list->naviBar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    // Positions are taken in window coordinates. The keyword bar fills 0 to 64, the filter bar
    // starts at 64 and the table at 108, which leaves 44 for the filter bar.
    EXPECT_EQ(QRect(bar->mapTo(m_window.get(), QPoint(0, 0)), bar->size()), QRect(0, 0, 375, 64));
    EXPECT_EQ(bar->textField()->text(), QStringLiteral("西山"));
    EXPECT_TRUE(bar->textField()->isVisible());
    EXPECT_EQ(bar->textField()->placeholderText(), KRLocalizedString(QStringLiteral("seach-placeholder")));
    EXPECT_EQ(list->toolBarView()->mapTo(m_window.get(), QPoint(0, 0)), QPoint(0, 64));
    EXPECT_EQ(list->tableView()->mapTo(m_window.get(), QPoint(0, 0)).y(), 108);
    // childAt gives the deepest widget at the point, so the loop climbs its parents. It ends at
    // the bar, or at null if another widget covers it.
    QWidget *atTop = m_window->childAt(QPoint(300, 10));
    while (atTop && atTop != bar)
        atTop = atTop->parentWidget();
    EXPECT_EQ(atTop, bar) << "nothing covers the bar";
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/TrackSearchResultViewController"));

    // The creator's name in a row opens the creator's home page; a row without one, nothing.
    QList<qint64> homes;
    // The handler keeps a reference to the local list homes. It is uninstalled below, before the
    // list goes out of scope, so that a later call cannot reach it.
    ProfileRoutes::shared().openUserHome.install([&homes](platform::ViewController *, qint64 uid) { homes.append(uid); });
    auto *row = qobject_cast<SearchTrackCell *>(list->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row && row->trackInfo());
    // The row's own track is changed in place. The tap reads the creator id when it happens, so
    // the same row serves for both cases, with 0 meaning no creator.
    row->trackInfo()->setCreaterId(0);
    row->userNameButton()->click();
    EXPECT_TRUE(homes.isEmpty());
    row->trackInfo()->setCreaterId(7);
    row->userNameButton()->click();
    EXPECT_EQ(homes, QList<qint64>{7});
    ProfileRoutes::shared().openUserHome.install({});

    list->mapButtonClick();
    QApplication::processEvents();
    auto *map = dynamic_cast<TrackSearchMapResultViewController *>(m_navigation->topViewController());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->title(), QStringLiteral("轨迹搜索"));
    EXPECT_EQ(map->paramsDictionary().value("pageIndex").toInt(), 1);
    EXPECT_EQ(map->currentItemIndex(), 0);
    // The card numbers its track from 1 while the index counts from 0.
    EXPECT_EQ(map->itemView()->titleLabel()->text(), QStringLiteral("1. cloud 1"));

    // Past the ten held, the map fetches page 2 into the shared list.
    map->nextPageTapped();
    // The wait is on the list, although the map sent the request: this is the shared results
    // object at work.
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 20; }));
    EXPECT_EQ(query(server().requestsTo("/searchTrackByKey").last(), "currPageIndex"), QStringLiteral("2"));
    EXPECT_EQ(map->currentItemIndex(), 10) << "the first card of the new page";
    EXPECT_EQ(map->itemView()->titleLabel()->text(), QStringLiteral("11. cloud 11"));
    // These buttons move by a whole page of ten, from index 10 back to 0. On the first page a
    // further step leaves the card alone and only shows a message.
    map->previousPageTapped();
    EXPECT_EQ(map->currentItemIndex(), 0);
    map->previousPageTapped();
    EXPECT_TRUE(shownMessages(m_window.get()).contains(QStringLiteral("已经是第一页了")));

    m_navigation->popViewController(false);
    QApplication::processEvents();
    // The table gives each result a section of its own, so the number of sections is the number of
    // tracks.
    EXPECT_EQ(list->numberOfSectionsInTableView(list->tableView()), 20) << "the list shows what the map fetched";

    // The list's next page is the one after the map's, not page 2 again.
    list->loadMore();
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 30; }));
    EXPECT_EQ(query(server().requestsTo("/searchTrackByKey").last(), "currPageIndex"), QStringLiteral("3"));
    // Page 4 brings only 3 tracks, 30 + 3 = 33, and this short page is what sets the end of the
    // results.
    list->loadMore();
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 33; }));
    EXPECT_TRUE(list->results()->reachEnd());
    // The pages came from two screens in turn, so the full ordered list of ids is compared: 33
    // tracks alone could hide a page fetched twice.
    EXPECT_EQ(idsOf(list->items()), idRange(1, 33));

    list->mapButtonClick();
    QApplication::processEvents();
    map = dynamic_cast<TrackSearchMapResultViewController *>(m_navigation->topViewController());
    ASSERT_TRUE(map);
    // Index 30 is the first card of the fourth page, which holds indexes 30 to 32. There is no
    // fifth page to go to.
    map->setCurrentItemIndex(30);
    // Counted before the tap, so that a request the map should not send would show as a
    // difference.
    const int sent = int(server().requestsTo("/searchTrackByKey").size());
    map->nextPageTapped();
    EXPECT_TRUE(shownMessages(m_window.get()).contains(QStringLiteral("没有更多搜索结果了")));
    EXPECT_EQ(server().requestsTo("/searchTrackByKey").size(), sent) << "the end is known; nothing is fetched";
}

TEST_F(DiscoverSearchTest, KeywordRequestLeavesOutDefaultsAndFiltersRestartTheList)
{
    routeKeywordPages(10, 3);
    TrackSearchResultViewController *list = openKeywordSearch(QString());
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 10; }));
    const HttpRequestRecord first = server().requestsTo("/searchTrackByKey").first();
    // has_value tells a parameter that was left out from one sent empty. The key is left out as
    // well, because the search text is an empty string.
    for (const char *absent : {"key", "areaId", "trackType", "sortType"})
        EXPECT_FALSE(first.queryValue(absent).has_value()) << absent;
    EXPECT_EQ(query(first, "userId"), QString::number(kUserId));
    EXPECT_EQ(query(first, "cmdVer"), QStringLiteral("1"));
    ASSERT_TRUE(list->toolBarView());
    EXPECT_EQ(list->toolBarView()->items(), (QStringList{QStringLiteral("全国"), QStringLiteral("全部类型"), QStringLiteral("综合排序")}));

    // A second page is loaded first, so that the restart can be seen: the list has to fall from 20
    // back to 10, a size it does not have when the filter is chosen.
    list->loadMore();
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 20; }));
    // The index is the position in the filter bar: 0 is the area, 1 the type and 2 the sort order.
    list->didSelectedAtIndex(list->toolBarView(), 2);
    EXPECT_TRUE(list->isPopupShown());
    // Answers for the popup: filter 2, option 1 and its title. The option ends up as sortType 1 in
    // the request, and the title replaces the default text in the bar.
    list->searchOptionViewDidChoose(list->optionView(), 2, 1, QStringLiteral("按标注点数"));
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 10; }));
    EXPECT_EQ(query(server().requestsTo("/searchTrackByKey").last(), "sortType"), QStringLiteral("1"));
    EXPECT_EQ(query(server().requestsTo("/searchTrackByKey").last(), "currPageIndex"), QStringLiteral("1"));
    EXPECT_EQ(list->toolBarView()->items().at(2), QStringLiteral("按标注点数"));
    EXPECT_FALSE(list->isPopupShown());
    EXPECT_EQ(idsOf(list->items()), idRange(1, 10)) << "a new filter replaces the list";
}

TEST_F(DiscoverSearchTest, EmptyResultsShowTheEmptyStateAndNoMapButton)
{
    // One page with nothing on it, so the first reply is already empty.
    routeKeywordPages(0, 1);
    TrackSearchResultViewController *list = openKeywordSearch(QStringLiteral("无"));
    // An empty reply does not change the size of the list, so there is no row count to wait for.
    // The test waits for the request and then gives its reply time to be handled.
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo("/searchTrackByKey").size() == 1; }));
    settle(0.2);
    EmptyDataSetView *empty = EmptyDataSetView::setViewInView(list->tableView());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->title(), QStringLiteral("没有结果"));
    // The button may be missing or just hidden; both count as no map button.
    EXPECT_TRUE(!list->mapButton() || !list->mapButton()->isVisible());

    // A refusal after an empty result must show the server's own text, so the screen has to tell
    // an error from an empty list.
    server().routeJson("GET", "/searchTrackByKey", QVariantMap{{"errCode", 4}, {"errMsg", QStringLiteral("服务忙")}});
    list->updateData();
    ASSERT_TRUE(waitUntil([&] { return shownMessages(m_window.get()).contains(QStringLiteral("服务忙")); }));

    routeKeywordPages(4, 1);
    // Searching from the bar carries the new text, which the last check finds again in the
    // request.
    list->startToSearch(list->naviBar(), QStringLiteral("有"));
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 4; }));
    EXPECT_TRUE(list->mapButton() && list->mapButton()->isVisible()) << "results bring the map button back";
    EXPECT_EQ(query(server().requestsTo("/searchTrackByKey").last(), "key"), QStringLiteral("有"));
}

TEST_F(DiscoverSearchTest, AroundAPointHasNoBarsAndMarksThePointOnTheMap)
{
    server().routeJson("GET", "/tracksearch", tracksReply(1, 10));
    // The point is passed in when the list is made, so no keyword, and with it no keyword or
    // filter bar, is needed.
    auto *list = TrackSearchResultViewController::aroundPoint(platform::LocationCoordinate2D{30.25, 120.16});
    EXPECT_EQ(list->style(), platform::TableView::Style::Grouped);
    EXPECT_EQ(list->title(), QStringLiteral("周边轨迹"));
    m_navigation = show(list);
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 10; }));
    EXPECT_FALSE(list->naviBar());
    EXPECT_FALSE(list->toolBarView());
    const HttpRequestRecord sent = server().requestsTo("/tracksearch").first();
    EXPECT_EQ(query(sent, "ambitus"), QStringLiteral("1"));
    EXPECT_EQ(query(sent, "trackTypeId"), QStringLiteral("0"));
    // The latitude travels as text in the query, so it is compared with a small tolerance.
    EXPECT_NEAR(query(sent, "latitude").toDouble(), 30.25, 1e-6);

    // The map is opened through the list here, not by openMap, because the title and the search
    // point must come from the list.
    list->mapButtonClick();
    QApplication::processEvents();
    auto *map = dynamic_cast<TrackSearchMapResultViewController *>(m_navigation->topViewController());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->title(), QStringLiteral("周边轨迹"));
    EXPECT_TRUE(map->hasSearchPointMarker());
}

TEST_F(DiscoverSearchTest, MapRefusesAPageSizeOfZeroAndShowsItsGuideOnce)
{
    // Undoes the setting made in SetUp, so this map behaves as on its first opening.
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(TrackSearchMapResultViewController::kGuideKey);
    // Three tracks are fewer than the page size of 10, so the results are already at their end.
    CloudTrackSearchResultsPtr results = pageOfTracks(1, 3);
    // The 0 reaches the map through its parameters. The map has to replace it with 10, as a
    // division by the page size would fail otherwise.
    auto *map = openMap(results, 0);
    QApplication::processEvents();
    EXPECT_EQ(map->pageSize(), 10) << "no page size of 0 reaches the arithmetic";
    EXPECT_TRUE(results->reachEnd());
    EXPECT_TRUE(map->guideView()) << "the first opening shows the guide";
    // The navigation controller's view is searched, not the map's, because the guide also has to
    // cover the navigation bar, which is not part of the map's view.
    QWidget *host = m_navigation->view();
    // One point is in the middle of the screen, the other 20 pixels from the top, where the bar
    // lies.
    for (const QPoint p : {QPoint(host->width() / 2, host->height() / 2), QPoint(host->width() / 2, 20)}) {
        QWidget *top = host->childAt(p);
        // The topmost widget must be neither the map's view, nor the bar, nor a child of either.
        // What remains is something laid over both.
        EXPECT_TRUE(top && top != map->view() && !map->view()->isAncestorOf(top) && top != static_cast<QWidget *>(m_navigation->navigationBar())
                    && !m_navigation->navigationBar()->isAncestorOf(top))
            << "the guide lies over the screen and its bar at " << p.x() << "," << p.y();
    }
    // The flag is stored by the opening itself, so the next map will not show the guide.
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().objectForKey(TrackSearchMapResultViewController::kGuideKey).toBool());
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/TrackSearchMapResultViewController-guide"));
}

// The card queues the points it loaded: the track is stored without a second fetch, and it is
// the very data the card holds, so the same card navigates afterwards.
TEST_F(DiscoverSearchTest, ACardDownloadsTheLoadedTrackOnceThePointsAreLoaded)
{
    const QByteArray zip = zippedTrack(QStringLiteral("卡片轨迹"));
    routeDownloads(zip);
    auto *map = openMap(pageOfTracks(71, 2));
    QApplication::processEvents();
    // The card is already there, but its track is still on the way, so the button has to stay
    // disabled until the points have come.
    EXPECT_FALSE(map->itemView()->downloadButton()->isEnabled()) << "nothing to download before the points came";
    EXPECT_TRUE(map->itemView()->navButton()->isVisibleTo(map->itemView()));
    ASSERT_TRUE(waitUntil([&] { return map->hasLoadedTrack(71); }));
    EXPECT_TRUE(map->itemView()->downloadButton()->isEnabled());
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/TrackSearchMapResultViewController"));

    // The map has fetched the points once by now. The count must stay the same through the
    // download, which shows that the queue stored the loaded data.
    const qsizetype fetched = server().requestsTo(QStringLiteral("/downtrack2")).size();
    map->itemView()->downloadButton()->click();
    EXPECT_EQ(map->downloadingTrackId(), 71);
    EXPECT_TRUE(shownMessages(m_window.get()).contains(QStringLiteral("正在下载...")));
    ASSERT_TRUE(waitUntil([&] { return shownMessages(m_window.get()).contains(QStringLiteral("下载成功")); }));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/downtrack2")).size(), fetched) << "the loaded points were queued, not fetched again";
    // The stored track carries the name from the zipped file, whereas the search result is called
    // "cloud 71". This shows which of the two was saved.
    const KorvaTrackInfoPtr stored = TrackDataManager::manager()->trackInfoByTrackOrSportID(71, KorvaTrackInfo::StoreMarkTrack);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->trackName(), QStringLiteral("卡片轨迹"));
    EXPECT_EQ(stored->sourceType(), 3);
    EXPECT_FALSE(map->itemView()->downloadButton()->isEnabled()) << "the track is on the device now";
    EXPECT_FALSE(shownMessages(m_window.get()).contains(QStringLiteral("下载失败")));

    // The same card is used again after the download. Navigation needs a stored track, so this
    // also shows that the card sees the new copy.
    map->itemView()->navButton()->click();
    QApplication::processEvents();
    EXPECT_NE(qobject_cast<TrackNavigationSettingViewController *>(m_navigation->topViewController()), nullptr)
        << "the downloaded card navigates";
}

// A track the queue holds already (queued by another screen, also while the attachments question
// was open) is being downloaded: the card says so and queues nothing more; it is no failure.
TEST_F(DiscoverSearchTest, ATrackTheQueueHoldsAlreadyIsShownAsBeingDownloaded)
{
    // Both kinds are needed because a track with mark points first asks about attachments, while
    // one without them is queued at once.
    const QByteArray plain = zippedTrack(QStringLiteral("无标注"));
    const QByteArray marked = zippedTrack(QStringLiteral("有标注"), 2);
    // Track 102 gets the file with marks, every other id the plain one. Both files are captured by
    // value, as the handler is called later.
    server().route("GET", "/downtrack2", [plain, marked](const HttpRequestRecord &request) {
        const bool marks = request.queryValue("trackId").value_or(QString()) == QLatin1String("102");
        return HttpResponse::text(marks ? marked : plain, "application/zip");
    });
    CloudTrackSearchResultsPtr results = pageOfTracks(101, 2);
    auto *map = openMap(results);
    ASSERT_TRUE(waitUntil([&] { return map->hasLoadedTrack(101); }));
    // Each card is visited once while the server still answers, so both tracks are loaded before
    // the held route takes over. Otherwise the map's own fetch of 102 would be held too.
    map->setCurrentItemIndex(1);
    ASSERT_TRUE(waitUntil([&] { return map->hasLoadedTrack(102); }));
    map->setCurrentItemIndex(0);
    QApplication::processEvents();
    // From here on the queue's own fetches wait, so its tasks stay in it.
    server().route("GET", "/downtrack2", [plain](const HttpRequestRecord &) {
        return HttpResponse::text(plain, "application/zip").held();
    });
    // Counts the tasks for one track, so that a second entry for the same id is noticed.
    const auto tasksOf = [](qint64 trackId) {
        const QList<DownloadTrackTaskInfoPtr> all = TrackDownloadManager::sharedInstance().allTasks();
        return std::count_if(all.begin(), all.end(), [trackId](const DownloadTrackTaskInfoPtr &t) { return t->trackId() == trackId; });
    };

    // Without mark points: queued elsewhere before the tap.
    ASSERT_TRUE(TrackDownloadManager::sharedInstance().addDownloadForTrackInfo(results->at(0), false));
    // Once the server holds the request, the task has started and cannot finish, so the tap is
    // certain to find it in the queue.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    map->itemView()->downloadButton()->click();
    EXPECT_EQ(map->downloadingTrackId(), 101);
    // The latest message is read here, because the list of all messages may still contain an
    // earlier one with the same text.
    EXPECT_EQ(testing_support::lastShownMessage(m_window.get()), QStringLiteral("正在下载..."));
    EXPECT_FALSE(shownMessages(m_window.get()).contains(QStringLiteral("下载失败"))) << "a queued track is no failure";
    EXPECT_EQ(tasksOf(101), 1);

    // With mark points: queued elsewhere while the question is open; the answer finds it there.
    map->setCurrentItemIndex(1);
    QApplication::processEvents();
    map->itemView()->downloadButton()->click();
    QXAlertView *question = QXAlertView::currentAlert();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->messageLabel()->text(), QStringLiteral("是否同时下载附件？"));
    // The track is queued between the question and its answer. A check made only before the
    // question would miss it and end in a failure message.
    ASSERT_TRUE(TrackDownloadManager::sharedInstance().addDownloadForTrackInfo(results->at(1), false));
    question->tapOtherButton();
    QApplication::processEvents();
    EXPECT_EQ(map->downloadingTrackId(), 102);
    EXPECT_EQ(testing_support::lastShownMessage(m_window.get()), QStringLiteral("正在下载..."));
    EXPECT_FALSE(shownMessages(m_window.get()).contains(QStringLiteral("下载失败"))) << "the answer reads the queue as it is now";
    EXPECT_EQ(tasksOf(102), 1);

    // The tasks are removed before the held replies are released, so that no reply completes a
    // download after the checks.
    TrackDownloadManager::sharedInstance().removeDownloadForTaskOfTrack(101);
    TrackDownloadManager::sharedInstance().removeDownloadForTaskOfTrack(102);
    server().releaseHeld();
}

// The cards page sideways: a drag moves to the neighbouring card, as the guide says, and is no
// tap on the card or its buttons; a tap opens the detail.
TEST_F(DiscoverSearchTest, ASidewaysDragPagesTheCardsAndOnlyATapOpensTheDetail)
{
    routeDownloads(zippedTrack(QStringLiteral("卡片轨迹")));
    auto *map = openMap(pageOfTracks(71, 3));
    ASSERT_TRUE(waitUntil([&] { return map->hasLoadedTrack(71); }));
    // A drag's speed is read on the clock, which the drags move step by step.
    platform::Clock::setNow(platform::Clock::now());
    // Measured once and used for every drag. This holds because each drag ends with the card back
    // at x 40, as checked in the loop.
    const QPointF centre = ui_testing::centreInWindow(map->itemView());
    // The rows are played in order on one map, so each index builds on the one before: from 0 to
    // 1, to 2, still 2, back to 1, still 1.
    const struct
    {
        QPointF to;
        double secondsPerStep;
        qint64 index;
        const char *why;
    } drags[] = {
        {centre - QPointF(120, 0), 0.02, 1, "towards the left: the next card"},
        {centre - QPointF(120, 0), 0.02, 2, "and the one after it"},
        {centre - QPointF(120, 0), 0.02, 2, "none after the last"},
        {centre + QPointF(120, 0), 0.02, 1, "towards the right: the card before"},
        {centre - QPointF(20, 6), 0.2, 1, "a short slow drag springs back"},
    };
    // Every drag has 8 steps. At 0.02 s each, 120 pixels take 0.16 s, about 750 pixels a second.
    // The last drag covers some 20 pixels in 1.6 s, so it is both too short and too slow to turn
    // the card.
    for (const auto &drag : drags) {
        ui_testing::drag(m_window.get(), centre, drag.to, 8, drag.secondsPerStep);
        QApplication::processEvents();
        EXPECT_EQ(map->currentItemIndex(), drag.index) << drag.why;
        EXPECT_EQ(m_navigation->topViewController(), map) << drag.why << ": no detail opens";
        EXPECT_EQ(map->itemView()->x(), 40) << "the card is back in its place";
    }
    EXPECT_EQ(map->itemView()->titleLabel()->text(), QStringLiteral("2. cloud 72"));

    // A drag that begins on a button of the card is the card's too.
    const QPointF nav = ui_testing::centreInWindow(map->itemView()->navButton());
    // The card with index 1 is shown, so a drag to the right leads to index 0. Had the press
    // reached the button, an alert would be open, since the track is not stored on the device.
    ui_testing::drag(m_window.get(), nav, nav + QPointF(120, 0));
    QApplication::processEvents();
    EXPECT_EQ(map->currentItemIndex(), 0);
    EXPECT_EQ(QXAlertView::currentAlert(), nullptr) << "the navigate button was not pressed";

    // A press without movement. The card shown is now index 0, so the detail must be for track 71.
    ui_testing::tap(m_window.get(), ui_testing::centreInWindow(map->itemView()->titleLabel()));
    QApplication::processEvents();
    auto *detail = dynamic_cast<CloudTrackDetailTransitionViewController *>(m_navigation->topViewController());
    ASSERT_TRUE(detail) << "a tap opens the card's track";
    EXPECT_EQ(detail->trackDetailVC()->trackId(), 71);
}

// The track is fitted above the cards at the foot of the screen, not under them.
TEST_F(DiscoverSearchTest, TheCurrentTrackIsFittedAboveTheCards)
{
    // One shape is limited by the height of the free map area and the other by its width, so a fit
    // that considers only one direction fails in one of the passes.
    for (const bool tall : {true, false}) {
        SCOPED_TRACE(tall ? "a tall track" : "a wide track");
        // 2 km one way, 200 m the other.
        const double north = tall ? 2000 : 200, east = tall ? 200 : 2000;
        // Turns metres into degrees. A degree of latitude is about 111320 m; a degree of longitude
        // is shorter by the cosine of the latitude, about 96400 m at 30 degrees. For the tall
        // track this gives about 0.0180 degrees north and 0.0021 east.
        const double dLat = north / 111320.0, dLon = east / (111320.0 * std::cos(qDegreesToRadians(30.0)));
        QList<TrackPointRecord> points;
        const std::pair<double, double> corners[] = {{0, 0}, {dLat, 0}, {dLat, dLon}, {0, dLon}};
        // The four corners span the whole extent of the track. The times grow by 60 s per point,
        // from the number of points already added: 0, 60, 120, 180.
        for (const auto &[lat, lon] : corners) {
            TrackPointRecord p = fixtures::point(0, 10, fixtures::kT0 + double(points.size()) * 60);
            p.latitude += lat;
            p.longitude += lon;
            points.append(p);
        }
        routeDownloads(zippedTrackOf(points));
        // Each pass uses its own track id, 81 or 91, so the second map loads its own shape and
        // does not meet the first track again.
        auto *map = openMap(pageOfTracks(tall ? 81 : 91, 1));
        // Set before the points have arrived, so that the map moves to the track when it loads.
        map->setChangeRegionToFixTrack(true);
        ASSERT_TRUE(waitUntil([&] { return map->hasLoadedTrack(tall ? 81 : 91); }));
        QApplication::processEvents();
        // Without a map source the coordinate system falls back to 0.
        const quint32 system = map->mapView()->mapSource() ? map->mapView()->mapSource()->coordinateSystem() : 0;
        // The upper edge of the card panel in the coordinates of the map screen, the same ones the
        // points are turned into below.
        const double cardsTop = map->bottomView()->mapTo(map->view(), QPoint(0, 0)).y();
        for (const TrackPointRecord &p : points) {
            // The track is recorded in GPS coordinates, but a map source may use a shifted system.
            // The point has to be converted like the drawn line, or the check would look at a
            // different place on the screen.
            const platform::LocationCoordinate2D shown =
                KRLocationConverter::mapCoordinateFromGpsCoordinate({p.latitude, p.longitude}, system);
            const QPointF at = map->mapView()->convertCoordinateToPointToView(shown, map->view());
            // The y axis points downwards, so a smaller y is higher on the screen.
            EXPECT_LT(at.y(), cardsTop) << "above the cards";
            EXPECT_GT(at.y(), 0) << "on the screen";
            EXPECT_GT(at.x(), 0);
            EXPECT_LT(at.x(), map->view()->width());
        }
        // The map is popped before the next pass opens another one with a new navigation
        // controller.
        m_navigation->popViewController(false);
        QApplication::processEvents();
    }
}

// The card panel lies over the map: its buttons and card take touches, the gaps between them
// are the map's.
TEST_F(DiscoverSearchTest, TheCardPanelLeavesTheTouchesBesideItsButtonsToTheMap)
{
    auto *map = openMap(pageOfTracks(71, 2));
    QApplication::processEvents();
    QWidget *panel = map->bottomView();
    // The panel covers part of the map, so its class matters: this one can pass on touches that
    // miss its children.
    ASSERT_TRUE(qobject_cast<ForwardTouchView *>(panel));
    ASSERT_TRUE(panel->isVisible());
    QWidget *root = map->view();
    // Asks the map's screen, not the panel, which widget a touch would reach. The point is given
    // in panel coordinates and mapped first.
    const auto hitAt = [root, panel](const QPoint &inPanel) { return root->childAt(panel->mapTo(root, inPanel)); };
    const QPoint beside(10, 10); // left of the page bar, above the card row
    // Makes sure that the chosen point is really a gap; if the layout changes and a button moves
    // there, the test stops here.
    ASSERT_FALSE(map->nextPageButton()->geometry().contains(beside));
    QWidget *hit = hitAt(beside);
    ASSERT_TRUE(hit);
    // The hit may be a widget inside the map view, so descendants count as well.
    EXPECT_TRUE(hit == map->mapView() || map->mapView()->isAncestorOf(hit)) << "the map takes it";
    // geometry() is in the coordinates of the parent, so these points are right only while button
    // and card are direct children of the panel.
    EXPECT_EQ(hitAt(map->nextPageButton()->geometry().center()), map->nextPageButton());
    hit = hitAt(map->itemView()->geometry().center());
    EXPECT_TRUE(hit == map->itemView() || map->itemView()->isAncestorOf(hit)) << "the card takes its own";
}

TEST_F(DiscoverSearchTest, TheNavigateButtonAsksForADownloadThenOpensTheNavigationSettings)
{
    const QByteArray zip = zippedTrack(QStringLiteral("导航轨迹"));
    routeDownloads(zip);
    auto *map = openMap(pageOfTracks(81, 2));
    ASSERT_TRUE(waitUntil([&] { return map->hasLoadedTrack(81); }));

    // The points are loaded but no copy is stored on the device, and it is the stored copy that
    // navigation asks for.
    map->itemView()->navButton()->click();
    QApplication::processEvents();
    QXAlertView *alert = QXAlertView::currentAlert();
    ASSERT_NE(alert, nullptr) << "a track only on the server cannot be navigated";
    EXPECT_EQ(alert->messageLabel()->text(), QStringLiteral("请先将轨迹下载到本地"));
    // The alert is closed first, so that it does not stand in the way of the second tap.
    alert->dismiss();
    EXPECT_EQ(m_navigation->topViewController(), map);

    // Nothing tells the map about the new copy. The second tap must therefore look into the store
    // again and not use an answer from before.
    storeLocalCopy(81);
    map->itemView()->navButton()->click();
    QApplication::processEvents();
    auto *settings = qobject_cast<TrackNavigationSettingViewController *>(m_navigation->topViewController());
    ASSERT_NE(settings, nullptr) << "a one-segment track opens the navigation settings at once";
}

TEST_F(DiscoverSearchTest, TheBlockToggleLoadsTheOtherTracksOnceAndDrawsTheCurrentOnTop)
{
    const QByteArray zip = zippedTrack(QStringLiteral("块"));
    // Logs the ids in the order the server was asked. The handler keeps a reference to it, so it
    // can be compared at any moment of the test.
    QList<QString> asked;
    server().route("GET", "/downtrack2", [zip, &asked](const HttpRequestRecord &request) {
        const QString id = request.queryValue("trackId").value_or(QString());
        asked.append(id);
        // Track 72 is refused with a plain text code in place of a zip, so the block has one
        // failure among its three tracks.
        return id == QLatin1String("72") ? HttpResponse::text("602", "text/plain") : HttpResponse::text(zip, "application/zip");
    });
    auto *map = openMap(pageOfTracks(71, 3));
    ASSERT_TRUE(waitUntil([&] { return map->hasLoadedTrack(71); }));
    EXPECT_EQ(asked, QList<QString>{QStringLiteral("71")}) << "only the current track before the toggle";

    // Gives the colours of the track lines in the order of the overlays, which is the order of
    // drawing. Other overlays are skipped, and a line without a colour is listed as an invalid
    // one.
    const auto lineColours = [&] {
        QList<QColor> colours;
        for (const auto &overlay : map->mapView()->overlays())
            if (auto *line = dynamic_cast<TrackPolyline *>(overlay.get()))
                colours.append(line->lineColor().value_or(QColor()));
        return colours;
    };
    map->displayOtherTrackButton()->click();
    EXPECT_TRUE(map->isShowingOtherTracks());
    EXPECT_TRUE(ViewProgress::isLoading(m_navigation->view()));
    // Both outcomes are awaited, the loaded track and the failed one, because the loading overlay
    // may end only when neither is still open.
    ASSERT_TRUE(waitUntil([&] { return map->hasLoadedTrack(73) && map->failedTrackIds().contains(72); }));
    EXPECT_FALSE(ViewProgress::isLoading(m_navigation->view())) << "the overlay ends when the last track answered";
    QList<QColor> colours = lineColours();
    // Three tracks less the refused one leave two lines. The red one comes last and so lies on
    // top.
    ASSERT_EQ(colours.size(), 2) << "track 73 and the current track; 72 failed";
    EXPECT_EQ(colours.last(), QColor(Qt::red)) << "the current track is drawn last";
    EXPECT_NE(colours.first(), QColor(Qt::red));
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/TrackSearchMapResultViewController-block"));

    // Moving within the block asks for nothing again, not even the failed track.
    const int before = asked.size();
    // Track 73 becomes the current one. It is loaded already, so only the order and the colours of
    // the lines change, and the red line must be last again.
    map->setCurrentItemIndex(2);
    settle(0.2);
    // A short time has passed, so a late request would have been counted by now.
    EXPECT_EQ(asked.size(), before);
    colours = lineColours();
    ASSERT_EQ(colours.size(), 2);
    EXPECT_EQ(colours.last(), QColor(Qt::red));

    // Switched off, the line of track 71 goes too, although it is loaded, and only the current
    // track 73 stays.
    map->displayOtherTrackButton()->click();
    EXPECT_EQ(lineColours(), QList<QColor>{QColor(Qt::red)}) << "off: only the current track";
    map->displayOtherTrackButton()->click();
    // Exactly one more request: the two loaded tracks are kept, and only the failed one gets
    // another chance when the block is switched on again.
    ASSERT_TRUE(waitUntil([&] { return asked.size() == before + 1; })) << "shown anew, the failed track is asked again";
    EXPECT_EQ(asked.last(), QStringLiteral("72"));
}

TEST_F(DiscoverSearchTest, MarkPointsOfTheTrackShownOpenTheirBrowserAndLeaveWithIt)
{
    const QByteArray zip = zippedTrack(QStringLiteral("标注"), 2);
    routeDownloads(zip);
    auto *map = openMap(pageOfTracks(81, 2));
    ASSERT_TRUE(waitUntil([&] { return map->hasLoadedTrack(81); }));

    // The track's annotations can include more than mark points, so they are picked by title. The
    // marks are numbered from 0, which makes the second one "mark 1".
    QList<platform::AnnotationPtr> marks;
    for (const platform::AnnotationPtr &annotation : map->trackAnnotations())
        if (annotation->title().startsWith(QLatin1String("mark ")))
            marks.append(annotation);
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(marks.at(1)->title(), QStringLiteral("mark 1"));

    // The second mark is opened, not the first, because a browser that ignored the tapped mark
    // would start at index 0 and go unnoticed.
    map->openMarkPointOnMap(marks.at(1));
    QApplication::processEvents();
    auto *browser = dynamic_cast<FileListViewController *>(m_navigation->topViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->currentIndex(), 1);
    EXPECT_TRUE(browser->isCloudTrack());
    ASSERT_TRUE(browser->shownPoint());
    EXPECT_EQ(browser->shownPoint()->name(), QStringLiteral("mark 1")) << "opened at the tapped mark";
    m_navigation->popViewController(false);
    QApplication::processEvents();

    // Another card replaces the marks with those of its own track.
    map->setCurrentItemIndex(1);
    // The marks are replaced together with the track, so the check waits until the second card has
    // loaded.
    ASSERT_TRUE(waitUntil([&] { return map->hasLoadedTrack(82); }));
    // Compared by the annotation itself and not by title: the second track comes from the same
    // file, so its marks have the same names.
    for (const platform::AnnotationPtr &gone : marks)
        EXPECT_FALSE(map->trackAnnotations().contains(gone));
}

// A download ends on the map of results whichever screen queued it: "下载成功" and a card that
// no longer offers the download, or "下载失败" and the card as it was.
TEST_F(DiscoverSearchTest, EveryFinishedDownloadIsToldAndTheCardFollowsIt)
{
    const QByteArray zip = zippedTrack(QStringLiteral("别处下载"));
    // Track 92 is refused and track 91 delivered, so one map sees both ways a download can end.
    server().route("GET", "/downtrack2", [zip](const HttpRequestRecord &request) {
        const QString id = request.queryValue("trackId").value_or(QString());
        return id == QLatin1String("92") ? HttpResponse::text("602", "text/plain") : HttpResponse::text(zip, "application/zip");
    });
    CloudTrackSearchResultsPtr results = pageOfTracks(91, 2);
    auto *map = openMap(results);
    ASSERT_TRUE(waitUntil([&] { return map->hasLoadedTrack(91); }));
    // Before the download the button has to be enabled, or its being disabled afterwards would
    // prove nothing.
    ASSERT_TRUE(map->itemView()->downloadButton()->isEnabled());

    // Queued by another screen (the list the map came from): this one still hears the end.
    ASSERT_TRUE(TrackDownloadManager::sharedInstance().addDownloadForTrackInfo(results->at(0), false));
    ASSERT_TRUE(waitUntil([&] { return shownMessages(m_window.get()).contains(QStringLiteral("下载成功")); }));
    EXPECT_FALSE(map->itemView()->downloadButton()->isEnabled()) << "the track is on the device now";
    EXPECT_FALSE(ViewProgress::isLoading(m_navigation->view()));

    // This download belongs to the card that is not shown. Its end is still announced, but it must
    // not alter the card of track 91, which keeps its disabled button because that track is
    // stored.
    ASSERT_TRUE(TrackDownloadManager::sharedInstance().addDownloadForTrackInfo(results->at(1), false));
    ASSERT_TRUE(waitUntil([&] { return shownMessages(m_window.get()).contains(QStringLiteral("下载失败")); }));
    EXPECT_FALSE(map->itemView()->downloadButton()->isEnabled()) << "card 1 is still the one shown";
}

// A start and end search marks the points the user chose, the start and end pins for a pair
// and the flag for a single point, and leaves out each track's own ends.
TEST_F(DiscoverSearchTest, FixedEndsAreMarkedInsteadOfEachTracksOwnEnds)
{
    routeDownloads(zippedTrack(QStringLiteral("端点")));
    using C = platform::LocationCoordinate2D;
    // The types are those of the markers expected on the map: 1 for the start pin, 2 for the end
    // pin and 4 for the flag. An absent point is given as 0, 0.
    struct Case { C start, end; QList<quint64> types; const char *why; };
    // The chosen points are close to the track's ends but not on them. In the first case the start
    // lies about 11 m south of the track's start and the end about 9 m north of its end, so
    // markers from the two sources could be mixed up by eye.
    const Case cases[] = {
        // Near the track's own ends (30.0, 120.0 and 30 m north of it), as a search finds them.
        {{29.99990, 120.00005}, {30.00035, 119.99995}, {1, 2}, "both points: start and end pins"},
        {{29.99990, 120.00005}, {0, 0}, {4}, "a start alone: the flag"},
        {{0, 120.00005}, {30.00035, 119.99995}, {4}, "a latitude of exactly 0 counts as absent"},
        {{0, 0}, {0, 0}, {}, "neither"},
    };
    for (const Case &c : cases) {
        // The map is built here and not by openMap, because the search type and the fixed ends
        // have to be set before it is pushed.
        auto *map = new TrackSearchMapResultViewController;
        map->setParamsDictionary({{"pageIndex", 1}, {"pageSize", 10}});
        map->setSearchType(TrackSearchMapResultViewController::BetweenPoints);
        map->setResults(pageOfTracks(81, 2));
        map->setDisplayFixedEnds(true);
        map->setFixedStartCoordinate(c.start);
        map->setFixedEndCoordinate(c.end);
        map->setChangeRegionToFixTrack(true);
        m_navigation = show(new platform::ViewController);
        m_navigation->pushViewController(map, false);
        ASSERT_TRUE(waitUntil([&] { return map->hasLoadedTrack(81); })) << c.why;
        QList<quint64> types;
        // The map's own annotations are compared with the screen's list below, so a marker that
        // was made but never added to the map is found.
        const KRAnnotationList onMap = map->mapView()->annotations();
        for (const platform::AnnotationPtr &marker : map->fixedEndAnnotations()) {
            const auto *shown = qobject_cast<const KRPointAnnotation *>(marker.get());
            // Gives null when the annotation is not a point annotation or its point is not a track
            // point. For a fixed end that is an error.
            const auto point = shown ? std::dynamic_pointer_cast<TrackPointData>(shown->point()) : nullptr;
            ASSERT_TRUE(point) << c.why;
            types.append(point->pointType());
            EXPECT_NE(std::find(onMap.begin(), onMap.end(), marker), onMap.end()) << c.why;
        }
        // The order counts as well: for a pair, the start comes before the end.
        EXPECT_EQ(types, c.types) << c.why;
        for (const platform::AnnotationPtr &annotation : map->trackAnnotations()) {
            const auto *shown = qobject_cast<const KRPointAnnotation *>(annotation.get());
            const auto point = shown ? std::dynamic_pointer_cast<TrackPointData>(shown->point()) : nullptr;
            // Annotations without a track point pass. The others may be of any type except start
            // and end, which the fixed markers replace.
            EXPECT_TRUE(!point || (point->pointType() != 1 && point->pointType() != 2))
                << c.why << ": the track's own ends are not drawn";
        }
        if (c.types.size() == 2)
            testing_support::renderToPng(*m_window, QStringLiteral("Tracks/TrackSearchMapResultViewController-fixedEnds"));
    }
}

// Collecting a card's track into an album names the album it went to.
TEST_F(DiscoverSearchTest, CollectingACardsTrackNamesTheAlbum)
{
    routeDownloads(zippedTrack(QStringLiteral("收藏")));
    // The server offers a single album, so the picker will have one row and the expected message
    // can name it.
    server().routeJson("GET", "/trackAlbumList",
                       QVariantMap{{"errCode", 0}, {"albums", QVariantList{QVariantMap{{"albumId", 501}, {"name", QStringLiteral("秋天")}}}}});
    auto &socket = connectSocket();
    // The albums come over HTTP, but adding a track goes over the socket. A default reply is given
    // as the answer to that command.
    socket.route(AlbumAssistObject::kAddTrackToAlbumCommand, [](const testing_support::SocketPacketRecord &) {
        return std::optional<testing_support::SocketReply>(testing_support::SocketReply{});
    });
    auto *map = openMap(pageOfTracks(81, 2));
    ASSERT_TRUE(waitUntil([&] { return map->hasLoadedTrack(81); }));
    map->itemView()->favButton()->click();
    QApplication::processEvents();
    AddTrackToAlbumView *picker = nullptr;
    // The picker opens before its albums arrive, so the wait covers both. It also stores the
    // pointer for the steps that follow.
    ASSERT_TRUE(waitUntil([&] {
        picker = qobject_cast<AddTrackToAlbumView *>(QXAlertView::currentAlert());
        return picker && picker->albumsArray().size() == 1;
    }));
    // The picker must carry the id of the card's track, since it is what the command will add.
    EXPECT_EQ(picker->trackIDs(), QList<qint64>{81});
    picker->didSelectRowAtIndexPath(picker->tableView(), {0, 0});
    EXPECT_TRUE(waitUntil([&] { return shownMessages(m_window.get()).contains(QStringLiteral("已成功收藏至专辑秋天")); }));
    // The message without an album name must not appear beside the one that names it.
    EXPECT_FALSE(shownMessages(m_window.get()).contains(QStringLiteral("收藏成功")));
}

// The area the search was made for is preselected: opening the area list brings its
// province, city and county into sight, once; the user's own scrolling is left alone after.
TEST_F(DiscoverSearchTest, APreselectedAreaScrollsIntoSightOnceWhenTheListOpens)
{
    const QList<NSAreaModelPtr> &provinces = AreaDataManager::shareAreaDataManager().items();
    // A county far down the lists, so that each column must scroll to show its row.
    int provinceRow = -1, cityRow = -1, countyRow = -1;
    // Searches from the end for the last province with a city that has counties, and takes the
    // last such city and its last county. The rows in the columns are one ahead of the list
    // indexes: province 33 is row 34, and the last of 12 counties, index 11, is row 12.
    for (int p = int(provinces.size()) - 1; p >= 0 && provinceRow < 0; --p) {
        const QVariantList cities = provinces.at(p)->childrens();
        for (int c = int(cities.size()) - 1; c >= 0; --c) {
            if (!cities.at(c).toMap().value(QStringLiteral("children")).toList().isEmpty()) {
                provinceRow = p + 1;
                cityRow = c + 1;
                countyRow = int(cities.at(c).toMap().value(QStringLiteral("children")).toList().size());
                break;
            }
        }
    }
    // This also covers a table in which no county was found, since the row is then still -1.
    if (provinceRow < 12)
        GTEST_SKIP() << "the area table of this build is too small to need scrolling";
    // Takes the one off again to get from the row back to the list index.
    const QVariantMap city = provinces.at(provinceRow - 1)->childrens().at(cityRow - 1).toMap();
    const QVariantMap county = city.value(QStringLiteral("children")).toList().at(countyRow - 1).toMap();
    routeKeywordPages(3, 1);
    // openKeywordSearch is not used, because the area has to be set before the list is shown.
    auto *list = new TrackSearchResultViewController;
    list->setKey(QStringLiteral("山"));
    list->setSearchType(TrackSearchResultViewController::ByKeyword);
    list->setAreaModel(NSAreaModel::initWithDictinary(county));
    m_navigation = show(list);
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 3; }));

    // Position 0 in the filter bar opens the area columns. The scrolling is given time to happen
    // before the rows are read.
    list->didSelectedAtIndex(list->toolBarView(), 0);
    settle(0.2);
    SearchOptionView *options = list->optionView();
    ASSERT_TRUE(options);
    struct Column { platform::TableView *table; int row; const char *why; };
    const Column columns[] = {{options->areaFirstTableView(), provinceRow, "province"},
                              {options->areaSecondTableView(), cityRow, "city"},
                              {options->areaThirdTableView(), countyRow, "county"}};
    // Each column is checked twice: the row must be in sight, and it must also be marked as
    // chosen. Either could hold without the other.
    for (const Column &c : columns) {
        bool shown = false;
        for (const platform::IndexPath &path : c.table->indexPathsForVisibleRows())
            shown = shown || path.row == c.row;
        EXPECT_TRUE(shown) << c.why << " row " << c.row << " is in sight";
        EXPECT_TRUE(options->rowIsChosen(c.table, c.row)) << c.why;
    }
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/SearchOptionView-preselected"));

    // Back to the top by hand, closed and opened again: nothing scrolls a second time.
    platform::TableView *first = options->areaFirstTableView();
    // Moved without animation, so the offset is 0 at once and any later change comes from the list
    // itself.
    first->setContentOffset(QPointF(0, 0), false);
    list->didSelectedAtIndex(list->toolBarView(), 0);
    settle(0.2);
    EXPECT_EQ(first->contentOffset().y(), 0);
}
