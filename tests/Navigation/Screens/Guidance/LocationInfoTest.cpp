// The location info panel and page: the coordinate, altitude, distance and address of a
// tapped point with late answers for an earlier tap dropped, the contour and road-network
// lines by layer setting, download state and zoom, the terrain notifications, the buttons'
// reports, and the page's sections and interest point action. The panel is made through its
// route, as the map screens make it.

#include "Navigation/Services/Engine/PlaceViewsTestSupport.h"

#include "Navigation/Screens/Guidance/LineNavigationTableViewController.h"

#include "Base/Text/ValueFormatting.h"
#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Map/Services/Terrain/ContourConfigDataManager.h"
#include "Map/Services/Terrain/ContourRegionFileInfoDataManager.h"
#include "Map/Services/Terrain/RoadNetworkConfigDataManager.h"
#include "Map/Services/Terrain/RoadNetworkDownloadManger.h"
#include "Map/Services/Terrain/TifFileDownloadManager.h"
#include "Navigation/Screens/PlaceViews/LocationInfoView.h"
#include "Navigation/Screens/PlaceViews/LocationInfoViewController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/TableViewCell.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Navigation/NavigationRoutes.h"
#include "Points/PointsRoutes.h"
#include "Share/ShareRoutes.h"
#include "Core/Files/LocalFileManager.h"

#include <QTextDocument>
#include <QAbstractButton>
#include <QPushButton>

#include <optional>

using placetest::geocoderPlace;
using placetest::geocoderReply;
using placetest::plain;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;

namespace {

// The tests lean on this value: its latitude starts with 30.55 and is greater than 30.55, which
// tells the first tap's requests from the second's, and it lies inside the tiles that start at
// 30.5, 114.25.
constexpr platform::LocationCoordinate2D kPeak{30.5512, 114.3321};

// One report from the panel's buttons. The handler stores the reports in order, so a test can
// check both how many came and what the last one carried.
struct Press
{
    int type;
    platform::LocationCoordinate2D coordinate;
    QString address;
};

// Stores a square tile given by its south-west corner and its side in degrees; x is longitude and
// y is latitude. With south 30.5, west 114.25 and side 0.25 it reaches to 30.75 and 114.5, so
// kPeak falls inside. The road flag chooses which of the two stores gets it.
void saveTile(qint64 fid, double south, double west, double side, bool road = false)
{
    TerrainBlock block;
    block.fid = fid;
    block.tName = QStringLiteral("t%1").arg(fid);
    block.xMin = west;
    block.xMax = west + side;
    block.yMin = south;
    block.yMax = south + side;
    if (road)
        RoadNetworkConfigDataManager::manager()->saveBlock(block);
    else
        ContourConfigDataManager::manager()->saveBlock(block);
}

} // namespace

// Sets up a host screen with a map, as a map screen would have them. The panel is left out of
// SetUp, because its height depends on layer settings that a test has to choose first.
class LocationInfoTest : public PlaceViewsTest
{
protected:
    void SetUp() override
    {
        PlaceViewsTest::SetUp();
        // The routes are installed before the panel is asked for, since panel() gets it through
        // NavigationRoutes and not by calling a constructor.
        ScreenRoutes::install();
        m_host = new platform::ViewController;
        m_navigation = show(m_host);
        m_map = new QXMapView(m_host->view());
        m_map->setGeometry(0, 64, 375, 400);
        m_map->setZoomLevel(12);
    }

    // Makes the panel on the first call and returns the same one afterwards, so repeated taps in a
    // test reach one object with its state. Settings for the layers must be in place before that
    // first call; later changes would not alter the height chosen here.
    LocationInfoView *panel()
    {
        if (!m_panel) {
            LocationInfoPanel *made = NavigationRoutes::shared().makeLocationInfoPanel(
                m_host->view(), [this](int type, const platform::LocationCoordinate2D &c, const QString &address) {
                    m_presses.append({type, c, address});
                });
            // The route hands back the LocationInfoPanel interface. The cast reaches the concrete
            // view, whose labels and buttons the tests read, and the check below it confirms that
            // both are the same widget inside the host's view.
            m_panel = dynamic_cast<LocationInfoView *>(made);
            EXPECT_TRUE(m_panel && m_panel->parentWidget() == m_host->view() && made->panelWidget() == m_panel.data());
            SettingManager &s = SettingManager::defaultManager();
            const int h = LocationInfoView::heightForLayers(s.shouldDisplayContours(), s.shouldDisplayRoadNetwork());
            // Sets the panel at the bottom edge of a view 667 high: with a height of 135 it starts
            // at y = 532.
            m_panel->setGeometry(0, 667 - h, 375, h);
            m_panel->show();
        }
        return m_panel;
    }

    platform::ViewController *m_host = nullptr;
    platform::NavigationController *m_navigation = nullptr;
    QXMapView *m_map = nullptr;
    // The host's view is the panel's parent and may delete it first. QPointer then turns null, so
    // no stale pointer is kept.
    QPointer<LocationInfoView> m_panel;
    QList<Press> m_presses;
};

// Two taps are made on one panel while the first tap's answers are held back on the server. When
// they are released, neither the address nor the height of the first point may replace what is
// shown for the second.
TEST_F(LocationInfoTest, ALateGeocodeForAnEarlierTapIsDropped)
{
    // The first tap's answers wait on the server; the second tap's come at once.
    server().route("GET", kGeocoder, [](const HttpRequestRecord &request) {
        // The request's location begins with the latitude: 30.5512 for the first tap matches the
        // prefix, 30.5301 for the second does not. Matching by content and not by arrival order
        // keeps the replies right whichever request comes first.
        const bool first = request.queryValue("location").value_or(QString()).startsWith(QStringLiteral("30.55"));
        const HttpResponse reply = HttpResponse::json(geocoderReply(first ? QStringLiteral("第一处") : QStringLiteral("第二处")));
        return first ? reply.held() : reply;
    });
    server().route("POST", kAltitudes, [](const HttpRequestRecord &request) {
        // The altitude request carries the latitude in its JSON body. 30.5512 is above 30.55 and
        // gets 111, held back; 30.5301 gets 222 at once. The two heights differ so that the title
        // shows whose answer was used.
        const double lat = request.json().toMap().value("latlngs").toList().value(0).toMap().value("lat").toDouble();
        const HttpResponse reply = HttpResponse::json(QVariantMap{{"errCode", 0}, {"altitudes", QVariantList{lat > 30.55 ? 111 : 222}}});
        return lat > 30.55 ? reply.held() : reply;
    });
    userAt({kPeak.latitude - 0.01, kPeak.longitude});
    panel()->setupViewForCoordinate(kPeak, m_map);
    // Both requests of the first tap, geocode and altitude, must have reached the server before
    // the second tap. Otherwise the second tap might come first and there would be no late answers
    // to drop.
    ASSERT_TRUE(waitFor([&] { return server().heldCount() == 2; }));
    const platform::LocationCoordinate2D second{30.5301, 114.3001};
    panel()->setupViewForCoordinate(second, m_map);
    // The distance needs no answer from the server, so the subtitle starts with it right after the
    // tap. The address is added behind it when the geocoder replies.
    EXPECT_TRUE(plain(panel()->subTitleLb()).startsWith(QStringLiteral("距离我")));
    ASSERT_TRUE(waitFor([&] { return panel()->geoCodeSearchResult() != nullptr; }));
    EXPECT_TRUE(plain(panel()->subTitleLb()).endsWith(QStringLiteral("，第二处")));
    ASSERT_TRUE(waitFor([&] { return plain(panel()->titleLb()).contains(QStringLiteral("海拔")); }));

    server().releaseHeld(); // the first tap's geocode and altitude come back late
    // The condition is never true, so this simply keeps the event loop running for 300 ms. The
    // late answers thus have time to arrive and do harm before the labels are checked.
    testing_support::waitUntil([] { return false; }, 300);
    EXPECT_EQ(panel()->geoCodeSearchResult()->address, QStringLiteral("第二处"));
    EXPECT_FALSE(plain(panel()->subTitleLb()).contains(QStringLiteral("第一处")));
    EXPECT_EQ(plain(panel()->titleLb()), QStringLiteral("114.300100°E, 30.530100°N, 海拔222m"))
        << "the first point's height never lands under the second's coordinate";
    renderToPng(*m_window, QStringLiteral("Navigation/LocationInfoView"));
    // The title is rich text, so its width is measured by laying out the same HTML. The document
    // margin is set to zero because it would otherwise be counted in idealWidth.
    QTextDocument shown;
    shown.setDocumentMargin(0);
    shown.setHtml(panel()->titleLb()->text());
    EXPECT_LE(shown.idealWidth(), panel()->titleLb()->width()) << "the whole title line fits beside the share button";

    // Every button reports its type with the point and the held result.
    for (const int type : {int(LocationInfoView::Share), int(LocationInfoView::GoHere), int(LocationInfoView::InterestPoint),
                           int(LocationInfoView::SearchAround)})
        panel()->buttonWithType(type)->click();
    ASSERT_EQ(m_presses.size(), 4);
    EXPECT_EQ(m_presses.first().type, int(LocationInfoView::Share));
    EXPECT_EQ(m_presses.last().type, int(LocationInfoView::SearchAround));
    // The handler gets the second tap's coordinate and address, so the late answers did not change
    // what the buttons report either.
    EXPECT_NEAR(m_presses.last().coordinate.latitude, second.latitude, 1e-9);
    EXPECT_EQ(m_presses.last().address, QStringLiteral("第二处"));

    // A refresh without geocoding keeps the subtitle and drops the held result.
    panel()->refreshLocationViewforMapView(m_map, second, false);
    EXPECT_EQ(panel()->geoCodeSearchResult(), nullptr);
    EXPECT_FALSE(plain(panel()->titleLb()).contains(QStringLiteral("海拔")));
    EXPECT_TRUE(plain(panel()->subTitleLb()).endsWith(QStringLiteral("第二处")));
    // The subtitle still shows the old address at this point. The empty report shows that buttons
    // take the address from the held geocode result and not from the label's text.
    panel()->buttonWithType(LocationInfoView::GoHere)->click();
    EXPECT_EQ(m_presses.last().address, QString()) << "no address is held after the refresh";
}

// Walks the contour line through its texts. They depend on whether a tile covers the point,
// whether that tile is stored and how far the map is zoomed in, checked in this order: the first
// two cases give the same text although the stored state differs.
TEST_F(LocationInfoTest, LayerLinesFollowTheSettingsTheStoreAndTheZoom)
{
    server().routeJson("GET", kGeocoder, geocoderReply(QString()));
    // Set before panel() is first called, because the height is worked out there: with contours on
    // and the road network off it comes to 135.
    SettingManager::defaultManager().setShouldDisplayContours(true);
    SettingManager::defaultManager().setShouldDisplayRoadNetwork(false);
    saveTile(501, 30.5, 114.25, 0.25);
    LocationInfoView *p = panel();
    EXPECT_EQ(p->height(), 135);

    struct Case { platform::LocationCoordinate2D at; double zoom; bool stored; const char *want; bool link; const char *why; };
    // The zoom limit includes 11: a stored tile at zoom 10 asks the user to zoom in, at 11 it does
    // not. The point (10, 10) lies outside tile 501, so storing that tile makes no difference
    // there.
    const Case cases[] = {
        {{10, 10}, 12, false, "当前区域没有等高线数据", false, "no tile covers the point"},
        {{10, 10}, 12, true, "当前区域没有等高线数据", false, "no tile, whatever is stored"},
        {kPeak, 12, false, "等高线数据 当前区块未下载，", true, "a missing tile offers its download"},
        {kPeak, 10, true, "等高线数据 当前区块已下载，请放大11级以上查看", false, "stored, but zoomed out"},
        {kPeak, 11, true, "等高线数据 当前区块已下载", false, "stored, at zoom 11"},
    };
    for (const Case &c : cases) {
        // The store keeps its entries between cases, so it is emptied first; otherwise tile 501
        // from the second case would still count as downloaded in the third.
        ContourRegionFileInfoDataManager::manager()->removeAllRegionFileInfo();
        if (c.stored) {
            ContourRegionFileInfo info;
            info.tifID = 501;
            ContourRegionFileInfoDataManager::manager()->saveContourRegionFileInfo(info);
        }
        // The zoom is set before the panel is filled, since the text is checked right after the
        // set-up call and must already reflect it.
        m_map->setZoomLevel(c.zoom);
        p->setupViewForCoordinate(c.at, m_map);
        EXPECT_EQ(plain(p->contourLb()), QString::fromUtf8(c.want)) << c.why;
        EXPECT_EQ(p->contourBtn()->isVisible(), c.link) << c.why;
        EXPECT_FALSE(p->roadLb()->isVisible()) << c.why;
        // Hiding the road line is not enough; its height must be zero as well, so that a layer
        // switched off leaves no gap in the panel.
        EXPECT_EQ(p->roadLb()->height(), 0) << c.why;
        EXPECT_EQ(p->roadNetworkId(), 0) << c.why;
    }

    // Notifications move the line for the shown tile only, whatever thread posts them.
    ContourRegionFileInfoDataManager::manager()->removeAllRegionFileInfo();
    p->setupViewForCoordinate(kPeak, m_map);
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    // 777 is not the tile under the shown point. Events are processed before the check, so a
    // wrongly queued update would have had its chance to appear.
    center.post(DidParsingContourTaskNote{777});
    QApplication::processEvents();
    EXPECT_EQ(plain(p->contourLb()), QStringLiteral("等高线数据 当前区块未下载，")) << "another tile changes nothing";
    // This time the note names the shown tile and is posted from a background queue. The label
    // changes some time later, which is why the test waits for the text and does not read it at
    // once.
    platform::Dispatch::async(platform::QueuePriority::Default, [&center] { center.post(DidParsingContourTaskNote{501}); });
    ASSERT_TRUE(waitFor([&] { return plain(p->contourLb()) == QStringLiteral("等高线数据 当前区块正在解析中"); }));
    EXPECT_FALSE(p->contourBtn()->isVisible());
}

// The counterpart for the road network, with only that layer switched on. The line goes from "not
// downloaded" to "downloading" when the note for its own tile arrives.
TEST_F(LocationInfoTest, RoadNetworkLineAndFontSizes)
{
    server().routeJson("GET", kGeocoder, geocoderReply(QString()));
    SettingManager::defaultManager().setShouldDisplayRoadNetwork(true);
    saveTile(9001, 30.5, 114.25, 0.25, true);
    LocationInfoView *p = panel();
    p->setupViewForCoordinate(kPeak, m_map);
    // The id comes from the tile that covers the point and is kept by the panel; the note posted
    // below has to carry the same 9001 to move the line.
    EXPECT_EQ(p->roadNetworkId(), 9001);
    EXPECT_EQ(plain(p->roadLb()), QStringLiteral("路网数据 当前区块未下载，"));
    EXPECT_TRUE(p->roadBtn()->isVisible());
    EXPECT_FALSE(p->contourLb()->isVisible());
    platform::NotificationCenter::defaultCenter().post(DidAddRoadCacheProviderNote{9001});
    ASSERT_TRUE(waitFor([&] { return plain(p->roadLb()) == QStringLiteral("路网数据 当前区块正在下载中"); }));
    p->buttonWithType(LocationInfoView::RoadNetwork)->click();
    EXPECT_TRUE(m_presses.isEmpty() || m_presses.last().type == LocationInfoView::RoadNetwork);

    // The sizes are worked out from a width passed in, so the narrow layout can be checked without
    // a screen that wide: the title is 13 at 320 and 16 at 375.
    EXPECT_EQ(LocationInfoView::fontSizesForScreenWidth(320).title, 13);
    EXPECT_EQ(LocationInfoView::fontSizesForScreenWidth(320).subTitle, 12);
    EXPECT_EQ(LocationInfoView::fontSizesForScreenWidth(320).subTitle2, 13);
    EXPECT_EQ(LocationInfoView::fontSizesForScreenWidth(375).title, 16);
    EXPECT_EQ(LocationInfoView::fontSizesForScreenWidth(375).subTitle2, 15);
}

// ---- the page ------------------------------------------------------------------------------

class LocationInfoPageTest : public PlaceViewsTest
{
protected:
    // The coordinate, the own-position flag and the handler are set before the page is shown, so
    // that they are in place when it builds its rows and asks for the address.
    LocationInfoViewController *open(const platform::LocationCoordinate2D &at, bool user = false)
    {
        auto *page = new LocationInfoViewController;
        page->setCoordinate(at);
        page->setIsUserLocation(user);
        page->setPlaceChosenHandler([this](const KRPoiInfoPtr &place) { chosen << place; });
        navigation = show(page);
        return page;
    }
    // Asks the page itself for the cell, so a row can be read whether or not the table has
    // scrolled it into view. Detail picks the second text line instead of the first.
    static QString cellText(LocationInfoViewController *page, int section, int row, bool detail)
    {
        platform::TableViewCell *cell = page->cellForRowAtIndexPath(page->tableView(), {section, row});
        return detail ? cell->detailTextLabel()->text() : cell->textLabel()->text();
    }

    QList<KRPoiInfoPtr> chosen;
    platform::NavigationController *navigation = nullptr;
};

// Follows the page from its first state to the full list, then through its three ways out:
// sharing, choosing a nearby place and setting an interest point. The later steps use the address
// that the geocoder delivered, so they come after the wait for it.
TEST_F(LocationInfoPageTest, ListsThePointAndThePlacesAroundIt)
{
    LocalFileManager::initFileDirectories();
    LocalFileManager::createUserDirectoryForUser(0);
    // The places are served with the farther one first, 300 before 120. Finding the one at 120 in
    // row 0 therefore shows that the page sorts them by distance.
    server().routeJson("GET", kGeocoder,
                       geocoderReply(QStringLiteral("湖北省武汉市武昌区中山路1号"),
                                     {geocoderPlace("楚河汉街", "中北路", 300), geocoderPlace("黄鹤楼", "蛇山", 120)}));
    userAt({kPeak.latitude + 0.01, kPeak.longitude});
    LocationInfoViewController *page = open(kPeak);
    EXPECT_EQ(page->title(), QStringLiteral("位置信息"));
    EXPECT_EQ(page->bottomTitles(),
              (QStringList{QStringLiteral("去这里"), QStringLiteral("设为兴趣点"), QStringLiteral("周边轨迹")}));
    EXPECT_EQ(page->numberOfRowsInSection(page->tableView(), 1), 0) << "nothing around before the answer";
    // The distance is there before the geocoder has answered. The same line is read again after
    // the answer, when it must end with the address.
    EXPECT_TRUE(cellText(page, 0, 0, true).startsWith(QStringLiteral("距我")));
    ASSERT_TRUE(waitFor([&] { return page->geocodeResult() != nullptr; }));
    EXPECT_EQ(cellText(page, 0, 0, false), QStringLiteral("114.332100°E, 30.551200°N"));
    EXPECT_TRUE(cellText(page, 0, 0, true).endsWith(QStringLiteral(" 湖北省武汉市武昌区中山路1号")));
    ASSERT_EQ(page->numberOfRowsInSection(page->tableView(), 1), 2);
    EXPECT_EQ(cellText(page, 1, 0, false), QStringLiteral("黄鹤楼")) << "nearest first";
    EXPECT_EQ(cellText(page, 1, 0, true), QStringLiteral("蛇山"));
    EXPECT_EQ(page->titleForHeaderInSection(page->tableView(), 1), QStringLiteral("周边的位置"));
    renderToPng(*m_window, QStringLiteral("Navigation/LocationInfoViewController"));

    // The bar's share button opens the location share under the address.
    QList<std::pair<platform::LocationCoordinate2D, QString>> shared;
    // The route is replaced by a recorder that refers to local variables of this test. It is taken
    // out again as soon as the share is checked, since the route object outlives the test.
    ShareRoutes::shared().openLocationShare.install(
        [&](platform::ViewController *, const platform::LocationCoordinate2D &at, const QString &name) {
            shared.append({at, name});
        });
    ASSERT_TRUE(page->navigationItem()->rightBarButtonItem());
    page->navigationItem()->rightBarButtonItem()->trigger();
    ASSERT_EQ(shared.size(), 1);
    EXPECT_EQ(shared.first().first, kPeak);
    EXPECT_EQ(shared.first().second, QStringLiteral("湖北省武汉市武昌区中山路1号"));
    ShareRoutes::shared().openLocationShare.install({});

    page->didSelectRowAtIndexPath(page->tableView(), {0, 0});
    EXPECT_TRUE(chosen.isEmpty()) << "the point's own row does nothing";
    // Row 1 is counted in the sorted list, so it means the place at 300, although the server named
    // it first. The choice goes to the handler set in open().
    page->didSelectRowAtIndexPath(page->tableView(), {1, 1});
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first()->name(), QStringLiteral("楚河汉街"));

    // Set as interest point: the editor gets the address as name; saving returns here.
    struct EditorAsked
    {
        platform::ViewController *from = nullptr;
        InterestPointDataPtr point;
        QString title;
        // The page passes this callback to the editor. The test calls it in the editor's place to
        // act out a successful save.
        std::function<void(const InterestPointDataPtr &)> saved;
    };
    // Empty until the route is called, so the assertion can tell an editor that was never asked
    // for from one asked with no point.
    std::optional<EditorAsked> asked;
    // Besides recording the request, this pushes a blank screen as an editor would be. Without it
    // the page would be on top all along, and the return after saving could not be seen.
    PointsRoutes::shared().openPointEditor.install([&](platform::ViewController *from, const InterestPointDataPtr &point, const QString &title,
                                                    std::function<void(const InterestPointDataPtr &)> saved) {
        asked = EditorAsked{from, point, title, std::move(saved)};
        from->navigationController()->pushViewController(new platform::ViewController, false);
    });
    // The index counts in bottomTitles: 0 is "去这里", 1 is "设为兴趣点". For the user's own position the
    // first title is missing and the indices shift down by one.
    page->bottomClickView(page->bottomBar(), 1);
    QApplication::processEvents();
    ASSERT_TRUE(asked && asked->point);
    EXPECT_EQ(asked->from, page);
    EXPECT_EQ(asked->title, QStringLiteral("添加兴趣点"));
    EXPECT_EQ(asked->point->name(), QStringLiteral("湖北省武汉市武昌区中山路1号"));
    EXPECT_NEAR(asked->point->latitude(), kPeak.latitude, 1e-9);
    EXPECT_NE(navigation->topViewController(), page);
    // The saved callback has to take the editor's screen off the stack; the test itself pops
    // nothing.
    asked->saved(asked->point);
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), page);
}

// The server answers with status 1 and no result, and the page is opened for the place where the
// user stands. Both the address and the distance are thus missing from the point's row.
TEST_F(LocationInfoPageTest, AFailedGeocodeAndTheOwnPosition)
{
    server().routeJson("GET", kGeocoder, QVariantMap{{"status", 1}});
    userAt(kPeak);
    LocationInfoViewController *page = open(kPeak, true);
    // The address has no value while the request runs. A failure gives it the text "未知", so
    // waiting for a value works for failed answers too.
    ASSERT_TRUE(waitFor([&] { return page->address().has_value(); }));
    EXPECT_EQ(*page->address(), QStringLiteral("未知"));
    EXPECT_EQ(cellText(page, 0, 0, true), QStringLiteral("未知")) << "no distance to the own position";
    EXPECT_EQ(page->numberOfRowsInSection(page->tableView(), 1), 0);
    EXPECT_EQ(page->titleForHeaderInSection(page->tableView(), 1), QString());
    EXPECT_EQ(page->bottomTitles(), (QStringList{QStringLiteral("设为兴趣点"), QStringLiteral("周边轨迹")})) << "no going to where the user stands";

    // Without an address the place is shared under its coordinate.
    QString sharedName;
    ShareRoutes::shared().openLocationShare.install(
        [&](platform::ViewController *, const platform::LocationCoordinate2D &, const QString &name) { sharedName = name; });
    page->shareLocation();
    // The placeholder "未知" must not be used as the shared name. The expected text is built with
    // the coordinate format from the settings, because the page follows the user's choice of
    // format.
    EXPECT_EQ(sharedName, StringMap::formatedStringFromCoordinate(kPeak.latitude, kPeak.longitude,
                                                                  int(SettingManager::defaultManager().jingweduFormat()))
                              .value_or(QString()));
    ShareRoutes::shared().openLocationShare.install({});
}

// The refused and the accepted case differ only in how far the user stands from the point.
// Longitude is the same in both, so the distance comes from latitude alone: 0.0003 degrees is
// about 33 m and 0.0010 about 111 m.
TEST_F(LocationInfoPageTest, GoHereOpensTheModeChooserOnlyForAPointBeyondFiftyMetres)
{
    server().routeJson("GET", kGeocoder, geocoderReply(QStringLiteral("山顶")));
    // 0.00045 degrees of latitude is about 50 m; the page measures between map points.
    struct Case { double northDegrees; bool opens; const char *why; };
    const Case cases[] = {
        {0.0003, false, "about 33 m away is too close"},
        {0.0010, true, "about 110 m away opens the chooser"},
    };
    for (const Case &c : cases) {
        // The user is moved and the page's point stays at kPeak. The position is set before the
        // page is opened and the button pressed, so the check sees the new distance.
        userAt({kPeak.latitude + c.northDegrees, kPeak.longitude});
        LocationInfoViewController *page = open(kPeak);
        page->bottomClickView(page->bottomBar(), 0);
        QApplication::processEvents();
        auto *chooser = qobject_cast<LineNavigationTableViewController *>(navigation->topViewController());
        // One comparison covers both directions: the chooser must be there for the far case and
        // must be absent for the near one, where the refusal message is checked instead.
        EXPECT_EQ(chooser != nullptr, c.opens) << c.why;
        if (chooser) {
            // Exact equality is asked for, since the page should pass on the coordinate it was
            // given, without converting it for the map and back.
            EXPECT_DOUBLE_EQ(chooser->targetGpsCoord().latitude, kPeak.latitude) << c.why;
            EXPECT_DOUBLE_EQ(chooser->targetGpsCoord().longitude, kPeak.longitude) << c.why;
            EXPECT_TRUE(chooser->hidesBottomBarWhenPushed());
        } else {
            EXPECT_EQ(testing_support::lastShownMessage(page->view()), QStringLiteral("距离当前位置太近,设置目的地无效")) << c.why;
        }
    }
}
