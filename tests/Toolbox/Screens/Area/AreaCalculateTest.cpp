// Area measurement: the area of the corners on the WGS-84 ellipsoid (not the Mercator plane),
// the crossing test that refuses or flags a corner, the nine units and the result line, and
// the screen driven corner by corner on a map that draws in GCJ-02, with its unit screen.

#include "Toolbox/Logic/Area/AreaCalculateLogic.h"
#include "Toolbox/Screens/Area/AreaCalculateUnitViewController.h"
#include "Toolbox/Screens/Area/AreaCalculateViewController.h"
#include "Toolbox/Screens/Area/AreaDataAndUnitTableViewCell.h"

#include "Navigation/Services/Engine/PlaceViewsTestSupport.h"

#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Platform/Map/MapTileCompositor.h"
#include "Platform/Map/MapViewBase.h"
#include "Toolbox/ToolboxRoutes.h"
#include "Tracks/Services/Helpers/TrackHelper.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

using testing_support::lastShownMessage;
using testing_support::renderToPng;
namespace Area = AreaCalculateLogic;
using Coordinate = platform::LocationCoordinate2D;

namespace {

// Corners run south-west, south-east, north-east, north-west, so neighbours in the list are
// neighbours on the ring. The sizes are in degrees: for equal sides in metres dLon has to grow
// with latitude, to about twice dLat at 60 degrees.
QList<Coordinate> areaSquare(double lat, double lon, double dLat, double dLon)
{
    return {{lat, lon}, {lat, lon + dLon}, {lat + dLat, lon + dLon}, {lat + dLat, lon}};
}

// The area the old screen showed: the shoelace over Web-Mercator metres.
double mercatorShoelaceArea(const QList<Coordinate> &corners)
{
    // Web-Mercator metres per degree of longitude, about 111319.49: half the width of the
    // projected world divided by 180 degrees.
    const double k = 20037508.3427892 / 180;
    double sum = 0;
    const qsizetype n = corners.size();
    for (qsizetype i = 0; i < n; ++i) {
        const Coordinate &c = corners[i];
        // Mercator northing: the logarithm of the tangent of 45 degrees plus half the latitude,
        // turned into degrees and then into metres. At latitude 0 the tangent is 1 and y is 0;
        // towards the poles it grows without bound.
        const double y = std::log(std::tan((c.latitude + 90) * M_PI / 360)) / (M_PI / 180) * k;
        // Each corner's y is multiplied by the x difference of its two neighbours. Adding n before
        // the modulo keeps the index of the first corner's predecessor from going negative; the
        // last corner wraps to the first, which closes the ring.
        sum += y * (corners[(i + n - 1) % n].longitude * k - corners[(i + 1) % n].longitude * k);
    }
    // The sum is twice the signed area, and its sign depends on the direction of the ring, hence
    // the absolute value and the half. An empty list gives 0.
    return std::abs(sum) / 2;
}

} // namespace

// ---- the area ---------------------------------------------------------------------------------

// Expected values are the geodesic polygon areas of GeographicLib for the same corners; the
// squares' sides are 100 m (10 km) along the meridian and the parallel.
struct AreaPolygonCase
{
    QList<Coordinate> corners;
    // Expected area in square metres; it also scales the tolerance.
    double geodesic;
    const char *why;
};

TEST(AreaCalculateLogicTest, AreaIsTheGeodesicAreaOnTheEllipsoid)
{
    // The larger square at 60 degrees falls about 0.14 percent short of 10 km by 10 km because its
    // northern side is shorter than its southern one. The last ring spans only 0.001268 degrees of
    // longitude across the 180 degree line; subtracting the longitudes without wrapping would make
    // it almost a full circle.
    const AreaPolygonCase cases[] = {
        {areaSquare(0, 114, 0.000904369, 0.000898315), 9999.991562, "100 m square on the equator"},
        {areaSquare(60, 114, 0.000897567, 0.001792115), 9999.866488, "100 m square at 60 degrees north"},
        {areaSquare(60, 114, 0.089756093, 0.179211026), 99864174.451981, "10 km square at 60 degrees north"},
        {areaSquare(0, 114, 0.009043695, 0.008983153), 1000000.041076, "1 km square on the equator"},
        {{{-45, 179.9995}, {-45, -179.999231718}, {-44.999100167, -179.999231718}, {-44.999100167, 179.9995}},
         10000.083707, "100 m square across the antimeridian in the south"},
    };
    for (const AreaPolygonCase &c : cases) {
        const double area = Area::getAreaWithPoints(c.corners);
        // The tolerance is relative, one part in a million: about 0.01 m² for a 100 m square and
        // about 100 m² for the 10 km one.
        EXPECT_NEAR(area, c.geodesic, c.geodesic * 1e-6) << c.why;
        // The same ring walked backwards must give the same positive area, since a user may place
        // corners in either direction.
        QList<Coordinate> reversed(c.corners.rbegin(), c.corners.rend());
        EXPECT_NEAR(Area::getAreaWithPoints(reversed), area, area * 1e-9) << c.why << ": either way round";
    }
    // The plane of the map overstates it by about sec² of the latitude: four times at 60 degrees.
    const QList<Coordinate> north = areaSquare(60, 114, 0.000897567, 0.001792115);
    // The secant of 60 degrees is 2, so the factor is about 4. The margin of 0.02 is needed
    // because the Mercator plane is built on a sphere and the measured area on the ellipsoid.
    EXPECT_NEAR(mercatorShoelaceArea(north) / Area::getAreaWithPoints(north), 4, 0.02);
}

TEST(AreaCalculateLogicTest, FewerThanThreeOrRepeatedCornersHaveNoArea)
{
    // No corners and two corners give exactly 0. The repeated corner below makes three, so it is
    // allowed a rounding error.
    EXPECT_EQ(Area::getAreaWithPoints({}), 0);
    EXPECT_EQ(Area::getAreaWithPoints({{30, 114}, {30.001, 114}}), 0);
    EXPECT_NEAR(Area::getAreaWithPoints({{30, 114}, {30.001, 114}, {30.001, 114}}), 0, 1e-6) << "third on the second";
    // Half of the equator square from the table above, cut along its diagonal: about 4999.996 m².
    const double triangle = Area::getAreaWithPoints({{0, 114}, {0, 114.000898315}, {0.000904369, 114.000898315}});
    EXPECT_NEAR(triangle, 9999.991562 / 2, 0.01);
}

// ---- the crossing test -----------------------------------------------------------------------

struct AreaSegmentCase
{
    // One segment runs from a to b, the other from c to d.
    Coordinate a, b, c, d;
    bool meet;
    const char *why;
};

TEST(AreaCalculateLogicTest, SegmentsMeetWhenTheyCrossTouchOrOverlap)
{
    // Collinear pairs have zero cross products throughout, so only their extents tell overlap from
    // a gap. In the row with touching boxes the shared point (1, 0) lies on the second segment but
    // not on the first. The last row has cross products of about 1e-12, which a fixed tolerance
    // larger than that would mistake for collinear.
    const AreaSegmentCase cases[] = {
        {{0, 0}, {1, 1}, {0, 1}, {1, 0}, true, "an X"},
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false, "parallel and apart"},
        {{0, 0}, {1, 1}, {1, 1}, {2, 0}, true, "sharing an end"},
        {{0, 0}, {1, 0}, {0.5, 0}, {0.5, 1}, true, "an end on the other segment"},
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, true, "collinear and overlapping"},
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, false, "collinear and apart"},
        {{0, 0}, {1, 1}, {1, 0}, {2, -1}, false, "boxes touch, segments do not"},
        {{0, 0}, {0.000001, 0.000001}, {0, 0.000001}, {0.000001, 0}, true, "a crossing a few centimetres across"},
    };
    for (const AreaSegmentCase &c : cases) {
        EXPECT_EQ(Area::isIntersectWithaaPoint(c.a, c.b, c.c, c.d), c.meet) << c.why;
        // The answer may not depend on which segment is named first.
        EXPECT_EQ(Area::isIntersectWithaaPoint(c.c, c.d, c.a, c.b), c.meet) << c.why << ", swapped";
    }
}

struct AreaCrossCase
{
    // The corners already accepted, in drawing order; the candidate would come after the last of
    // them.
    QList<Coordinate> corners;
    Coordinate candidate;
    // The result tells the two edges of a new corner apart: the one from the last corner to it,
    // and the closing one from it back to the first. The screen refuses a corner for the former
    // and keeps it without an area for the latter.
    Area::CrossResult want;
    const char *why;
};

TEST(AreaCalculateLogicTest, ANewCornerIsRefusedOrFlaggedByWhichEdgeCrosses)
{
    // The square (0,0) (0,1) (1,1) (1,0) in (latitude, longitude).
    const QList<Coordinate> three{{0, 0}, {0, 1}, {1, 1}};
    // Closing the square is no crossing although its two edges share ends with their neighbours,
    // which the segment test alone counts as meeting. For (0.5, 2) the closing edge passes
    // longitude 1 at latitude 0.25, on the second edge. For (0.5, 1.5) both edges cross the second
    // edge, at latitudes 0.667 and 0.333, and the new edge decides the result.
    const AreaCrossCase cases[] = {
        {{{0, 0}, {0, 1}}, {0, 0.5}, Area::NoCrossing, "the third corner is never tested, even back on the first edge"},
        {three, {1, 0}, Area::NoCrossing, "closing the square"},
        {three, {-1, 0.5}, Area::NewEdgeCrosses, "the new edge crosses the first edge"},
        {three, {0, 0.5}, Area::NewEdgeCrosses, "the new edge ends on the first edge"},
        {three, {0.5, 2}, Area::ClosingEdgeCrosses, "only the closing edge crosses the second edge"},
        {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0.5, 0.5}, Area::NoCrossing, "a fifth corner inside"},
        {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0.5, 1.5}, Area::NewEdgeCrosses, "a fifth corner across the second edge"},
    };
    for (const AreaCrossCase &c : cases)
        EXPECT_EQ(Area::hasCrossLineWithNewPoint(c.corners, c.candidate), c.want) << c.why;
}

// ---- units and texts --------------------------------------------------------------------------

TEST(AreaCalculateLogicTest, NineUnitsInTheOrderOfTheRows)
{
    // The order is part of the check, because the unit screen addresses units by row. The factor
    // is the number of square metres in one unit, so the value is the area divided by it: 20000 m²
    // make 2 公顷 or 30 亩.
    const struct
    {
        const char *name;
        double squareMetres;
    } want[] = {
        {"平方千米(Km²)", 1000000}, {"亩(mu)", 666.6666667},       {"顷(qing)", 66666.6666667},
        {"公顷(ha)", 10000},        {"平方米(m²)", 1},             {"英亩(acre)", 4046.8564224},
        {"平方英里(mi²)", 2589988.110336}, {"平方英尺(ft²)", 0.092903}, {"平方码(yd²)", 0.8361274},
    };
    const QList<AreaDataAndUnitModel> rows = Area::unitModels(20000);
    // Fatal, so that a shorter list stops here and is not read past its end.
    ASSERT_EQ(rows.size(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(rows[i].unitString(), QString::fromUtf8(want[i].name)) << i;
        EXPECT_DOUBLE_EQ(rows[i].unit(), want[i].squareMetres) << i;
        EXPECT_DOUBLE_EQ(rows[i].value(), 20000 / want[i].squareMetres) << i;
    }
}

TEST(AreaCalculateLogicTest, TheResultLinePicksTheUnitBySizeUnlessOneIsChosen)
{
    // A unit of 0 with an empty name means that nothing was chosen. The limit is exclusive: 100000
    // stays in square metres, while 100000.5 is divided by 1000000 and printed with three decimals
    // as 0.100. The last row shows that a choice needs both the factor and the name.
    const struct
    {
        double area, unit;
        const char *unitString, *want, *why;
    } cases[] = {
        {10000, 0, "", "10000.000 平方米(m²)    >", "small areas in square metres"},
        {100000, 0, "", "100000.000 平方米(m²)    >", "exactly 100000 m² stays in square metres"},
        {100000.5, 0, "", "0.100 平方千米(Km²)    >", "anything larger in square kilometres"},
        {0, 0, "", "0.000 平方米(m²)    >", "a flat polygon"},
        {20000, 666.6666667, "亩(mu)", "30.000 亩(mu)    >", "a chosen unit"},
        {20000, 666.6666667, "", "20000.000 平方米(m²)    >", "a factor without a name is no choice"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Area::resultText(c.area, c.unit, QString::fromUtf8(c.unitString)), QString::fromUtf8(c.want)) << c.why;
}

TEST(AreaCalculateLogicTest, DistanceAndScreenDirectionTexts)
{
    // Below 1000 whole metres are shown, from 1000 on kilometres with one decimal: 12345 becomes
    // 12.3km.
    EXPECT_EQ(Area::meterString(999.4), QStringLiteral("999m"));
    EXPECT_EQ(Area::meterString(1000), QStringLiteral("1.0km"));
    EXPECT_EQ(Area::meterString(12345), QStringLiteral("12.3km"));
    // Screen y grows downwards, so a negative y lies above; degrees run clockwise from straight
    // up. The last point is at 315.03 degrees and gives 315. Cutting the decimals before the wrap
    // into 0 to 360 would turn -44.97 into -44 and then into 316. Two equal points have no
    // direction and give 0.
    const struct
    {
        QPointF to;
        int degrees;
        const char *why;
    } cases[] = {
        {{0, -10}, 0, "straight above"}, {{10, 0}, 90, "to the right"}, {{0, 10}, 180, "straight below"},
        {{-10, 0}, 270, "to the left"},  {{10, -10}, 45, "up and right"}, {{0, 0}, 0, "the same point"},
        {{-10, -10.01}, 315, "truncated toward zero"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Area::bearingOnScreen(QPointF(0, 0), c.to), c.degrees) << c.why;
}

// ---- the screen -------------------------------------------------------------------------------

class AreaCalculateScreenTest : public PlaceViewsTest
{
protected:
    // A corner of the test square near Wuhan, metres north and east of its south-west corner.
    static constexpr Coordinate kOrigin{30.5512, 114.3321};

    // The converter and the map source are set before the screen is opened, so it starts out on a
    // GCJ-02 map.
    void SetUp() override
    {
        PlaceViewsTest::SetUp();
        ScreenRoutes::install();
        // As start-up links it: the route manager's edges are drawn in the map's system too.
        TrackHelper::setMapCoordinateConverter([](const QGeoCoordinate &gps, quint64 system) {
            // The converter takes and returns the route code's coordinate type, so the position is
            // repacked on the way in and out. The corners and the edges between them then go
            // through the same conversion and meet on the map.
            const Coordinate c = KRLocationConverter::mapCoordinateFromGpsCoordinate({gps.latitude(), gps.longitude()},
                                                                                     quint32(system));
            return QGeoCoordinate(c.latitude, c.longitude);
        });
        // The map draws in GCJ-02: the corners are kept in it, the area comes from WGS-84.
        source = makeSource(1);
        KRMapViewData::sharedInstance().setMapSource(source);
        root = new platform::ViewController;
        navigation = show(root);
        // The screen is opened through its route, as the app does, and then picked up from the top
        // of the navigation stack.
        ToolboxRoutes::shared().openAreaCalculation(root);
        QApplication::processEvents();
        screen = qobject_cast<AreaCalculateViewController *>(navigation->topViewController());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // screen without a check of their own.
        ASSERT_NE(screen, nullptr);
        screen->setCoordiante(kOrigin);
        screen->mapView()->setZoomLevel(17);
        QApplication::processEvents();
    }

    // Gives the WGS-84 position the stated metres north and east of the origin; negative numbers
    // go south and west.
    static Coordinate at(double north, double east) { return navtest::offset(kOrigin, north, east); }
    // Takes a WGS-84 position and converts it to the system of the map source before centring,
    // because the map's centre is in GCJ-02. Passing it unconverted would put the corner at
    // another place on the ground.
    void moveTo(const Coordinate &gps)
    {
        screen->mapView()->setCenterCoordinate(
            KRLocationConverter::mapCoordinateFromGpsCoordinate(gps, screen->mapView()->mapSource()->coordinateSystem()), false);
        QApplication::processEvents();
        // Refreshes the marker's label and the dashed line by hand, so that the test sees their
        // new state without waiting.
        screen->timeRefreshCenterAndLine();
    }
    // A corner is taken from the centre of the map, so the map is moved there first and the button
    // pressed afterwards.
    void addAt(double north, double east)
    {
        moveTo(at(north, east));
        screen->addButton()->click();
        QApplication::processEvents();
    }
    qsizetype corners() const { return screen->drawRouteController().points().size(); }
    QString result() const { return screen->remindLab()->text(); }
    // Tiles and line drawings come from the background queues.
    static void drain()
    {
        // Repeated, since the events handled after one wait may start new background work or bring
        // further results.
        for (int i = 0; i < 3; ++i) {
            platform::Dispatch::waitForGlobalQueues(5000);
            QApplication::processEvents();
        }
    }
    void waitForMaps()
    {
        testing_support::waitUntil([&] {
            drain();
            // Hidden maps are passed over, so tiles pending on one of them do not hold up the
            // wait.
            for (platform::MapViewBase *map : m_window->findChildren<platform::MapViewBase *>())
                if (map->isVisible() && map->tileCompositor().pendingCount() > 0)
                    return false;
            return true;
        });
        // Handles what the last finished tiles queued, so the picture taken next includes them.
        drain();
    }

    platform::ViewController *root = nullptr;
    platform::NavigationController *navigation = nullptr;
    AreaCalculateViewController *screen = nullptr;
};

TEST_F(AreaCalculateScreenTest, CornersBuildThePolygonAndItsAreaFromWgs84)
{
    EXPECT_EQ(screen->title(), QStringLiteral("面积计算"));
    EXPECT_EQ(screen->confirmButton(), nullptr) << "the picker's confirm button is gone";
    EXPECT_FALSE(screen->centerImageView()->isVisibleTo(screen->view())) << "the picker's marker gives way to ours";
    EXPECT_EQ(result(), QStringLiteral("拖动地图，点击图标或“添加”确定点(至少3个点)"));
    EXPECT_FALSE(screen->centerLabel()->isVisibleTo(screen->centerView()));
    // With no corner yet there is nothing to draw the guiding line from.
    EXPECT_EQ(screen->centerline(), nullptr);

    addAt(0, 0);
    moveTo(at(0, 100));
    // GCJ-02 bends the parallel a little on screen: the direction truncates to 89 or 90.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^100m\\((89|90)º\\)$")).match(screen->centerLabel()->text()).hasMatch())
        << screen->centerLabel()->text().toStdString();
    // One corner is enough for the dashed line, which leads from it to the centre of the map; the
    // label above gives the length and direction of that line.
    ASSERT_NE(screen->centerline(), nullptr);
    EXPECT_EQ(screen->centerline()->lineDashPattern(), (QList<double>{7, 7}));
    screen->addButton()->click();
    EXPECT_EQ(corners(), 2);
    EXPECT_EQ(screen->mapAreaOverlay(), nullptr) << "no polygon below three corners";
    EXPECT_EQ(result(), QStringLiteral("拖动地图，点击图标或“添加”确定点(至少3个点)"));

    addAt(100, 100);
    ASSERT_NE(screen->mapAreaOverlay(), nullptr);
    EXPECT_EQ(screen->mapAreaOverlay()->pointCount(), 3);
    // The expected areas are computed from the WGS-84 positions themselves. The first three make
    // the triangle, about half of the full square's 10000 m².
    const QList<Coordinate> square{at(0, 0), at(0, 100), at(100, 100), at(100, 0)};
    const double triangle = Area::getAreaWithPoints(square.mid(0, 3));
    EXPECT_NEAR(screen->area(), triangle, triangle * 1e-3) << "measured on the WGS-84 corners, not the GCJ-02 ones";
    EXPECT_EQ(result(), Area::resultText(screen->area(), 0, {}));

    // The marker itself adds a corner too.
    moveTo(at(100, 0));
    // Clicks halfway across the marker view and 5 pixels above its lower edge, without using the
    // add button.
    QTest::mouseClick(screen->centerView(), Qt::LeftButton, {}, QPoint(screen->centerView()->width() / 2,
                                                                     screen->centerView()->height() - 5));
    QApplication::processEvents();
    ASSERT_EQ(corners(), 4);
    EXPECT_NEAR(screen->area(), Area::getAreaWithPoints(square), 2);
    // Near 30.55 degrees north the Mercator plane enlarges areas by about 1.35, far outside the
    // margin of 100, so a result measured on the plane fails here.
    EXPECT_NEAR(screen->area(), 10000, 100) << "about 100 m a side, not the 13500 m² of the map's plane";
    EXPECT_TRUE(result().endsWith(QStringLiteral(" 平方米(m²)    >"))) << result().toStdString();

    // Four corners give three edges; the closing edge is not among these lines.
    EXPECT_EQ(screen->drawRouteController().trackLineArray().size(), 3) << "an edge between each two corners";
    moveTo(at(50, 50));
    waitForMaps();
    renderToPng(*m_window, QStringLiteral("Toolbox/AreaCalculateViewController"));

    // Undo takes the newest corner with its part of the polygon.
    screen->undoButton()->click();
    EXPECT_EQ(corners(), 3);
    EXPECT_NEAR(screen->area(), triangle, triangle * 1e-3);
    // Going from three corners to two removes the polygon and sets the area and the result line
    // back to their starting state.
    screen->deleteTheLastPoint();
    EXPECT_EQ(screen->mapAreaOverlay(), nullptr);
    EXPECT_EQ(screen->area(), 0);
    EXPECT_EQ(result(), QStringLiteral("拖动地图，点击图标或“添加”确定点(至少3个点)"));
    screen->remindLabTap();
    EXPECT_EQ(navigation->topViewController(), screen) << "no area, no unit screen";
}

TEST_F(AreaCalculateScreenTest, CrossingCornersAreRefusedOrLeaveThePolygonWithoutArea)
{
    addAt(0, 0);
    addAt(0, 100);
    addAt(100, 100);
    // A fourth corner whose new edge crosses the first edge.
    addAt(-50, 50);
    EXPECT_EQ(corners(), 3) << "refused";
    EXPECT_EQ(lastShownMessage(screen->view()), QStringLiteral("不可绘制相交的线段"));
    // One whose closing edge crosses the second edge stays, without an area.
    addAt(50, 200);
    // The edge back from (50, 200) to the origin passes 100 m east at 25 m north, on the second
    // edge. Only the closing edge is at fault, and a further corner replaces it, which is why this
    // corner may stay.
    EXPECT_EQ(corners(), 4);
    EXPECT_EQ(result(), QStringLiteral("请继续绘制，保证所有实线不相交"));
    EXPECT_EQ(screen->area(), 0);
    screen->remindLabTap();
    EXPECT_EQ(navigation->topViewController(), screen);
    // A corner that closes the ring cleanly gives the area back: 12500 m² of this pentagon.
    addAt(-50, 200);
    EXPECT_EQ(corners(), 5);
    // The new closing edge runs from (-50, 200) to the origin below the first edge and meets
    // nothing. The margin of 125 is one percent.
    EXPECT_NEAR(screen->area(), 12500, 125);
    // Undoing it leaves the crossing ring again: no area, not the area of a crossed ring.
    screen->deleteTheLastPoint();
    // The state is worked out anew for the remaining four corners: the closing edge from (50, 200)
    // is back, and its crossing with it.
    EXPECT_EQ(result(), QStringLiteral("请继续绘制，保证所有实线不相交"));
    EXPECT_EQ(screen->area(), 0);
}

TEST_F(AreaCalculateScreenTest, TheUnitScreenListsEveryUnitAndSetsTheOneShown)
{
    addAt(0, 0);
    addAt(0, 100);
    addAt(100, 100);
    addAt(100, 0);
    // Kept before the unit screen opens, as the reference for what that screen shows and for the
    // result line afterwards.
    const double area = screen->area();
    // The tap opens the unit screen only because there is an area; with none the same tap stays on
    // this screen.
    QTest::mouseClick(screen->remindLab(), Qt::LeftButton);
    QApplication::processEvents();
    auto *units = qobject_cast<AreaCalculateUnitViewController *>(navigation->topViewController());
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->title(), QStringLiteral("面积"));
    EXPECT_DOUBLE_EQ(units->area(), area);
    platform::TableView *table = units->tableView();
    ASSERT_EQ(units->numberOfRowsInSection(table, 0), 9);
    // Section 0, row 1: the second unit in the fixed order of nine.
    auto *mu = qobject_cast<AreaDataAndUnitTableViewCell *>(units->cellForRowAtIndexPath(table, {0, 1}));
    ASSERT_NE(mu, nullptr);
    EXPECT_EQ(mu->titleLb()->text(), QString::asprintf("%.3f", area / 666.6666667));
    EXPECT_EQ(mu->subTitleLb()->text(), QStringLiteral("亩(mu)"));
    EXPECT_EQ(units->heightForRowAtIndexPath(table, {0, 1}), 44);
    renderToPng(*m_window, QStringLiteral("Toolbox/AreaCalculateUnitViewController"));

    // Choosing a row hands both the name and the factor back to the measuring screen; the result
    // line needs the two together to use the chosen unit.
    units->didSelectRowAtIndexPath(table, {0, 1});
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), screen) << "choosing a row goes back";
    EXPECT_EQ(screen->unitString(), QStringLiteral("亩(mu)"));
    EXPECT_DOUBLE_EQ(screen->unit(), 666.6666667);
    EXPECT_EQ(result(), QString::asprintf("%.3f ", area / 666.6666667) + QStringLiteral("亩(mu)    >"));
    // Later corners keep the chosen unit.
    addAt(150, -50);
    // The fifth corner north-west of the square crosses nothing and is accepted. The area grows to
    // about 12500 m², or 18.75 亩, so the line was written anew and still kept the unit.
    EXPECT_EQ(corners(), 5);
    EXPECT_TRUE(result().endsWith(QStringLiteral("亩(mu)    >"))) << result().toStdString();
}
