/*
 * Checks the screen that shows a single location as a pin on a map with an information panel below
 * it. The location is set before the view loads, and is turned into a pin, a map centre and the
 * panel's target point once the screen opens. Setting another location later has to update all
 * three together. The tests also cover pin conversion for the different map systems, a location
 * outside the valid range, and the panel's button that opens nearby tracks. The panel's altitude
 * request is replaced for each test, so no height is fetched.
 */
#include "Navigation/Services/Engine/SearchViewsTestSupport.h"

#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Navigation/Screens/SearchViews/MarkLocationViewController.h"
#include "Points/Screens/Location/LocationBottomView.h"
#include "Tracks/Screens/Discover/NearestTracksViewController.h"

#include <QPushButton>

namespace {
// The points lie 0.078 degrees apart in longitude, far more than the tolerances below, so a pin or
// centre left at the old place cannot pass for the new one.
const platform::LocationCoordinate2D kTower{30.5440, 114.3020};
const platform::LocationCoordinate2D kLake{30.5600, 114.3800};
} // namespace

class MarkLocationScreenTest : public SearchScreenTest
{
protected:
    void SetUp() override
    {
        SearchScreenTest::SetUp();
        ScreenRoutes::install(); // the panel and the map type switch are other subsystems' views
        // The panel asks the server for a height it lacks; here the asks are only counted.
        m_altitudeRequest = LocationBottomView::altitudeRequest();
        // The completion argument is ignored, so the panel waits for a height that does not come
        // and keeps what it has.
        LocationBottomView::altitudeRequest() = [this](const platform::LocationCoordinate2D &c, auto) { altitudeAsks << c; };
    }
    void TearDown() override
    {
        SearchScreenTest::TearDown();
        // The counting lambda captures this fixture and must be replaced before the fixture goes
        // away. This happens after the base teardown, so requests made during that are still only
        // counted.
        LocationBottomView::altitudeRequest() = m_altitudeRequest;
    }

    MarkLocationViewController *open(const platform::LocationCoordinate2D &where)
    {
        auto *screen = new MarkLocationViewController;
        screen->setLocation(platform::Location(where.latitude, where.longitude));
        EXPECT_FALSE(screen->annotation()) << "before the view loads the location is only kept";
        return openScreen(screen);
    }
    static LocationBottomView *panel(MarkLocationViewController *screen)
    {
        return qobject_cast<LocationBottomView *>(screen->bottomView());
    }
    // Matches by pointer with the screen's current annotation, so other annotations on the map are
    // left out. A size of one means that the current pin was added exactly once.
    static QList<std::shared_ptr<platform::PointAnnotation>> pins(MarkLocationViewController *screen)
    {
        QList<std::shared_ptr<platform::PointAnnotation>> found;
        for (const platform::AnnotationPtr &a : screen->mapView()->annotations()) {
            if (auto pin = std::dynamic_pointer_cast<platform::PointAnnotation>(a); pin && pin == screen->annotation())
                found << pin;
        }
        return found;
    }

    QList<platform::LocationCoordinate2D> altitudeAsks;

private:
    std::function<void(const platform::LocationCoordinate2D &, std::function<void(qint32, const QString &, const QVariant &)>)>
        m_altitudeRequest;
};

TEST_F(MarkLocationScreenTest, PinsTheLocationCentredAtLevel13AboveThePanel)
{
    MarkLocationViewController *screen = open(kTower);
    EXPECT_EQ(screen->title(), QStringLiteral("位置信息"));
    ASSERT_EQ(pins(screen).size(), 1);
    EXPECT_EQ(pins(screen).first()->coordinate(), kTower);
    // The pin must match exactly, while the centre may differ by 1e-5 degrees, roughly a metre on
    // the ground.
    EXPECT_NEAR(screen->mapView()->centerCoordinate().latitude, kTower.latitude, 1e-5);
    EXPECT_NEAR(screen->mapView()->centerCoordinate().longitude, kTower.longitude, 1e-5);
    EXPECT_EQ(screen->mapView()->zoomLevel(), 13);
    ASSERT_TRUE(panel(screen));
    EXPECT_EQ(panel(screen)->targetPoint().coordinate(), kTower);
    EXPECT_EQ(screen->bottomView()->geometry(), QRect(0, 667 - 135, 375, 135));
    // QRect::bottom() is top + height - 1, hence the + 1. The panel starts at 667 - 135 = 532, so
    // the last row of the map is 531.
    EXPECT_EQ(screen->mapView()->geometry().bottom() + 1, screen->bottomView()->geometry().top()) << "the map ends at the panel";
    ASSERT_EQ(screen->mapView()->leftToolItems().size(), 2);
    EXPECT_TRUE(screen->mapView()->leftToolItems().first()->inherits("MapTypeSwitchItem")) << "the map type switch on top";
    testing_support::renderToPng(*windowWidget(), QStringLiteral("Navigation/MarkLocationViewController"));

    // A second location on the open screen moves the one pin, the centre and the panel.
    screen->setLocation(platform::Location(kLake.latitude, kLake.longitude));
    ASSERT_EQ(pins(screen).size(), 1);
    EXPECT_EQ(pins(screen).first()->coordinate(), kLake);
    EXPECT_NEAR(screen->mapView()->centerCoordinate().longitude, kLake.longitude, 1e-5);
    EXPECT_EQ(panel(screen)->targetPoint().coordinate(), kLake);
    // pins() only finds the current annotation and would miss a leftover one. This loop counts
    // whatever still stands at the old coordinate.
    int ours = 0;
    for (const platform::AnnotationPtr &a : screen->mapView()->annotations())
        ours += a->coordinate() == kTower;
    EXPECT_EQ(ours, 0) << "the first pin is gone";
}

TEST_F(MarkLocationScreenTest, PinStandsOnTheSameGroundInEveryMapSystem)
{
    for (quint32 system : {0u, 1u, 2u}) {
        SCOPED_TRACE(system);
        // The map source is chosen before the screen opens, so each round pins the same GPS point
        // on a new map and compares it with the converter's result for that system.
        useMapSource(system);
        MarkLocationViewController *screen = open(kTower);
        ASSERT_TRUE(screen->annotation());
        const auto want = KRLocationConverter::mapCoordinateFromGpsCoordinate(kTower, system);
        EXPECT_NEAR(screen->annotation()->coordinate().latitude, want.latitude, 1e-9);
        EXPECT_NEAR(screen->annotation()->coordinate().longitude, want.longitude, 1e-9);
    }
}

TEST_F(MarkLocationScreenTest, InvalidLocationPlacesNoPinButReachesThePanel)
{
    // Starting from a valid location gives the test a pin that has to disappear and a centre that
    // has to stay.
    MarkLocationViewController *screen = open(kTower);
    const platform::LocationCoordinate2D before = screen->mapView()->centerCoordinate();
    // Latitude 95 and longitude 200 are both out of range, the limits being 90 and 180. The panel
    // still receives the values unchanged.
    screen->setLocation(platform::Location(95.0, 200.0));
    EXPECT_FALSE(screen->annotation());
    EXPECT_TRUE(pins(screen).isEmpty());
    EXPECT_EQ(panel(screen)->targetPoint().coordinate().latitude, 95.0);
    EXPECT_NEAR(screen->mapView()->centerCoordinate().latitude, before.latitude, 1e-9) << "the map stays where it was";
}

TEST_F(MarkLocationScreenTest, SearchAroundOpensTheTracksNearestToTheLocation)
{
    MarkLocationViewController *screen = open(kTower);
    QPushButton *around = panel(screen)->searchAroundButton();
    ASSERT_TRUE(around->isVisible());
    EXPECT_FALSE(panel(screen)->sharedButton()->isVisible());
    around->click();
    drain();
    auto *nearest = qobject_cast<NearestTracksViewController *>(navigation()->topViewController());
    ASSERT_NE(nearest, nullptr) << "pushed onto the screen's own stack";
    EXPECT_EQ(nearest->title(), QStringLiteral("周边轨迹"));
    ASSERT_TRUE(nearest->targetLocation());
    EXPECT_EQ(*nearest->targetLocation(), kTower) << "the location shown, not the user's";

    // A new location on the screen is the one searched around.
    navigation()->popViewController(false);
    drain();
    screen->setLocation(platform::Location(kLake.latitude, kLake.longitude));
    around->click();
    drain();
    nearest = qobject_cast<NearestTracksViewController *>(navigation()->topViewController());
    ASSERT_NE(nearest, nullptr);
    // targetLocation() is optional, so comparing it with an optional also fails cleanly if no
    // location was passed on.
    EXPECT_EQ(nearest->targetLocation(), std::optional(kLake));
}
