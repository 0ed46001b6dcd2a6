/*
 * Checks how KRMapView reacts to fixes, headings and gestures: marker and arrow, tracking modes,
 * compass, tool columns and zoom label. Fixes and headings come in through feed helpers, while
 * wheel, drag and touch input goes to the widgets, and the results are read back as centre,
 * rotation, pitch, transforms and geometry. The order of fixes matters, as the direction of travel
 * comes from two successive positions. Some checks run right after a change, others once pending
 * events have been processed.
 */
#include "Map/Services/Sources/KRMapViewTestSupport.h"

#include "Map/Services/Location/KRUserLocation.h"
#include "Map/Screens/ToolItems/KRMapViewToolItem.h"
#include "Map/Screens/UserLocation/QXCompassView.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace map_view_testing;
using platform::LocationCoordinate2D;

namespace {

class KRMapViewLocationTest : public MapViewTest
{
protected:
    // Counts the posts of a notification while the test runs.
    int watch(const QString &name)
    {
        // A slot is the index of a counter. The callback keeps this index and not a reference,
        // since a later push_back may move the vector's elements.
        const int slot = int(m_counts.size());
        m_counts.push_back(0);
        m_tokens.push_back(platform::NotificationCenter::defaultCenter().addObserver(
            name, nullptr, [this, slot](const platform::Notification &) { ++m_counts[size_t(slot)]; }));
        return slot;
    }
    int posts(int slot) const { return m_counts[size_t(slot)]; }
    void TearDown() override
    {
        // The callbacks hold this fixture's address, so they are removed before the fixture goes
        // away; a later post would otherwise reach a destroyed object.
        for (quint64 token : m_tokens)
            platform::NotificationCenter::defaultCenter().removeObserver(token);
        MapViewTest::TearDown();
    }

private:
    std::vector<int> m_counts;
    std::vector<quint64> m_tokens;
};

double angleOf(const QTransform &transform)
{
    // For a pure rotation m11 is the cosine and m12 the sine. atan2 gives -180 to 180 degrees, and
    // adding 360 before fmod brings that into the range from 0 up to 360: -90 becomes 270.
    double degrees = std::atan2(transform.m12(), transform.m11()) * 180 / M_PI;
    return std::fmod(degrees + 360, 360);
}

} // namespace

TEST_F(KRMapViewLocationTest, TheFirstFixShowsTheMarkerPostsTheMoveAndModeZeroDoesNotFollow)
{
    QList<platform::Location> moves;
    QObject owner;
    platform::NotificationCenter::defaultCenter().observe<DidMoveMyLocationNote>(
        &owner, [&moves](const DidMoveMyLocationNote &note) { moves << note.location; });
    auto map = makeMap({40.005, 116.005}, 12);
    RecordingMapDelegate delegate;
    map->setDelegate(&delegate);
    map->setShowsUserLocation(false);
    EXPECT_FALSE(map->userLocationAnnotation()) << "no fix yet, no marker";

    // Turned off before any fix: the first fix still brings the marker.
    feedFix({40, 116});
    ASSERT_TRUE(map->userLocationAnnotation());
    EXPECT_NEAR(map->userLocationAnnotation()->coordinate().latitude, 40, 1e-9);
    ASSERT_EQ(moves.size(), 1);
    EXPECT_NEAR(moves.first().coordinate().latitude, 40, 1e-9) << "the move names the fix";
    EXPECT_EQ(delegate.locationUpdates, 1);
    EXPECT_NEAR(map->centerCoordinate().latitude, 40.005, 1e-6) << "mode 0 centres nothing";
    QCoreApplication::processEvents();
    EXPECT_TRUE(map->userLocationAnnotationView()) << "the marker is drawn with the compass marker view";

    // Once it exists, turning it off holds across fixes.
    map->setShowsUserLocation(false);
    feedFix({40.01, 116.01});
    EXPECT_FALSE(map->annotations().contains(map->userLocationAnnotation()));
}

TEST_F(KRMapViewLocationTest, FollowModesRecentreAndTurnAsTheirRulesSay)
{
    feedFix({40, 116});
    auto map = makeMap({40, 116}, 14);
    QCoreApplication::processEvents();
    ASSERT_TRUE(map->userLocationAnnotationView());

    // Mode 1: recentres; a fix that did not move recentres without turning the arrow.
    map->setCenterCoordinate({39.995, 115.995});
    map->setUserTrackingMode(KRMapView::TrackingFollow);
    EXPECT_NEAR(map->centerCoordinate().latitude, 40, 1e-6);
    feedHeading(30, 30);
    EXPECT_NEAR(angleOf(map->arrowTransform()), 30, 1e-6) << "the heading turns the arrow";
    map->setCenterCoordinate({39.995, 115.995});
    // The step is about 0.1 m, too small to count as a move, yet the centre has to return from
    // 39.995.
    feedFix({40.000001, 116.000001});
    EXPECT_NEAR(map->centerCoordinate().latitude, 40.000001, 1e-6);
    EXPECT_NEAR(angleOf(map->arrowTransform()), 30, 1e-6) << "no move, no turn";
    // While the user turns the map with two fingers, fixes do not recentre it.
    map->setUserRotating(true);
    map->setCenterCoordinate({39.995, 115.995});
    feedFix({40.01, 116});
    EXPECT_NEAR(map->centerCoordinate().latitude, 39.995, 1e-6);
    map->setUserRotating(false);

    // Mode 2: a moving fix turns the map to the direction of travel; the arrow stays upright.
    map->setRotateEnabled(true);
    map->setUserTrackingMode(KRMapView::TrackingFollowWithHeading);
    EXPECT_DOUBLE_EQ(map->baseMapView()->pitch(), 60);
    // The previous fix was (40.01, 116), fed while the map was being turned, so the direction of
    // travel comes from the change in longitude alone.
    feedFix({40.01, 116.02}); // due east
    KRUserLocation *user = map->userLocation();
    // The moving heading is 0 towards the east, so adding 90 makes it a bearing from north: 0
    // becomes 90. The extra 360 keeps the input of fmod positive, as in -135 + 90 + 360 = 315.
    const double bearing = std::fmod(user->movingHeadingDegree() + 90 + 360, 360);
    EXPECT_NEAR(bearing, 90, 1) << "east as a compass bearing";
    EXPECT_NEAR(map->rotation(), bearing, 1e-6);
    EXPECT_NEAR(angleOf(map->arrowTransform()), 0, 1e-6);
    // The button turns against the map: at a rotation of 90 it stands at 270. Adding 720 first
    // makes a negative angle positive without changing its place on the circle.
    EXPECT_NEAR(std::fmod(map->compassButtonAngle() + 720, 360), std::fmod(360 - map->rotation(), 360), 1e-6);
    EXPECT_DOUBLE_EQ(map->baseMapView()->pitch(), 60);

    // The compass button goes back to mode 0 and north up.
    map->compassButton()->click();
    EXPECT_EQ(map->userTrackingMode(), KRMapView::TrackingNone);
    EXPECT_DOUBLE_EQ(map->rotation(), 0);
    EXPECT_DOUBLE_EQ(map->baseMapView()->pitch(), 0);
}

TEST_F(KRMapViewLocationTest, TheCompassRingAndDiscPointNorthAndShowWholeDegrees)
{
    feedFix({40, 116});
    auto map = makeMap({40, 116}, 14);
    map->setCompassType(KRMapView::CompassDisc);
    map->setCompassType(KRMapView::CompassDisc);
    ASSERT_TRUE(map->compassView());
    EXPECT_EQ(map->findChildren<QXCompassView *>().size(), 1) << "one disc however often it is asked for";

    struct Case
    {
        double magnetic;
        int orientation;
        const char *text;
        double ringAngle;
    };
    // Fractions are dropped, not rounded: 359.7 reads 359, and the ring stands at 360 - 359 = 1.
    // At 90 the ring stands at 270 in orientation 1, a quarter less in orientation 3, which is
    // 180, and a quarter more in orientation 4, where 360 is 0 again.
    const Case cases[] = {
        {359.7, 1, "359°", 1},
        {-0.5, 1, "0°", 1},
        {90, 1, "90°", 270},
        {90, 3, "90°", 180},  // landscape: a further quarter
        {90, 4, "90°", 0},
    };
    for (const Case &c : cases) {
        map->setMapOrientation(c.orientation);
        feedHeading(c.magnetic, c.magnetic);
        EXPECT_EQ(map->compassView()->angleString(), QString::fromUtf8(c.text)) << c.magnetic;
        EXPECT_NEAR(angleOf(map->compassView()->discTransform()), c.ringAngle, 1e-6) << c.magnetic;
        EXPECT_NEAR(angleOf(map->ringTransform()), c.ringAngle, 1e-6) << c.magnetic;
    }
    map->setCompassType(KRMapView::CompassRing);
    EXPECT_FALSE(map->compassView());
    EXPECT_TRUE(map->findChildren<QXCompassView *>().isEmpty());
}

TEST_F(KRMapViewLocationTest, ToolColumnsStackFromTheBottomMarginAndCloseUpForHiddenItems)
{
    auto map = makeMap({40, 116}, 12, {375, 600});
    map->setMapToolsMargin({10, 10, 10, 10});
    QList<QWidget *> left;
    for (int i = 0; i < 3; ++i) {
        auto *item = new KRMapViewToolItem(map.get());
        item->resize(35, 35);
        left.append(item);
    }
    map->setLeftToolItems(left);
    // The column is built up from the bottom: 600 - 10 - 35 = 555 for the last item, then 45 less
    // for each one above, made of its height of 35 and a gap of 10.
    EXPECT_EQ(left[0]->geometry(), QRect(10, 465, 35, 35));
    EXPECT_EQ(left[1]->geometry(), QRect(10, 510, 35, 35));
    EXPECT_EQ(left[2]->geometry(), QRect(10, 555, 35, 35));
    EXPECT_EQ(static_cast<KRMapViewToolItem *>(left[0])->mapView(), map.get());

    left[1]->hide();
    EXPECT_EQ(left[0]->geometry().top(), 510) << "the column closes up at once";
    EXPECT_EQ(left[2]->geometry().top(), 555);
    left[1]->show();
    EXPECT_EQ(left[0]->geometry().top(), 465);

    auto *right = new QLabel(map.get());
    right->resize(50, 40);
    map->setRightToolItems({right});
    EXPECT_EQ(right->geometry(), QRect(375 - 10 - 50, 550, 50, 40)) << "plain views line up too";

    // Replacing the list does not delete the items, which the next line relies on when it asks the
    // old first item for its map.
    map->setLeftToolItems({});
    EXPECT_EQ(static_cast<KRMapViewToolItem *>(left[0])->mapView(), nullptr) << "a replaced item forgets the map";

    // A screen that deletes its items while they are still shown leaves no dangling entry.
    delete right;
    EXPECT_TRUE(map->rightToolItems().isEmpty());
    auto *next = new QLabel(map.get());
    next->resize(50, 40);
    map->setRightToolItems({next});
    EXPECT_EQ(map->rightToolItems(), QList<QWidget *>{next});
}

TEST_F(KRMapViewLocationTest, GesturesThroughTheViewTurnTheCompassAndShowTheZoomLabel)
{
    const int rotations = watch(kKRMapViewRotationChangedNotification);
    const int regionChanges = watch(kMapViewRegionChangedNotification);
    auto map = makeMap({40, 116}, 12, {300, 300});
    map->setRotateEnabled(true);
    auto *label = new QLabel;
    map->setZoomLevelLabel(label);

    // A wheel notch zooms in: the scale bar follows and the label shows the level for a second.
    const QPointF at(150, 150);
    QWheelEvent wheel(at, map->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(map->baseMapView(), &wheel);
    EXPECT_EQ(map->zoomLevel(), 13);
    EXPECT_GE(posts(regionChanges), 1);
    EXPECT_EQ(label->parentWidget(), map.get());
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("13级"));
    platform::Clock::advance(1.1);
    EXPECT_FALSE(label->isVisible());

    // A pan moves the map under the finger.
    const LocationCoordinate2D grabbed = map->convertPointToCoordinateFromView({100, 100});
    dragFromTo(*map, {100, 100}, {180, 140});
    const QPointF now = map->convertCoordinateToPointToView(grabbed);
    EXPECT_NEAR(now.x(), 180, 0.5);
    EXPECT_NEAR(now.y(), 140, 0.5);

    // Two fingers turned a quarter clockwise turn the map, and the button shows north.
    QPointingDevice *device = QTest::createTouchDevice();
    QWidget *inner = map->baseMapView();
    // A touch sequence sends its event when the temporary dies at the end of the statement, so
    // these are three separate events. The fingers are 100 pixels apart before and after the move,
    // so the gesture is a turn without a pinch.
    QTest::touchEvent(inner, device).press(0, {100, 150}).press(1, {200, 150});
    QTest::touchEvent(inner, device).move(0, {150, 100}).move(1, {150, 200});
    QTest::touchEvent(inner, device).release(0, {150, 100}).release(1, {150, 200});
    // Turning the content a quarter clockwise takes the rotation from 0 to -90, kept as 270; the
    // button then stands at 360 - 270 = 90.
    EXPECT_NEAR(map->rotation(), 270, 1e-6);
    EXPECT_NEAR(std::fmod(map->compassButtonAngle() + 720, 360), 90, 1e-6) << "north is to the right";
    EXPECT_GE(posts(rotations), 1);

    map->setRotateEnabled(false);
    EXPECT_DOUBLE_EQ(map->rotation(), 0);
    EXPECT_DOUBLE_EQ(map->compassButtonAngle(), 0);
    // The label became a child of the map above. Deleting it here takes it out of the map's
    // children, so the map does not delete it a second time.
    delete label;
}
