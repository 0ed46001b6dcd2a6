/*
 * Drives the main map screen as a user would and checks what it shows, stores and opens. The
 * figures and the corner angle are tested as plain functions against tables; the other tests build
 * on a shared fixture, where openMainMap() creates the screen, feed() delivers a location fix,
 * drain() lets queued work finish and platform::Clock::advance() moves time on for fades and
 * delays. Settings, routes and factory links that shape the screen at opening are put in place
 * before openMainMap(). Checks on queued or timed results come after a drain, a clock step or a
 * wait, because reading them earlier would see the old state. Calls that open other screens are
 * often replaced by recorders, so a test can prove which one was reached and with what arguments.
 */
#include "Map/Kit/MainMap/MainMapTestSupport.h"

#include "Controls/Overlays/ShownMessages.h"
#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Menus/MenuButton.h"
#include "Controls/Overlays/GuideMainView.h"
#include "Controls/Views/HighlightBindingSwitch.h"
#include "Core/Setting/SettingManager.h"
#include "Core/Setting/WebServiceSettings.h"
#include "Map/Services/Annotation/NorthCornorAnnotation.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/MainMap/MainMapNotes.h"
#include "Map/Screens/MainMap/MovingStatusView.h"
#include "Map/Screens/MainMap/RecordingDataItems.h"
#include "Map/Screens/MainMap/RecordingSettingViewController.h"
#include "Map/Screens/MainMap/TrackAndSportChoiceView.h"
#include "Map/Screens/MainMap/TrackRecordingControlView.h"
#include "Map/Screens/MainMap/ViewAlpha.h"
#include "Map/Services/Overlays/KRPolyline.h"
#include "Map/Services/Overlays/PolylineTag.h"
#include "Map/Services/Terrain/ContourRegionFileInfoDataManager.h"
#include "Map/Kit/Terrain/ContourTaskRemindView.h"
#include "Map/Services/Terrain/QXXMLParser.h"
#include "Map/Services/Terrain/RoadDownloadProviderDataManager.h"
#include "Map/Services/Terrain/TifFileDownloadManager.h"
#include "Map/Screens/ToolItems/MapStatusView.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Messaging/Services/Messages/AprsData.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Navigation/Services/PlaceSearch/KRPoiInfo.h"
#include "Navigation/Screens/PlaceViews/LocationInfoView.h"
#include "Navigation/Screens/PlaceViews/LocationInfoViewController.h"
#include "Navigation/Kit/RoutePlanning/RoutePointControlView.h"
#include "Platform/Device/Location.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Map/AnnotationView.h"
#include "Platform/Map/MapGeometry.h"
#include "Platform/Map/Overlay.h"
#include "Platform/Map/OverlayPathRenderer.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TableView.h"
#include "Points/Screens/Editor/PoiEditorViewController.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Navigation/NavigationRoutes.h"
#include "Points/PointsRoutes.h"
#include "Safety/SafetyRoutes.h"
#include "Toolbox/ToolboxRoutes.h"
#include "Settings/Screens/MoreSettingViewController.h"
#include "Sport/Services/QXStepEngine.h"
#include "Sport/Kit/Views/QXSportActivity.h"
#include "Sport/Kit/Views/QXSportButton.h"
#include "Toolbox/Services/Alarm/AlarmUtility.h"
#include "Toolbox/Services/Alarm/KDLocationAlarmManager.h"
#include "Toolbox/Logic/Compass/CompassLogic.h"
#include "Toolbox/Screens/ToolBox/ToolBoxView.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace main_map_testing;

// One distance in metres with its expected text; the reason is printed when the row fails. The
// rows sit on both sides of the unit change: 999 stays "999", 1000 becomes "1.0", and 1999 is
// 1.999 km, which rounds up to "2.0" where cutting digits off would give "1.9".
struct MileageCase { qint64 metres; const char *value; const char *why; };
const MileageCase kMileages[] = {
    {999, "999", "up to 999 m in whole metres"},
    {1000, "1.0", "from 1000 m in kilometres"},
    {1999, "2.0", "rounded to one decimal"},
};

// Checks the pure helpers behind the recording figures, with no screen open: formatting a
// distance, cutting a duration into a large and a small part, and looking up kinds and titles.
TEST(RecordingDataItemsTest, MileageTimeSplitAndPlaces)
{
    for (const MileageCase &c : kMileages)
        EXPECT_EQ(RecordingDataItems::mileageWith(c.metres), QString::fromLatin1(c.value)) << c.why;
    struct TimeCase { qint64 seconds; const char *value; const char *unit; bool white; };
    // The time text is cut after its fifth character. 3723 s is 1 h 2 min 3 s, so "01:02:03" gives
    // "01:02" and ":03". 360000 s is 100 h, and "100:00:00" gives "100:0" and "0:00", so the cut
    // no longer falls before the seconds. In these rows the white unit goes with the cut that
    // leaves exactly the seconds.
    const TimeCase times[] = {{3723, "01:02", ":03", true}, {360000, "100:0", "0:00", false}, {0, "00:00", ":00", true}};
    for (const TimeCase &c : times) {
        RecordingDataItem item;
        RecordingDataItems::splitTime(c.seconds, &item.value, &item.unit);
        EXPECT_EQ(item.value, QString::fromLatin1(c.value)) << c.seconds;
        EXPECT_EQ(item.unit, QString::fromLatin1(c.unit)) << c.seconds;
        EXPECT_EQ(item.unitIsWhite(), c.white) << c.seconds;
    }
    // Places count from zero, so place 1 of {7, 8} holds kind 8. Place 3 lies past the end of the
    // list and falls back to its own number instead of reading out of range.
    EXPECT_EQ(RecordingDataItems::kindForPlace({7, 8}, 1), 8);
    EXPECT_EQ(RecordingDataItems::kindForPlace({7, 8}, 3), 3) << "a short list shows the place's own kind";
    // Kind 15 has no figure behind it, and an empty title is how the caller can tell.
    EXPECT_TRUE(RecordingDataItems::itemOfKind(15, TrackRecordingManager::sharedManager()).title.isEmpty());
    // The same kind carries two titles: the one in the recording cell is longer than the one in
    // the chooser, so the two lookups can't be swapped.
    EXPECT_EQ(RecordingDataItems::chooserTitle(13), QStringLiteral("平均配速"));
    EXPECT_EQ(RecordingDataItems::cellTitle(13), QStringLiteral("运动平均配速"));
}

// A recording that has just begun with a single fix has covered no distance. Averages would divide
// by zero there, so speeds must read "0.0" and the pace must read "--" with no unit beside it.
TEST_F(MainMapTest, FiguresBeforeAnyDistanceAndOutsideTheRanges)
{
    openMainMap();
    // The counter gives the fix its time and then moves on, so a later feed in the same test gets
    // a later time. The second argument is the offset from the test origin, here none.
    feed(seconds++, 0);
    screen->chooseTrackWithTypeId(8);
    drain();
    TrackRecordingManager &r = recorder();
    EXPECT_EQ(RecordingDataItems::itemOfKind(RecordingDataItems::AverageSpeed, r).value, QStringLiteral("0.0"));
    EXPECT_EQ(RecordingDataItems::itemOfKind(RecordingDataItems::AverageMovingSpeed, r).value, QStringLiteral("0.0"));
    const RecordingDataItem pace = RecordingDataItems::itemOfKind(RecordingDataItems::AverageMovingPace, r);
    EXPECT_EQ(pace.value, QStringLiteral("--"));
    EXPECT_TRUE(pace.unit.isEmpty());
}

// Follows the stored flag of the start guide: it is set as soon as the guide appears, taken back
// if another tab covers the map first, and kept once the user has dismissed the guide.
TEST_F(MainMapTest, TheStartGuideCoveredBeforeItWasSeenComesBack)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    // Must be cleared before the map opens, since the guide is expected to be up as soon as
    // openMainMap() returns.
    defaults.setBool(false, kGuideToStartDefault);
    openMainMap();
    QWidget *host = screen->navigationController()->view();
    // Searches the whole navigation view rather than the screen alone, and counts only visible
    // guides, so one that is hidden but still a child doesn't count.
    auto guides = [&] {
        QList<GuideMainView *> shown;
        for (GuideMainView *guide : host->findChildren<GuideMainView *>())
            if (guide->isVisible())
                shown << guide;
        return shown;
    };
    ASSERT_EQ(guides().size(), 1);
    EXPECT_TRUE(defaults.boolForKey(kGuideToStartDefault));

    // Another screen covers the map before the user looked: the guide is not spent.
    tabs->setSelectedIndex(1);
    drain();
    // The flag was true a moment ago. Leaving the tab with the guide still up writes it back to
    // false, which is what lets the guide return below.
    EXPECT_FALSE(defaults.boolForKey(kGuideToStartDefault));
    tabs->setSelectedIndex(0);
    drain();
    ASSERT_EQ(guides().size(), 1) << "shown again when the map is back";

    // Once tapped away (what its tap does) it stays away.
    guides().first()->removeFromfatherView();
    drain();
    EXPECT_TRUE(guides().isEmpty());
    tabs->setSelectedIndex(1);
    drain();
    tabs->setSelectedIndex(0);
    drain();
    // This time the same trip to the other tab leaves the flag alone, because no guide was showing
    // when the map was covered.
    EXPECT_TRUE(defaults.boolForKey(kGuideToStartDefault));
    EXPECT_TRUE(guides().isEmpty());
}

// Walks through full screen in one pass: refused while the setting is off, entered by a blank tap,
// controls fading on the test clock, brought back by a map movement, left by the button, and
// refused on another tab. The steps share one clock, so the advances add up.
TEST_F(MainMapTest, FullScreenFadesTheControlsAndFollowsItsSetting)
{
    SettingManager::defaultManager().setFullViewMainMap(false);
    openMainMap();
    screen->onClickedMapBlank(screen->mapView(), map_screen_testing::originPlus(0));
    EXPECT_FALSE(screen->mapFullScreen()) << "the setting is off";

    SettingManager::defaultManager().setFullViewMainMap(true);
    screen->onClickedMapBlank(screen->mapView(), map_screen_testing::originPlus(0));
    drain();
    ASSERT_TRUE(screen->mapFullScreen());
    EXPECT_TRUE(screen->cancelFullScreenButton()->isVisibleTo(screen->mapView()));
    EXPECT_EQ(screen->cancelFullScreenButton()->pos(), QPoint(10, 50));
    EXPECT_EQ(screen->mapView()->y(), 0);
    // The map now starts at the top edge, and the status view is moved above it, out of sight,
    // rather than checked for being hidden.
    EXPECT_LT(screen->mapStatusView()->y(), 0);
    EXPECT_TRUE(screen->isFadingRunning());
    // One left tool item stands in for the fading controls; its alpha is read at each stage below.
    QWidget *control = screen->mapView()->leftToolItems().first();
    // Ten ticks of full visibility, then fading to nothing within five seconds more.
    platform::Clock::advance(0.5);
    EXPECT_DOUBLE_EQ(viewAlpha(control), 1.0);
    // Two seconds in total since full screen began: past the period of full visibility but not yet
    // through the fade, hence an alpha strictly between 0 and 1.
    platform::Clock::advance(1.5);
    EXPECT_LT(viewAlpha(control), 1.0);
    EXPECT_GT(viewAlpha(control), 0.0);
    // Seven seconds in total, which is beyond the two of visibility and fading start plus the five
    // the fade may take.
    platform::Clock::advance(5.0);
    EXPECT_DOUBLE_EQ(viewAlpha(control), 0.0);
    // The map must have finished drawing before the picture is taken, or the image would depend on
    // timing.
    waitForMaps(*windows.last());
    testing_support::renderToPng(*windows.last(), QStringLiteral("Map/TrackMainViewController-fullScreen"));
    // A map movement brings them back.
    screen->regionWillChangeAnimated(screen->mapView(), false);
    // The controls return on the clock and not inside the call itself, so a short step is needed
    // before reading the alpha.
    platform::Clock::advance(0.1);
    EXPECT_DOUBLE_EQ(viewAlpha(control), 1.0);

    screen->cancelFullScreenButton()->click();
    drain();
    EXPECT_FALSE(screen->mapFullScreen());
    EXPECT_FALSE(screen->isFadingRunning());
    // Outside full screen the map begins 44 below the top, where the bar sits; in full screen it
    // was at 0.
    EXPECT_EQ(screen->mapView()->y(), 44);
    EXPECT_DOUBLE_EQ(viewAlpha(control), 1.0);

    // Another tab refuses full screen.
    tabs->setSelectedIndex(1);
    screen->setMapFullScreen(true, false);
    EXPECT_FALSE(screen->mapFullScreen());
}

// Checks when the map may lock itself to the user's position. Locking is granted only while
// something is running, it is taken on automatically when a recording starts, and it is refused
// when paused or when the map already follows the user.
TEST_F(MainMapTest, AutoLockFollowsTheUserWhileRecordingUntilAPan)
{
    openMainMap();
    feed(seconds++, 0);
    screen->setAutoLocking(true);
    EXPECT_FALSE(screen->isAutoLocking()) << "nothing records or navigates";

    screen->chooseTrackWithTypeId(8);
    drain();
    // The lock started by the new recording shows only after the clock has moved, so a tiny step
    // comes before the check.
    platform::Clock::advance(0.01);
    ASSERT_TRUE(screen->isAutoLocking());
    // Mode 1 is the map following the user and mode 0 is the map standing free; releasing the lock
    // below must also put the mode back to 0.
    EXPECT_EQ(screen->mapView()->userTrackingMode(), 1);

    screen->setAutoLocking(false);
    EXPECT_EQ(screen->mapView()->userTrackingMode(), 0);
    // The call toggles: this one pauses the recording and the identical call further down resumes
    // it, which is why the location item can lock again afterwards.
    screen->pauseRecordTheTrack();
    screen->setAutoLocking(true);
    EXPECT_FALSE(screen->isAutoLocking()) << "not while only paused";
    screen->pauseRecordTheTrack();
    screen->userLocationItemTapped();
    platform::Clock::advance(0.01);
    EXPECT_TRUE(screen->isAutoLocking()) << "the location item locks again while recording";
    screen->setAutoLocking(false);
    // Following is switched on directly here, without the lock. Asking for the lock in this state
    // turns following off instead: the lock stays false and the mode ends at 0.
    screen->mapView()->setUserTrackingMode(1);
    screen->setAutoLocking(true);
    EXPECT_FALSE(screen->isAutoLocking()) << "a map that already follows is not locked";
    EXPECT_EQ(screen->mapView()->userTrackingMode(), 0);
}

// A target point as seen from {0, 0}, with the expected angle in radians. Screen y grows
// downwards, so a negative y lies above. Angles run from 0 up towards a full turn: straight left
// is 3π/2 and not -π/2, and {10, -10}, equally far right and up, is half of a right angle, π/4.
struct AngleCase { QPointF to; double want; const char *why; };
const AngleCase kAngles[] = {
    {{0, -10}, 0, "straight above"},
    {{10, 0}, M_PI / 2, "straight right"},
    {{0, 10}, M_PI, "straight below"},
    {{-10, 0}, 3 * M_PI / 2, "straight left"},
    {{10, -10}, M_PI / 4, "up and right"},
};

TEST(MainMapGeometryTest, CornerAngleIsClockwiseFromScreenUp)
{
    for (const AngleCase &c : kAngles)
        EXPECT_NEAR(TrackMainViewController::cornerAngle({0, 0}, c.to), c.want, 1e-9) << c.why;
}

// Covers the life of a marked point: a long press creates the panel, pin, line and corner mark
// together, one blank tap removes them, and only the next blank tap reaches full screen. It also
// checks that the panel's height depends on the two layer settings.
TEST_F(MainMapTest, LongPressMarksThePointAndBlankTapsUnwindIt)
{
    SettingManager::defaultManager().setFullViewMainMap(true);
    openMainMap();
    feed(seconds++, 0);
    // The argument is metres north of the origin, where the user's fix was just placed. That makes
    // the line to the target point straight up on the screen, which gives the expected corner
    // angle of 0.
    const platform::LocationCoordinate2D target = map_screen_testing::originPlus(300);
    screen->onLongClick(screen->mapView(), target);
    // The panel arrives after a short delay, so the clock is moved before anything about it is
    // checked.
    platform::Clock::advance(0.2);
    drain();
    ASSERT_TRUE(screen->locationInfoView());
    EXPECT_EQ(screen->locationInfoView()->height(), LocationInfoView::heightForLayers(false, false));
    // Checked together with ASSERT because the lines below use these pointers; a missing one has
    // to end the test here rather than crash it.
    ASSERT_TRUE(screen->anyPoint() && screen->distanceLines() && screen->cornerAnnotation());
    EXPECT_EQ(polylineTag(*screen->distanceLines()), TrackMainViewController::LongPressLine);
    EXPECT_TRUE(screen->mapView()->annotations().contains(screen->anyPoint()));
    EXPECT_NEAR(screen->cornerAnnotation()->angle(), 0, 0.05) << "a point due north lies straight above";
    // The map gives up room both for the bar at the top and for the panel at the bottom, so the
    // panel doesn't lie over it.
    EXPECT_EQ(screen->mapView()->height(), screen->view()->height() - 44 - 110);
    testing_support::renderToPng(*windows.last(), QStringLiteral("Map/TrackMainViewController-locationInfo"));

    // Too close to be a destination.
    screen->locationInfoViewDidClickButtonWithType(LocationInfoView::GoHere, map_screen_testing::originPlus(40));
    // The full screen setting is on, yet this tap must not enter full screen: clearing a marked
    // point takes precedence. The pin is looked up among the map's annotations, as the screen may
    // still hold the object after removing it.
    screen->onClickedMapBlank(screen->mapView(), target);
    drain();
    EXPECT_FALSE(screen->locationInfoView());
    EXPECT_FALSE(screen->mapView()->annotations().contains(screen->anyPoint()));
    EXPECT_FALSE(screen->mapFullScreen());
    screen->onClickedMapBlank(screen->mapView(), target);
    EXPECT_TRUE(screen->mapFullScreen()) << "with nothing to clear, a blank tap toggles full screen";

    // With both layers shown the panel needs room for their buttons. The settings are changed
    // while the screen is open, and the next long press must build the taller panel.
    SettingManager::defaultManager().setShouldDisplayContours(true);
    SettingManager::defaultManager().setShouldDisplayRoadNetwork(true);
    screen->onLongClick(screen->mapView(), target);
    platform::Clock::advance(0.2);
    ASSERT_TRUE(screen->locationInfoView());
    EXPECT_EQ(screen->locationInfoView()->height(), 160);
}

// The panel's contour and road buttons read the offline stores first: what is stored or
// loading is said even without a network; only what is neither is offered for download.
TEST_F(MainMapTest, ThePanelsLayerButtonsSayWhatIsStoredBeforeOfferingADownload)
{
    // Tile and block 301 cover the origin.
    for (int type : {0, 1}) {
        // The same row is read once for each type, so both offline stores know an area with the
        // number 301. The bounds have to include the test origin, or the buttons would find no
        // area at the tapped place.
        QXXMLParser parser(R"(<c><row Fid="301" TSize="3000" XMin="116" XMax="116.1" YMin="40" YMax="40.1" version="1"/></c>)");
        parser.setType(type);
        ASSERT_TRUE(parser.startParser());
    }
    SettingManager::defaultManager().setShouldDisplayContours(true);
    SettingManager::defaultManager().setShouldDisplayRoadNetwork(true);
    openMainMap();
    const platform::LocationCoordinate2D here = map_screen_testing::originPlus(0);
    // Presses one of the panel's buttons through the delegate call, without opening a panel, and
    // returns the message shown last on the screen.
    const auto answer = [&](int button) {
        screen->locationInfoViewDidClickButtonWithType(button, here);
        drain();
        return testing_support::lastShownMessage(screen->view());
    };
    const auto network = [](bool on) {
        // The override is a function asked for the status later, after this lambda has returned,
        // so the flag is captured by value.
        InternetReachability::setStatusOverride([on] { return on ? InternetReachability::ReachableViaWiFi : InternetReachability::NotReachable; });
    };
    const QString offline = QStringLiteral("网络连接错误，请检查网络设置");

    network(false);
    EXPECT_EQ(answer(LocationInfoView::Contours), offline) << "nothing stored: the download offer needs the network";
    EXPECT_EQ(answer(LocationInfoView::RoadNetwork), offline);

    // Loading: the tile's download is held at the server, the block is the single one loading.
    network(true);
    // The first request is answered with 404 but kept waiting at the server, which keeps the tile
    // in its loading state for as long as the checks need. Any further attempt gets its 404 at
    // once, so after the release the task can run out and leave the list.
    m_intercept = [](qint64, int attempt) {
        const auto missing = testing_support::HttpResponse::text("", "text/plain", 404);
        return std::optional(attempt == 1 ? missing.held() : missing);
    };
    TifFileDownloadManager::sharedInstance().addDownloadTask(301);
    // The record describes a block in progress: one piece in all, number 301, with a status that
    // isn't finished yet. The same object is kept and marked finished later on.
    auto block = std::make_shared<RoadDownloadProvider>();
    block->cacheData = true;
    block->cacheFileID = 301;
    block->blockIDArray = {301};
    block->totalNum = 1;
    block->status = 1;
    ASSERT_TRUE(RoadDownloadProviderDataManager::manager()->saveRoadDownloadProvider(block));
    drain();
    // Makes sure the tile is still loading; without this, the message below could fail for a
    // reason that has nothing to do with the button.
    ASSERT_TRUE(TifFileDownloadManager::sharedInstance().allTaskTifIDArray().contains(301));
    // The network is switched off on purpose: getting the loading message now proves that the
    // stores are asked before the connection is.
    network(false);
    EXPECT_EQ(answer(LocationInfoView::Contours), QStringLiteral("当前区域等高线正在下载"));
    EXPECT_EQ(answer(LocationInfoView::RoadNetwork), QStringLiteral("当前区域路网正在下载"));
    network(true);
    server().releaseHeld();
    // The list of tasks has to be empty before the tile is recorded as stored, so that a loading
    // tile can't influence the next answers. The wait has a limit, and running into it ends the
    // test.
    ASSERT_TRUE(testing_support::waitUntil([] { return TifFileDownloadManager::sharedInstance().allTaskTifIDArray().isEmpty(); }, 10000));

    // Stored: the converted tile and the finished block.
    network(false);
    // The store is filled directly with a finished tile, since the download above was made to
    // fail. Once more the network is off, so the answers can come only from what is stored.
    ContourRegionFileInfo region;
    region.tifID = 301;
    region.updateDate = platform::Clock::now();
    ASSERT_TRUE(ContourRegionFileInfoDataManager::manager()->saveContourRegionFileInfo(region));
    block->status = RoadDownloadProviderDataManager::kFinished;
    ASSERT_TRUE(RoadDownloadProviderDataManager::manager()->updataRoadDownloadProvider(block));
    EXPECT_EQ(answer(LocationInfoView::Contours), QStringLiteral("当前区域等高线已经下载"));
    EXPECT_EQ(answer(LocationInfoView::RoadNetwork), QStringLiteral("当前区域路网已经下载"));
    // The override was set through a static call and not on this screen, so it is left reporting a
    // connection.
    network(true);
}

// Follows a marked point through three screens: its page, the map again with another place marked,
// and the interest point editor. The address comes from the test server, so each use of it has to
// wait for the reply.
TEST_F(MainMapTest, TheMarkedPointOpensItsPageAndItsInterestPointEditor)
{
    // Both services are pointed at the local test server before the map opens, so that the lookups
    // started by the long press already go there.
    WebServiceSettings::setWebGeocoderBaseUrl(server().url(QStringLiteral("/")));
    WebServiceSettings::setMapSearchBaseUrl(server().url(QStringLiteral("/")));
    WebServiceSettings::setWebGeocoderAccessKey(QStringLiteral("testAccessKey0123456789ab"));
    // The reply carries a status of 0 and one formatted address; that address must reappear
    // unchanged in the editor at the end.
    server().routeJson("GET", QStringLiteral("/geocoder/v2/"),
                       QVariantMap{{"status", 0}, {"result", QVariantMap{{"formatted_address", "湖北省武汉市中山路1号"}}}});
    openMainMap();
    feed(seconds++, 0);
    const platform::LocationCoordinate2D target = map_screen_testing::originPlus(300);
    screen->onLongClick(screen->mapView(), target);
    platform::Clock::advance(0.2);
    drain();
    auto *panel = qobject_cast<LocationInfoView *>(screen->locationInfoView());
    ASSERT_TRUE(panel && screen->anyPoint());
    // The address arrives over HTTP, in real time and not on the test clock, so advancing the
    // clock would not be enough.
    ASSERT_TRUE(testing_support::waitUntil([&] { return panel->geoCodeSearchResult() != nullptr; }));
    platform::NavigationController *navigation = screen->navigationController();

    // The marker opens the point's page; a place chosen there is marked on the map instead.
    platform::AnnotationView *marker = screen->mapView()->viewForAnnotation(screen->anyPoint().get());
    ASSERT_TRUE(marker);
    screen->didSelectAnnotationView(screen->mapView(), marker);
    drain();
    auto *page = qobject_cast<LocationInfoViewController *>(navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_NEAR(page->coordinate().latitude, target.latitude, 1e-6);
    auto place = std::make_shared<KRPoiInfo>();
    place->setName(QStringLiteral("黄鹤楼"));
    // Three times as far north as the first point, so a map that stayed on the old target fails
    // the comparison.
    const platform::LocationCoordinate2D elsewhere = map_screen_testing::originPlus(900);
    place->setPt(elsewhere);
    page->choosePlace(place);
    platform::Clock::advance(0.2);
    drain();
    // Choosing a place must also close the page: only the map screen is left on the navigation
    // stack.
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    EXPECT_NEAR(screen->mapView()->centerCoordinate().latitude, elsewhere.latitude, 1e-6);
    ASSERT_TRUE(screen->anyPoint());
    EXPECT_NEAR(screen->anyPoint()->coordinate().latitude, elsewhere.latitude, 1e-9);
    // The panel is fetched again because the newly marked place has its own; the pointer from the
    // first long press must not be used from here on.
    panel = qobject_cast<LocationInfoView *>(screen->locationInfoView());
    ASSERT_TRUE(panel);
    ASSERT_TRUE(testing_support::waitUntil([&] { return panel->geoCodeSearchResult() != nullptr; }));

    // The panel's interest point button: an editor named after the address; saving comes back
    // to the map with the place done: no panel, pin or line is left.
    QAbstractButton *interest = panel->buttonWithType(LocationInfoView::InterestPoint);
    // isHidden() tells whether the button itself was hidden, whatever the state of its parents, so
    // this check does not depend on the panel being on screen.
    ASSERT_TRUE(interest && !interest->isHidden());
    EXPECT_FALSE(panel->buttonWithType(LocationInfoView::SearchAround)->isHidden());
    interest->click();
    drain();
    auto *editor = qobject_cast<PoiEditorViewController *>(navigation->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->pointData()->name(), QStringLiteral("湖北省武汉市中山路1号"));
    EXPECT_EQ(editor->pointData()->locationInfo(), QStringLiteral("湖北省武汉市中山路1号"));
    // The coordinate must reach the editor without being shifted to another datum; within 1e-6 of
    // a degree it has to equal the place that was marked.
    EXPECT_NEAR(editor->pointData()->latitude(), elsewhere.latitude, 1e-6) << "the map is WGS-84 here";
    editor->saveData();
    platform::Clock::advance(0.3);
    drain();
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_FALSE(screen->locationInfoView());
    EXPECT_FALSE(screen->mapView()->annotations().contains(screen->anyPoint()));
    // Either outcome is fine: the screen has dropped the line, or it still holds the object but
    // the map no longer draws it. The corner mark below is checked in the same way.
    EXPECT_FALSE(screen->distanceLines() && screen->mapView()->overlays().contains(screen->distanceLines()));
    EXPECT_FALSE(screen->cornerAnnotation() && screen->mapView()->annotations().contains(screen->cornerAnnotation()));
}

// The coordinates follow the fixes while the app is active; one that came while it was not
// shows as soon as it is active again.
TEST_F(MainMapTest, StatusLineShowsTheNewestFixOnceTheAppIsActive)
{
    openMainMap();
    QLabel *line = screen->mapStatusView()->coordinateLabel();
    // Builds the expected text with the formatter and the coordinate format from the settings, so
    // the test follows the user's chosen format instead of fixing one. A coordinate that can't be
    // formatted counts as empty text.
    const auto shown = [](double north, int altitude) {
        const platform::LocationCoordinate2D c = map_screen_testing::originPlus(north);
        return QStringLiteral("%1, %2m")
            .arg(StringMap::formatedStringFromCoordinate(c.latitude, c.longitude,
                                                         int(SettingManager::defaultManager().jingweduFormat()))
                     .value_or(QString()))
            .arg(altitude);
    };
    feed(seconds++, 0, 120);
    EXPECT_EQ(line->text(), shown(0, 120));

    platform::Application &app = platform::Application::sharedApplication();
    app.setApplicationState(platform::Application::State::Background);
    // Position and altitude both differ from the first fix, so text left over from before is easy
    // to tell from the new one.
    feed(seconds++, 200, 130);
    EXPECT_EQ(line->text(), shown(0, 120)) << "nothing is drawn for a hidden app";
    // No new fix is fed after this: becoming active alone must bring up the one received in the
    // background.
    app.setApplicationState(platform::Application::State::Active);
    EXPECT_EQ(line->text(), shown(200, 130));
}

// The keep-awake and voice toggles are bound to their settings: a change made anywhere shows on
// the next turn of the main queue, a tap flips the setting and says what it did.
TEST_F(MainMapTest, KeepAwakeAndVoiceTogglesFollowTheirSettings)
{
    SettingManager &settings = SettingManager::defaultManager();
    // The two settings start out opposite to each other, so a toggle bound to the wrong setting
    // shows up in the first checks.
    settings.setKeepScreenWake(false);
    settings.setIsVoiceBroadcastOpen(true);
    openMainMap();
    HighlightBindingSwitch *awake = screen->setBrightBtn();
    HighlightBindingSwitch *voice = screen->broadcastSwitch();
    ASSERT_TRUE(awake && voice);
    EXPECT_FALSE(awake->isSelected());
    EXPECT_TRUE(voice->isSelected());
    const QList<QWidget *> right = screen->mapView()->rightToolItems();
    // Guards the fixed positions read below; at() on a list that is too short would stop the whole
    // test program.
    ASSERT_GE(right.size(), 4);
    EXPECT_EQ(right.at(0), screen->teamLoadItem()) << "top to bottom: team, voice, keep awake, zoom";
    EXPECT_EQ(right.at(1), voice);
    EXPECT_EQ(right.at(2), awake);
    EXPECT_FALSE(awake->isVisible()) << "nothing is recorded, navigated or alarmed";

    settings.setKeepScreenWake(true);
    drain();
    EXPECT_TRUE(awake->isSelected()) << "changed elsewhere";
    // In Qt, equal cache keys mean the same image data, so this shows that the picture changed
    // with the state and not just the flag.
    EXPECT_EQ(awake->currentImage().cacheKey(), awake->imageForState(KRButton::Selected).cacheKey());

    struct Tap { HighlightBindingSwitch *toggle; const char *message; };
    const Tap taps[] = {
        {voice, "已关闭语音播报"},
        {awake, "已关闭屏幕常亮"},
        {voice, "已打开语音播报"},
    };
    // Both toggles are on at this point. The taps turn voice off, keep-awake off and voice on
    // again, so the settings must end as open for voice and false for keep-awake. The message is
    // there right after the click, while the selected state is read only after the queue has run.
    for (const Tap &tap : taps) {
        const bool was = tap.toggle->isSelected();
        tap.toggle->click();
        EXPECT_EQ(testing_support::lastShownMessage(screen->view()), QString::fromUtf8(tap.message));
        drain();
        EXPECT_EQ(tap.toggle->isSelected(), !was) << tap.message;
    }
    EXPECT_TRUE(settings.isVoiceBroadcastOpen());
    EXPECT_FALSE(settings.keepScreenWake());

    // A recording shows both.
    feed(seconds++, 0);
    screen->chooseSportWithTypeId(2);
    drain();
    ASSERT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
    EXPECT_TRUE(awake->isVisible());
    EXPECT_TRUE(voice->isVisible());
}

// Goes through a whole measurement: entering the mode moves the screen's controls aside, taps add
// legs, delete and clear take them back, and cancel must put everything where it was. The
// positions are recorded first for that final comparison.
TEST_F(MainMapTest, DistanceMeasuringSumsTheTapsAndRestoresTheScreen)
{
    openMainMap();
    const QPoint barAt = screen->trackRecordingControlView()->pos();
    const QRect toolboxAt = screen->toolBoxBtn()->geometry();
    const QRect searchAt = screen->locationSearchBtn()->geometry();
    // Zoomed out so that every tap lands below the measuring bar.
    screen->mapView()->setZoomLevel(14);
    QWidget *compass = screen->mapView()->compassButton();
    const QPoint compassHome = compass->pos();
    screen->toggleDistanceMeasuringMode();
    ASSERT_TRUE(screen->isDistanceMeasuring());
    // The route tool's control bar, below the status line of the green top bar.
    RoutePointControlView *controls = screen->drawPointControlView();
    ASSERT_TRUE(controls);
    EXPECT_EQ(controls->parentWidget(), screen->measureBar());
    EXPECT_EQ(screen->measureBar()->size(), QSize(375, 64));
    EXPECT_EQ(controls->geometry(), QRect(0, 25, 375, 30));
    EXPECT_EQ(controls->distanceLabel()->text(), QStringLiteral("0m"));
    // The buttons are not hidden but pushed past the right edge, so an x of at least the view's
    // width is what counts.
    EXPECT_GE(screen->toolBoxBtn()->x(), screen->view()->width());
    EXPECT_GE(screen->locationSearchBtn()->x(), screen->view()->width());
    // While measuring, touches on annotations are ignored, so a tap that lands on a pin can still
    // set a point.
    EXPECT_TRUE(screen->mapView()->igoreAnnotationTouchEvent());
    // The compass lives inside the map while the bar lives in the screen's view; its position is
    // converted first so that both are in the same coordinates.
    EXPECT_GT(compass->mapTo(screen->view(), QPoint()).y(), screen->measureBar()->geometry().bottom())
        << "the compass stays clear of the bar";
    screen->onClickedMapBlank(screen->mapView(), map_screen_testing::originPlus(0));
    screen->onClickedMapBlank(screen->mapView(), map_screen_testing::originPlus(850));
    // Kept as the exact value, so that removing the third tap can be checked to restore it without
    // any drift.
    const double firstLeg = screen->measuredDistance();
    EXPECT_NEAR(firstLeg, 850, 5);
    // Below a kilometre the label drops the fraction, so 850.7 would read "850m".
    EXPECT_EQ(controls->distanceLabel()->text(), QStringLiteral("%1m").arg(int(firstLeg)));
    // Adds a leg of about 300 m to the first of about 850 m. The total of roughly 1150 m is past
    // the unit change, so the label switches to kilometres with one decimal.
    screen->onClickedMapBlank(screen->mapView(), map_screen_testing::originPlus(1150));
    EXPECT_EQ(controls->distanceLabel()->text(), QStringLiteral("1.1km"));
    // The line through the taps is drawn although no screen styles it.
    bool lineDrawn = false;
    // Looks at the underlying map, where the polyline must have a renderer; an overlay without one
    // would be in the list but never painted.
    for (platform::Overlay *overlay : screen->mapView()->baseMapView()->overlays())
        if (qobject_cast<platform::Polyline *>(overlay))
            lineDrawn = lineDrawn || screen->mapView()->baseMapView()->rendererForOverlay(overlay);
    EXPECT_TRUE(lineDrawn);
    waitForMaps(*windows.last());
    testing_support::renderToPng(*windows.last(), QStringLiteral("Map/TrackMainViewController-measuring"));
    // Delete takes back only the last tap, which leaves the first leg; clear, further down, takes
    // back all of them.
    controls->deleteButton()->click();
    EXPECT_DOUBLE_EQ(screen->measuredDistance(), firstLeg);
    EXPECT_EQ(controls->distanceLabel()->text(), QStringLiteral("%1m").arg(int(firstLeg)));
    // A long press only clears the marked point; no panel opens.
    screen->onLongClick(screen->mapView(), map_screen_testing::originPlus(10));
    platform::Clock::advance(0.2);
    EXPECT_FALSE(screen->locationInfoView());
    controls->clearButton()->click();
    EXPECT_EQ(screen->measuredDistance(), 0);
    EXPECT_EQ(controls->distanceLabel()->text(), QStringLiteral("0m"));

    controls->cancelButton()->click();
    drain();
    EXPECT_FALSE(screen->isDistanceMeasuring());
    EXPECT_FALSE(screen->mapView()->igoreAnnotationTouchEvent());
    EXPECT_EQ(screen->trackRecordingControlView()->pos(), barAt);
    EXPECT_EQ(screen->mapStatusView()->y(), 0);
    EXPECT_EQ(screen->toolBoxBtn()->geometry(), toolboxAt);
    EXPECT_EQ(screen->locationSearchBtn()->geometry(), searchAt);
    EXPECT_EQ(compass->pos(), compassHome) << "the compass is back in its corner";
}

namespace {

// The toolbox open over the main map's window, if it is; a closed one hides at once and is
// deleted later.
ToolBoxView *openToolBox(const QList<std::shared_ptr<platform::Window>> &windows)
{
    // last() must not be called on an empty list, so having no window is answered as having no
    // toolbox.
    if (windows.isEmpty())
        return nullptr;
    for (ToolBoxView *toolBox : windows.last()->findChildren<ToolBoxView *>())
        if (toolBox->isVisible())
            return toolBox;
    return nullptr;
}

// A tap in a cell's empty corner, away from its button: the toolbox hands it to that button.
void tapCell(ToolBoxView *toolBox, int index)
{
    const QRect panel = toolBox->trackToolBox()->geometry();
    // The panel is a grid of three by three, counted row by row. Index 5 gives row 1 and column 2;
    // on a panel 300 wide and high the point is 204 from its left and 196 from its top, which is 4
    // in from the lower left corner of that cell.
    const int row = index / 3, column = index % 3;
    const QPoint corner(panel.left() + column * panel.width() / 3 + 4, panel.top() + (row + 1) * panel.height() / 3 - 4);
    // Shows that the point hits the panel itself and no button, so the tap really tests the
    // handing over. A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(toolBox->childAt(corner), toolBox->trackToolBox()) << "the corner is on no button";
    QTest::mouseClick(toolBox, Qt::LeftButton, {}, corner);
}

} // namespace

// Each of the nine tools reaches its screen through its route, on the map's spot in WGS-84, and
// the toolbox is gone before it opens.
TEST_F(MainMapTest, EveryToolOfTheToolboxReachesItsScreen)
{
    // Every route is replaced by a recorder that notes its name, and for some the place and
    // visible area. Tapping the cells one after another must then call exactly the matching route.
    openMainMap();
    QStringList opened;
    platform::LocationCoordinate2D at;
    platform::MapRect area;
    // Makes a recorder for routes that take a place and an area. The results are captured by
    // reference and live as long as the test; the name is a pointer to a string literal, so
    // copying the pointer is enough.
    const auto onMap = [&](const char *name) {
        return [&opened, &at, &area, name](platform::ViewController *, const platform::LocationCoordinate2D &centre,
                                           const platform::MapRect &visible) {
            opened << QString::fromLatin1(name);
            at = centre;
            area = visible;
        };
    };
    const auto plain = [&opened](const char *name) {
        return [&opened, name](platform::ViewController *) { opened << QString::fromLatin1(name); };
    };
    PointsRoutes::shared().openNewPointPicker.install(onMap("point"));
    NavigationRoutes::shared().openSetDestination.install(onMap("destination"));
    NavigationRoutes::shared().openPaintPlanTrack.install(onMap("draw"));
    ToolboxRoutes::shared().openLocationAlarms.install([&opened, &at](platform::ViewController *, const platform::LocationCoordinate2D &centre) {
        opened << QStringLiteral("alarms");
        at = centre;
    });
    ToolboxRoutes::shared().openCoordinateConversion.install(plain("coordinates"));
    ToolboxRoutes::shared().openCompass.install(plain("compass"));
    ToolboxRoutes::shared().openAreaCalculation.install(plain("area"));
    SafetyRoutes::shared().openSendSOS.install(plain("sos"));

    const platform::LocationCoordinate2D centre = screen->mapView()->centerCoordinate();
    // Ordered by cell index. The empty entry keeps the place of the measuring tool, which the loop
    // skips because it switches a mode and opens no screen.
    const QStringList expected = {QStringLiteral("point"), QStringLiteral("alarms"), QStringLiteral("destination"),
                                  QStringLiteral("draw"), QStringLiteral("coordinates"), QStringLiteral("compass"),
                                  QStringLiteral("area"), QString(), QStringLiteral("sos")};
    for (int index = 0; index < 9; ++index) {
        if (index == int(ToolboxRoutes::MapTool::MeasureDistance))
            continue;
        SCOPED_TRACE(index);
        // The results are reset for each tool, so a route that fails to report can't pass on the
        // values of the one before.
        opened.clear();
        at = {};
        screen->toolBoxBtn()->click();
        ToolBoxView *toolBox = openToolBox(windows);
        ASSERT_TRUE(toolBox && toolBox->isVisible());
        EXPECT_EQ(toolBox->geometry(), windows.last()->rect()) << "the toolbox covers the window";
        tapCell(toolBox, index);
        drain();
        // Comparing the whole list also catches a second route being called, or the same one
        // twice.
        EXPECT_EQ(opened, QStringList{expected.at(index)});
        EXPECT_EQ(openToolBox(windows), nullptr) << "the toolbox has gone";
        // Only the first four tools are handed a place. Of those, the alarms at index 1 get no
        // visible area, so the check after this one leaves them out.
        if (index <= 3) {
            EXPECT_NEAR(at.latitude, centre.latitude, 1e-9);
            EXPECT_NEAR(at.longitude, centre.longitude, 1e-9);
        }
        if (index == 0 || index == 2 || index == 3) {
            EXPECT_EQ(area, screen->mapView()->visibleMapRect());
        }
    }

    // A tap beside the panel closes the toolbox and opens nothing.
    opened.clear();
    screen->toolBoxBtn()->click();
    ToolBoxView *toolBox = openToolBox(windows);
    ASSERT_TRUE(toolBox);
    // This point lies outside the panel but inside the toolbox, which covers the whole window.
    QTest::mouseClick(toolBox, Qt::LeftButton, {}, QPoint(10, 10));
    drain();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(openToolBox(windows), nullptr);
}

// The SOS tool pushes the SOS screen over the main map.
TEST_F(MainMapTest, TheSosToolOpensTheSosScreen)
{
    // The real routes are installed here instead of recorders, so the click leads to the actual
    // screen.
    SafetyRoutes::install();
    openMainMap();
    screen->toolBoxBtn()->click();
    ToolBoxView *toolBox = openToolBox(windows);
    ASSERT_TRUE(toolBox);
    toolBox->buttonWithTag(ToolBoxView::kButtonTagBase + int(ToolboxRoutes::MapTool::Sos))->click();
    drain();
    ASSERT_TRUE(screen->navigationController());
    platform::ViewController *top = screen->navigationController()->topViewController();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->title(), QStringLiteral("紧急呼救"));
}

// A help call heard by radio reaches the main map as message type 433: an alert, and after
// "关注位置" the sender's pin, drawn by the SOS layer's own view.
TEST_F(MainMapTest, AHelpCallHeardByRadioAlertsOnTheMainMapAndPinsTheSender)
{
    SafetyRoutes::install();
    platform::Application::sharedApplication().setApplicationState(platform::Application::State::Active);
    openMainMap();
    // The map may already carry annotations, so the pin is counted against this number and not
    // against zero.
    const qsizetype before = screen->mapView()->annotations().size();
    auto help = std::make_shared<AprsHelp>();
    help->senderId = 77;
    help->helpID = 5150;
    help->nickName = QStringLiteral("吴山");
    help->time = platform::Clock::now();
    // The call carries its own position, and the pin can be drawn from it without any further
    // request; the fix has the same time as the call.
    help->positions = {platform::Location({30.51, 120.26}, 1500, 0, 0, 0, 0, help->time)};
    help->isReceivedMessage = true;
    MessageHandler::sharedInstance().deliverAprsHelpAsMessage(help);
    drain();
    QXAlertView *alert = QXAlertView::currentAlert();
    ASSERT_TRUE(alert) << "the main map's SOS layer heard the message";
    EXPECT_TRUE(alert->messageLabel()->text().startsWith(QStringLiteral("吴山"))) << alert->messageLabel()->text().toStdString();
    // On this alert the cancel button is the one that follows the sender's position. Clicking it
    // adds the pin and does not merely close the alert.
    alert->cancelButton()->click();
    drain();
    const QList<platform::AnnotationPtr> annotations = screen->mapView()->annotations();
    // Exactly one annotation more; it is expected at the end of the list, which is where the next
    // line takes it from.
    ASSERT_EQ(annotations.size(), before + 1);
    platform::AnnotationView *view = screen->viewForAnnotation(screen->mapView(), annotations.last());
    ASSERT_TRUE(view);
    // Comparing the class name through Qt's meta object avoids depending on the header of the SOS
    // layer's view.
    EXPECT_STREQ(view->metaObject()->className(), "SosAnnotationView");
}

// The measuring tool switches the mode and leaves full screen; chosen again, the mode ends.
TEST_F(MainMapTest, TheToolboxSwitchesDistanceMeasuring)
{
    SettingManager::defaultManager().setFullViewMainMap(true);
    openMainMap();
    // Opens the toolbox and taps the measuring cell. It is used twice, since the same tap both
    // starts and ends the mode. An ASSERT that fails in here leaves only the lambda.
    const auto chooseMeasuring = [this] {
        screen->clickToSelectTheTools();
        ToolBoxView *toolBox = openToolBox(windows);
        ASSERT_TRUE(toolBox);
        tapCell(toolBox, int(ToolboxRoutes::MapTool::MeasureDistance));
        drain();
    };
    screen->setMapFullScreen(true, false);
    ASSERT_TRUE(screen->mapFullScreen());
    chooseMeasuring();
    EXPECT_TRUE(screen->isDistanceMeasuring());
    EXPECT_FALSE(screen->mapFullScreen());
    EXPECT_EQ(screen->navigationController()->viewControllers().size(), 1) << "the mode opens no screen";
    chooseMeasuring();
    EXPECT_FALSE(screen->isDistanceMeasuring());
}

// The mark on the toolbox button follows the switched-on alarms as they are reloaded; the
// toolbox badges its alarm item with their number when it opens.
TEST_F(MainMapTest, TheToolboxMarksSwitchedOnAlarms)
{
    openMainMap();
    QWidget *mark = screen->alarmMarkView();
    ASSERT_TRUE(mark);
    EXPECT_FALSE(mark->isVisibleTo(screen->toolBoxBtn())) << "no alarm is on";
    screen->toolBoxBtn()->click();
    ToolBoxView *toolBox = openToolBox(windows);
    ASSERT_TRUE(toolBox);
    EXPECT_FALSE(toolBox->alarmBadgeView()->isVisibleTo(toolBox));
    toolBox->backGroundClick();
    drain();

    // Four alarms are added and only the first three are switched on, so a badge that counted all
    // of them would read 4 instead of 3.
    for (int i = 0; i < 4; ++i) {
        auto alarm = std::make_shared<AlarmClockData>(map_screen_testing::originPlus(100 * i), QStringLiteral("闹钟%1").arg(i));
        alarm->setDistanceNum(200);
        alarm->setIsOpen(i < 3);
        EXPECT_TRUE(KDLocationAlarmManager::sharedManager().addClockPoint(alarm));
    }
    // Adding alarms to the manager changes nothing on the map yet; the button is updated by the
    // reload notification posted next.
    EXPECT_FALSE(mark->isVisibleTo(screen->toolBoxBtn())) << "the mark waits for the reload";
    platform::NotificationCenter::defaultCenter().post(AlarmUtility::kLocationAlarmDidReloadNote);
    EXPECT_TRUE(mark->isVisibleTo(screen->toolBoxBtn()));

    // The badge is filled in as the toolbox opens, so it has to be opened again after the alarms
    // have changed.
    screen->toolBoxBtn()->click();
    toolBox = openToolBox(windows);
    ASSERT_TRUE(toolBox);
    EXPECT_TRUE(toolBox->alarmBadgeView()->isVisibleTo(toolBox));
    EXPECT_EQ(toolBox->alarmBadgeView()->text(), QStringLiteral("3"));
    const QRect alarmItem = toolBox->buttonWithTag(101)->geometry();
    EXPECT_GT(toolBox->alarmBadgeView()->geometry().center().x(), alarmItem.center().x()) << "at the alarm item's top right";
    testing_support::renderToPng(*windows.last(), "Toolbox/ToolBoxView");
}

// The terrain download banners push the moving status strip and the tools column down, by
// their number of rows.
TEST_F(MainMapTest, DownloadBannersMoveTheToolsColumn)
{
    openMainMap();
    screen->prepareMovingStatusView();
    ASSERT_TRUE(screen->movingStatusView());
    const int width = screen->view()->width();
    struct Case { int rows; bool fullScreen; int moving, toolbox; };
    // For one and two rows each row adds 22 to the strip, on top of 44 for the bar outside full
    // screen: two rows give 44 in full screen and 88 otherwise. In full screen the toolbox sits 10
    // below the strip's place, as in 22 and 32; otherwise both start level. Without banners the
    // strip is at 5 and the toolbox at 10, each plus 44 when the bar is there.
    const Case cases[] = {
        {1, true, 22, 32}, {1, false, 66, 66}, {2, true, 44, 54}, {2, false, 88, 88}, {0, false, 49, 54}, {0, true, 5, 10},
        {3, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << (c.fullScreen ? " full screen" : " normal"));
        // The mode is set before the rows are announced, so the layout is worked out for the right
        // mode. The rows also go from 2 back to 0 along the way, which shows that the offset is
        // taken back.
        screen->setMapFullScreen(c.fullScreen, false);
        platform::NotificationCenter::defaultCenter().post(TerrainBannerRowsNote{c.rows});
        drain();
        EXPECT_EQ(screen->toolBoxBtn()->geometry(), QRect(width - 50, c.toolbox, 40, 40));
        EXPECT_EQ(screen->locationSearchBtn()->geometry(), QRect(width - 50, c.toolbox + 50, 40, 40));
        EXPECT_EQ(screen->movingStatusView()->y(), c.moving);
    }
}

// The compass screen's choice, stored and announced, changes the main map's compass at once.
TEST_F(MainMapTest, TheCompassChoiceChangesTheMapsCompass)
{
    openMainMap();
    for (CompassLogic::CompassType type : {CompassLogic::BigCompass, CompassLogic::NoCompass, CompassLogic::SmallCompass}) {
        // Stores the choice and posts the notification in one call. There is no drain before the
        // check, because the map has to react while the notification is being delivered.
        CompassLogic::chooseCompassType(type, SettingManager::defaultManager(),
                                        platform::NotificationCenter::defaultCenter());
        EXPECT_EQ(screen->mapView()->compassType(), int(type));
    }
}

TEST_F(MainMapTest, TypeMenuUnfoldsMoreAndTheCloseButtonStartsNothing)
{
    openMainMap();
    feed(seconds++, 0);
    screen->trackRecordingControlView()->startButton()->click();
    auto *menu = windows.last()->findChild<TrackAndSportChoiceView *>();
    ASSERT_TRUE(menu);
    // The folded size is remembered because unfolding replaces the items, and the comparison below
    // needs the earlier count.
    const int less = int(menu->items().size());
    int moreIndex = -1;
    for (int i = 0; i < less; ++i)
        if (menu->items().at(i).toMap().value(QStringLiteral("more")).toBool())
            moreIndex = i;
    // The entry that unfolds the menu must be the last one, in the place where the first of the
    // additional entries will go.
    ASSERT_EQ(moreIndex, less - 1);
    menu->menuButtonAtIndex(moreIndex)->click();
    EXPECT_TRUE(menu->isShowMore());
    EXPECT_TRUE(menu->isVisible()) << "more unfolds in place";
    EXPECT_GT(menu->items().size(), less);
    // After unfolding, the same index holds an ordinary entry, so a second tap there would choose
    // a type and not unfold again.
    EXPECT_FALSE(menu->items().at(moreIndex).toMap().value(QStringLiteral("more")).toBool());
    // Three items to a row, rounded up: 6 items give 8 / 3 = 2 rows, and 7 give 9 / 3 = 3.
    EXPECT_EQ(menu->lines(), int((menu->items().size() + 2) / 3));
    // Buttons are centred in their third of the width, rows stacked upwards from the bar.
    MenuButton *first = menu->menuButtonAtIndex(0);
    // The middle of the first third is a sixth of the width. The tolerance absorbs the whole
    // pixels that QRect works in.
    EXPECT_NEAR(first->geometry().center().x(), menu->width() / 6.0, 1.5);
    EXPECT_LT(first->geometry().bottom(), menu->frameRect().top());
    testing_support::renderToPng(*windows.last(), QStringLiteral("Map/TrackAndSportChoiceView-more"));
    menu->closeButtonClick();
    drain();
    // A type has to be chosen for a recording to begin; closing the menu must leave the recorder
    // idle.
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Idle);
}

TEST_F(MainMapTest, StepRingFollowsItsSettingAndOpensTheSportScreen)
{
    SettingManager::defaultManager().setAutoRecordingStep(true);
    int opened = 0;
    // Replaces the factory for the sport screen, so the test can count its calls and gets a plain
    // screen that needs nothing else.
    TrackMainViewController::links().makeSportMainViewController = [&opened] {
        ++opened;
        return new platform::ViewController;
    };
    openMainMap();
    QXSportActivity *ring = screen->sportActivity();
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->isVisibleTo(screen->view()));
    EXPECT_EQ(ring->size(), QSize(55, 50));
    // QRect::right() is the last pixel inside the rectangle, so one is added to compare it with a
    // width; bottom() on the next line needs the same correction, followed by the gap of 10.
    EXPECT_EQ(ring->geometry().right() + 1, screen->view()->width());
    EXPECT_EQ(ring->y(), screen->locationSearchButtonFrame().bottom() + 1 + 10);
    ring->sportButton()->click();
    drain();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(screen->navigationController()->viewControllers().size(), 2);
    // The ring follows the setting while the map is open, without the screen being built again.
    SettingManager::defaultManager().setAutoRecordingStep(false);
    EXPECT_FALSE(ring->isVisibleTo(screen->view()));
}

// Feeds touches straight into the ring's own recognizer, with explicit times. A drag that is too
// short must put everything back, while a long one must end with the sport page on the stack.
TEST_F(MainMapTest, DraggingTheStepRingPullsInTheSportPage)
{
    SettingManager::defaultManager().setAutoRecordingStep(true);
    int made = 0;
    TrackMainViewController::links().makeSportMainViewController = [&made] {
        ++made;
        return new platform::ViewController;
    };
    openMainMap();
    QXSportActivity *ring = screen->sportActivity();
    // Only direct children are searched, so a recognizer belonging to a view inside the ring can't
    // be picked up by mistake.
    auto *pan = ring->findChild<platform::PanGestureRecognizer *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(pan);
    const int width = screen->view()->width();
    // A quarter of the width springs back; more than a third opens the page without a push.
    for (const auto &[distance, opens] : {std::pair{width / 4, false}, std::pair{width / 2, true}}) {
        SCOPED_TRACE(distance);
        const QPointF start = ring->mapToGlobal(QPointF(20, 20));
        double time = platform::Clock::now().toMSecsSinceEpoch() / 1000.0;
        pan->touchBegan(start, time);
        // A first small move starts the drag and creates the preview, which still waits just
        // outside the right edge. These two pixels aren't part of the distance measured below.
        pan->touchMoved(start - QPointF(2, 0), time += 0.02);
        ASSERT_TRUE(screen->sportPagePreview());
        EXPECT_EQ(screen->sportPagePreview()->x(), screen->sportPagePreview()->width());
        const int ringX = ring->x();
        // The finger is now 2 + distance away from its start, but ring and preview move by
        // distance alone. On a width of 375 the two drags are 93 and 187, on either side of a
        // third of the width, 125.
        pan->touchMoved(start - QPointF(2 + distance, 0), time += 0.1);
        EXPECT_EQ(ring->x(), ringX - distance) << "each change moves by its own step";
        EXPECT_EQ(screen->sportPagePreview()->x(), screen->sportPagePreview()->width() - distance);
        pan->touchEnded(start - QPointF(2 + distance, 0), time += 0.02, false);
        drain();
        EXPECT_FALSE(screen->sportPagePreview());
        EXPECT_EQ(ring->geometry().right() + 1, width);
        EXPECT_EQ(screen->navigationController()->viewControllers().size(), opens ? 2 : 1);
    }
    // Two drags were made but only one page. The one created for the short drag is kept and used
    // again for the long one, and it is also the one that ends up on the stack.
    EXPECT_EQ(made, 1) << "the page pulled in is the screen that opens";
    screen->navigationController()->popViewController(false);
    drain();
    EXPECT_EQ(ring->geometry().right() + 1, width);
}

TEST_F(MainMapTest, ToolsColumnKeepsItsPlacesAndOpensItsScreens)
{
    SettingManager::defaultManager().setAutoRecordingStep(true);
    SettingManager::defaultManager().setFullViewMainMap(true);
    int searches = 0;
    int toolboxes = 0;
    TrackMainViewController::links().makeLocationSearchViewController = [&searches] {
        ++searches;
        return new platform::ViewController;
    };
    // Stands in for the toolbox and only counts. It returns no widget, so the map must also cope
    // with a route that gives it nothing to show.
    ToolboxRoutes::shared().showMapToolBox.install([&toolboxes](quint64, std::function<void(ToolboxRoutes::MapTool)>) -> QWidget * {
        ++toolboxes;
        return nullptr;
    });
    openMainMap();
    QPushButton *toolbox = screen->toolBoxBtn();
    QPushButton *search = screen->locationSearchBtn();
    ASSERT_TRUE(toolbox && search);
    const int width = screen->view()->width();
    // Normal and full screen: the toolbox moves up, the search and the step ring follow it.
    for (const auto &[fullScreen, top] : {std::pair{false, 54}, std::pair{true, 10}}) {
        screen->setMapFullScreen(fullScreen, false);
        drain();
        SCOPED_TRACE(fullScreen);
        // The column has fixed steps from its top: the search button is 50 lower and the step ring
        // 100 lower. With the top at 54 that makes 104 and 154; in full screen 10, 60 and 110.
        EXPECT_EQ(toolbox->geometry(), QRect(width - 50, top, 40, 40));
        EXPECT_EQ(search->geometry(), QRect(width - 50, top + 50, 40, 40));
        EXPECT_EQ(screen->sportActivity()->geometry(), QRect(width - 55, top + 100, 55, 50));
    }
    // They fade with the other controls, and the toolbox brings them back.
    platform::Clock::advance(7.0);
    EXPECT_DOUBLE_EQ(viewAlpha(toolbox), 0.0);
    EXPECT_DOUBLE_EQ(viewAlpha(search), 0.0);
    // Asking for the toolbox counts as using the controls, so the faded column has to be back even
    // though no toolbox appears here.
    screen->clickToSelectTheTools();
    platform::Clock::advance(0.1);
    EXPECT_DOUBLE_EQ(viewAlpha(search), 1.0);
    EXPECT_EQ(toolboxes, 1);
    screen->setMapFullScreen(false, false);
    drain();
    search->click();
    drain();
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(screen->navigationController()->viewControllers().size(), 2);
}

namespace {
// A finger on the row's switch: press and release at its centre.
void flipSwitch(platform::TableView *table, int row)
{
    platform::TableViewCell *cell = table->cellForRowAtIndexPath({0, row});
    // A missing cell and an accessory that is not a switch both end up as null, so the ASSERT
    // below covers the two.
    auto *control = cell ? qobject_cast<platform::Switch *>(cell->accessoryView()) : nullptr;
    ASSERT_TRUE(control) << "no switch in row " << row;
    const QPointF centre(control->width() / 2.0, control->height() / 2.0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Qt reports the buttons still held after the event, so a press carries the left button
        // and a release carries none. The events are sent straight to the switch, which handles
        // them before sendEvent() returns.
        QMouseEvent event(type, centre, control->mapToGlobal(centre), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &event);
    }
    QApplication::processEvents();
}
} // namespace

// Reaches the recording settings the way a user does, through the menu, and flips both switches.
// Each must write its own setting alone, and the step switch must also announce itself so that the
// map behind it can follow.
TEST_F(MainMapTest, RecordingSettingsSwitchPauseAndStepsFromTheMoreSettingsMenu)
{
    SettingManager &settings = SettingManager::defaultManager();
    settings.setAutoPauseSwitch(true);
    settings.setAutoRecordingStep(true);
    openMainMap();
    QXSportActivity *ring = screen->sportActivity();
    ASSERT_TRUE(ring);
    ASSERT_TRUE(ring->isVisibleTo(screen->view()));

    auto *more = new MoreSettingViewController;
    screen->navigationController()->pushViewController(more, false);
    drain();
    const auto &items = more->items();
    // The row is searched for by its key, so the test keeps working when the menu gains or
    // reorders entries; its distance from the start is then the row number to select.
    const auto entry = std::find_if(items.begin(), items.end(), [](const QVariant &row) {
        return row.toMap().value(QStringLiteral("menuItem")) == QStringLiteral("recording_setting");
    });
    ASSERT_NE(entry, items.end());
    more->didSelectRowAtIndexPath(more->tableView(), {0, int(entry - items.begin())});
    drain();
    auto *recording = dynamic_cast<RecordingSettingViewController *>(screen->navigationController()->topViewController());
    ASSERT_TRUE(recording);
    EXPECT_EQ(recording->title(), QStringLiteral("记录设置"));
    ASSERT_EQ(recording->dataArr().size(), 2);
    EXPECT_EQ(recording->tableView()->numberOfSections(), 1);
    EXPECT_TRUE(recording->dataArr().at(0)->on);
    EXPECT_TRUE(recording->dataArr().at(1)->on);

    QList<bool> posted;
    // The observer writes into the local list by reference. It must therefore be removed before
    // the test ends, as the last line does, or a later notification would write to a list that is
    // gone.
    const platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe<RecordingStepSettingDidChangeNote>(
        [&posted](const RecordingStepSettingDidChangeNote &note) { posted.append(note.on); });
    flipSwitch(recording->tableView(), 0);
    EXPECT_FALSE(settings.autoPauseSwitch());
    EXPECT_TRUE(settings.autoRecordingStep()) << "each row writes only its own setting";
    // The pause switch is silent for listeners of the step setting; only the second row may add to
    // the list.
    EXPECT_TRUE(posted.isEmpty());

    flipSwitch(recording->tableView(), 1);
    EXPECT_FALSE(settings.autoRecordingStep());
    EXPECT_EQ(posted, (QList<bool>{false}));
    EXPECT_FALSE(ring->isVisibleTo(screen->view())) << "the map's step ring goes with the switch";
    flipSwitch(recording->tableView(), 1);
    EXPECT_EQ(posted, (QList<bool>{false, true}));
    EXPECT_TRUE(ring->isVisibleTo(screen->view()));
    platform::NotificationCenter::defaultCenter().removeObserver(token);
}

// With marks hidden, a new mark would give the user no sign of having been added. A temporary one
// is shown for a short time instead, and this test checks that it appears, disappears, and stays
// away when marks are visible.
TEST_F(MainMapTest, AMarkAddedWhileMarksAreHiddenShowsBriefly)
{
    openMainMap();
    feed(seconds++, 0);
    screen->chooseTrackWithTypeId(8);
    drain();
    screen->mapView()->setMarkPointDisplayStyle(QXMapView::MarkPointHidden);
    ASSERT_TRUE(screen->addMarkPointWithText(QStringLiteral("hidden"), std::nullopt, std::nullopt, true));
    ASSERT_TRUE(screen->temporaryMarkPoint());
    EXPECT_EQ(screen->temporaryMarkPoint()->pointType(), 11u);
    // The temporary mark is removed on the test clock and must be gone once three seconds have
    // passed.
    platform::Clock::advance(3.0);
    EXPECT_FALSE(screen->temporaryMarkPoint());

    screen->mapView()->setMarkPointDisplayStyle(QXMapView::MarkPointIconAndTitle);
    screen->addMarkPointWithText(QStringLiteral("shown"), std::nullopt, std::nullopt, true);
    EXPECT_FALSE(screen->temporaryMarkPoint()) << "with marks shown nothing animates";
    // Both marks are in the recording, the hidden one too: the temporary mark was only for
    // display, and its removal deletes nothing.
    EXPECT_EQ(recorder().allPlaceMarks().value_or(TrackPointDataList()).size(), 2);
}

// One and the same line is tagged anew before each call, so only the tag can account for a
// different width or colour.
TEST_F(MainMapTest, OverlaysAreDrawnByTheirTag)
{
    SettingManager::defaultManager().setOtherTrackLineWidth(2.5f);
    SettingManager::defaultManager().setRecordTrackLineColorHex(QStringLiteral("0xff0000ff"));
    openMainMap();
    auto line = std::make_shared<KRPolyline>(std::vector<platform::MapPoint>{{0, 0}, {10, 10}});
    struct TagCase { qint32 tag; double width; };
    // The long press line has a fixed width of 3, whatever the setting says, while the connector
    // takes its width from the setting. 2.5 has an exact float value, so it can be compared as a
    // double.
    for (const TagCase &c : {TagCase{TrackMainViewController::LongPressLine, 3}, TagCase{TrackMainViewController::RecordingConnector, 2.5}}) {
        setPolylineTag(*line, c.tag);
        auto renderer = std::dynamic_pointer_cast<platform::OverlayPathRenderer>(screen->rendererForOverlay(screen->mapView(), line.get()));
        ASSERT_TRUE(renderer) << c.tag;
        EXPECT_DOUBLE_EQ(renderer->lineWidth(), c.width) << c.tag;
    }
    setPolylineTag(*line, TrackMainViewController::RecordingConnector);
    auto connector = std::dynamic_pointer_cast<platform::OverlayPathRenderer>(screen->rendererForOverlay(screen->mapView(), line.get()));
    // The stored text reads as alpha, red, green, blue: ff, 00, 00, ff is opaque blue. Taken with
    // alpha last, the same digits would be red.
    EXPECT_EQ(connector->strokeColor(), QColor(0, 0, 255));
}
