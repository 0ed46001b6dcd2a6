/*
 * Walks one planned route through its whole life: two points set by hand, a walking leg from the
 * route service, a leg that fails, export as a track, and undo down to nothing. The steps build on
 * each other, so the distances and counts expected later depend on the earlier ones. Route replies
 * arrive asynchronously, hence the waits that drain the queues until a result shows.
 */
#include "Navigation/Services/Engine/GuidanceTestSupport.h"

#include "Map/Services/Overlays/TrackPolyline.h"
#include "Navigation/Kit/RoutePlanning/DrawPlanRoutManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "support/TestUtilities.h"

using testing_support::HttpResponse;
using testing_support::lastShownMessage;
using testing_support::waitUntil;

TEST_F(GuidanceTest, PlannedRouteJoinsLegsWhereAskedAndUndoGivesBackWhatEachAdded)
{
    openMainMap();
    // The first reply has three points and a reported length of 520; the second has a single
    // point, which makes no line. The list is passed by address and has to outlive the requests.
    QList<HttpResponse> replies{routeReply({at(100), at(300), at(600)}, 520), routeReply({at(600)})};
    answerRoutes(&replies);
    QStringList posted;
    QList<platform::ObserverToken> tokens;
    auto &center = platform::NotificationCenter::defaultCenter();
    // Each observer logs its own notification name. The tokens are kept because the callbacks
    // refer to the local list and must be removed before it goes away.
    for (const QString &name : {kShouhuiRouteSearchSuccessNotification, kWalkingRouteSearchSuccessNotification,
                                kDrivingRouteSearchSuccessNotification})
        tokens << center.addObserver(name, nullptr, [&posted, name](const platform::Notification &) { posted << name; });

    DrawPlanRoutManager manager;
    manager.setMapView(screen->mapView());
    manager.setViewCTr(screen);
    // Adding a point and moving the last coordinate are separate calls on the manager, so the
    // helper keeps them together.
    auto addPoint = [&](double north) {
        manager.addShouhuiPointWithCoordinate(at(north)); // the fixture's map shows WGS-84
        manager.setLastCoordinate(at(north));
    };
    addPoint(0);
    EXPECT_EQ(manager.distance(), 0);
    EXPECT_TRUE(manager.trackLineArray().isEmpty()) << "the first point has no line";
    EXPECT_EQ(manager.points().first()->type(), LinePointAnnotation::Start);
    addPoint(100);
    EXPECT_NEAR(manager.distance(), 100, 0.5);
    EXPECT_EQ(manager.points().last()->type(), LinePointAnnotation::End);
    EXPECT_EQ(manager.trackLineArray().size(), 1);

    manager.addWalkingGuihuaRoutWithnextCoordinate(at(600));
    ASSERT_TRUE(waitUntil([&] { drain(); return manager.trackLineArray().size() == 2; }));
    // 100 drawn by hand + 520 reported = 620; measuring straight from 100 to 600 would give 500
    // and a total of 600.
    EXPECT_NEAR(manager.distance(), 620, 0.5) << "a leg adds the distance the service reported";
    EXPECT_DOUBLE_EQ(manager.lastCoordinate().latitude, at(600).latitude) << "the leg ends where it was asked to";
    // One entry for each addition so far: the two points and the leg.
    EXPECT_EQ(manager.segPointArray().size(), 3);
    EXPECT_EQ(manager.segPointArray().last().size(), 1 + 2 * 2 + 1) << "start, two points of each of the two steps, the end";
    const auto end = std::dynamic_pointer_cast<RouteAnnotation>(manager.annotationArray().last());
    ASSERT_TRUE(end);
    EXPECT_EQ(end->title(), QStringLiteral("终点"));
    // Counts only the step markers; the end marker is also a RouteAnnotation but has another type.
    int steps = 0;
    for (const auto &a : screen->mapView()->annotations())
        if (const auto r = std::dynamic_pointer_cast<RouteAnnotation>(a); r && r->type() == RouteAnnotation::Rail)
            ++steps;
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(posted.last(), kWalkingRouteSearchSuccessNotification);

    // A route without a line changes nothing and says so.
    manager.addWalkingGuihuaRoutWithnextCoordinate(at(900));
    // A failed leg adds no line to wait for, so the message on screen is the sign that the reply
    // was handled.
    ASSERT_TRUE(waitUntil([&] {
        drain();
        return testing_support::shownMessages(screen->view()).contains(QStringLiteral("线路规划失败，请重试！"));
    }));
    EXPECT_NEAR(manager.distance(), 620, 0.5);
    EXPECT_EQ(manager.segPointArray().size(), 3);

    const KorvaTrackDataPtr track = manager.drawedTrackData();
    ASSERT_EQ(track->trackSegments().size(), 1);
    // Hand-drawn points and the leg's points end up in one segment, and its first point carries no
    // time.
    EXPECT_EQ(track->trackSegments().first().pointCount(), quint64(manager.points().size()));
    EXPECT_FALSE(track->trackSegments().first().pointAtIndex(0).hasTime());
    EXPECT_TRUE(track->trackInfo()->trackName().startsWith(QStringLiteral("手绘轨迹")));
    EXPECT_EQ(track->trackInfo()->trackType(), 7);
    EXPECT_EQ(track->trackInfo()->sourceType(), 1);

    // One undo removes the whole leg with all its points: 620 - 520 = 100, and two points are
    // left.
    manager.deleteLastPoint();
    EXPECT_NEAR(manager.distance(), 100, 0.5) << "undo takes off exactly what the leg added";
    EXPECT_DOUBLE_EQ(manager.lastCoordinate().latitude, at(100).latitude);
    EXPECT_EQ(manager.trackLineArray().size(), 1);
    EXPECT_EQ(manager.points().size(), 2);
    for (const auto &a : screen->mapView()->annotations())
        EXPECT_FALSE(std::dynamic_pointer_cast<RouteAnnotation>(a)) << "the leg's markers left the map";

    manager.deleteLastPoint();
    EXPECT_EQ(manager.distance(), 0);
    // This removes the first point; the next call meets an empty list and must change nothing.
    manager.deleteLastPoint();
    manager.deleteLastPoint();
    EXPECT_TRUE(manager.points().isEmpty());
    EXPECT_EQ(manager.lastCoordinate().latitude, 0);
    EXPECT_TRUE(manager.trackLineArray().isEmpty());
    for (platform::ObserverToken token : tokens)
        center.removeObserver(token);
}
