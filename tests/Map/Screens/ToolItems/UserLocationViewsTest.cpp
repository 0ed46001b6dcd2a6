/*
 * Checks the widgets that show the user on the map: the marker with its arrow and accuracy circle,
 * the compass ring with its heading text, and the tool item with its red dot and spinner. Expected
 * values are mostly exact positions worked out from the widget sizes. The accuracy circle and the
 * compass's first text take their values from the user location of the shared location service, so
 * tests write there before they update or build the view. Most tests use plain widgets as parents;
 * the tap test uses a real map with a delegate.
 */
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Map/Screens/ToolItems/KRMapViewToolItem.h"
#include "Map/Screens/UserLocation/QXCompassView.h"
#include "Map/Screens/UserLocation/UserCompassAnnotationView.h"
#include "Platform/Map/MapViewBase.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QLabel>
#include <QTest>

#include <cmath>
#include <numbers>

using namespace platform;

namespace {

class UserLocationViews : public PendariTest
{
protected:
    static std::unique_ptr<UserCompassAnnotationView> marker()
    {
        return std::make_unique<UserCompassAnnotationView>(std::make_shared<PointAnnotation>(LocationCoordinate2D{30, 120}),
                                                           QStringLiteral("user"));
    }

    // Writes straight into the shared user location. A marker does not redraw its circle from this
    // alone in these tests; updateAccuracylayerWithMapScale is called afterwards with the map
    // scale.
    static void setAccuracy(double metres)
    {
        KRLocationService::sharedService().userLocation()->setLocation(
            Location({30, 120}, 10, metres, 5, -1, -1, QDateTime::currentDateTimeUtc()));
    }
};

// Shows the marker for its one annotation.
class MarkerDelegate : public MapViewDelegate
{
public:
    // Each call makes a new view, so a test has to fetch the one in use from the map instead of
    // keeping its own.
    AnnotationView *viewForAnnotation(MapViewBase *, const AnnotationPtr &annotation) override
    {
        return new UserCompassAnnotationView(annotation, QStringLiteral("user"));
    }
};

} // namespace

TEST_F(UserLocationViews, TheMarkerIsSizedByTheScreenWidth)
{
    struct Case { double screen, side; };
    // 331 and 330 pin the lower break: 330 itself still belongs to the small size. The upper break
    // lies above 375 and no higher than 401.
    for (const Case c : {Case{414, 60}, Case{401, 60}, Case{375, 54}, Case{331, 54}, Case{330, 44}, Case{320, 44}})
        EXPECT_EQ(UserCompassAnnotationView::markerSideForScreenWidth(c.screen), c.side) << c.screen;
    EXPECT_EQ(marker()->markerSide(), 54) << "the default window is 375 points wide";
}

TEST_F(UserLocationViews, TheArrowFollowsMovingFollowingAndTheIconTypes)
{
    struct Case { bool moving, following; qint64 defaultType, movingType; const char *icon; };
    // Following wins over both icon types. Otherwise the moving flag picks which type counts: the
    // default type when still, the moving type when moving, and 0 means the plain not-following
    // arrow. In the second row the moving type 2 is therefore ignored, because the marker stands
    // still.
    const Case cases[] = {
        {false, true, 2, 2, "user-follow-static"},
        {false, false, 0, 2, "user-notfollow-static"},
        {false, false, 1, 0, "user-default-one"},
        {false, false, 2, 0, "user-default-two"},
        {false, false, 3, 0, ""},
        {true, true, 0, 1, "user-follow-move"},
        {true, false, 2, 0, "user-notfollow-move"},
        {true, false, 0, 1, "user-moving-one"},
        {true, false, 0, 2, "user-moving-two"},
        {true, false, 0, -1, ""},
    };
    for (const Case &c : cases) {
        // A fresh marker for each case keeps the flags and types of the previous row from leaking
        // into this one.
        auto view = marker();
        EXPECT_EQ(view->arrowImageName(), QString()) << "the first image is the static arrow, chosen by no rule";
        view->setDefaultIconType(c.defaultType);
        view->setMovingIconType(c.movingType);
        view->setMovingMode(c.moving);
        view->setFollowing(c.following);
        EXPECT_EQ(view->arrowImageName(), QLatin1String(c.icon));
        EXPECT_EQ(view->arrowView()->pixmap().isNull(), *c.icon == 0) << c.icon << ": an unknown type shows no image";
    }
}

TEST_F(UserLocationViews, OnlyAChangedStateReloadsTheArrowButAnIconTypeAlwaysDoes)
{
    auto view = marker();
    const quint64 start = view->iconReloadCount();
    // A new marker is already neither moving nor following, so these two calls change nothing and
    // must not reload.
    view->setMovingMode(false);
    view->setFollowing(false);
    EXPECT_EQ(view->iconReloadCount(), start);
    view->setMovingMode(true);
    EXPECT_EQ(view->iconReloadCount(), start + 1);
    view->setDefaultIconType(view->defaultIconType());
    view->setMovingIconType(view->movingIconType());
    // One reload came from the switch to moving, and one from each icon type written back with its
    // own value.
    EXPECT_EQ(view->iconReloadCount(), start + 3);
}

TEST_F(UserLocationViews, TheAccuracyCircleShowsOnlyForAccuraciesBetweenTenAndTwoThousandMetres)
{
    struct Case { double metres, metersPerPoint; std::optional<double> radius; };
    // The radius in points is metres divided by metres per point: 50 / 5 = 10 and 1999 / 10 =
    // 199.9. Both limits are exclusive, so 10 and 2000 give no circle, and a scale of 0 gives none
    // instead of dividing by zero.
    const Case cases[] = {{10, 5, std::nullopt}, {10.5, 1, 10.5}, {50, 5, 10}, {1999, 10, 199.9}, {2000, 5, std::nullopt},
                          {50, 0, std::nullopt}};
    for (const Case &c : cases) {
        const auto radius = UserCompassAnnotationView::accuracyRadius(c.metres, c.metersPerPoint);
        // Stops the test on a mismatch, which is what allows both optionals to be dereferenced
        // below.
        ASSERT_EQ(radius.has_value(), c.radius.has_value()) << c.metres;
        if (radius) {
            EXPECT_DOUBLE_EQ(*radius, *c.radius) << c.metres;
        }
    }

    QWidget map;
    map.resize(375, 667);
    // A plain widget stands in as the parent, so nothing places the marker by its coordinate and
    // the test moves it by hand.
    auto *view = new UserCompassAnnotationView(std::make_shared<PointAnnotation>(), QStringLiteral("user"), &map);
    view->move(150, 300);
    map.show();
    EXPECT_FALSE(view->hasAccuracylayer()) << "made on first use";
    setAccuracy(50);
    view->updateAccuracylayerWithMapScale(5);
    UserCompassAnnotationView::AccuracyLayer *layer = view->accuracylayer();
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->parentWidget(), &map) << "beside the marker, so that it takes no touches from the map";
    EXPECT_EQ(QRectF(layer->geometry()).center(), QRectF(view->geometry()).center());
    EXPECT_EQ(layer->size(), QSize(300, 300));
    // The layer's own centre is (150, 150). With 50 m at 5 m per point the radius is 10, so the
    // box runs from 140 to 160 on both axes.
    const QRectF circle = layer->path().boundingRect();
    EXPECT_EQ(circle, QRectF(140, 140, 20, 20)) << "radius 10 centred in the 300-point layer";
    EXPECT_EQ(layer->fillColor(), QColor::fromRgbF(8 / 255.0, 182 / 255.0, 1.0, 0.15));
    // A point 100 to the right of the centre is inside the 300-point layer, which reaches 150 each
    // way, but outside the marker. Finding no child there shows that the layer lets the mouse
    // through.
    EXPECT_TRUE(map.childAt(QRectF(view->geometry()).center().toPoint() + QPoint(100, 0)) == nullptr)
        << "the circle never catches a touch";

    view->move(10, 10);
    EXPECT_EQ(QRectF(layer->geometry()).center(), QRectF(view->geometry()).center()) << "it follows the marker";
    testing_support::renderToPng(map, QStringLiteral("Map/UserCompassAnnotationView"));
    // Only the arrow and the ring are drawn: the map and the circle show through the rest.
    const QImage marker = view->grab().toImage();
    // The grabbed image is in device pixels, so this logical point is scaled by the pixel ratio
    // before the lookup.
    const QPoint corner = view->markerRect().topLeft().toPoint() + QPoint(8, 8);
    EXPECT_EQ(qAlpha(marker.pixel(corner * marker.devicePixelRatio())), 0) << "no pin behind the marker";

    // At either limit the existing layer is hidden, not destroyed, so the pointer taken earlier
    // stays usable.
    setAccuracy(10);
    view->updateAccuracylayerWithMapScale(5);
    EXPECT_FALSE(layer->isVisible());
    setAccuracy(2000);
    view->updateAccuracylayerWithMapScale(5);
    EXPECT_FALSE(layer->isVisible());
    // The layer is a child of the map, so Qt's parent ownership would not remove it along with the
    // marker. The marker has to do that itself.
    delete view;
    EXPECT_FALSE(map.findChild<UserCompassAnnotationView::AccuracyLayer *>()) << "it goes with its marker";
}

TEST_F(UserLocationViews, ATapNinePointsOutsideTheMarkerStillSelectsIt)
{
    MarkerDelegate delegate;
    MapViewBase map;
    map.resize(375, 667);
    map.setDelegate(&delegate);
    map.show();
    map.setCenterCoordinate({30, 120});
    map.setZoomLevel(14);
    const auto user = std::make_shared<PointAnnotation>(LocationCoordinate2D{30, 120});
    map.addAnnotation(user);
    auto *view = qobject_cast<UserCompassAnnotationView *>(map.viewForAnnotation(user.get()));
    ASSERT_TRUE(view);
    // markerRect is in the view's coordinates and leaves out the touch margin; adding the view's
    // position gives map coordinates.
    const QRectF drawn = view->markerRect().translated(view->pos());
    const QPointF place = map.convertCoordinateToPoint({30, 120});
    EXPECT_NEAR(drawn.center().x(), place.x(), 1) << "the drawn marker, not its touch margin, is centred";
    EXPECT_NEAR(drawn.center().y(), place.y(), 1);

    const QPoint nineOutside(int(drawn.right() + 9), int(drawn.center().y()));
    EXPECT_TRUE(view->hitTest(view->mapFrom(&map, QPointF(nineOutside))));
    // With 9 points accepted and 11 refused, the touch margin ends somewhere between the two.
    EXPECT_FALSE(view->hitTest(view->mapFrom(&map, QPointF(drawn.right() + 11, drawn.center().y()))));
    // The click is sent to the map widget, not to the marker, so the selection has to come from
    // the map's own handling.
    QTest::mouseClick(&map, Qt::LeftButton, {}, nineOutside);
    ASSERT_EQ(map.selectedAnnotations().size(), 1u);
    EXPECT_EQ(map.selectedAnnotations().front(), user);
}

TEST_F(UserLocationViews, TheCompassDiscPutsItsTicksMarkersAndLettersRoundTheRing)
{
    QXCompassDisc empty;
    // The widget is larger than its ring by kOverhang on each side, so this size leaves a ring of
    // zero. Setting up the ticks must cope with that.
    empty.resize(int(2 * QXCompassDisc::kOverhang), int(2 * QXCompassDisc::kOverhang));
    empty.setupKedu();
    EXPECT_FALSE(empty.isReady()) << "a disc without a size draws nothing";

    QXCompassDisc disc(QRectF(0, 0, 200, 200));
    ASSERT_TRUE(disc.isReady());
    EXPECT_EQ(disc.ringRect().size(), QSizeF(200, 200));
    EXPECT_DOUBLE_EQ(disc.radiu(), 100);
    EXPECT_NEAR(disc.angleBetweenKedu(), std::numbers::pi / 12, 1e-6) << "15 degrees";
    ASSERT_EQ(disc.kedus().size(), 24);
    struct Tick { int index; QPointF outer; double width; };
    // Positions are relative to the ring's centre, with y pointing down. Tick 0 is at the left and
    // the index runs over the top in steps of 15 degrees: 6 is the top, 12 the right, 18 the
    // bottom. Those four are 3 wide. Tick 1 is 1 wide and ends near (-96.6, -25.9).
    for (const Tick t : {Tick{0, {-100, 0}, 3}, Tick{6, {0, -100}, 3}, Tick{12, {100, 0}, 3}, Tick{18, {0, 100}, 3},
                         Tick{1, {-100 * std::cos(M_PI / 12), -100 * std::sin(M_PI / 12)}, 1}}) {
        const QLineF line = disc.kedus().at(t.index).line;
        EXPECT_NEAR(line.p2().x(), t.outer.x(), 1e-3) << t.index;
        EXPECT_NEAR(line.p2().y(), t.outer.y(), 1e-3) << t.index;
        EXPECT_NEAR(line.length(), QXCompassDisc::kTickLength, 1e-3) << t.index;
        EXPECT_EQ(disc.kedus().at(t.index).width, t.width) << t.index;
    }

    ASSERT_EQ(disc.labels().size(), 4);
    QStringList letters;
    for (const auto &label : disc.labels())
        letters << label.text;
    // The letters go round in the same order as the ticks: left, top, right, bottom. The markers
    // below use that order too, so index 1 is the top and index 2 the right.
    EXPECT_EQ(letters, (QStringList{"M", "N", "E", "S"}));
    EXPECT_DOUBLE_EQ(disc.labels()[0].frame.right(), -104) << "4 points left of the ring";
    EXPECT_DOUBLE_EQ(disc.labels()[1].frame.bottom(), -102) << "2 points above";
    EXPECT_DOUBLE_EQ(disc.labels()[2].frame.left(), 104);
    EXPECT_DOUBLE_EQ(disc.labels()[3].frame.top(), 102);
    EXPECT_EQ(disc.labels()[1].color, QColor(Qt::red));
    EXPECT_DOUBLE_EQ(disc.labels()[0].rotation, std::numbers::pi / 2);

    ASSERT_EQ(disc.markers().size(), 4);
    const QRectF right = disc.markers()[2].frame;
    EXPECT_NEAR(right.right(), 100, 1e-3) << "just inside the rim";
    EXPECT_NEAR(right.center().y(), 0, 1e-3);
    EXPECT_NEAR(disc.markers()[1].frame.top(), -96, 1e-3) << "the top marker 4 points below the rim";
    EXPECT_EQ(disc.markers()[1].color, QColor(Qt::red));

    // Index 30 needs 31 entries, so the list of 24 grows. The second lookup adds nothing and must
    // return the same element.
    QXCompassDisc::Kedu &grown = disc.keduAtIndex(30);
    EXPECT_EQ(disc.kedus().size(), 31) << "asking past the ticks makes a new one";
    EXPECT_EQ(&disc.keduAtIndex(30), &grown);
}

TEST_F(UserLocationViews, TheCompassViewCentresTheRingUnderItsHeading)
{
    struct Case { double heading; const char *text; };
    // The fraction is dropped before the angle is wrapped into 0 to 359. So -0.5 becomes 0, and
    // -90.2 becomes -90 and then 270; wrapping first would give 359 and 269.
    for (const Case c : {Case{359.9, "359°"}, Case{-0.5, "0°"}, Case{360, "0°"}, Case{-90.2, "270°"}, Case{45.7, "45°"}})
        EXPECT_EQ(QXCompassView::angleStringForHeading(c.heading), QString::fromUtf8(c.text)) << c.heading;

    // Set before the compass is built, because the view takes its first text from this heading.
    KRLocationService::sharedService().userLocation()->setHeading(Heading{123.9, -1, -1, QDateTime()});
    QWidget window;
    window.resize(375, 667);
    window.setStyleSheet(QStringLiteral("background: #5a7"));
    auto *compass = new QXCompassView(QRectF(0, 0, 375, 667), &window);
    window.show();
    EXPECT_EQ(compass->angleString(), QStringLiteral("123°")) << "the first text is the magnetic heading";
    EXPECT_TRUE(compass->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The side is 375 - 100 = 275, which leaves (375 - 275) / 2 = 50 at the left and (667 - 275) /
    // 2 = 196 at the top.
    EXPECT_EQ(compass->compassDiscView()->ringFrame(), QRectF(50, 196, 275, 275)) << "min(375, 667) - 100, centred";
    const QRect label = compass->angleLabel()->geometry();
    EXPECT_EQ(label.size(), QSize(80, 26));
    EXPECT_EQ(label.top(), 196 - 76);
    EXPECT_EQ(label.center().x(), 187);
    EXPECT_EQ(compass->verticalHairline(), QLineF(187.5, 0, 187.5, 667));
    EXPECT_EQ(compass->horizontalHairline(), QLineF(0, 333.5, 375, 333.5));

    compass->setAngleString(QStringLiteral("30°"));
    EXPECT_EQ(compass->angleLabel()->text(), QStringLiteral("30°"));
    QTransform turn;
    turn.rotate(-30);
    compass->setDiscTransform(turn);
    EXPECT_EQ(compass->compassDiscView()->transform(), turn);

    window.resize(500, 400);
    compass->resize(500, 400);
    EXPECT_EQ(compass->compassDiscView()->ringFrame(), QRectF(100, 50, 300, 300)) << "laid out again with the view";
    // The ring's top is now at 50, so the usual 76 points above it would put the label at -26, out
    // of view. It has to be kept inside instead.
    EXPECT_TRUE(compass->rect().contains(compass->angleLabel()->geometry())) << "the heading stays in sight";
    testing_support::renderToPng(window, QStringLiteral("Map/QXCompassView"));
}

TEST_F(UserLocationViews, AToolItemShowsOneRedDotOverhangingItsCornerAndKeepsOneSpinner)
{
    QWidget column;
    column.resize(100, 200);
    auto *item = new KRMapViewToolItem(&column);
    item->setGeometry(20, 40, 35, 35);
    column.show();
    EXPECT_FALSE(item->needDisplayRedDot());
    EXPECT_FALSE(item->redDotView());

    // Set twice on purpose: repeating the same value must not add a second dot.
    item->setNeedDisplayRedDot(true);
    item->setNeedDisplayRedDot(true);
    EXPECT_EQ(column.findChildren<QWidget *>(QStringLiteral("redDot")).size(), 1);
    QWidget *dot = item->redDotView();
    ASSERT_TRUE(dot);
    // The dot's position is in the column's coordinates, not the item's. Qt clips a child to its
    // parent, so a dot inside the item could not overhang the corner. The item therefore has to
    // carry it along when it moves, as checked below.
    EXPECT_EQ(dot->geometry(), QRect(20 + 35 - 8, 40 - 4, 12, 12)) << "(width - 8, -4) of the item";
    EXPECT_TRUE(dot->isVisible());
    EXPECT_TRUE(dot->testAttribute(Qt::WA_TransparentForMouseEvents));
    item->move(30, 60);
    EXPECT_EQ(dot->pos(), QPoint(30 + 27, 56));
    testing_support::renderToPng(column, QStringLiteral("Map/KRMapViewToolItem-redDot"));

    item->setNeedDisplayRedDot(false);
    EXPECT_FALSE(item->redDotView());
    EXPECT_TRUE(column.findChildren<QWidget *>(QStringLiteral("redDot")).isEmpty());

    auto *first = new ActivityIndicatorView();
    item->setSpinView(first);
    // A QPointer turns null when its object is deleted. No events run before the check, so the old
    // spinner must be deleted directly, and first must not be used after that.
    QPointer<ActivityIndicatorView> watch(first);
    item->setSpinView(new ActivityIndicatorView());
    EXPECT_TRUE(watch.isNull()) << "the replaced spinner is deleted";
    EXPECT_EQ(item->spinView()->parentWidget(), item);
    EXPECT_EQ(item->mapView(), nullptr);
}
