#include "Map/Services/Sources/KRMapViewTestSupport.h"

#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Screens/View/MapScaleBar.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Platform/Map/AnnotationView.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace map_view_testing;
using platform::AnnotationPtr;
using platform::LocationCoordinate2D;

namespace {

class KRMapViewRenderTest : public MapViewTest
{
};

const QColor kPinColour(250, 40, 200);
const QColor kClusterColour(255, 150, 0);
const QColor kSlow(230, 30, 30);
const QColor kFast(30, 200, 60);

QImage solid(QSize size, const QColor &colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

} // namespace

TEST_F(KRMapViewRenderTest, ConversionsRoundTripAtSeveralZoomsAndRotations)
{
    auto map = makeMap({40, 116}, 10, {375, 667});
    map->setRotateEnabled(true);
    const QPointF points[] = {{0, 0}, {187.5, 333.5}, {370, 20}, {12, 640}};
    for (double zoom : {3.0, 10.0, 15.0, 19.0}) {
        for (double heading : {0.0, 33.0, 90.0, 271.0}) {
            map->setZoomLevel(zoom);
            map->setRotation(heading);
            for (const QPointF &point : points) {
                const LocationCoordinate2D c = map->convertPointToCoordinateFromView(point);
                const QPointF back = map->convertCoordinateToPointToView(c);
                EXPECT_NEAR(back.x(), point.x(), 1e-3) << zoom << " " << heading;
                EXPECT_NEAR(back.y(), point.y(), 1e-3) << zoom << " " << heading;
            }
            // A region through a rect and back covers the same screen rect when north is up, at
            // zooms where the rect spans too little latitude for Mercator's stretch to show (a
            // region's centre is the middle latitude, not the middle of the projected rect).
            if (heading == 0 && zoom >= 10) {
                const QRectF rect(50, 100, 200, 150);
                const QRectF again = map->convertRegionToRectToView(map->convertRectToRegionFromView(rect));
                EXPECT_NEAR(again.left(), rect.left(), 0.5) << zoom;
                EXPECT_NEAR(again.bottom(), rect.bottom(), 0.5) << zoom;
            }
        }
    }
    // The zoom-limit helper's rect of a region is the projection of its corners.
    const platform::CoordinateRegion region{{40, 116}, {1, 2}};
    const platform::MapRect rect = KRMapView::MKMapRectForCoordinateRegion(region);
    const platform::MapPoint nw = platform::MapPointForCoordinate({40.5, 115});
    EXPECT_DOUBLE_EQ(rect.origin.x, nw.x);
    EXPECT_DOUBLE_EQ(rect.origin.y, nw.y);
}

TEST_F(KRMapViewRenderTest, AMapOfLoopbackTilesShowsATrackInTwoColoursMarksAClusterTheUserAndTheDecorations)
{
    feedFix({40.0, 116.0});
    auto map = makeMap({40.0, 116.0}, 14, {375, 667});
    RecordingMapDelegate delegate;
    delegate.makeView = [](const AnnotationPtr &annotation) {
        const bool cluster = dynamic_cast<platform::ClusterAnnotation *>(annotation.get()) != nullptr;
        auto *view = new platform::AnnotationView(annotation, cluster ? QStringLiteral("cluster") : QStringLiteral("pin"));
        view->setImage(solid(cluster ? QSize(24, 24) : QSize(14, 14), cluster ? kClusterColour : kPinColour));
        return view;
    };
    map->setDelegate(&delegate);

    // A track westward from the user: its first half slow (red), its second half fast (green).
    std::vector<LocationCoordinate2D> coordinates;
    std::vector<float> speeds;
    for (int i = 0; i <= 40; ++i) {
        coordinates.push_back({40.0 + 0.004, 116.0 - 0.0005 * i});
        speeds.push_back(i < 20 ? 0.f : 10.f);
    }
    auto track = std::shared_ptr<ValueAddedTrackPolyLine>(ValueAddedTrackPolyLine::polylineWithCoordinates(coordinates, speeds));
    track->setMinValueColor(kSlow, QColor(230, 200, 30), kFast);
    track->setMinValueReference(0, 5, 10);
    track->setLineStrokeWidth(6);
    map->addOverlay(track);

    auto mark = std::make_shared<platform::PointAnnotation>(LocationCoordinate2D{39.997, 116.006});
    map->addAnnotation(mark);
    KRAnnotationList grouped;
    for (int i = 0; i < 3; ++i) {
        auto member = std::make_shared<platform::PointAnnotation>(LocationCoordinate2D{40.006, 116.008});
        member->setGroupTag("10");
        grouped.append(member);
    }
    map->addAnnotationsToGroup(grouped, 10);
    map->reloadMapScaleView();
    settle(*map);
    QCoreApplication::processEvents();
    const QImage image(testing_support::renderToPng(*map, "Map/View/KRMapView-tiles-track-marks"));
    ASSERT_FALSE(image.isNull());
    const double dpr = image.width() / double(map->width());
    const auto at = [&](QPointF p) { return QPoint(int(p.x() * dpr), int(p.y() * dpr)); };

    // Tiles: a point away from everything shows the loopback colour of its tile.
    const QPointF plain(300, 600);
    const LocationCoordinate2D plainCoordinate = map->convertPointToCoordinateFromView(plain);
    const platform::MapPoint mp = platform::MapPointForCoordinate(plainCoordinate);
    const double tileSpan = platform::kMapWorldEdge / std::pow(2.0, 14);
    const QColor expectedTile = tileColour(qint64(mp.x / tileSpan), qint64(mp.y / tileSpan), 14);
    EXPECT_EQ(image.pixelColor(at(plain)), expectedTile);

    // The track: red along its slow half, green along its fast half.
    const QPointF slowPoint = map->convertCoordinateToPointToView(coordinates[8]);
    const QPointF fastPoint = map->convertCoordinateToPointToView(coordinates[32]);
    const QRect slowBox(at(slowPoint) - QPoint(4, 4), QSize(8, 8));
    const QRect fastBox(at(fastPoint) - QPoint(4, 4), QSize(8, 8));
    EXPECT_GT(countPixels(image, kSlow, 40, slowBox), 5) << "slow part red";
    EXPECT_EQ(countPixels(image, kFast, 40, slowBox), 0);
    EXPECT_GT(countPixels(image, kFast, 40, fastBox), 5) << "fast part green";

    // The mark where its coordinate is, and the three grouped points as one cluster.
    const QPointF markPoint = map->convertCoordinateToPointToView(mark->coordinate());
    EXPECT_GT(countPixels(image, kPinColour, 10, QRect(at(markPoint) - QPoint(5, 5), QSize(10, 10))), 40);
    ASSERT_EQ(map->baseMapView()->clusters().size(), 1u);
    const QPointF clusterPoint = map->convertCoordinateToPointToView(map->baseMapView()->clusters()[0]->coordinate());
    EXPECT_GT(countPixels(image, kClusterColour, 10, QRect(at(clusterPoint) - QPoint(8, 8), QSize(16, 16))), 150);

    // The user marker at the fix, the compass button at the top left, the scale bar at the bottom.
    ASSERT_TRUE(map->userLocationAnnotationView());
    const QPointF user = map->convertCoordinateToPointToView({40.0, 116.0});
    const QRectF marker = map->userLocationAnnotationView()->geometry();
    EXPECT_NEAR(marker.center().x(), user.x(), 2);
    EXPECT_NEAR(marker.center().y(), user.y(), 2);
    EXPECT_TRUE(map->compassButton()->isVisible());
    EXPECT_EQ(map->compassButton()->geometry(), QRect(10, 10, 40, 40));
    const QRect bar = map->mapScaleView()->geometry();
    EXPECT_EQ(bar, QRect(50, 667 - 26, 200, 16));
    const double barLength = map->meterPerRule() / map->meterPerPixel();
    const int y = bar.top() + 11 + 3;
    EXPECT_EQ(image.pixelColor(at(QPointF(bar.left() + barLength / 2, y))), QColor(Qt::white)) << "the bracket";
}
