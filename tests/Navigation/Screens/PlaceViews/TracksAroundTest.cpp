// The place screens open the cloud tracks around a point: the location page's "周边轨迹", the
// place results' cards and the main map's location panel.

#include "Map/Kit/MainMap/MainMapTestSupport.h"
#include "Navigation/Services/Engine/PlaceViewsTestSupport.h"

#include "Base/Text/ValueFormatting.h"
#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Core/Setting/SettingManager.h"
#include "Navigation/Screens/PlaceViews/LocationInfoView.h"
#include "Navigation/Screens/PlaceViews/LocationInfoViewController.h"
#include "Navigation/Kit/SearchViews/LocationSearchSowResultViewController.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/Screens/Discover/StartEndResultViewController.h"
#include "Tracks/Kit/Discover/TrackSearchResultViewController.h"

#include <QAbstractButton>

namespace {

// The tests expect exactly these values back from the opened screens, so the point must be handed
// on without any conversion.
const platform::LocationCoordinate2D kPoint{30.5512, 114.3321};

} // namespace

class LocationPageTracksAroundTest : public PlaceViewsTest
{
protected:
    // The base fixture is set up first. Installing the routes then fills the links through which
    // one screen creates another, such as makeTracksAround.
    void SetUp() override
    {
        PlaceViewsTest::SetUp();
        ScreenRoutes::install();
    }
};

// Opens the nearby tracks from the page's last button, once for a geocoded point and once for a
// point without an address, and checks the end point handed over.
TEST_F(LocationPageTracksAroundTest, NearbyTracksNameThePlaceByItsAddressOrItsCoordinate)
{
    struct Case
    {
        // The reply is what the geocoder returns, named picks the expectations below, and why is
        // printed on failure to show which case broke.
        QVariantMap reply;
        bool named;
        const char *why;
    };
    const Case cases[] = {
        {placetest::geocoderReply(QStringLiteral("湖北省武汉市武昌区中山路1号")), true, "geocoded: name and address are the address"},
        {QVariantMap{{"status", 1}}, false, "not geocoded: the coordinate with \"位置坐标\""},
    };
    for (const Case &c : cases) {
        // The second pass registers the same path again and relies on the newer reply being
        // served. Each pass also shows a new page, so no address is carried over.
        server().routeJson("GET", kGeocoder, c.reply);
        auto *page = new LocationInfoViewController;
        page->setCoordinate(kPoint);
        platform::NavigationController *navigation = show(page);
        // The address gets a value in both cases, even when the reply holds none, so this wait
        // also works for the point that is not geocoded.
        ASSERT_TRUE(waitFor([&] { return page->address().has_value(); })) << c.why;
        EXPECT_EQ(page->bottomTitles().last(), QStringLiteral("周边轨迹")) << c.why;

        // The button is addressed by its index, size minus one. The check of the last title just
        // above makes sure that this index is the nearby tracks button.
        page->bottomClickView(page->bottomBar(), int(page->bottomTitles().size()) - 1);
        QApplication::processEvents();
        auto *tracks = qobject_cast<StartEndResultViewController *>(navigation->topViewController());
        ASSERT_NE(tracks, nullptr) << c.why;
        EXPECT_EQ(tracks->title(), QStringLiteral("周边轨迹")) << c.why;
        // The place is passed as the end point only, and the start stays unset.
        EXPECT_FALSE(tracks->startPointModel().has_value()) << c.why;
        ASSERT_TRUE(tracks->endPointModel().has_value()) << c.why;
        const SearchStartEndModel &end = *tracks->endPointModel();
        EXPECT_DOUBLE_EQ(end.coordinate.latitude, kPoint.latitude) << c.why;
        EXPECT_DOUBLE_EQ(end.coordinate.longitude, kPoint.longitude) << c.why;
        if (c.named) {
            EXPECT_EQ(end.name, QStringLiteral("湖北省武汉市武昌区中山路1号")) << c.why;
            EXPECT_EQ(end.address, end.name) << c.why;
        } else {
            // The expected text is built with the coordinate format currently set, so the check
            // holds whichever format that is.
            const QString coordinate = StringMap::formatedStringFromCoordinate(
                kPoint.latitude, kPoint.longitude, int(SettingManager::defaultManager().jingweduFormat())).value_or(QString());
            EXPECT_EQ(end.name, coordinate) << c.why;
            EXPECT_EQ(end.address, QStringLiteral("位置坐标")) << c.why;
        }
    }
}

// Checks that installing the routes is what supplies the place cards with their way to the nearby
// tracks.
TEST_F(LocationPageTracksAroundTest, TheLaunchLetsThePlaceCardsSearchAroundTheirPlace)
{
    LocationSearchSowResultViewController::Links &links = LocationSearchSowResultViewController::links();
    // links() returns a reference to shared state, so a copy is kept and written back at the end
    // for the tests that follow.
    const LocationSearchSowResultViewController::Links before = links;
    // SetUp has already installed the routes. Emptying the links first proves that the call below
    // fills them again.
    links = {};
    ScreenRoutes::install();
    ASSERT_TRUE(links.makeTracksAround);
    // The controller is never pushed onto a navigation stack, so the test owns it and deletes it.
    std::unique_ptr<platform::ViewController> made(links.makeTracksAround(kPoint));
    auto *around = qobject_cast<TrackSearchResultViewController *>(made.get());
    ASSERT_NE(around, nullptr);
    EXPECT_EQ(around->searchType(), TrackSearchResultViewController::AroundPoint);
    EXPECT_EQ(around->title(), QStringLiteral("周边轨迹"));
    EXPECT_DOUBLE_EQ(around->searchCoordinate().latitude, kPoint.latitude);
    EXPECT_DOUBLE_EQ(around->searchCoordinate().longitude, kPoint.longitude);
    links = before;
}

// Adds nothing to the main map fixture except a suite name of its own.
class MainMapTracksAroundTest : public main_map_testing::MainMapTest
{
};

TEST_F(MainMapTracksAroundTest, ThePanelSearchesTheTracksAroundItsPoint)
{
    TrackMainViewController *map = openMainMap();
    // The panel is opened for a point away from the map's origin, so a search around the origin
    // itself would fail the latitude check at the end.
    map->showLocationInfoViewByCoordinate(map_screen_testing::originPlus(500), false);
    drain();
    auto *panel = qobject_cast<LocationInfoView *>(map->locationInfoView());
    ASSERT_NE(panel, nullptr);
    QAbstractButton *around = panel->buttonWithType(LocationInfoView::SearchAround);
    ASSERT_NE(around, nullptr);
    // isHidden tells whether the button itself was hidden. isVisible would also depend on its
    // parents being shown.
    EXPECT_FALSE(around->isHidden());

    const platform::LocationCoordinate2D g = map_screen_testing::originPlus(500);
    // Calls the map's handler for the panel button directly, with the same point the panel was
    // opened for, instead of sending a click.
    map->locationInfoViewDidClickButtonWithType(LocationInfoView::SearchAround, g);
    drain();
    auto *tracks = qobject_cast<TrackSearchResultViewController *>(map->navigationController()->topViewController());
    ASSERT_NE(tracks, nullptr);
    EXPECT_EQ(tracks->searchType(), TrackSearchResultViewController::AroundPoint);
    EXPECT_DOUBLE_EQ(tracks->searchCoordinate().latitude, g.latitude);
    EXPECT_TRUE(tracks->hidesBottomBarWhenPushed());
}
