/*
 * Checks the measuring tool on a real main map and, separately, the geometry of its control bar.
 * The tool test adds points, takes them back one by one and clears them, comparing point types,
 * distance and map contents after the steps.
 */
#include "Navigation/Services/Engine/GuidanceTestSupport.h"

#include "Map/Services/Overlays/KRPolylineWrapper.h"
#include "Navigation/Kit/RoutePlanning/DrawRouteController.h"
#include "Navigation/Kit/RoutePlanning/RoutePointControlView.h"

namespace {

// Turns the points into image names, so one list comparison checks their number, order and types
// together.
QStringList kinds(const DrawRouteController &tool)
{
    QStringList names;
    for (const auto &point : tool.points())
        names << DrawRouteController::imageNameOfType(point->type());
    return names;
}

} // namespace

TEST_F(GuidanceTest, MeasuringToolTypesItsPointsAndNeverGoesNegative)
{
    openMainMap();
    DrawRouteController tool;
    tool.setMapView(screen->mapView());
    tool.addPointWithCoordinate(at(0));
    EXPECT_EQ(kinds(tool), QStringList{"anno_start.png"});
    EXPECT_EQ(tool.distance(), 0);
    tool.addPointWithCoordinate(at(100));
    EXPECT_EQ(kinds(tool), (QStringList{"anno_start.png", "anno_end.png"}));
    EXPECT_NEAR(tool.distance(), 100, 0.5);
    // The former end becomes a middle point, and the distance is the sum of the legs: 100 + 200 =
    // 300.
    tool.addPointWithCoordinate(at(300));
    EXPECT_EQ(kinds(tool), (QStringList{"anno_start.png", "anno_middle.png", "anno_end.png"}));
    EXPECT_NEAR(tool.distance(), 300, 0.5);
    ASSERT_TRUE(tool.polylineWrapper());
    EXPECT_EQ(tool.polylineWrapper()->polyline()->pointCount(), 3);

    // Removing the end must turn the middle point before it back into the end.
    tool.deleteLastPoint();
    EXPECT_EQ(kinds(tool), (QStringList{"anno_start.png", "anno_end.png"}));
    tool.deleteLastPoint();
    EXPECT_EQ(kinds(tool), QStringList{"anno_start.png"});
    EXPECT_EQ(tool.distance(), 0) << "one point has no length";
    tool.deleteLastPoint();
    // The list is already empty here, so this call checks that deleting from nothing is harmless.
    tool.deleteLastPoint();
    EXPECT_TRUE(tool.points().isEmpty());

    tool.addPointWithCoordinate(at(0));
    tool.addPointWithCoordinate(at(50));
    // Holds the line itself, so it can still be looked up among the overlays after clearing.
    const auto line = tool.polylineWrapper()->sharedPolyline();
    tool.clearPoints();
    EXPECT_EQ(tool.distance(), 0);
    EXPECT_FALSE(screen->mapView()->overlays().contains(line));
    for (const auto &a : screen->mapView()->annotations())
        EXPECT_FALSE(std::dynamic_pointer_cast<LinePointAnnotation>(a));
}

TEST(RoutePointControlViewTest, LaysOutTheLabelAndThreeButtonsWithEqualGaps)
{
    RoutePointControlView bar(QRect(0, 0, 375, 30));
    EXPECT_EQ(bar.distanceLabel()->text(), QStringLiteral("0m"));
    struct Case { QWidget *widget; int left, right; };
    // The widgets take 130 + 3 * 40 = 250 of the 375 width; the remaining 125 makes five gaps of
    // 25, counting both edges.
    const Case cases[] = {
        {bar.distanceLabel(), 25, 155}, {bar.deleteButton(), 180, 220}, {bar.clearButton(), 245, 285}, {bar.cancelButton(), 310, 350}};
    for (const Case &c : cases) {
        EXPECT_EQ(c.widget->geometry().left(), c.left);
        // QRect::right() is left + width - 1, so one is added to get the true edge.
        EXPECT_EQ(c.widget->geometry().right() + 1, c.right);
    }
    EXPECT_EQ(bar.deleteButton()->property("tag").toInt(), 321);
    EXPECT_EQ(bar.cancelButton()->property("tag").toInt(), 323);
}
