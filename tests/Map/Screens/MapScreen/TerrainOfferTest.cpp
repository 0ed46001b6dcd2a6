/*
 * Checks when a map screen offers to download the terrain data, contours and road network, for the
 * tile under a coordinate. Each test fills the shared contour and road managers from one small
 * catalogue, opens a screen, and either runs the check directly or lets the delayed check after a
 * map move run. The resulting prompt is then read, cancelled or confirmed. Settings, offered marks
 * and the reachability override are held outside the screens, so one test or case can affect the
 * next. They are therefore set before a screen opens, and the network is put back to Wi-Fi after a
 * test changes it.
 */
#include "Map/Kit/Screens/MapScreenTestSupport.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Screens/MapScreen/RoadContourRemindView.h"
#include "Map/Services/Terrain/ContourConfigDataManager.h"
#include "Map/Services/Terrain/QXXMLParser.h"
#include "Map/Services/Terrain/RoadNetworkConfigDataManager.h"
#include "Map/Services/Terrain/RoadNetworkDownloadManger.h"
#include "Map/Services/Terrain/TifFileDownloadManager.h"
#include "Platform/Foundation/Clock.h"
#include "Controls/Overlays/ShownMessages.h"
#include "support/TestUtilities.h"

#include <QCheckBox>
#include <QCoreApplication>

using namespace map_screen_testing;
using testing_support::waitUntil;

namespace {

// Tile and block 301 cover the fixture's origin (40.05, 116.05).
const QByteArray kCatalogue = R"(<c>
  <row Fid="301" TSize="1048576" XMin="116" XMax="116.1" YMin="40" YMax="40.1" version="1"/>
  <row Fid="302" TSize="3000" XMin="116.1" XMax="116.2" YMin="40" YMax="40.1" version="1"/>
</c>)";

class TerrainOfferTest : public MapScreenTest
{
protected:
    void SetUp() override
    {
        MapScreenTest::SetUp();
        // The same catalogue is parsed once per type, so the contour and the road manager both
        // know a tile 301. That is why both remind IDs are expected to be 301 later on.
        for (int type : {0, 1}) {
            QXXMLParser parser(kCatalogue);
            parser.setType(type);
            ASSERT_TRUE(parser.startParser());
        }
        // Both switches live in a shared manager, and the once-only test leaves them off, so they
        // are turned on again before each test.
        SettingManager::defaultManager().setShouldDisplayContours(true);
        SettingManager::defaultManager().setShouldDisplayRoadNetwork(true);
    }

    static void markOffered(bool contour, bool road)
    {
        // The config is copied, changed and saved back; without the save the mark would stay in
        // the local copy. Both lookups are dereferenced unchecked, so the catalogue from SetUp()
        // must be loaded first.
        ContourConfig c = *ContourConfigDataManager::manager()->contourConfigWithFid(301);
        c.alreadyRemind = contour;
        ContourConfigDataManager::manager()->saveContourConfig(c);
        RoadNetworkConfig r = *RoadNetworkConfigDataManager::manager()->roadConfigWithGpsCoordinate(originPlus(0));
        r.alreadyRemind = road;
        RoadNetworkConfigDataManager::manager()->saveRoadNetworkConfig(r);
    }

    // The remind type on screen, 0 when nothing is offered; the offer is then cancelled.
    static int offeredAfterCheck(TestMapScreen &screen)
    {
        // Runs the check at once, without the one-second delay that follows a map move.
        screen.checkConfigurationToDownloadWithCoordinate(originPlus(0));
        QXAlertView *alert = screen.downloadRemindAlert();
        if (!alert)
            return 0;
        auto *content = qobject_cast<RoadContourRemindView *>(alert->contentView());
        // The types behave as bits: 1 for contours, 2 for roads, 3 for both. An alert with other
        // content gives -1, which can't be mistaken for "nothing offered" or for a real type.
        const int type = content ? content->remindType() : -1;
        alert->tapCancelButton();
        QCoreApplication::processEvents();
        return type;
    }
};

} // namespace

TEST_F(TerrainOfferTest, WhatIsOfferedDependsOnZoomSettingsMarksAndNetwork)
{
    struct Case
    {
        double zoom;
        bool contourOffered, roadOffered;
        bool contoursOn, roadsOn;
        bool reachable;
        int want;
        const char *why;
    };
    const Case cases[] = {
        {11, false, false, true, true, true, 3, "both layers on, nothing stored, nothing offered before"},
        {14, true, false, true, true, true, 2, "the contour tile was offered once already"},
        {11, false, false, true, false, true, 1, "the road layer is off"},
        {10, false, false, true, true, true, 0, "below level 11 nothing is offered"},
        {12, false, false, false, false, true, 0, "both layers off"},
        {12, false, false, true, true, false, 0, "no network: silently nothing"},
    };
    for (const Case &c : cases) {
        // Showing an offer marks the tile, so the marks are rewritten for each case. Without this
        // the first case, which offers both layers, would leave the contours marked and the third
        // case would get 0 instead of 1.
        markOffered(c.contourOffered, c.roadOffered);
        SettingManager::defaultManager().setShouldDisplayContours(c.contoursOn);
        SettingManager::defaultManager().setShouldDisplayRoadNetwork(c.roadsOn);
        // The flag is copied into the lambda, because the override stays installed after this
        // loop's case is gone.
        InternetReachability::setStatusOverride([reachable = c.reachable] {
            return reachable ? InternetReachability::ReachableViaWiFi : InternetReachability::NotReachable;
        });
        // Opening a screen schedules a check of its own, so marks, settings and network have to be
        // in place before this line.
        TestMapScreen *screen = openScreen(originPlus(0), c.zoom);
        EXPECT_EQ(offeredAfterCheck(*screen), c.want) << c.why;
    }
    InternetReachability::setStatusOverride([] { return InternetReachability::ReachableViaWiFi; });
}

TEST_F(TerrainOfferTest, AnOfferIsMadeOnceAndOnlyMapsIgnoringTheSettingAskAgainOncePerScreen)
{
    markOffered(false, false);
    TestMapScreen *screen = openScreen(originPlus(0), 13);
    screen->checkConfigurationToDownloadWithCoordinate(originPlus(0));
    QXAlertView *alert = screen->downloadRemindAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->titleLabel()->text(), QStringLiteral("提示"));
    auto *content = qobject_cast<RoadContourRemindView *>(alert->contentView());
    ASSERT_NE(content, nullptr);
    // Row 301 has a TSize of 1048576 bytes, and 1048576 / (1024 * 1024) = 1, so the label has to
    // show one megabyte. Either spelling of the number is accepted.
    EXPECT_TRUE(content->contourLabel()->text().contains(QStringLiteral("1.0M")) ||
                content->contourLabel()->text().contains(QStringLiteral("1M")))
        << content->contourLabel()->text().toStdString();
    testing_support::renderToPng(*windows.first(), QStringLiteral("Map/KorvaMapViewController-terrainOffer"));
    // Marked as soon as it shows, before any answer.
    EXPECT_TRUE(ContourConfigDataManager::manager()->contourConfigWithFid(301)->alreadyRemind);
    EXPECT_EQ(screen->lastContourRemindID(), 301);
    EXPECT_EQ(screen->lastRoadRemindID(), 301);
    alert->tapCancelButton();
    QCoreApplication::processEvents();
    EXPECT_EQ(offeredAfterCheck(*screen), 0) << "cancelled once, never offered again on an ordinary map";
    EXPECT_EQ(offeredAfterCheck(*openScreen(originPlus(0), 13)), 0) << "nor on another screen";

    // A terrain preview ignores the display setting: it offers again, once per screen.
    SettingManager::defaultManager().setShouldDisplayContours(false);
    SettingManager::defaultManager().setShouldDisplayRoadNetwork(false);
    TestMapScreen *preview = openScreen(originPlus(0), 13);
    // Both layers are switched off and both tiles are already marked, so only this flag can bring
    // the prompt back. It covers contours alone, hence type 1 and not 3.
    preview->mapView()->setIgnoreContourShouldDisplay(true);
    EXPECT_EQ(offeredAfterCheck(*preview), 1);
    // The stored mark was already set before the preview's first offer and did not stop it, so
    // this 0 has to come from what the screen itself remembers.
    EXPECT_EQ(offeredAfterCheck(*preview), 0) << "the same tile is not offered twice on one screen";
}

TEST_F(TerrainOfferTest, OnlyTheLastOfSeveralMovesIsCheckedOneSecondLater)
{
    markOffered(false, false);
    TestMapScreen *screen = openScreen(originPlus(0), 13);
    // Timeline in clock seconds: first move at 0, second at 0.5, nothing yet at 1.4, check at 1.5.
    // Had the second move not replaced the first one's check, that check would have run at 1.0 and
    // the prompt would be up at 1.4.
    screen->regionDidChangeAnimated(screen->mapView(), false);
    platform::Clock::advance(0.5);
    // Advancing the clock is followed by a round of events each time, so that a check that has
    // come due gets its chance to run before the state is read.
    QCoreApplication::processEvents();
    screen->regionDidChangeAnimated(screen->mapView(), false);
    platform::Clock::advance(0.9);
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->downloadRemindAlert(), nullptr) << "1.4 s after the first move, 0.9 s after the second";
    EXPECT_TRUE(screen->hasPendingDownloadCheck());
    platform::Clock::advance(0.1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen->hasPendingDownloadCheck());
    ASSERT_NE(screen->downloadRemindAlert(), nullptr);
    screen->downloadRemindAlert()->tapCancelButton();

    TestMapScreen *quiet = openScreen(originPlus(0), 13);
    quiet->mapView()->setIgnoreRemindDownload(true);
    platform::Clock::advance(1.0); // the check its opening scheduled has run
    QCoreApplication::processEvents();
    if (quiet->downloadRemindAlert())
        quiet->downloadRemindAlert()->tapCancelButton();
    // The check from opening was run out above, so a pending check seen here could only come from
    // this move.
    quiet->regionDidChangeAnimated(quiet->mapView(), false);
    EXPECT_FALSE(quiet->hasPendingDownloadCheck()) << "a map that suppresses offers schedules nothing";
}

TEST_F(TerrainOfferTest, ConfirmingWithNothingTickedKeepsThePromptAndATickQueuesTheTile)
{
    markOffered(false, false);
    // The corner 116.0, 40.1 and the width 0.1 match XMin, YMax and the extent of row 301, so the
    // served file covers the point being checked.
    serveFile(301, coneTiff(home(), 116.0, 40.1, 0.1, 250));
    TestMapScreen *screen = openScreen(originPlus(0), 13);
    screen->checkConfigurationToDownloadWithCoordinate(originPlus(0));
    QXAlertView *alert = screen->downloadRemindAlert();
    ASSERT_NE(alert, nullptr);
    auto *content = qobject_cast<RoadContourRemindView *>(alert->contentView());
    ASSERT_EQ(content->remindType(), RoadContourRemindView::Both);
    content->contourBox()->setChecked(false);
    content->roadBox()->setChecked(false);
    alert->tapOtherButton();
    // Compared by pointer: it must be the same prompt and not a new one, since alert and content
    // are used again below.
    EXPECT_EQ(screen->downloadRemindAlert(), alert) << "the prompt stays open";
    EXPECT_EQ(testing_support::lastShownMessage(screen->view()), QStringLiteral("请勾选一种数据下载，或者取消下载"));

    content->contourBox()->setChecked(true);
    alert->tapOtherButton();
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->downloadRemindAlert(), nullptr);
    // The download runs in the background, so the test waits up to 30 seconds for the map to
    // report full progress before it counts requests.
    ASSERT_TRUE(waitUntil([&] { return screen->mapView()->contourProgress() == 1.0; }, 30000));
    EXPECT_EQ(requestsFor(301), 1) << "only the ticked contour tile was fetched";
    EXPECT_TRUE(RoadNetworkDownloadManger::sharedInstance().downloadQueque().isEmpty());
}

TEST_F(TerrainOfferTest, TwoScreensBothFollowTheProgressOfOneContourDownload)
{
    serveFile(301, coneTiff(home(), 116.0, 40.1, 0.1, 250));
    TestMapScreen *first = openScreen(originPlus(0), 13);
    TestMapScreen *second = openScreen(originPlus(0), 13);
    TestMapScreen *leaving = openScreen(originPlus(0), 13);
    // Both ask before the tile is queued: it is fetched once and both follow it.
    first->checkToShouDongDownloadContourWithCoordinate(originPlus(0));
    second->checkToShouDongDownloadContourWithCoordinate(originPlus(0));
    // This screen was opened last, so removeLast() below closes exactly its window; the pointer
    // must not be used after that.
    leaving->downloadContourWithTifID(301);
    windows.removeLast(); // a screen that asked and then closed hears nothing, harmlessly

    ASSERT_TRUE(waitUntil(
        [&] {
            return first->mapView()->contourDownloadStatus() == 3 && second->mapView()->contourDownloadStatus() == 3;
        },
        30000));
    for (TestMapScreen *screen : {first, second}) {
        EXPECT_EQ(screen->mapView()->downloadingTifID(), 301);
        EXPECT_EQ(screen->mapView()->contourProgress(), 1.0);
    }
    // Three screens asked for tile 301, yet the server saw one request: the later ones joined the
    // download already queued.
    EXPECT_EQ(requestsFor(301), 1);

    // Without a network the manual download says so and queues nothing.
    InternetReachability::setStatusOverride([] { return InternetReachability::NotReachable; });
    first->checkToShouDongDownloadRoadNetworkWithCoordinate(originPlus(0));
    EXPECT_EQ(testing_support::lastShownMessage(first->view()), QStringLiteral("网络连接错误，请检查网络设置"));
    // Pending work is run first, so a download queued with a delay would show up in the queue
    // before it is checked.
    drain();
    EXPECT_TRUE(RoadNetworkDownloadManger::sharedInstance().downloadQueque().isEmpty());
    InternetReachability::setStatusOverride([] { return InternetReachability::ReachableViaWiFi; });
}
