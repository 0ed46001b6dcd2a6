// The destination screen and the route drawing screen as the main map's tools open them: the
// destination refused when invalid or too close, the chooser or the track starter fed with it,
// the stored destination cleared; the route pin's distance and bearing, hand-drawn and planned
// points, undo and the save flow.

#include "Navigation/Services/Engine/GuidanceTestSupport.h"

#include "Base/Text/ValueFormatting.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Navigation/Screens/Guidance/LineNavigationTableViewController.h"
#include "Navigation/Screens/Guidance/SetDestinationViewController.h"
#include "Navigation/Screens/Guidance/TrackNavigationHelper.h"
#include "Navigation/Screens/Guidance/TrackNavigationSettingViewController.h"
#include "Navigation/Screens/RoutePlanning/PaintPlanTrackViewController.h"
#include "Navigation/Services/RoutePoints/KDRoutePointManager.h"
#include "Navigation/Kit/SearchViews/LocationSearchSowResultViewController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/TabBarController.h"
#include "Navigation/NavigationRoutes.h"
#include "Toolbox/Screens/ToolBox/ToolBoxView.h"
#include "Tracks/Screens/Edit/TrackInfoEditorViewController.h"
#include "Tracks/Screens/List/NewMyTrackViewController.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using testing_support::HttpResponse;
using testing_support::lastShownMessage;
using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// Clicks the first button under root that shows exactly this title, and returns false when there
// is none so a caller can assert on it. Hidden buttons are passed over, because a screen beneath
// may hold one with the same text. It returns straight after the click: the click may close the
// dialog, and the remaining pointers in the list could then be stale.
bool clickVisibleButton(QWidget *root, const QString &title)
{
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        if (button->text() == title && button->isVisible()) {
            button->click();
            return true;
        }
    }
    return false;
}

} // namespace

// Tests drive the screens from the main map. Points are written as at(north, east) in metres from
// a common origin, the second argument being zero when left out: at(40) is 40 m to the north,
// at(0, 350) is 350 m to the east.
class DestinationAndRouteDrawingTest : public GuidanceTest
{
protected:
    void SetUp() override
    {
        GuidanceTest::SetUp();
        // The track editor names a saved route's ends through the geocoder.
        WebServiceSettings::setWebGeocoderBaseUrl(server().url(QStringLiteral("/")));
    }
    void TearDown() override
    {
        // The factory and the links are shared by the whole process and outlive a test. They are
        // emptied before the base class takes its fixture down, so that no callable from this test
        // is left for the next one.
        TrackNavigationHelper::destinationScreenFactory() = {};
        LocationSearchSowResultViewController::links() = {};
        GuidanceTest::TearDown();
    }

    // The map ends a drag on a WGS-84 point (the fixture's map draws in WGS-84).
    void dragTo(CoordinatePickerViewController *picker, const platform::LocationCoordinate2D &gps)
    {
        // The new centre is followed by a drain, so that whatever the picker queues in answer to
        // the move has run before a caller reads the picked point or confirms it.
        picker->mapView()->setCenterCoordinate(gps, false);
        drain();
    }
    // Follows the chain of presented screens from the root of the newest window to its end. With
    // nothing presented the result is the root itself, and the tests compare against that to show
    // that no editor is open.
    platform::ViewController *topPresented() const
    {
        platform::ViewController *top = windows.last()->rootViewController();
        while (top && top->presentedViewController())
            top = top->presentedViewController();
        return top;
    }
    // The main map's toolbox, then the tool of that title.
    platform::ViewController *openTool(const QString &title)
    {
        EXPECT_TRUE(screen->toolBoxBtn()->isVisible());
        screen->clickToSelectTheTools();
        drain();
        ToolBoxView *toolBox = nullptr;
        // Toolbox views that are closed but not yet deleted are still found as children, so hidden
        // ones are skipped. Without a visible one the helper returns null, which the caller's cast
        // passes on to its assertion.
        for (ToolBoxView *open : windows.last()->findChildren<ToolBoxView *>())
            if (open->isVisible())
                toolBox = open;
        if (!toolBox)
            return nullptr;
        // A tool's button is found by its place in the resource list: the tool at index 3 has the
        // tag kButtonTagBase + 3. If no title matches, nothing is clicked, the top screen stays as
        // it was and the caller's cast to the expected class fails.
        for (int index = 0; index < toolBox->resources().size(); ++index)
            if (toolBox->resources().at(index).title == title)
                toolBox->buttonWithTag(ToolBoxView::kButtonTagBase + index)->click();
        drain();
        // The second drain takes up work that was queued while the first one ran, so the tool's
        // screen is on the stack before it is read.
        drain();
        return screen_stack()->topViewController();
    }
};

// ---- the destination screen --------------------------------------------------------------

TEST_F(DestinationAndRouteDrawingTest, TheToolsOpenTheDestinationScreenWhichRefusesInvalidAndNearPoints)
{
    openMainMap();
    // This puts the user at at(0), so the argument of at() is also the distance from the user in
    // the cases below.
    fix(0);
    auto *destination = qobject_cast<SetDestinationViewController *>(openTool(QStringLiteral("目的地")));
    ASSERT_NE(destination, nullptr);
    EXPECT_TRUE(destination->hidesBottomBarWhenPushed());
    EXPECT_EQ(destination->title(), QStringLiteral("设置目的地"));
    EXPECT_EQ(destination->confirmButton()->currentTitle(), QStringLiteral("设为目的地"));
    EXPECT_FALSE(destination->clearButton()->isVisible()) << "no stored destination: nothing to clear";
    // With the clear button hidden the confirm button takes the bottom 50 points. The next test
    // finds it 50 higher, at height - 100, once the clear button needs that place.
    EXPECT_EQ(destination->confirmButton()->y(), destination->view()->height() - 50);
    EXPECT_FALSE(destination->isOnlySetDestination());
    renderToPng(*windows.last(), QStringLiteral("Navigation/SetDestinationViewController"));

    // A null message means that the point is accepted and the chooser must open; otherwise the
    // text is the refusal that must be shown.
    struct Case { platform::LocationCoordinate2D point; const char *message; const char *why; };
    // 40 m is refused and 60 m accepted, so the limit lies between them. (0, 0) is far from the
    // user too, yet it gets the shorter message, so it is refused as invalid and not for its
    // distance. The negative coordinates would fail if validity were tested as "greater than
    // zero".
    const Case cases[] = {
        {at(40), "距离当前位置太近,设置目的地无效", "40 m from the user"},
        {{0, 0}, "设置目的地无效", "(0, 0) stands for no point"},
        {at(60), nullptr, "60 m from the user opens the chooser"},
        {{-33.8568, 151.2153}, nullptr, "the southern and eastern hemispheres are real places"},
        {{40.4168, -3.7038}, nullptr, "so is the western one"},
    };
    // One destination screen serves all the cases. A refusal leaves it on top and an accepted
    // point is followed by a pop back to it, so a case starts where the one before it started.
    for (const Case &c : cases) {
        dragTo(destination, c.point);
        EXPECT_NEAR(destination->selectAno().latitude, c.point.latitude, 1e-6) << c.why;
        ASSERT_TRUE(destination->annotation()) << c.why;
        destination->confirmButton()->click();
        drain();
        if (c.message) {
            EXPECT_EQ(screen_stack()->topViewController(), destination) << c.why;
            EXPECT_EQ(lastShownMessage(destination->view()), QString::fromUtf8(c.message)) << c.why;
            continue;
        }
        auto *chooser = qobject_cast<LineNavigationTableViewController *>(screen_stack()->topViewController());
        ASSERT_NE(chooser, nullptr) << c.why;
        // Both axes are compared with the dragged point, signs included: the chooser must get
        // -33.8568 and 151.2153 in this order, as the WGS-84 point that the map ended on.
        EXPECT_NEAR(chooser->targetGpsCoord().latitude, c.point.latitude, 1e-6) << c.why;
        EXPECT_NEAR(chooser->targetGpsCoord().longitude, c.point.longitude, 1e-6) << c.why;
        // The chooser is taken off again, otherwise the next drag would act on a screen that is
        // covered.
        screen_stack()->popViewController(false);
        drain();
    }
}

// The stored point has to exist before the tool is opened, since the screen's start position and
// its clear button are checked right after opening. The point is stored under type 4, and the same
// type is used at the end to show that it is gone.
TEST_F(DestinationAndRouteDrawingTest, AStoredDestinationIsShownAndClearingItReturnsToTheMap)
{
    openMainMap();
    fix(0);
    auto stored = std::make_shared<TrackPointData>();
    stored->setPointType(4);
    stored->setCoordinate(at(500).latitude, at(500).longitude);
    ASSERT_TRUE(KDRoutePointManager::sharedManager().addRoutePoint(stored));

    auto *destination = qobject_cast<SetDestinationViewController *>(openTool(QStringLiteral("目的地")));
    ASSERT_NE(destination, nullptr);
    EXPECT_TRUE(destination->clearButton()->isVisible());
    EXPECT_EQ(destination->clearButton()->currentTitle(), QStringLiteral("清除目的地"));
    EXPECT_EQ(destination->confirmButton()->y(), destination->view()->height() - 100) << "stacked above the clear button";
    EXPECT_EQ(destination->clearButton()->y(), destination->view()->height() - 50);
    EXPECT_EQ(destination->mapView()->zoomLevel(), 15);
    EXPECT_NEAR(destination->mapView()->centerCoordinate().latitude, at(500).latitude, 1e-6) << "opens on the stored point";
    renderToPng(*windows.last(), QStringLiteral("Navigation/SetDestinationViewController-stored"));

    destination->clearButton()->click();
    drain();
    EXPECT_EQ(KDRoutePointManager::sharedManager().getPointDataByTrackPointType(4), nullptr) << "the main map forgot it";
    EXPECT_EQ(screen_stack()->topViewController(), screen);
}

// Covers the mode in which the screen only delivers a point to whoever asked for it. The test
// keeps the starter itself, so it can also end the starter's life while the destination screen is
// still open.
TEST_F(DestinationAndRouteDrawingTest, TheTrackStarterAsksForADestinationOnTheInstalledScreen)
{
    openMainMap();
    fix(0);
    // The track has two segments, 0 to 400 and 600 to 1000, with a gap between them. Such a track
    // raises a question first, and the answer "是" leads to the destination screen; a track of one
    // segment goes to its settings directly.
    auto starter = TrackNavigationHelper::showNaviSettingWithFatherViewController(screen, storeTrack({{0, 400}, {600, 1000}}));
    drain();
    ASSERT_TRUE(clickVisibleButton(windows.last().get(), QStringLiteral("是")));
    drain();
    auto *destination = qobject_cast<SetDestinationViewController *>(screen_stack()->topViewController());
    ASSERT_NE(destination, nullptr);
    EXPECT_TRUE(destination->isOnlySetDestination());
    EXPECT_NEAR(destination->mapView()->centerCoordinate().latitude, at(0).latitude, 1e-6) << "centred on the user";

    dragTo(destination, at(30));
    destination->confirmButtonTapped();
    drain();
    // The check against the user's position holds in this mode as well: 30 m is under the limit,
    // so the starter hears nothing and no settings screen is pushed.
    EXPECT_EQ(screen_stack()->topViewController(), destination) << "too close: nothing is handed on";

    dragTo(destination, at(800));
    destination->confirmButtonTapped();
    drain();
    auto *settings = qobject_cast<TrackNavigationSettingViewController *>(screen_stack()->topViewController());
    ASSERT_NE(settings, nullptr);
    EXPECT_NEAR(settings->targetGpsCoord().latitude, at(800).latitude, 1e-6);
    // The entry before the last one is the screen directly under the settings. Its presence there
    // shows that the starter kept the destination screen open, so going back from the settings
    // lets the user pick another point.
    const auto stack = screen_stack()->viewControllers();
    EXPECT_EQ(stack.at(stack.size() - 2), destination) << "the destination screen stays beneath";

    // Once the starter is gone its screens answer nothing: the destination screen closes.
    screen_stack()->popViewController(false);
    drain();
    starter.reset();
    // 900 m is well beyond the limit, so the point itself is acceptable. What differs from the
    // step with at(800) is the missing starter, and that alone must make the screen close.
    dragTo(destination, at(900));
    destination->confirmButtonTapped();
    drain();
    EXPECT_EQ(screen_stack()->topViewController(), screen) << "nobody took the point: the screen closed";
}

// As a track screen opens it: nobody keeps the starter, it lives with the screen it started from.
TEST_F(DestinationAndRouteDrawingTest, TheNavigationSetUpRouteKeepsItsStarterWithItsScreen)
{
    openMainMap();
    fix(0);
    // The host stands for a track screen. It stays on the stack during both set-ups, so a starter
    // that lives with it is there whenever one of the opened screens asks.
    auto *host = new platform::ViewController;
    push(host);
    // The call's result is not kept and the test holds no starter of its own. If the route did not
    // keep it alive, the click on "是" below would have nobody to answer it and no destination
    // screen would appear.
    NavigationRoutes::shared().openTrackNavigationSetup(host, storeTrack({{0, 400}, {600, 1000}}));
    drain();
    ASSERT_TRUE(clickVisibleButton(windows.last().get(), QStringLiteral("是")));
    drain();
    auto *destination = qobject_cast<SetDestinationViewController *>(screen_stack()->topViewController());
    ASSERT_NE(destination, nullptr) << "the starter was still there to answer";
    dragTo(destination, at(800));
    destination->confirmButtonTapped();
    drain();
    auto *settings = qobject_cast<TrackNavigationSettingViewController *>(screen_stack()->topViewController());
    ASSERT_NE(settings, nullptr);
    EXPECT_NEAR(settings->targetGpsCoord().latitude, at(800).latitude, 1e-6);

    // Another set-up from the same screen takes the first one's place; a single-segment track
    // opens its settings at once.
    screen_stack()->popToViewController(host, false);
    // The settings and destination screens are off the stack from here on, with the host on top. A
    // settings screen found at the end can therefore only come from the second set-up.
    drain();
    NavigationRoutes::shared().openTrackNavigationSetup(host, storeTrack({{0, 1000}}));
    drain();
    EXPECT_TRUE(qobject_cast<TrackNavigationSettingViewController *>(screen_stack()->topViewController()));
}

namespace {

// A delegate that records what it is told and whose answers a test can set. The two "answers"
// flags say which calls it takes: with a flag false the screen must not make the matching call,
// and the counters prove that it did not.
struct DestinationReceiver : SetDestinationViewControllerDelegate
{
    bool answersSelect = true;
    bool answersClear = false;
    bool closes = true;
    QList<platform::LocationCoordinate2D> chosen;
    int clears = 0;
    bool answersShouldClearDestination() const override { return answersClear; }
    void shouldClearDestination(SetDestinationViewController *) override { ++clears; }
    bool answersDidSelectCoordinate() const override { return answersSelect; }
    // The return value decides what becomes of the screen: true lets it close, false keeps it on
    // the stack because the delegate has put its own screen above it.
    bool didSelectCoordinate(SetDestinationViewController *, const platform::LocationCoordinate2D &c) override
    {
        chosen << c;
        return closes;
    }
};

} // namespace

// In destination-only mode the outcome depends on two answers, whether the delegate takes the
// point and whether it lets the screen close. The mode chooser must not open in any of the
// combinations, since the point belongs to the delegate.
TEST_F(DestinationAndRouteDrawingTest, DestinationOnlyModeClosesAsItsDelegateSays)
{
    openMainMap();
    fix(0);
    struct Case { bool answers; bool closes; bool wantClosed; int wantReports; const char *why; };
    const Case cases[] = {
        {true, true, true, 1, "the delegate took it and lets the screen go"},
        {true, false, false, 1, "the delegate keeps the screen beneath its own"},
        {false, true, true, 0, "a delegate that does not answer: the screen just closes"},
    };
    for (const Case &c : cases) {
        // The receiver lives for one pass of the loop and the screen is given its address. That is
        // why the stack is popped to the root and drained at the end of the pass, before the
        // receiver is destroyed.
        DestinationReceiver receiver;
        receiver.answersSelect = c.answers;
        receiver.closes = c.closes;
        auto *destination = new SetDestinationViewController;
        destination->setIsOnlySetDestination(true);
        destination->setDestinationDelegate(&receiver);
        push(destination);
        dragTo(destination, at(300));
        destination->confirmButtonTapped();
        drain();
        EXPECT_EQ(receiver.chosen.size(), c.wantReports) << c.why;
        EXPECT_EQ(screen_stack()->topViewController() != destination, c.wantClosed) << c.why;
        // Checked separately, because "another screen is on top" would also be true if the screen
        // had wrongly opened the chooser as it does in its normal mode.
        EXPECT_FALSE(qobject_cast<LineNavigationTableViewController *>(screen_stack()->topViewController())) << c.why;
        if (!receiver.chosen.isEmpty()) {
            EXPECT_NEAR(receiver.chosen.first().latitude, at(300).latitude, 1e-6) << c.why;
        }
        screen_stack()->popToRootViewController(false);
        drain();
    }

    // Clear returns to the root whether or not the delegate hears of it.
    for (const bool answers : {true, false}) {
        DestinationReceiver receiver;
        receiver.answersClear = answers;
        auto *destination = new SetDestinationViewController;
        destination->setDestinationDelegate(&receiver);
        push(destination);
        // Called directly: no destination is stored in this test, so the clear button would not be
        // there to click.
        destination->clearDestinationButtonTapped();
        drain();
        EXPECT_EQ(receiver.clears, answers ? 1 : 0);
        EXPECT_EQ(screen_stack()->topViewController(), screen);
    }
}

// Checks the link that place search results use, without a map or a navigation stack. The test
// does not install the link, so a missing one means that the common set-up did not provide it, and
// calling it would then throw.
TEST_F(DestinationAndRouteDrawingTest, PlaceResultsOfferGoHereThroughTheModeChooser)
{
    const auto &make = LocationSearchSowResultViewController::links().makeNavigationModeChooser;
    ASSERT_TRUE(make);
    auto *chooser = qobject_cast<LineNavigationTableViewController *>(make(at(700)));
    ASSERT_NE(chooser, nullptr);
    EXPECT_DOUBLE_EQ(chooser->targetGpsCoord().latitude, at(700).latitude);
    EXPECT_TRUE(chooser->hidesBottomBarWhenPushed());
    // The chooser was never pushed or given a parent, so the test still owns it and deletes it.
    delete chooser;
}

// ---- the route drawing screen ------------------------------------------------------------

class RouteDrawingTest : public DestinationAndRouteDrawingTest
{
protected:
    // Uses EXPECT and not ASSERT because a fatal assertion can only stand in a function that
    // returns void. A null result therefore reaches the callers, which assert on it themselves.
    PaintPlanTrackViewController *openDrawing()
    {
        openMainMap();
        fix(0);
        auto *drawing = qobject_cast<PaintPlanTrackViewController *>(openTool(QStringLiteral("手绘&规划")));
        EXPECT_NE(drawing, nullptr);
        return drawing;
    }
    // The refresh is called by hand after the move, so that the pin's text and the dashed line
    // match the new centre at once and the test need not wait for it to run.
    void moveTo(PaintPlanTrackViewController *drawing, const platform::LocationCoordinate2D &gps)
    {
        dragTo(drawing, gps);
        drawing->timeRefreshCenterAndLine();
    }
};

TEST_F(RouteDrawingTest, ThePinReadsDistanceAndBearingFromTheRouteEnd)
{
    PaintPlanTrackViewController *drawing = openDrawing();
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->title(), QStringLiteral("手绘&规划"));
    EXPECT_EQ(drawing->remindLab()->text(), QStringLiteral("拖动地图设置位置，点击图标确定点"));
    drain();
    EXPECT_EQ(drawing->confirmButton(), nullptr) << "the picker's confirm button is gone";

    // Without a route point there is nothing to measure from, so the label stays hidden and no
    // line exists. The hint text does change with this first move.
    moveTo(drawing, at(10));
    EXPECT_FALSE(drawing->centerLabel()->isVisibleTo(drawing->centerView())) << "no point yet: no read-out";
    EXPECT_EQ(drawing->centerline(), nullptr);
    EXPECT_EQ(drawing->remindLab()->text(), QStringLiteral("拖动地图，点击图标或“添加”确定点"));

    // The first point is set at at(0), which makes the offsets in the cases below equal to the
    // distance and direction from the route's end.
    moveTo(drawing, at(0));
    drawing->addButton()->click();
    drain();
    ASSERT_EQ(drawing->drawRouteController().points().size(), 1);

    struct Case { platform::LocationCoordinate2D centre; QString text; const char *why; };
    // The bearing runs clockwise from north, from the route's end to the pin. East is therefore
    // 90º, and west reads 270º, not -90º. 1500 m is shown as 1.5km, while 350 m stays in metres.
    const Case cases[] = {
        {at(0, 350), QStringLiteral("350m(90º)"), "to the right"},
        {at(300), QStringLiteral("300m(0º)"), "straight above"},
        {at(-300), QStringLiteral("300m(180º)"), "straight below"},
        {at(0, -200), QStringLiteral("200m(270º)"), "to the left"},
        {at(1500), QStringLiteral("1.5km(0º)"), "a long way is written in kilometres"},
    };
    // The loop moves the map and adds no point, so every case is measured from at(0). The pin is
    // left over at(1500) by the last case, and the steps after the loop rely on that.
    for (const Case &c : cases) {
        moveTo(drawing, c.centre);
        EXPECT_EQ(drawing->centerText(), c.text) << c.why;
        EXPECT_TRUE(drawing->centerLabel()->isVisibleTo(drawing->centerView())) << c.why;
        ASSERT_NE(drawing->centerline(), nullptr) << c.why;
        EXPECT_EQ(drawing->centerline()->lineDashPattern(), (QList<double>{7, 7})) << c.why;
    }
    waitForMaps(*windows.last());
    renderToPng(*windows.last(), QStringLiteral("Navigation/PaintPlanTrackViewController"));

    drawing->saveTheTrack();
    EXPECT_EQ(lastShownMessage(drawing->view()), QStringLiteral("请先绘制轨迹")) << "one point is not a route";
    EXPECT_EQ(topPresented(), windows.last()->rootViewController()) << "no editor";

    // The pin itself adds a point too; undo takes the newest off again.
    QTest::mouseClick(drawing->centerView(), Qt::LeftButton, {}, QPoint(5, drawing->centerView()->height() - 5));
    drain();
    ASSERT_EQ(drawing->drawRouteController().points().size(), 2);
    // The pin still stood 1500 m north of the first point when it was clicked, so the new leg is
    // 1500 m long. The tolerance of 2 m leaves room for the rounding of the map and the distance
    // formula.
    const double length = drawing->drawRouteController().distance();
    EXPECT_NEAR(length, 1500, 2);
    // The route's end is now the point under the pin, so the read-out falls to zero without the
    // map having moved.
    EXPECT_EQ(drawing->centerText(), QStringLiteral("0m(0º)"));
    drawing->deleteTheLastPoint();
    EXPECT_EQ(drawing->drawRouteController().points().size(), 1);
    EXPECT_EQ(drawing->drawRouteController().distance(), 0);
    // The undone point is put back at the same centre, because saving needs at least two points.
    drawing->addBtnAction();
    drain();

    drawing->saveButton()->click();
    drain();
    // The editor is presented in a navigation controller of its own, not pushed on the main stack,
    // so it is reached through the presented chain.
    auto *stack = qobject_cast<platform::NavigationController *>(topPresented());
    ASSERT_NE(stack, nullptr);
    auto *editor = qobject_cast<TrackInfoEditorViewController *>(stack->topViewController());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), QStringLiteral("保存轨迹"));
    const KorvaTrackInfoPtr info = editor->trackData()->trackInfo();
    EXPECT_EQ(info->trackType(), 7);
    EXPECT_EQ(info->sportType(), -1);
    EXPECT_EQ(info->sourceType(), 1);
    EXPECT_DOUBLE_EQ(info->totalMileage(), drawing->drawRouteController().distance()) << "the length as shown";
    EXPECT_EQ(editor->changedTrackInfo()->storeMark(), KorvaTrackInfo::StoreMarkTrack);

    // Once stored, the user's track list takes the drawing screen's place.
    editor->changedTrackInfo()->setTrackName(QStringLiteral("东湖绿道"));
    // The name was set on changedTrackInfo, the copy that the editor works on, before this call.
    editor->saveTheTrackInfo();
    drain();
    drain();
    EXPECT_EQ(topPresented(), windows.last()->rootViewController()) << "the editor closed";
    EXPECT_TRUE(qobject_cast<NewMyTrackViewController *>(screen_stack()->topViewController()));
    // The pointer is only compared here and not followed, since the drawing screen may already be
    // deleted after leaving the stack.
    EXPECT_FALSE(screen_stack()->viewControllers().contains(drawing));
}

// Follows one planned route through a straight first point, a walking leg, a driving leg, an undo
// and a visit to another screen. The total distance is checked along the way, as it must stay the
// sum of the legs that are left.
TEST_F(RouteDrawingTest, PlannedModeStartsStraightThenAsksForLegsOfTheChosenKind)
{
    // The served lengths differ on purpose from the straight ones: 640 against 600 for the first
    // leg and 330 against 300 for the second. A total of 640 thus proves that the service's
    // distance is used. The list is passed by address and must live as long as requests can come.
    QList<HttpResponse> replies{routeReply({at(0), at(300), at(600)}, 640), routeReply({at(600), at(900)}, 330)};
    answerRoutes(&replies);
    QStringList legs;
    auto &center = platform::NotificationCenter::defaultCenter();
    // The two observers write down which kind of search succeeded, in order. They hold a reference
    // to the local list, so they are removed at the end of the test.
    const auto walking = center.addObserver(kWalkingRouteSearchSuccessNotification, nullptr,
                                            [&legs](const platform::Notification &) { legs << QStringLiteral("walking"); });
    const auto driving = center.addObserver(kDrivingRouteSearchSuccessNotification, nullptr,
                                            [&legs](const platform::Notification &) { legs << QStringLiteral("driving"); });

    PaintPlanTrackViewController *drawing = openDrawing();
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->selectBtn(), nullptr) << "the kind chooser comes with planned mode";
    drawing->guihuaBtn()->click();
    drain();
    EXPECT_EQ(drawing->type(), PaintPlanTrackViewController::Planned);
    ASSERT_NE(drawing->selectBtn(), nullptr);
    EXPECT_TRUE(drawing->selectBtn()->isVisible());
    EXPECT_EQ(drawing->selectBtn()->text(), QStringLiteral("步行"));
    EXPECT_FALSE(drawing->guihuaBtn()->isEnabled()) << "the chosen mode takes no touches";

    moveTo(drawing, at(0));
    drawing->addBtnAction();
    drain();
    // A leg needs a start and an end, so the first point is stored without asking the service. The
    // request log must still be empty here.
    EXPECT_EQ(drawing->drawRouteController().segPointArray().size(), 1) << "the first point is a straight one";
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/v3/direction")).isEmpty());

    moveTo(drawing, at(600));
    drawing->addBtnAction();
    // The reply comes later through the event loop, so the condition drains while it waits. The
    // array then holds two entries: the first point and the walking leg.
    ASSERT_TRUE(waitUntil([&] { drain(); return drawing->drawRouteController().segPointArray().size() == 2; }));
    EXPECT_EQ(legs, QStringList{QStringLiteral("walking")});
    EXPECT_NEAR(drawing->drawRouteController().distance(), 640, 0.5);
    EXPECT_EQ(drawing->remindLab()->text(), StringUtility::formatedStringFromDistance(640));

    // Cancelling the kind sheet keeps walking; choosing driving switches.
    drawing->selectBtn()->click();
    drain();
    LYTActionSheet *sheet = drawing->view()->findChild<LYTActionSheet *>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->selectedIndex(), std::optional<qint64>(0));
    // An index of -1 closes the sheet without a choice. Index 0 is walking and index 1 is driving,
    // the same numbers that walkOrDrive gives.
    sheet->hideWithAnimated(false, -1);
    drain();
    EXPECT_EQ(drawing->walkOrDrive(), 0u);
    drawing->shaixuanAction();
    drain();
    sheet = nullptr;
    // The cancelled sheet may still be a child of the view, waiting for its deletion. Children are
    // listed in the order they were added, so the last one found is the sheet just opened.
    for (LYTActionSheet *s : drawing->view()->findChildren<LYTActionSheet *>())
        sheet = s;
    ASSERT_NE(sheet, nullptr);
    sheet->hideWithAnimated(false, 1);
    drain();
    EXPECT_EQ(drawing->walkOrDrive(), 1u);
    EXPECT_EQ(drawing->selectBtn()->text(), QStringLiteral("驾车"));

    moveTo(drawing, at(900));
    drawing->addBtnAction();
    ASSERT_TRUE(waitUntil([&] { drain(); return drawing->drawRouteController().segPointArray().size() == 3; }));
    EXPECT_EQ(legs.last(), QStringLiteral("driving"));
    // 640 m for the walking leg and 330 m for the driving leg make 970 m. Undo takes the 330 off
    // again.
    EXPECT_NEAR(drawing->drawRouteController().distance(), 970, 0.5);
    waitForMaps(*windows.last());
    renderToPng(*windows.last(), QStringLiteral("Navigation/PaintPlanTrackViewController-planned"));

    drawing->deleteTheLastPoint();
    EXPECT_NEAR(drawing->drawRouteController().distance(), 640, 0.5) << "undo gives back the leg's own distance";

    // Another screen on top and back again: the route stays and the pin still follows the map.
    push(new platform::ViewController);
    EXPECT_FALSE(drawing->isFollowingMap());
    screen_stack()->popViewController(false);
    drain();
    EXPECT_NEAR(drawing->drawRouteController().distance(), 640, 0.5);
    // This uses dragTo and not moveTo, so that following can be checked before the refresh is
    // called by hand. The point lies 350 m east of the route's end near at(600), hence a bearing
    // of about 90º.
    dragTo(drawing, at(600, 350));
    EXPECT_TRUE(drawing->isFollowingMap()) << "a move starts following again";
    drawing->timeRefreshCenterAndLine();
    // The end after undo is the leg's own end node, within a metre of the asked point.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^35[01]m\\((89|90)º\\)$")).match(drawing->centerText()).hasMatch())
        << drawing->centerText().toStdString();

    drawing->shouhuiBtn()->click();
    drain();
    // Back in drawing mode the kind chooser is hidden but still exists, unlike at the start, where
    // it had not been made yet.
    EXPECT_FALSE(drawing->selectBtn()->isVisible());
    center.removeObserver(walking);
    center.removeObserver(driving);
}
