/*
 * Checks what a KRMapView puts on its inner map for the points, lines and tiles it is given, by
 * reading the inner map's own lists back after a change. Points come from the view itself and from
 * KRMapViewData, which is shared between views, and may be merged into clusters or held back by a
 * hidden group. Overlays are checked for their order, the source of their renderer and replacement
 * in place. The last test sends taps and long presses to see which reach the delegate. A change to
 * the shared data shows up in maps that already exist.
 */
#include "Map/Services/Sources/KRMapViewTestSupport.h"

#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Overlays/KRPolylineWrapper.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Services/Terrain/KRPolyLine2ImageTileOverlay.h"
#include "Map/Services/Tiles/KRTileOverlay.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Platform/Map/AnnotationView.h"
#include "Platform/Map/PolylineRenderer.h"
#include "Platform/Map/TileOverlayRenderer.h"
#include "Points/Services/Model/InterestPointData.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <random>

using namespace map_view_testing;
using platform::AnnotationPtr;
using platform::LocationCoordinate2D;
using platform::PointAnnotation;

namespace {

class KRMapViewAnnotationsTest : public MapViewTest
{
};

std::shared_ptr<PointAnnotation> point(double lat, double lon, const QString &tag = {})
{
    auto made = std::make_shared<PointAnnotation>(LocationCoordinate2D{lat, lon});
    made->setGroupTag(tag);
    return made;
}

// What the inner map shows now: single annotations and the member counts of its clusters.
struct Shown
{
    // Everything that is not a cluster counts as a single, the user location marker included, so
    // tests that count singles turn the marker off first.
    int singles = 0;
    std::vector<qsizetype> clusters;
};

Shown shownOn(const KRMapView &map)
{
    Shown shown;
    for (const AnnotationPtr &annotation : map.baseMapView()->annotations()) {
        if (auto *cluster = dynamic_cast<platform::ClusterAnnotation *>(annotation.get()))
            shown.clusters.push_back(cluster->memberCount());
        else
            ++shown.singles;
    }
    return shown;
}

std::shared_ptr<KRPolyline> line(std::initializer_list<LocationCoordinate2D> coordinates)
{
    std::vector<platform::MapPoint> points;
    for (const LocationCoordinate2D &c : coordinates)
        points.push_back(platform::MapPointForCoordinate(c));
    return std::make_shared<KRPolyline>(points);
}

// Looks for the same object, not an equal one, both among the entries of the inner map and among
// the members of its clusters; a point swallowed by a cluster thus still counts as shown.
bool isShown(const KRMapView &map, const AnnotationPtr &annotation)
{
    for (const AnnotationPtr &shown : map.baseMapView()->annotations()) {
        if (shown == annotation)
            return true;
        if (auto *cluster = dynamic_cast<platform::ClusterAnnotation *>(shown.get()))
            for (const AnnotationPtr &member : cluster->members())
                if (member == annotation)
                    return true;
    }
    return false;
}

} // namespace

TEST_F(KRMapViewAnnotationsTest, UngroupedPointsStandAloneWhileGroupedPointsOfOneTagCluster)
{
    auto map = makeMap({40, 116}, 12);
    map->setShowsUserLocation(false);
    // Both points share place and tag, so nothing but the way they were added keeps them from
    // clustering.
    auto a = point(40.001, 116.001, "10"), b = point(40.001, 116.001, "10");
    map->addAnnotations({a, b});
    Shown shown = shownOn(*map);
    EXPECT_EQ(shown.singles, 2) << "added without clustering, both are shown";
    EXPECT_TRUE(shown.clusters.empty());

    // The three share one place and one group and differ by tag alone: c and d form the cluster of
    // two, and alarm stays single beside a and b, which makes three.
    auto c = point(40.002, 116.002, "10"), d = point(40.002, 116.002, "10"), alarm = point(40.002, 116.002, "20");
    map->addAnnotationsToGroup({c, d, alarm}, 10);
    shown = shownOn(*map);
    EXPECT_EQ(shown.singles, 3) << "the two ungrouped and the alarm of another tag";
    EXPECT_EQ(shown.clusters, std::vector<qsizetype>{2});

    // Ungrouped points may be clustered when the caller asks for it.
    map->removeAllAnnotations();
    map->addAnnotations({point(40.003, 116.003, "15"), point(40.003, 116.003, "15")}, true);
    EXPECT_EQ(shownOn(*map).clusters, std::vector<qsizetype>{2});
}

TEST_F(KRMapViewAnnotationsTest, CommonInterestPointsClusterAmongThemselvesAsMarksDo)
{
    auto map = makeMap({40, 116}, 12);
    map->setShowsUserLocation(false);
    InterestPointList interest;
    for (int i = 0; i < 3; ++i) {
        auto near = std::make_shared<InterestPointData>();
        near->setInterestPointID(100 + i);
        // The three lie at 40.0010, 40.0011 and 40.0012, close enough for one cluster; the far
        // point is about 0.03 degrees away in both directions.
        near->setCoordinate(40.001 + i * 0.0001, 116.001);
        interest.append(near);
    }
    auto far = std::make_shared<InterestPointData>();
    far->setInterestPointID(200);
    far->setCoordinate(40.03, 116.03);
    interest.append(far);
    KRMapViewData::addInterestPointsToCommonAnnotations(interest);
    // In the same cell: a common point of no tag, and marks of the view.
    auto plain = point(40.0012, 116.0012);
    KRMapViewData::sharedInstance().addAnnotations({plain});
    map->addAnnotationsToGroup({point(40.0011, 116.0011, "10"), point(40.0011, 116.0011, "10")}, 10);

    std::vector<std::pair<QString, qsizetype>> clusters;
    for (const AnnotationPtr &annotation : map->baseMapView()->annotations())
        if (auto *cluster = dynamic_cast<platform::ClusterAnnotation *>(annotation.get()))
            clusters.emplace_back(cluster->groupTag(), cluster->memberCount());
    // The inner map's order of clusters is not relied on: the pairs of tag and count are sorted,
    // and the expected list is written in that sorted order.
    std::sort(clusters.begin(), clusters.end());
    const std::vector<std::pair<QString, qsizetype>> expected{{"10", 2}, {KRMapViewData::kCommonInterestPointTag, 3}};
    EXPECT_EQ(clusters, expected) << "the three near points in one cluster, apart from the marks";
    EXPECT_EQ(shownOn(*map).singles, 2) << "the far interest point and the untagged common point";
    EXPECT_TRUE(isShown(*map, plain));
}

TEST_F(KRMapViewAnnotationsTest, TenThousandPointsClusterPerCellAndNeverAcrossGroupTags)
{
    auto map = makeMap({40, 116}, 10, {400, 400});
    map->setShowsUserLocation(false);
    // A fixed seed gives the same points on every run with the same standard library, so the
    // cluster count does not vary from run to run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> lat(39.8, 40.2), lon(115.8, 116.2);
    const QString tags[] = {"10", "15", "20"};
    KRAnnotationList points;
    // i % 3 deals the tags out in turn: 3334 points get "10" and 3333 each of the other two.
    for (int i = 0; i < 10000; ++i)
        points.append(point(lat(random), lon(random), tags[i % 3]));
    map->addAnnotationsToGroup(points, 10);

    // Counts the points behind the shown annotations: a single adds one and a cluster adds its
    // member count, so a lost or doubled point would shift the sum away from 10000.
    qsizetype members = 0;
    int clusters = 0;
    for (const AnnotationPtr &annotation : map->baseMapView()->annotations()) {
        auto *cluster = dynamic_cast<platform::ClusterAnnotation *>(annotation.get());
        if (!cluster) {
            ++members;
            continue;
        }
        ++clusters;
        members += cluster->memberCount();
        for (const AnnotationPtr &member : cluster->members())
            ASSERT_EQ(member->groupTag(), cluster->groupTag()) << "a cluster holds one tag";
    }
    EXPECT_EQ(members, 10000) << "every point is shown once, alone or in a cluster";
    // Cells are a tenth of the ~0.55 degrees on screen, so the 0.4-degree box covers 8 or 9
    // cells a side, each with dozens of points of every tag: one cluster per cell and tag.
    EXPECT_GE(clusters, 3 * 8 * 8 - 10);
    // The two bounds come to 182 and 243. A point that is alone of its tag in a cell makes no
    // cluster, and edge cells can be thinly filled, so the lower bound allows for ten fewer.
    EXPECT_LE(clusters, 3 * 9 * 9);

    map->hideAnnotationsInGroup(10);
    EXPECT_TRUE(map->baseMapView()->annotations().empty());
}

TEST_F(KRMapViewAnnotationsTest, HiddenGroupsStayHiddenAcrossReloadsForTheViewAndTheCommonData)
{
    auto map = makeMap({40, 116}, 12);
    auto own = point(40.01, 116.01, "10"), common = point(40.05, 116.05, "10");
    map->addAnnotationsToGroup({own}, 10);
    KRMapViewData::sharedInstance().addAnnotations({common}, 10);
    EXPECT_TRUE(isShown(*map, common)) << "the common change reloads the view";

    map->hideAnnotationsInGroup(10);
    map->hideAnnotationsInGroup(10);
    // A reload puts stored points back on the map, so the hidden state has to outlast it. The
    // common point is covered too, because the hidden group number also applies to shared data in
    // this view.
    map->reloadAnnotations();
    EXPECT_FALSE(isShown(*map, own));
    EXPECT_FALSE(isShown(*map, common));
    auto later = point(40.02, 116.02, "10");
    map->addAnnotationsToGroup({later}, 10);
    EXPECT_FALSE(isShown(*map, later)) << "stored, not shown, while its group is hidden";
    EXPECT_TRUE(map->annotationsInGroup(10).contains(later));

    map->showAnnotationsInGroup(10);
    EXPECT_FALSE(map->isGroupHidden(10)) << "one show undoes two hides";
    map->reloadAnnotations();
    for (const AnnotationPtr &annotation : {AnnotationPtr(own), AnnotationPtr(common), AnnotationPtr(later)})
        EXPECT_TRUE(isShown(*map, annotation));
}

TEST_F(KRMapViewAnnotationsTest, IgnoringCommonDataAndRemovingAllLeaveTheMarkerToBeShownAgain)
{
    feedFix({40, 116});
    auto map = makeMap({40, 116}, 12);
    ASSERT_TRUE(map->userLocationAnnotation());
    auto common = point(40.03, 116.03);
    KRMapViewData::sharedInstance().addAnnotations({common});
    EXPECT_TRUE(isShown(*map, common));

    map->setIgnoreCommonAnnotation(true);
    EXPECT_FALSE(isShown(*map, common));
    map->reloadAnnotations();
    EXPECT_FALSE(isShown(*map, common)) << "a reload shows only the view's own";
    map->setIgnoreCommonAnnotation(false);
    map->reloadAnnotations();
    EXPECT_TRUE(isShown(*map, common));

    // Takes the marker and the common points off as well. They differ in how they return: a reload
    // is enough for the common points, whereas the marker waits for setShowsUserLocation(true).
    map->removeAllAnnotations();
    map->reloadAnnotations();
    EXPECT_TRUE(isShown(*map, common)) << "the common points come back";
    EXPECT_FALSE(isShown(*map, map->userLocationAnnotation())) << "the marker does not";
    feedFix({40.001, 116.001});
    EXPECT_FALSE(isShown(*map, map->userLocationAnnotation())) << "nor with a later fix";
    map->setShowsUserLocation(true);
    EXPECT_TRUE(isShown(*map, map->userLocationAnnotation()));
}

TEST_F(KRMapViewAnnotationsTest, OverlaysStackAsTilesRoadsCommonThenOwnAndCommonChangesTouchOnlyTheirs)
{
    auto map = makeMap({40, 116}, 12);
    auto own = line({{40, 116}, {40.01, 116.01}});
    // The view's own line is added before the common one and the road layer, yet it is expected
    // last: the kind of overlay decides the order, not the time of adding.
    map->addOverlay(own);
    auto common = std::shared_ptr<TrackPolyline>(TrackPolyline::polylineWithCoordinates({{40, 116.02}, {40.01, 116.03}}));
    KRMapViewData::sharedInstance().addOverlays({common});
    map->setMandatoryShowRoadNet(true);
    map->setIgnoreRoadShouldDisplay(true);
    map->loadRoad();
    map->reloadOverlays();

    const QList<platform::Overlay *> order = map->baseMapView()->overlays();
    ASSERT_EQ(order.size(), 4);
    EXPECT_EQ(order[0], static_cast<platform::Overlay *>(map->tileOverlay()));
    EXPECT_TRUE(qobject_cast<KRPolyLine2ImageTileOverlay *>(order[1]));
    EXPECT_EQ(order[2], common.get());
    EXPECT_EQ(order[3], own.get());
    EXPECT_EQ(map->overlays(), KROverlayList{own}) << "the view's own overlays only";

    // This view ignores common overlays, so the removal below must pass it by without harm, while
    // the first view loses the common line and keeps its own.
    auto ignoring = makeMap({40, 116}, 12);
    ignoring->setIgnoreCommonOverlay(true);
    KRMapViewData::sharedInstance().removeOverlays({common});
    EXPECT_FALSE(map->baseMapView()->overlays().contains(common.get()));
    EXPECT_TRUE(map->baseMapView()->overlays().contains(own.get()));
    EXPECT_FALSE(ignoring->baseMapView()->overlays().contains(common.get()));
}

TEST_F(KRMapViewAnnotationsTest, RenderersComeFromTheDelegateThenTileOverlaysThenTheOverlayItself)
{
    // Declared before the map and so destroyed after it, which keeps the delegate alive for as
    // long as the map can call it.
    RecordingMapDelegate delegate;
    auto map = makeMap({40, 116}, 12);
    map->setDelegate(&delegate);
    map->setMandatoryShowRoadNet(true);
    map->loadRoad();
    // value(1) yields null when the list is too short, so a missing road layer ends in the failed
    // assertion below rather than in an access past the end.
    auto *road = qobject_cast<KRPolyLine2ImageTileOverlay *>(map->baseMapView()->overlays().value(1));
    ASSERT_TRUE(road);
    EXPECT_TRUE(dynamic_cast<platform::TileOverlayRenderer *>(map->baseMapView()->rendererForOverlay(road)))
        << "a road layer is drawn although the delegate answers none";

    auto track = std::shared_ptr<TrackPolyline>(TrackPolyline::polylineWithCoordinates({{40, 116}, {40.01, 116.01}}));
    auto plain = line({{40, 116}, {40.01, 116.02}});
    map->addOverlays(KROverlayList{track, plain});
    EXPECT_EQ(map->baseMapView()->rendererForOverlay(track.get()), track->renderer().get()) << "its own, shared";
    EXPECT_EQ(map->baseMapView()->rendererForOverlay(plain.get()), nullptr) << "none for a plain line";

    std::shared_ptr<platform::OverlayRenderer> mine;
    // From here on the delegate supplies renderers. The variable mine keeps the last one alive, so
    // comparing its address with the map's answer is meaningful.
    delegate.makeRenderer = [&](platform::Overlay *overlay) {
        mine = std::make_shared<platform::PolylineRenderer>(qobject_cast<platform::Polyline *>(overlay));
        return mine;
    };
    auto another = line({{40, 116}, {40.02, 116.02}});
    map->addOverlay(another);
    EXPECT_EQ(map->baseMapView()->rendererForOverlay(another.get()), mine.get());
}

TEST_F(KRMapViewAnnotationsTest, AWrapperShowsItsLineAndARebuildSwapsItInPlace)
{
    auto map = makeMap({40, 116}, 12);
    auto first = line({{40, 116}, {40.01, 116.01}});
    auto wrapper = std::shared_ptr<KRPolylineWrapper>(
        KRPolylineWrapper::polylineWithCoordinates({{40, 116.1}, {40.01, 116.11}}));
    auto last = line({{40, 116.2}, {40.01, 116.21}});
    map->addOverlays(KROverlayList{first, wrapper, last});
    KRPolyline *oldLine = wrapper->polyline();
    QList<platform::Overlay *> shown = map->baseMapView()->overlays();
    // The base tiles take index 0 and the three added overlays 1 to 3, so the wrapper's line sits
    // at index 2, between first and last.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[2], oldLine);

    wrapper->setPoints({platform::MapPointForCoordinate({41, 117}), platform::MapPointForCoordinate({41.1, 117.1})});
    // Setting the points is one step and asking for the rebuild another; the new line is looked
    // for only after both.
    wrapper->setOverlayNeedsUpdate();
    shown = map->baseMapView()->overlays();
    ASSERT_EQ(shown.size(), 4) << "the old line is gone, not left behind";
    EXPECT_EQ(shown[2], wrapper->polyline()) << "the new one is where the old one was";

    map->removeOverlay(wrapper);
    EXPECT_FALSE(map->baseMapView()->containsOverlay(wrapper.get()));
    EXPECT_EQ(map->baseMapView()->overlays().size(), 3);
}

TEST_F(KRMapViewAnnotationsTest, TapsAndLongPressesOnTheMapReachTheDelegateButNotThoseOnMarks)
{
    RecordingMapDelegate delegate;
    auto map = makeMap({40, 116}, 14, {300, 300});
    map->setDelegate(&delegate);
    map->setShowsUserLocation(false);
    auto mark = point(40, 116, "10");
    // Gives the mark a 30 x 30 view. The mark is at the map's centre, (150, 150) on a 300 x 300
    // map, so a tap there hits it, while (40, 250) stays well clear.
    delegate.makeView = [](const AnnotationPtr &annotation) {
        auto *view = new platform::AnnotationView(annotation, QStringLiteral("mark"));
        view->resize(30, 30);
        return view;
    };
    map->addAnnotation(mark);
    QCoreApplication::processEvents();
    ASSERT_TRUE(map->viewForAnnotation(mark.get()));

    const QPointF blank(40, 250);
    map_view_testing::tapAt(*map, blank);
    ASSERT_EQ(delegate.taps.size(), 1u);
    const LocationCoordinate2D expected = map->convertPointToCoordinateFromView(blank);
    EXPECT_NEAR(delegate.taps[0].latitude, expected.latitude, 1e-6);
    EXPECT_NEAR(delegate.taps[0].longitude, expected.longitude, 1e-6);

    map_view_testing::tapAt(*map, QPointF(150, 150));
    EXPECT_EQ(delegate.taps.size(), 1u) << "a tap on a mark selects it instead";
    EXPECT_EQ(map->selectedAnnotations(), KRAnnotationList{mark});

    // Clears the selection left by the previous tap; otherwise the empty selection expected below
    // could not tell whether this tap selected the mark.
    map->deselectAnnotation(mark, false);
    map->setIgoreAnnotationTouchEvent(true);
    map_view_testing::tapAt(*map, QPointF(150, 150));
    EXPECT_EQ(delegate.taps.size(), 2u) << "while marks ignore touches the map hears the tap";
    EXPECT_TRUE(map->selectedAnnotations().isEmpty());
    // Marks must take touches again, or the long press on the mark would be checked with marks
    // that still ignore touches.
    map->setIgoreAnnotationTouchEvent(false);

    map_view_testing::longPressAt(*map, blank);
    ASSERT_EQ(delegate.longPresses.size(), 1u);
    map_view_testing::longPressAt(*map, QPointF(150, 150));
    EXPECT_EQ(delegate.longPresses.size(), 1u) << "a long press on a mark is not a map press";
}
