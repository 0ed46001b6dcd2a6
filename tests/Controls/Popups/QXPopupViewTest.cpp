/*
 * Tests a popup that places a content card over a backdrop, in its fade, zoom and drop forms,
 * together with the spring curve that moves it. Showing first clears unlocked popups from the root
 * screen, then attaches the new one; hiding ends by detaching the popup, answering the callback
 * and deleting popup and content later. Most cases run without animation and read the final state
 * at once. The animation fixture turns animations on and sets the running spring's time by hand,
 * so states in between can be checked without waiting. Simulated touches and a manually advanced
 * clock decide whether a tap or drag closes the popup.
 */
#include "Controls/Popups/QXPopupView.h"
#include "Controls/Popups/SpringAnimation.h"

#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/UiTestSupport.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/ViewUtilities.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A card as the screens build them: a white panel with a title and a button.
QWidget *card(int width = 280, int height = 200)
{
    // Has no parent: a popup adopts it when shown, and from then on it is deleted along with that
    // popup.
    auto *panel = new QWidget;
    panel->resize(width, height);
    platform::setBackgroundColor(panel, Qt::white);
    auto *layout = new QVBoxLayout(panel);
    auto *title = new QLabel(QStringLiteral("恭喜升级"), panel);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    return panel;
}

void flushDeletes()
{
    // Hidden popups are only scheduled for deletion, so a QPointer to one turns null after this
    // call and not before.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class QXPopupViewTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // The root controller is needed because showing a popup cleans up the root screen's view.
        // The colour set below is the base for the pixel values that later tests expect.
        auto *root = new platform::ViewController;
        window->setRootViewController(root);
        rootView = root->view();
        platform::setBackgroundColor(rootView, QColor(70, 130, 180));
        auto *label = new QLabel(QStringLiteral("我的"), rootView);
        label->setGeometry(20, 40, 200, 30);
        label->show();
    }

    // A popup with a card, shown in the root screen's view.
    QXPopupView *showCard(unsigned type, bool animated, unsigned backgroundType = QXPopupView::Dimmed)
    {
        // The type is set before the popup is shown, since the backdrop is prepared at that
        // moment. The returned popup belongs to rootView.
        auto *popup = new QXPopupView;
        popup->setBackgroundType(backgroundType);
        popup->setContentView(card());
        popup->showWithInView(rootView, animated, type);
        return popup;
    }

    // Showing and hiding each start their own spring, so ask again after either one. Gives null
    // once the spring has ended, or if none was started.
    static SpringAnimation *running(QXPopupView *popup)
    {
        for (auto *animation : popup->findChildren<SpringAnimation *>())
            if (animation->state() == QAbstractAnimation::Running)
                return animation;
        return nullptr;
    }

    QWidget *rootView = nullptr;
};

// The type setter puts the alpha back to the type's default, so a custom alpha lasts only when it
// is set afterwards. Here 0.3 becomes 0.5 in one order and stays 0.3 in the other.
TEST_F(QXPopupViewTest, BackdropAlphaDependsOnTheOrderOfTypeAndAlpha)
{
    QXPopupView typeLast;
    typeLast.setBackgroundAlpha(0.3f);
    typeLast.setBackgroundType(QXPopupView::Dimmed);
    EXPECT_FLOAT_EQ(typeLast.targetAlpha(), 0.5f) << "setting the type runs the set-up again";

    QXPopupView alphaLast;
    alphaLast.setBackgroundType(QXPopupView::Dimmed);
    alphaLast.setBackgroundAlpha(0.3f);
    EXPECT_FLOAT_EQ(alphaLast.targetAlpha(), 0.3f);

    QXPopupView blurred;
    blurred.setBackgroundType(QXPopupView::Blurred);
    blurred.setBackgroundAlpha(0.3f);
    EXPECT_FLOAT_EQ(blurred.targetAlpha(), 1.0f) << "only the dimmed kind uses the alpha";
    QXPopupView clear;
    clear.setBackgroundType(QXPopupView::Clear);
    EXPECT_FLOAT_EQ(clear.targetAlpha(), 1.0f);
    EXPECT_EQ(clear.backgroundView()->color().alpha(), 0);
    EXPECT_TRUE(clear.backgroundView()->image().isNull());
}

TEST_F(QXPopupViewTest, ShownWithoutAnimationDimsTheScreenAndCentresTheContent)
{
    QXPopupView *popup = showCard(QXPopupView::Drop, false);
    EXPECT_EQ(popup->parentWidget(), rootView);
    EXPECT_EQ(popup->geometry(), rootView->rect());
    EXPECT_DOUBLE_EQ(popup->backgroundView()->alpha(), 0.5);
    EXPECT_EQ(popup->backgroundView()->geometry(), popup->rect());
    EXPECT_EQ(popup->contentView()->parentWidget(), popup);
    EXPECT_EQ(popup->contentView()->size(), QSize(280, 200));
    // Half of 375 by 667. The card leaves an odd 95 by 467 points, so whole-pixel placement can
    // miss the exact centre by half a point.
    EXPECT_NEAR(QRectF(popup->contentView()->geometry()).center().x(), 187.5, 0.5) << "centred";
    EXPECT_NEAR(QRectF(popup->contentView()->geometry()).center().y(), 333.5, 0.5);
    EXPECT_DOUBLE_EQ(popup->contentAlpha(), 1);
    EXPECT_EQ(popup->contentView()->graphicsEffect(), nullptr) << "fully shown content has no effect on it";
    testing_support::renderToPng(*window, QStringLiteral("Controls/QXPopupView-dimmed"));
    // This pixel lies outside both the card and the label, so it shows just backdrop over screen
    // colour: half of (70, 130, 180) is (35, 65, 90).
    const QColor dimmed = window->grab().toImage().pixelColor(10, 600);
    EXPECT_NEAR(dimmed.red(), 35, 2) << "half black over the screen";
    EXPECT_NEAR(dimmed.green(), 65, 2);
    EXPECT_NEAR(dimmed.blue(), 90, 2);

    // With a null container the content is not adopted either, so its parent stays null.
    QXPopupView nowhere;
    nowhere.setContentView(card());
    nowhere.showWithInView(nullptr, false, QXPopupView::Fade);
    EXPECT_EQ(nowhere.parentWidget(), nullptr) << "no container: nothing happens";
    EXPECT_EQ(nowhere.contentView()->parentWidget(), nullptr);
}

TEST_F(QXPopupViewTest, BlurredBackdropShowsTheScreenAsItWasWhenTheTypeWasSet)
{
    auto *popup = new QXPopupView;
    // This has to come before the colour change below: the picture of the screen is taken here and
    // not when the popup is shown.
    popup->setBackgroundType(QXPopupView::Blurred);
    platform::setBackgroundColor(rootView, QColor(200, 40, 40)); // changed after the snapshot
    popup->setContentView(card());
    popup->showWithInView(rootView, false, QXPopupView::Zoom);

    EXPECT_DOUBLE_EQ(popup->backgroundView()->alpha(), 1.0);
    const QImage backdrop = popup->backgroundView()->image();
    // A null image has no pixels to read, so the test stops here if the snapshot failed.
    ASSERT_FALSE(backdrop.isNull());
    const QColor sample = backdrop.pixelColor(10, 600);
    // The screen turned (200, 40, 40) after the snapshot, so a backdrop taken late would have more
    // red than blue. Comparing channels instead of exact values leaves room for blur and tint.
    EXPECT_GT(sample.blue(), sample.red()) << "the blue screen of before, not the red of now";
    EXPECT_LT(sample.blue(), 180) << "tinted darker";
    testing_support::renderToPng(*window, QStringLiteral("Controls/QXPopupView-blurred"));
}

struct TapCase
{
    bool lockTap;
    bool onContent;
    bool closes;
    const char *why;
};

TEST_F(QXPopupViewTest, TapOnTheBackdropClosesUnlessLocked)
{
    const TapCase cases[] = {
        {false, false, true, "a tap outside the card closes"},
        {true, false, false, "locked: the tap does nothing"},
        {false, true, false, "a tap on the card itself is the card's"},
    };
    // A button of the screen under the backdrop, which must never hear the taps.
    auto *under = new QPushButton(QStringLiteral("编辑"), rootView);
    // The backdrop taps at (30, 620) fall inside this button's 10 to 110 by 600 to 640, so a tap
    // that got through the popup would raise underClicks, even in the locked case.
    under->setGeometry(10, 600, 100, 40);
    under->show();
    int underClicks = 0;
    QObject::connect(under, &QPushButton::clicked, [&underClicks] { ++underClicks; });
    for (const TapCase &c : cases) {
        SCOPED_TRACE(c.why);
        QPointer<QXPopupView> popup = showCard(QXPopupView::Fade, false);
        popup->setLockTap(c.lockTap);
        const QPointF point = c.onContent ? ui_testing::centreInWindow(popup->contentView()) : QPointF(30, 620);
        platform::Clock::advance(1); // apart from the last case's tap
        ui_testing::tap(window.get(), point);
        flushDeletes();
        EXPECT_EQ(popup.isNull(), c.closes);
        // Popups that stayed open are closed here, so the next case starts without one. For those
        // closed by the tap, the flush has already made the pointer null.
        if (popup)
            popup->hideWithAnimated(false);
        flushDeletes();
    }
    EXPECT_EQ(underClicks, 0);
}

TEST_F(QXPopupViewTest, HidingWithoutAnimationRemovesAtOnceAndAnswersYes)
{
    QPointer<QXPopupView> popup = showCard(QXPopupView::Zoom, false);
    QPointer<QWidget> content = popup->contentView();
    // The optional separates a callback that never ran from one that ran with false.
    std::optional<bool> answer;
    popup->hideWithAnimated(false, [&answer](bool finished) { answer = finished; });
    EXPECT_EQ(answer, std::optional<bool>(true));
    // The popup is detached but still alive until the flush, which is what allows its final state
    // to be read below.
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->parentWidget(), nullptr);
    EXPECT_FALSE(popup->backgroundView()->isVisible());
    EXPECT_DOUBLE_EQ(popup->contentScale(), 0);
    EXPECT_DOUBLE_EQ(popup->contentAlpha(), 0);
    flushDeletes();
    EXPECT_TRUE(popup.isNull());
    EXPECT_TRUE(content.isNull()) << "the content goes with it";
}

TEST_F(QXPopupViewTest, ShowingRemovesUnlockedPopupsOfTheRootScreenOnly)
{
    QPointer<QXPopupView> locked = showCard(QXPopupView::Fade, false);
    // Locked after its own show but before the next one. The clean-up happens as another popup is
    // shown, so the flag has to be set by then.
    locked->setLockAutoDismiss(true);
    QPointer<QXPopupView> plain = showCard(QXPopupView::Fade, false);
    flushDeletes();
    EXPECT_TRUE(locked);
    EXPECT_TRUE(plain) << "shown after the clean-up";

    QPointer<QXPopupView> inWindow = new QXPopupView;
    inWindow->setContentView(card());
    // Two things happen in this call: the unlocked popup in rootView is removed, and the new one
    // goes straight into the window, where later clean-ups of the root screen do not find it.
    inWindow->showWithInView(window.get(), false, QXPopupView::Fade);
    flushDeletes();
    EXPECT_TRUE(locked) << "locked against the clean-up";
    EXPECT_TRUE(plain.isNull()) << "any show removes the root screen's unlocked popups";
    EXPECT_EQ(inWindow->parentWidget(), window.get());

    QPointer<QXPopupView> next = showCard(QXPopupView::Fade, false);
    flushDeletes();
    EXPECT_TRUE(inWindow) << "a popup placed in the window is not a root screen's";
    EXPECT_TRUE(locked);
    EXPECT_EQ(next->parentWidget(), rootView);

    // The popup is now itself an unlocked popup of the root screen, so the clean-up must skip the
    // one being shown.
    next->showWithInView(rootView, false, QXPopupView::Fade);
    flushDeletes();
    EXPECT_TRUE(next) << "showing again does not remove itself";
}

// Follows one drag. The card starts moving at 20 down, so 60 down shifts it 40. Going back to 10
// is 50 up, a tenth of which leaves it at 35. Then 400 up would give 40 but is capped at 30,
// leaving 5.
TEST_F(QXPopupViewTest, DraggingMovesTheCardDownOneToOneAndUpByATenth)
{
    QXPopupView *popup = showCard(QXPopupView::Drop, false);
    const QPointF rest = popup->contentCenter();
    const QPointF start(187, 330); // on the card, on whole points
    const double height = popup->height();

    ui_testing::press(window.get(), start);
    platform::Clock::advance(0.1);
    // This move is spent on getting past the slop, so the card's own shift is counted from here.
    // The backdrop counts from the press instead.
    ui_testing::move(window.get(), start + QPointF(0, 20)); // past the slop: the drag begins here
    platform::Clock::advance(0.1);
    ui_testing::move(window.get(), start + QPointF(0, 60));
    EXPECT_DOUBLE_EQ(popup->contentCenter().y(), rest.y() + 40);
    // With a height of 667, 60 points down give 0.5 - 60 / 333.5 × 0.8, about 0.356.
    const float fade = 0.5f + (60.0f / (float(height) * -0.5f)) * 0.8f;
    EXPECT_NEAR(popup->backgroundView()->alpha(), fade, 1e-6) << "the backdrop fades with the drag";

    platform::Clock::advance(0.1);
    ui_testing::move(window.get(), start + QPointF(0, 10)); // 50 up
    EXPECT_NEAR(popup->contentCenter().y(), rest.y() + 40 - 5, 1e-6) << "upwards a tenth";
    const float fadeAt10 = 0.5f + (10.0f / (float(height) * -0.5f)) * 0.8f;
    EXPECT_NEAR(popup->backgroundView()->alpha(), fadeAt10, 1e-6) << "the backdrop follows the whole translation";
    platform::Clock::advance(0.1);
    ui_testing::move(window.get(), start + QPointF(0, -390)); // 400 up in one move
    EXPECT_NEAR(popup->contentCenter().y(), rest.y() + 35 - 30, 1e-6) << "at most 30 a move";
    // The finger is now 390 above its start. Used in the formula, that would make the backdrop
    // darker than its target, so the alpha of the last point below the start, about 0.476, is
    // kept.
    EXPECT_NEAR(popup->backgroundView()->alpha(), fadeAt10, 1e-6) << "above the start the backdrop stays";

    // A full second without movement brings the speed to rest, so the release is judged by
    // distance alone.
    platform::Clock::advance(1);
    ui_testing::release(window.get(), start + QPointF(0, -390));
    EXPECT_EQ(popup->contentCenter(), popup->popupCenter()) << "a slow release springs back";
    EXPECT_DOUBLE_EQ(popup->backgroundView()->alpha(), 0.5);
    EXPECT_EQ(popup->parentWidget(), rootView);
}

// The distance is covered in six equal steps, so the speed in points a second is distance / 6 /
// secondsPerStep.
struct DragCase
{
    bool lockDrag;
    unsigned type;
    double distance;
    double secondsPerStep;
    bool closes;
    const char *why;
};

TEST_F(QXPopupViewTest, ReleaseClosesOnALongDragOrAFlick)
{
    // Half the height is 333.5, so 150 falls short and 360 passes even at 120 points a second. The
    // flick covers just 120 points, but at 20 per 0.02 seconds it runs at 1000. The last two cases
    // exceed both limits, so nothing but the lock or the type can keep them open.
    const DragCase cases[] = {
        {false, QXPopupView::Drop, 150, 0.5, false, "short and slow: springs back"},
        {false, QXPopupView::Drop, 360, 0.5, true, "past half the height"},
        {false, QXPopupView::Drop, 120, 0.02, true, "a flick faster than 600 points a second"},
        {true, QXPopupView::Drop, 360, 0.02, false, "drag locked"},
        {false, QXPopupView::Fade, 360, 0.02, false, "fading popups have no drag"},
    };
    for (const DragCase &c : cases) {
        SCOPED_TRACE(c.why);
        auto *popup = new QXPopupView;
        popup->setContentView(card());
        // Set before showing, because whether the popup gets a pan recogniser is decided by then.
        popup->setLockDrag(c.lockDrag);
        popup->showWithInView(rootView, false, c.type);
        QPointer<QXPopupView> guard(popup);
        // A locked or fading popup has no pan recogniser at all, rather than one whose drags are
        // ignored.
        EXPECT_EQ(popup->findChildren<platform::PanGestureRecognizer *>().isEmpty(),
                  c.lockDrag || c.type != QXPopupView::Drop);
        const QPointF start = ui_testing::centreInWindow(popup->contentView());
        platform::Clock::advance(1);
        ui_testing::drag(window.get(), start, start + QPointF(0, c.distance), 6, c.secondsPerStep);
        // A closed popup is still alive here, since its deletion is deferred, so the missing
        // parent is the sign of closing. The flush must not come before this check.
        EXPECT_EQ(guard->parentWidget() == nullptr, c.closes);
        if (!c.closes) {
            EXPECT_EQ(guard->contentCenter(), guard->popupCenter());
        }
        // Also reached by popups the drag has already closed, so hiding a second time has to be
        // harmless.
        guard->hideWithAnimated(false);
        flushDeletes();
    }
}

// Animations on, and their time set by the test rather than waited for.
class QXPopupViewAnimationTest : public QXPopupViewTest
{
protected:
    void SetUp() override
    {
        // Animations are switched on last, after the base set-up has built the screen. Showing a
        // popup then returns with the start state in place and a spring still running.
        QXPopupViewTest::SetUp();
        platform::Animation::setEnabled(true);
    }
};

TEST_F(QXPopupViewAnimationTest, FadeInFollowsTheSpringToTheTargetAlpha)
{
    QXPopupView *popup = showCard(QXPopupView::Fade, true);
    SpringAnimation *spring = running(popup);
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(spring->duration(), 500);
    EXPECT_DOUBLE_EQ(spring->damping(), 0.8);
    EXPECT_DOUBLE_EQ(popup->backgroundView()->alpha(), 0) << "the start state";
    EXPECT_DOUBLE_EQ(popup->contentAlpha(), 0);

    // Setting the time applies the state for that moment at once. After 100 of 500 milliseconds
    // the backdrop is somewhere between 0 and its target of 0.5.
    spring->setCurrentTime(100);
    const double early = popup->backgroundView()->alpha();
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 0.5);
    EXPECT_GT(popup->contentAlpha(), 0);
    ASSERT_NE(popup->contentView()->graphicsEffect(), nullptr) << "the card fades in";
    testing_support::renderToPng(*window, QStringLiteral("Controls/QXPopupView-fading"));

    // Reaching the full duration makes Qt stop the animation, so running() finds nothing
    // afterwards. The opacity effect is there only while the card is partly transparent, and is
    // taken off at full alpha.
    spring->setCurrentTime(500);
    EXPECT_DOUBLE_EQ(popup->backgroundView()->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(popup->contentAlpha(), 1);
    EXPECT_EQ(popup->contentView()->graphicsEffect(), nullptr);
    EXPECT_EQ(running(popup), nullptr);
}

TEST_F(QXPopupViewAnimationTest, ZoomOutShrinksTheCardThenRemovesThePopup)
{
    QPointer<QXPopupView> popup = showCard(QXPopupView::Zoom, true);
    ASSERT_NE(running(popup), nullptr);
    EXPECT_DOUBLE_EQ(popup->contentScale(), 0) << "zooms from nothing";
    running(popup)->setCurrentTime(120);
    EXPECT_GT(popup->contentScale(), 0.3);
    testing_support::renderToPng(*window, QStringLiteral("Controls/QXPopupView-zooming"));
    running(popup)->setCurrentTime(500);
    EXPECT_DOUBLE_EQ(popup->contentScale(), 1);

    std::optional<bool> answer;
    popup->hideWithAnimated(true, [&answer](bool finished) { answer = finished; });
    // Hiding starts a new spring, so the one from showing cannot be reused here.
    SpringAnimation *spring = running(popup);
    ASSERT_NE(spring, nullptr);
    spring->setCurrentTime(250);
    EXPECT_LT(popup->contentScale(), 1);
    EXPECT_LT(popup->backgroundView()->alpha(), 0.5);
    // The callback belongs to the end of the animation, and halfway through the optional must
    // still be empty.
    EXPECT_FALSE(answer) << "not before the end";
    EXPECT_EQ(popup->parentWidget(), rootView);
    spring->setCurrentTime(500);
    EXPECT_EQ(answer, std::optional<bool>(true));
    // An animated zoom ends at this tiny scale, whereas hiding without animation sets exactly 0.
    EXPECT_NEAR(popup->contentScale(), 0.0001, 1e-9);
    EXPECT_EQ(popup->parentWidget(), nullptr);
    flushDeletes();
    EXPECT_TRUE(popup.isNull());
}

TEST_F(QXPopupViewAnimationTest, DropFallsInFromAboveAndOutBelow)
{
    QXPopupView *popup = showCard(QXPopupView::Drop, true);
    // The card is 200 high, so a centre at -100 puts its lower edge exactly on the top of the
    // screen.
    EXPECT_DOUBLE_EQ(popup->contentCenter().y(), -100) << "just above the top edge";
    EXPECT_DOUBLE_EQ(popup->contentCenter().x(), popup->popupCenter().x());
    running(popup)->setCurrentTime(500);
    EXPECT_EQ(popup->contentCenter(), popup->popupCenter());

    popup->hideWithAnimated(true);
    // One millisecond before the end the popup is still attached and its spring still running, so
    // the last step can be taken separately.
    running(popup)->setCurrentTime(499);
    EXPECT_GT(popup->contentCenter().y(), popup->popupCenter().y());
    QPointer<QXPopupView> guard(popup);
    running(popup)->setCurrentTime(500);
    // The mirror image of the start: the centre at 667 + 100 = 767 puts the card's upper edge on
    // the bottom of the screen.
    EXPECT_DOUBLE_EQ(guard->contentCenter().y(), popup->height() + 100) << "out below the bottom edge";
    EXPECT_EQ(guard->parentWidget(), nullptr);
}

TEST(SpringAnimationTest, ProgressRunsFromZeroToOneAlongTheSpring)
{
    struct Case
    {
        // The damping decides the shape: at 1.0 the curve rises to 1 without passing it, below 1.0
        // it goes over and swings back. The two lower values are therefore expected to fail the
        // monotonic check.
        double damping, velocity;
        bool overshoots;
    };
    for (const Case c : {Case{1.0, 1.0, false}, Case{0.8, 0.8, true}, Case{0.7, 0.8, true}}) {
        SCOPED_TRACE(c.damping);
        EXPECT_DOUBLE_EQ(SpringAnimation::progress(c.damping, c.velocity, 0.5, 0), 0);
        EXPECT_DOUBLE_EQ(SpringAnimation::progress(c.damping, c.velocity, 0.5, 0.5), 1);
        double highest = 0, previous = 0;
        bool monotonic = true;
        // Samples each millisecond strictly between the ends, which are checked exactly above. The
        // times passed to progress() are in seconds.
        for (int ms = 1; ms < 500; ++ms) {
            const double p = SpringAnimation::progress(c.damping, c.velocity, 0.5, ms / 1000.0);
            highest = std::max(highest, p);
            // The small allowance keeps rounding noise on the flat part of the curve from counting
            // as a step back.
            monotonic = monotonic && p >= previous - 1e-12;
            previous = p;
        }
        EXPECT_EQ(highest > 1.0, c.overshoots);
        EXPECT_EQ(monotonic, !c.overshoots);
        // The end value is exactly 1, so the curve has to be close to it just before; otherwise
        // the popup would visibly jump on its last frame.
        EXPECT_NEAR(SpringAnimation::progress(c.damping, c.velocity, 0.5, 0.499), 1, 0.02) << "settled by the end";
    }
}
