#include "Platform/Map/AnnotationClustering.h"
#include "Platform/Map/AnnotationIndex.h"
#include "Platform/Map/MapCamera.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

MapCamera cameraAt(const LocationCoordinate2D &centre, double zoom, double heading, QSizeF size = {375, 667})
{
    MapCamera camera;
    camera.center = MapPointForCoordinate(centre);
    camera.zoomLevel = zoom;
    camera.heading = heading;
    camera.viewSize = size;
    return camera;
}

struct ConversionCase
{
    double zoom;
    double heading;
    QPointF point;
    const char *why;
};

const ConversionCase kConversions[] = {
    {2, 0, {0, 0}, "world view, corner"},
    {11.5, 30, {300, 120}, "fractional zoom, turned map"},
    {17, 90, {10, 650}, "street level, east up"},
    {20.75, 212.5, {187.5, 333.5}, "deeper than one point per map point, the centre itself"},
    {21, 359, {374, 1}, "the closest zoom, nearly north up"},
};

} // namespace

TEST(MapCamera, ViewPointsMapPointsAndCoordinatesRoundTripAtEveryZoomAndHeading)
{
    const LocationCoordinate2D centre{39.9042, 116.4074};
    for (const ConversionCase &c : kConversions) {
        const MapCamera camera = cameraAt(centre, c.zoom, c.heading);
        const MapPoint mapPoint = camera.mapPointForPoint(c.point);
        const QPointF back = camera.pointForMapPoint(mapPoint);
        EXPECT_NEAR(back.x(), c.point.x(), 1e-6) << c.why;
        EXPECT_NEAR(back.y(), c.point.y(), 1e-6) << c.why;
        const QPointF viaCoordinate = camera.pointForCoordinate(camera.coordinateForPoint(c.point));
        EXPECT_NEAR(viaCoordinate.x(), c.point.x(), 1e-4) << c.why;
        EXPECT_NEAR(viaCoordinate.y(), c.point.y(), 1e-4) << c.why;
        // The centre of the view is the camera's centre, whatever the zoom and heading.
        const QPointF middle = camera.pointForCoordinate(centre);
        EXPECT_NEAR(middle.x(), 187.5, 1e-6) << c.why;
        EXPECT_NEAR(middle.y(), 333.5, 1e-6) << c.why;
    }
}

TEST(MapCamera, TheHeadingPointsUpAndTheZoomScalesDistances)
{
    const LocationCoordinate2D centre{0, 0};
    // 256 points of map at level 20 are 256 screen points; each level doubles them.
    const MapCamera level20 = cameraAt(centre, 20, 0);
    const MapPoint east{level20.center.x + 100, level20.center.y};
    EXPECT_NEAR(level20.pointForMapPoint(east).x() - 187.5, 100, 1e-9);
    const MapCamera level18 = cameraAt(centre, 18, 0);
    EXPECT_NEAR(level18.pointForMapPoint(east).x() - 187.5, 25, 1e-9);

    // With heading 90 east is up; with 180 north is down.
    const QPointF eastUp = cameraAt(centre, 20, 90).pointForMapPoint(east);
    EXPECT_NEAR(eastUp.x(), 187.5, 1e-9);
    EXPECT_NEAR(eastUp.y(), 333.5 - 100, 1e-9);
    const MapPoint north{level20.center.x, level20.center.y - 50};
    EXPECT_NEAR(cameraAt(centre, 20, 180).pointForMapPoint(north).y(), 333.5 + 50, 1e-9);
}

TEST(MapCamera, FittingShowsTheRectInsideThePaddingAsLargeAsItGoes)
{
    const MapCamera start = cameraAt({30, 100}, 5, 0);
    const MapRect rect = MapRectForCoordinateRegion({{31.2, 121.5}, {0.2, 0.3}});
    const EdgeInsets padding{60, 10, 100, 30};
    const MapCamera fitted = start.fitting(rect, padding);
    const QRectF onScreen = fitted.rectForMapRect(rect);
    const QRectF allowed(padding.left, padding.top, 375 - padding.left - padding.right,
                         667 - padding.top - padding.bottom);
    EXPECT_GE(onScreen.left(), allowed.left() - 1e-6);
    EXPECT_LE(onScreen.right(), allowed.right() + 1e-6);
    EXPECT_GE(onScreen.top(), allowed.top() - 1e-6);
    EXPECT_LE(onScreen.bottom(), allowed.bottom() + 1e-6);
    // A wide rect meets the padding at both sides: no smaller than it must be.
    EXPECT_NEAR(onScreen.width(), allowed.width(), 1e-6);
    EXPECT_NEAR(onScreen.center().x(), allowed.center().x(), 1e-6);
    EXPECT_NEAR(onScreen.center().y(), allowed.center().y(), 1e-6);

    // A region with no latitude span fits by its longitude span alone: it fills the width.
    const MapCamera byWidth = start.fittingRegion({{31.2, 121.5}, {0, 0.05}});
    EXPECT_NEAR(byWidth.region().span.longitudeDelta, 0.05, 1e-9);
    EXPECT_NEAR(CoordinateForMapPoint(byWidth.center).latitude, 31.2, 1e-9);

    // A turned map fits the rect's turned extent.
    const MapCamera turned = cameraAt({30, 100}, 5, 45).fitting(rect);
    const QRectF turnedOnScreen = turned.rectForMapRect(rect);
    EXPECT_LE(turnedOnScreen.width(), 375 + 1e-6);
    EXPECT_LE(turnedOnScreen.height(), 667 + 1e-6);
}

TEST(MapCamera, NormalisingKeepsLimitsWrapsEastWestAndStopsAtThePoles)
{
    MapCamera camera = cameraAt({0, 0}, 25, -30);
    camera.center.x = -10;
    camera.normalise(3, 20);
    EXPECT_EQ(camera.zoomLevel, 20);
    EXPECT_DOUBLE_EQ(camera.heading, 330);
    EXPECT_NEAR(camera.center.x, kMapWorldEdge - 10, 1e-6);

    MapCamera polar = cameraAt({0, 0}, 4, 0);
    polar.center.y = 0; // the northern edge of the world
    polar.normalise(3, 20);
    // The view's top edge stops at the world's top edge.
    EXPECT_NEAR(polar.pointForMapPoint({polar.center.x, 0}).y(), 0, 1e-6);

    // Interpolating goes the short way round the world and round the compass.
    MapCamera from = cameraAt({0, 179}, 5, 350), to = cameraAt({0, -179}, 7, 10);
    const MapCamera half = MapCamera::interpolate(from, to, 0.5);
    EXPECT_NEAR(std::fmod(CoordinateForMapPoint(half.center).longitude + 360, 360), 180, 1e-6);
    EXPECT_DOUBLE_EQ(half.zoomLevel, 6);
    EXPECT_NEAR(std::fmod(half.heading + 360, 360), 0, 1e-9);
}

TEST(AnnotationIndex, FindsWhatARectHoldsAndFollowsMovedAnnotations)
{
    AnnotationIndex index;
    auto near = std::make_shared<PointAnnotation>(LocationCoordinate2D{39.90, 116.40});
    auto alsoNear = std::make_shared<PointAnnotation>(LocationCoordinate2D{39.91, 116.41});
    auto far = std::make_shared<PointAnnotation>(LocationCoordinate2D{-33.86, 151.20});
    for (const auto &a : {near, alsoNear, far})
        index.insert(a);
    const MapRect beijing = MapRectForCoordinateRegion({{39.905, 116.405}, {0.1, 0.1}});
    EXPECT_EQ(index.annotationsInMapRect(beijing).size(), 2u);
    // The whole world visits occupied cells only, and finds all.
    EXPECT_EQ(index.annotationsInMapRect(kMapRectWorld).size(), 3u);

    far->setCoordinate({39.92, 116.39});
    index.update(far.get());
    EXPECT_EQ(index.annotationsInMapRect(beijing).size(), 3u);
    index.remove(near.get());
    EXPECT_EQ(index.annotationsInMapRect(beijing).size(), 2u);
    EXPECT_FALSE(index.contains(near.get()));
}

namespace {

std::shared_ptr<PointAnnotation> tagged(double lat, double lon, const QString &tag)
{
    auto point = std::make_shared<PointAnnotation>(LocationCoordinate2D{lat, lon});
    point->setGroupTag(tag);
    return point;
}

} // namespace

TEST(GridClustering, MergesOneTagPerCellAndLeavesIgnoredAndOtherTagsAlone)
{
    // Cells of 0.1 degree: the first two marks share one, the alarm is in it too but of
    // another tag, the last mark is in the next cell.
    auto markA = tagged(39.901, 116.401, "10");
    auto markB = tagged(39.905, 116.409, "10");
    auto alarm = tagged(39.903, 116.403, "20");
    auto farMark = tagged(39.999, 116.501, "10");
    auto pinned = tagged(39.902, 116.402, "10");
    const std::vector<AnnotationPtr> all{markA, markB, alarm, farMark, pinned};

    GridClustering byTag = ClusterOnGrid(all, 0.1, true, {pinned.get()});
    ASSERT_EQ(byTag.clusters.size(), 1u);
    EXPECT_EQ(byTag.clusters[0]->memberCount(), 2);
    EXPECT_EQ(byTag.clusters[0]->groupTag(), "10");
    EXPECT_EQ(byTag.singles.size(), 3u) << "the alarm, the far mark and the pinned mark";
    // The cluster sits between its members.
    const LocationCoordinate2D c = byTag.clusters[0]->coordinate();
    EXPECT_GT(c.longitude, 116.401);
    EXPECT_LT(c.longitude, 116.409);

    GridClustering anyTag = ClusterOnGrid(all, 0.1, false, {pinned.get()});
    ASSERT_EQ(anyTag.clusters.size(), 1u);
    EXPECT_EQ(anyTag.clusters[0]->memberCount(), 3) << "without grouping the alarm joins the marks";

    // Smaller cells (a closer zoom) part the marks.
    EXPECT_TRUE(ClusterOnGrid(all, 0.001, true).clusters.empty());
}
