/*
 * Drives the locate-me button of a real map with mouse clicks, position fixes fed to the shared
 * location service and a clock moved by hand, then checks tracking mode, icon, spinner, message
 * and map centre. The fixture starts the map away from the home position, so a centring tap shows
 * as a change of centre. A tap with a known position centres the map first; later taps toggle
 * following. Without a position the location status decides whether the item spins, and the clock
 * has to be advanced for that wait to run out.
 */
#include "Controls/Overlays/ProgressHUD.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Map/Kit/UserLocation/UserLocationItem.h"
#include "Map/Kit/View/KRMapView.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/Animation.h"
#include "support/PendariTest.h"
#include "Controls/Overlays/ShownMessages.h"
#include "support/TestUtilities.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

using namespace platform;

namespace {

const LocationCoordinate2D kHome{40.05, 116.05};
const LocationCoordinate2D kElsewhere{40.2, 116.3};

// A shown map with the locate-me button in its left column, animations off, the clock frozen
// and no fix yet.
class LocateMeButton : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        Animation::setEnabled(false);
        // With the clock frozen, the ten-second wait moves on just when a test calls advance, and
        // fixes carry a repeatable time.
        Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
        KRMapViewData::sharedInstance().setMapSource(std::make_shared<KRMapSource>(QStringLiteral("plain")));
        map = std::make_unique<KRMapView>();
        map->resize(375, 667);
        map->show();
        map->setCenterCoordinate(kElsewhere);
        item = new UserLocationItem();
        map->setLeftToolItems({item});
        // Delivers the pending show and layout events, so that the button has its place before the
        // first click.
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        map.reset();
        Clock::resume();
        Animation::setEnabled(true);
        PendariTest::TearDown();
    }

    static void feedFix(const LocationCoordinate2D &coordinate)
    {
        KRLocationService::sharedService().refrashFakeLocation(Location(coordinate, 50, 5, 5, -1, -1, Clock::now()));
    }
    void tap() { QTest::mouseClick(item->button(), Qt::LeftButton); }
    QString hudText() const
    {
        return testing_support::lastShownMessage(map.get());
    }
    void expectCentredOn(const LocationCoordinate2D &coordinate) const
    {
        // A millionth of a degree of latitude is about 0.1 m, while the two test positions lie
        // 0.15 degrees apart, so neither can pass for the other.
        EXPECT_NEAR(map->centerCoordinate().latitude, coordinate.latitude, 1e-6);
        EXPECT_NEAR(map->centerCoordinate().longitude, coordinate.longitude, 1e-6);
    }

    std::unique_ptr<KRMapView> map;
    UserLocationItem *item = nullptr;
};

} // namespace

TEST_F(LocateMeButton, TapsCentreThenToggleFollowingWithHeading)
{
    EXPECT_EQ(item->mapView(), map.get()) << "the tool column hands the item its map";
    EXPECT_EQ(item->buttonIconName(), UserLocationItem::kIdleIcon);
    EXPECT_EQ(item->size(), QSize(35, 35));
    feedFix(kHome);
    KRLocationService::sharedService().userLocation()->setIsMoving(false); // standing at home

    tap();
    // The expected centre is the position as the map gives it for its current type, rather than
    // the raw coordinates of the fix.
    expectCentredOn(map->userLocationForCurrentMapType());
    EXPECT_TRUE(item->canStartFollowing());
    EXPECT_TRUE(item->gesturesEnabled());
    EXPECT_EQ(item->buttonIconName(), QStringLiteral("icon-notfollow-static"));
    EXPECT_EQ(map->userTrackingMode(), KRMapView::TrackingNone);

    tap();
    EXPECT_EQ(map->userTrackingMode(), KRMapView::TrackingFollowWithHeading);
    EXPECT_EQ(item->buttonIconName(), QStringLiteral("icon-follow-static"));
    // No tap happens here: the icon has to follow the change of the shared location object by
    // itself, before any event loop runs.
    KRLocationService::sharedService().userLocation()->setIsMoving(true);
    EXPECT_EQ(item->buttonIconName(), QStringLiteral("icon-follow-move")) << "the moving state changes the icon";

    tap();
    EXPECT_EQ(map->userTrackingMode(), KRMapView::TrackingNone);
    EXPECT_TRUE(item->canStartFollowing()) << "following off keeps the centred state";
    EXPECT_EQ(item->buttonIconName(), QStringLiteral("icon-notfollow-move"));
    testing_support::renderToPng(*map, QStringLiteral("Map/UserLocationItem-centred"));
}

TEST_F(LocateMeButton, TouchingTheMapLeavesTheCentredState)
{
    QWidget *inner = map->baseMapView();
    const QPoint middle = inner->rect().center();
    using Gesture = std::function<void()>;
    struct Case { const char *why; Gesture touch; };
    const Case cases[] = {
        {"a double tap", [&] { QTest::mouseDClick(inner, Qt::LeftButton, {}, middle); }},
        {"a pan", [&] {
             QTest::mousePress(inner, Qt::LeftButton, {}, middle);
             QTest::mouseMove(inner, middle + QPoint(30, 0));
             QTest::mouseMove(inner, middle + QPoint(60, 0));
             QTest::mouseRelease(inner, Qt::LeftButton, {}, middle + QPoint(60, 0));
         }},
        {"a wheel zoom", [&] {
             // An angle delta of 120 is one wheel step. sendEvent delivers the event before it
             // returns, so the event can live on the stack.
             QWheelEvent wheel(QPointF(middle), QPointF(inner->mapToGlobal(middle)), QPoint(), QPoint(0, 120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QCoreApplication::sendEvent(inner, &wheel);
         }},
    };
    feedFix(kHome);
    for (const Case &c : cases) {
        tap();
        // Stops here if the tap did not centre, because the checks after the touch would then pass
        // without the touch having done anything.
        ASSERT_TRUE(item->canStartFollowing()) << c.why;
        c.touch();
        EXPECT_FALSE(item->canStartFollowing()) << c.why;
        EXPECT_FALSE(item->gesturesEnabled()) << c.why;
        EXPECT_EQ(item->buttonIconName(), UserLocationItem::kIdleIcon) << c.why;
        Clock::advance(1); // the next touch is no second tap of this one
    }

}

TEST_F(LocateMeButton, WithoutAPositionAndLocationOffItSpinsThenGivesUpAfterTenSeconds)
{
    KRLocationService::sharedService().setStatus(2);
    tap();
    ASSERT_TRUE(item->spinView());
    EXPECT_TRUE(item->spinView()->isAnimating());
    EXPECT_FALSE(item->canStartFollowing());
    tap();
    // 9.9 seconds stay just under the ten-second limit; the 0.2 added below make 10.1 and cross
    // it.
    Clock::advance(9.9);
    EXPECT_TRUE(item->spinView()->isAnimating()) << "a second tap does not restart the wait";
    EXPECT_TRUE(hudText().isEmpty());
    Clock::advance(0.2);
    EXPECT_FALSE(item->spinView()->isAnimating());
    EXPECT_EQ(hudText(), QStringLiteral("无法获取当前位置"));
    expectCentredOn(kElsewhere);
}

TEST_F(LocateMeButton, AFixArrivingWhileItSpinsCentresTheMapAndCancelsTheFailure)
{
    KRLocationService::sharedService().setStatus(2);
    tap();
    ASSERT_TRUE(item->spinView()->isAnimating());
    Clock::advance(4);
    feedFix(kHome);
    EXPECT_FALSE(item->spinView()->isAnimating());
    expectCentredOn(map->userLocationForCurrentMapType());
    // 4 + 10 = 14 seconds after the tap, well past the ten-second limit, so a failure still
    // pending would have shown its message by now.
    Clock::advance(10);
    EXPECT_TRUE(hudText().isEmpty()) << "the pending failure was cancelled";
}

TEST_F(LocateMeButton, WithoutAPositionButLocationUsableItWaitsQuietly)
{
    KRLocationService::sharedService().setStatus(1);
    tap();
    // The setup differs from the spinning case in the status alone: there is again no fix, yet the
    // tap starts no spinner and leaves the button idle.
    EXPECT_FALSE(item->spinView()->isAnimating());
    EXPECT_FALSE(item->canStartFollowing());
    EXPECT_EQ(item->buttonIconName(), UserLocationItem::kIdleIcon);
}
