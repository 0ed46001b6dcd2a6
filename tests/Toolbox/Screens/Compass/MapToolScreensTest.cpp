// The map toolbox overlay (its grid, hit test and badge), the compass screen (heading, notation,
// the compass choice stored and announced) and the flashlight (the torch off however the screen
// is left).

#include "Toolbox/Logic/Compass/CompassLogic.h"
#include "Toolbox/Screens/Compass/CompassViewController.h"
#include "Toolbox/Screens/Flashlight/FlashLightViewController.h"
#include "Toolbox/Screens/ToolBox/ToolBoxView.h"

#include "Controls/Overlays/ShownMessages.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Platform/Device/Torch.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Settings/Services/SettingsNotes.h"
#include "Core/Files/LocalFileManager.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <cmath>

using testing_support::lastShownMessage;
using testing_support::renderToPng;

namespace {

// Fixture for the toolbox, compass and flashlight suites, which are aliases of it. A toolbox is
// laid over the whole window, while the other two screens are pushed on the navigation stack.
// Sizes expected in the tests follow from the 375 by 667 window: 667 high gives a 260 point
// compass card, for example.
class MapToolScreenTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        ScreenRoutes::install();
        LocalFileManager::initFileDirectories();
        // Lets a test check the result of a fade or a push after one round of events instead of
        // waiting. The switch is shared by the whole process, so TearDown has to turn it on again.
        platform::Animation::setEnabled(false);
        // As start-up does: the screens that draw their own bar hide the navigation bar.
        GlobalConfig::installGlobalHooks();
        m_window = std::make_unique<platform::Window>();
        m_window->resize(375, 667);
        m_navigation = NavigationBarConfit::initWithRootViewController(new platform::ViewController, true);
        m_window->setRootViewController(m_navigation);
        m_window->makeKeyAndVisible();
        QApplication::processEvents();
    }
    // The window goes first, while the test's torch factory and the disabled animations are still
    // in force, and pending events run before either is put back. The empty factory then replaces
    // the one set by installTorch, so a simulated torch does not carry over into the next test.
    void TearDown() override
    {
        m_window.reset();
        QApplication::processEvents();
        platform::Torch::setBackendFactory({});
        platform::Animation::setEnabled(true);
        PendariTest::TearDown();
    }
    // The round of events lets pending layout and show work finish, so a test can read sizes and
    // labels as soon as this returns.
    void push(platform::ViewController *screen)
    {
        m_navigation->pushViewController(screen, false);
        QApplication::processEvents();
    }
    platform::ViewController *top() const { return m_navigation->topViewController(); }

    std::unique_ptr<platform::Window> m_window;
    platform::NavigationController *m_navigation = nullptr;
};

// A tap at `point` of the toolbox, as a finger gives it.
void tap(ToolBoxView *toolBox, const QPoint &point)
{
    // The click is delivered straight to the toolbox, whatever child lies at the point, so the
    // toolbox itself has to work out the cell. The point is in the toolbox's own coordinates,
    // which match the window's because it fills the window.
    QTest::mouseClick(toolBox, Qt::LeftButton, {}, point);
    QApplication::processEvents();
}

// A finger on `widget`'s centre: the tap goes to whatever takes touches there.
void tapOn(QWidget *window, QWidget *widget)
{
    // childAt works in window coordinates and passes over widgets that are transparent to mouse
    // events. Clicking the widget directly would ignore that attribute and reach a button that a
    // real finger could not. The position is mapped again because the widget hit may be a
    // different one.
    const QPoint at = widget->mapTo(window, widget->rect().center());
    if (QWidget *hit = window->childAt(at))
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window, at));
    QApplication::processEvents();
}

// Keeps each reported index in order. An empty list therefore shows that no tool was picked, and a
// list of one shows that a tap was reported exactly once.
class Picks : public ToolBoxViewDelegate
{
public:
    void didClickedButton(ToolBoxView *, int index) override { picked.append(index); }
    QList<int> picked;
};

} // namespace

// ---- the toolbox -------------------------------------------------------------------------------

using ToolBoxViewTest = MapToolScreenTest;

// Checks the layout first, then taps at the edges of cells, then a tap outside. The first toolbox
// stays untouched until the end, so its recorder must still be empty when the outside tap is
// judged.
TEST_F(ToolBoxViewTest, ATapAnywhereInACellOpensItsToolAndBesideThePanelNone)
{
    // A QPointer turns null when its object is destroyed, which is how the end of the test sees
    // that the toolbox deleted itself.
    QPointer<ToolBoxView> toolBox = new ToolBoxView;
    Picks picks;
    toolBox->setDelegate(&picks);
    toolBox->showImView(m_window.get());
    ASSERT_EQ(toolBox->geometry(), m_window->rect());
    const QRect panel = toolBox->trackToolBox()->geometry();
    // The panel keeps 20 points free on each side, 375 - 40 = 335, and takes the middle half of
    // the height. Its top, 667 * 0.25 = 166.75, rounds to 167.
    EXPECT_EQ(panel, QRectF(20, 667 * 0.25, 335, 667 * 0.5).toRect());
    ASSERT_EQ(toolBox->resources().size(), 9);
    EXPECT_EQ(toolBox->resources().at(8).title, QStringLiteral("紧急呼救"));

    // Each button sits at the centre of its cell.
    for (int index = 0; index < 9; ++index) {
        // Cells run row by row, three to a row, and centres are measured from the panel's own
        // corner. Index 5 is column 2 of row 1, so its x is 335 / 6 + 2 * 335 / 3, about 279.
        const QPointF centre(panel.width() / 6.0 + (index % 3) * panel.width() / 3.0,
                             panel.height() / 6.0 + (index / 3) * panel.height() / 3.0);
        // Button tags start at 100, while the delegate gets the bare index. The 1.5 point
        // tolerance absorbs the rounding of frames and centres to whole points.
        EXPECT_LE(QLineF(toolBox->buttonWithTag(100 + index)->geometry().center(), centre).length(), 1.5) << index;
    }

    struct Case { QPoint point; int tool; const char *why; };
    // Points three inside an edge, where a hit test on the buttons alone would find nothing. The
    // third lies in the middle column, just below the first row: row 1, column 1, so index 1 * 3 +
    // 1 = 4.
    const Case cases[] = {
        {panel.topLeft() + QPoint(3, 3), 0, "the top left corner of the first cell"},
        {panel.bottomRight() - QPoint(3, 3), 8, "the bottom right corner of the last cell"},
        {QPoint(panel.left() + panel.width() / 2, panel.top() + panel.height() / 3 + 3), 4, "the top edge of the middle cell"},
        {QPoint(panel.right() - 3, panel.top() + panel.height() / 2), 5, "the right edge of the middle row"},
    };
    for (const Case &c : cases) {
        // Each point gets its own toolbox and recorder, so that whatever a pick does to the
        // toolbox cannot affect the next case.
        ToolBoxView fresh;
        Picks one;
        fresh.setDelegate(&one);
        fresh.showImView(m_window.get());
        // A precondition of the case: the topmost widget at the point must be the panel. On a
        // button, the tap would no longer prove that the whole cell responds.
        ASSERT_EQ(fresh.childAt(c.point), fresh.trackToolBox()) << c.why << ": the point is on no button";
        EXPECT_EQ(fresh.buttonAt(c.point), fresh.buttonWithTag(100 + c.tool)) << c.why;
        tap(&fresh, c.point);
        EXPECT_EQ(one.picked, QList<int>{c.tool}) << c.why;
    }

    // Beside the panel: closed, nothing opened.
    tap(toolBox, QPoint(10, panel.top() - 20));
    // The point tapped is outside in both directions: x 10 is left of the panel's edge at 20, and
    // y is 20 above its top.
    EXPECT_TRUE(picks.picked.isEmpty());
    // Outside a running event loop, processEvents leaves deleteLater requests waiting. Asking for
    // this event type by name carries them out; without it the toolbox could still exist at the
    // next check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(toolBox.isNull()) << "the toolbox removes itself once it has faded";
}

TEST_F(ToolBoxViewTest, TheAlarmBadgeShowsTheCountOfSwitchedOnAlarms)
{
    ToolBoxView toolBox;
    toolBox.showImView(m_window.get());
    EXPECT_FALSE(toolBox.alarmBadgeView()->isVisibleTo(&toolBox)) << "hidden from the start";
    toolBox.setAlarmBadgeNumber(3);
    EXPECT_TRUE(toolBox.alarmBadgeView()->isVisibleTo(&toolBox));
    EXPECT_EQ(toolBox.alarmBadgeView()->text(), QStringLiteral("3"));
    const double w = toolBox.trackToolBox()->width(), h = toolBox.trackToolBox()->height();
    // The badge is placed from the centre of the middle cell in the top row, at w / 2 and h / 6.
    // Its left edge is 20 to the right of that centre and its top 30 above it.
    EXPECT_EQ(toolBox.alarmBadgeView()->geometry(), QRectF(w * 0.5 + 20, h / 6 - 30, 20, 20).toRect());
    renderToPng(*m_window, "Toolbox/ToolBoxView-badge");
    // Zero has to hide the badge again, not show a "0".
    toolBox.setAlarmBadgeNumber(0);
    EXPECT_FALSE(toolBox.alarmBadgeView()->isVisibleTo(&toolBox));
}

// ---- the compass -------------------------------------------------------------------------------

TEST(CompassLogicTest, HeadingTextAndCardSize)
{
    struct HeadingCase { double trueHeading, magnetic; const char *text; const char *why; };
    // Both 0 and a negative true heading fall back to the magnetic one. Digits after the point are
    // cut: 359.7 reads 359, since rounding would give 360, which is the same direction as 0.
    const HeadingCase headings[] = {
        {90, 10, "90˚", "the true heading when there is one"},
        {0, 45.5, "45˚", "a true heading of 0 falls back to the magnetic one"},
        {-1, 359.7, "359˚", "the whole part, never rounded up to 360"},
    };
    for (const HeadingCase &c : headings) {
        platform::Heading heading;
        heading.trueHeading = c.trueHeading;
        heading.magneticHeading = c.magnetic;
        EXPECT_EQ(CompassLogic::headingText(CompassLogic::headingDegrees(heading)), QString::fromUtf8(c.text)) << c.why;
    }
    // The card grows in steps with the screen height. The pair 499 and 500 pins the first step
    // exactly; the second is only known to lie above 568 and no higher than 600.
    const std::pair<int, int> sides[] = {{480, 180}, {499, 180}, {500, 220}, {568, 220}, {600, 260}, {667, 260}};
    for (const auto &[height, side] : sides)
        EXPECT_EQ(CompassLogic::cardSide(height), side) << height;
    // The bar ends at 134, so the card starts at 134 + 75 = 209.
    EXPECT_EQ(CompassLogic::cardTop(667, 260, 134), 209) << "75 under the bar when half the room is less";
    // With more height the card starts 360 - 134 = 226 below the same bar, which shows that 75 is
    // a lower limit and not a fixed gap.
    EXPECT_EQ(CompassLogic::cardTop(1000, 260, 134), 360);
}

using CompassScreenTest = MapToolScreenTest;

TEST_F(CompassScreenTest, HeadingsTurnTheCardAndFixesFillTheBarInTheUsersNotation)
{
    // Set before the screen is built. Format 0 shows decimal degrees, which the searches for
    // "120.25" and "30.5" below depend on.
    SettingManager::defaultManager().setJingweduFormat(0);
    auto *compass = new CompassViewController;
    push(compass);
    EXPECT_EQ(compass->accuracyLabel()->text(), QStringLiteral("±0.0m")) << "no fix yet";
    EXPECT_EQ(compass->compassImgView()->size(), QSize(260, 260));

    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    // The two accuracies are 5 and 8, deliberately different, so the ±8.0m expected below shows
    // which one is displayed.
    const platform::Location fix({30.5, 120.25}, 12, 5, 8, 0, 0, platform::Clock::now());
    // Posting the note takes the place of the location service. The labels are read right after it
    // without a round of events, so the screen has to update while the post is being delivered.
    center.post(LocationDidUpdateNote{fix});
    EXPECT_TRUE(compass->longitudeLabel()->text().contains(u'E')) << compass->longitudeLabel()->text().toStdString();
    EXPECT_TRUE(compass->longitudeLabel()->text().contains(QStringLiteral("120.25")));
    EXPECT_TRUE(compass->latitudeLabel()->text().contains(u'N'));
    EXPECT_TRUE(compass->latitudeLabel()->text().contains(QStringLiteral("30.5")));
    EXPECT_EQ(compass->accuracyLabel()->text(), QStringLiteral("±8.0m")) << "the larger accuracy";

    platform::Heading heading;
    heading.trueHeading = 359.7;
    center.post(HeadingDidUpdateNote{heading});
    EXPECT_EQ(compass->angleLab()->text(), QStringLiteral("359˚"));
    // The card turns against the heading, so angle plus heading must be a whole number of turns.
    // remainder measures the distance to the nearest one, which accepts -359.7 and 0.3 alike.
    EXPECT_NEAR(std::remainder(compass->compassImgView()->angle() + 359.7, 360.0), 0, 1e-9) << "north points north";
    heading.trueHeading = 1;
    center.post(HeadingDidUpdateNote{heading});
    EXPECT_NEAR(std::remainder(compass->compassImgView()->angle() + 1, 360.0), 0, 1e-9);
    // Angles of -1 and -361 look the same and both pass the check above. This one admits only the
    // small value: going from 0.3 to -1 turns the card by 1.3 degrees, where going the long way
    // would nearly complete a circle.
    EXPECT_LT(std::abs(compass->compassImgView()->angle()), 5) << "the short way round";

    heading.trueHeading = 62;
    center.post(HeadingDidUpdateNote{heading});
    renderToPng(*m_window, "Toolbox/CompassViewController");
}

// Follows the choice in both directions: from a tapped button to the stored setting and its
// announcement, then from a setting changed elsewhere back to the buttons.
TEST_F(CompassScreenTest, TheCompassChoiceIsStoredAnnouncedAndFollowsOtherChanges)
{
    SettingManager::defaultManager().setCompassType(0);
    auto *compass = new CompassViewController;
    push(compass);
    int announced = 0;
    // Registered after the setting was prepared and the screen opened, so the count starts with
    // the first tap. The lambda holds a reference to the local counter.
    platform::NotificationCenter::defaultCenter().addObserver(compass, kUpdateCompassTypeNote, nullptr,
                                                              [&announced](const platform::Notification &) { ++announced; });
    // Packs each button into one number: 1 for selected, plus 2 for closed to touches. A chosen
    // button must read 3 and the others 0, so a button that is selected but still open, or the
    // reverse, shows up as 1 or 2.
    const auto chosen = [compass] {
        QList<int> state;
        for (KRButton *button : {compass->bigCompassButton(), compass->smallCompassButton(), compass->noneCompassButton()})
            state << (button->isSelected() ? 1 : 0) + (button->testAttribute(Qt::WA_TransparentForMouseEvents) ? 2 : 0);
        return state;
    };
    EXPECT_EQ(chosen(), (QList<int>{0, 3, 0})) << "small, the default, chosen and closed to touches";

    struct Case { KRButton *button; qint64 stored; QList<int> state; };
    // The order matters. Small is chosen at the start and a chosen button takes no touches, so the
    // taps begin with another button and each row is a real change. That makes three announcements
    // in all.
    const Case cases[] = {
        {compass->bigCompassButton(), 1, {3, 0, 0}},
        {compass->noneCompassButton(), 2, {0, 0, 3}},
        {compass->smallCompassButton(), 0, {0, 3, 0}},
    };
    for (const Case &c : cases) {
        tapOn(m_window.get(), c.button);
        EXPECT_EQ(SettingManager::defaultManager().compassType(), c.stored);
        EXPECT_EQ(chosen(), c.state) << c.stored;
    }
    EXPECT_EQ(announced, 3);
    // The chosen button ignores a second tap: nothing stored, nothing announced.
    tapOn(m_window.get(), compass->smallCompassButton());
    EXPECT_EQ(announced, 3);

    // Changed on the map settings meanwhile.
    SettingManager::defaultManager().setCompassType(1);
    // The setting was changed through the manager, with no tap and no round of events in between,
    // so the screen must react to the change itself.
    EXPECT_EQ(chosen(), (QList<int>{3, 0, 0}));
    renderToPng(*m_window, "Toolbox/CompassViewController-big");

    compass->backButton()->click();
    QApplication::processEvents();
    // After the pop the screen may already be deleted. Its pointer is compared as an address here
    // and must not be dereferenced.
    EXPECT_NE(top(), compass) << "back pops the screen";
}

// ---- the flashlight ----------------------------------------------------------------------------

using FlashlightScreenTest = MapToolScreenTest;

namespace {

// Call this before creating the screen, which lights the torch while its view loads. The state is
// shared between the test and each backend the factory makes, so it can still be read after the
// screen and its backend are gone.
std::shared_ptr<platform::SimulatedTorch::State> installTorch(bool present)
{
    auto state = std::make_shared<platform::SimulatedTorch::State>();
    state->present = present;
    platform::Torch::setBackendFactory([state] { return std::make_unique<platform::SimulatedTorch>(state); });
    return state;
}

} // namespace

TEST_F(FlashlightScreenTest, OpeningLightsTheTorchAndTheSwitchTurnsItOffAndOn)
{
    auto torch = installTorch(true);
    auto *light = new FlashLightViewController;
    push(light);
    EXPECT_TRUE(torch->on) << "lit at once";
    EXPECT_TRUE(light->isOpen());
    EXPECT_TRUE(light->openBtn()->isSelected());
    EXPECT_TRUE(light->showsLitLamp());
    EXPECT_EQ(light->openBtn()->size(), QSize(80, 120));
    EXPECT_EQ(light->openBtn()->geometry().top(), light->view()->height() / 2);
    renderToPng(*m_window, "Toolbox/FlashLightViewController");

    light->openBtn()->click();
    EXPECT_FALSE(torch->on);
    EXPECT_FALSE(light->openBtn()->isSelected());
    EXPECT_FALSE(light->showsLitLamp());
    renderToPng(*m_window, "Toolbox/FlashLightViewController-off");
    light->openBtn()->click();
    EXPECT_TRUE(torch->on);
    EXPECT_TRUE(light->showsLitLamp());
    // One switch on opening, one off and one on again. The exact count also rules out repeated
    // calls that leave the lamp as it was.
    EXPECT_EQ(torch->switches, 3);
}

// Each way out starts from a lit torch and must end with it off. The last part covers a screen
// that never reached a stack, where deletion is the single chance to turn the lamp off.
TEST_F(FlashlightScreenTest, TheTorchGoesOffHoweverTheScreenIsLeft)
{
    struct Way { const char *why; std::function<void(platform::NavigationController *, FlashLightViewController *)> leave; };
    const Way ways[] = {
        {"its back button", [](platform::NavigationController *, FlashLightViewController *light) { light->backButton()->click(); }},
        {"a pop from elsewhere", [](platform::NavigationController *stack, FlashLightViewController *) { stack->popViewController(false); }},
        {"the application closing", [](platform::NavigationController *, FlashLightViewController *) {
             platform::NotificationCenter::defaultCenter().post(platform::UIApplicationWillTerminateNotification);
         }},
    };
    for (const Way &way : ways) {
        // A fresh state for each round, so an "off" left by the previous way cannot satisfy the
        // check.
        auto torch = installTorch(true);
        auto *light = new FlashLightViewController;
        // Some of the ways may delete the screen, so the clean-up below asks this guard instead of
        // trusting the raw pointer.
        QPointer<FlashLightViewController> guard(light);
        push(light);
        // Had the torch never been lit, the check after leaving would pass without proving
        // anything.
        ASSERT_TRUE(torch->on) << way.why;
        way.leave(m_navigation, light);
        QApplication::processEvents();
        EXPECT_FALSE(torch->on) << way.why;
        // The closing notification does not pop the screen by itself, so it is removed here if it
        // is still on top. The guard is tested first because a deleted screen must not be compared
        // or popped.
        if (guard && top() == guard)
            m_navigation->popViewController(false);
        QApplication::processEvents();
    }
    // Deleted while lit, without ever being shown on a stack.
    auto torch = installTorch(true);
    auto *light = new FlashLightViewController;
    // Loading the view is enough to light the torch; the screen need not appear. No stack owns
    // this one, so the test deletes it.
    light->loadViewIfNeeded();
    ASSERT_TRUE(torch->on);
    delete light;
    EXPECT_FALSE(torch->on) << "its deletion";
}

// With no torch present, opening and tapping both count as attempts. Each must leave the button
// unselected and the torch unswitched, while the picture goes its own way and starts out lit.
TEST_F(FlashlightScreenTest, WithoutATorchEachAttemptSaysWhy)
{
    auto torch = installTorch(false);
    auto *light = new FlashLightViewController;
    push(light);
    const QString why = QStringLiteral("请设置iphone，允许应用程序使用相机");
    EXPECT_EQ(lastShownMessage(light->view()), why);
    EXPECT_FALSE(light->openBtn()->isSelected());
    EXPECT_TRUE(light->showsLitLamp()) << "the picture still shows the lit lamp at start";
    EXPECT_FALSE(light->isOpen());
    light->openBtn()->click();
    EXPECT_EQ(lastShownMessage(light->view()), why);
    EXPECT_FALSE(torch->on);
    // The counter stays at 0, so a failed attempt is not counted as a switch.
    EXPECT_EQ(torch->switches, 0);
}
