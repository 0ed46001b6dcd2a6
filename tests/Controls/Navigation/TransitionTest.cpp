/*
 * Runs the animators by name through modal presentation and through a navigation stack, then
 * checks their start values, durations and easing. TransitionAssistObject turns a name into an
 * animator and is installed as the delegate that the platform asks for one. Apart from the test
 * that switches animations on, the tests read the end state straight after the call, so they
 * depend on transitions finishing within it. The recording animator keeps its notes in static
 * members, which the fixture clears before each test.
 */
#include "Controls/Style/ControlsTest.h"
#include "support/TestUtilities.h"

#include "Controls/Navigation/FadeAnimation.h"
#include "Controls/Navigation/TopPresentAnimation.h"
#include "Controls/Navigation/TransitionAnimation.h"
#include "Controls/Navigation/TransitionAssistObject.h"
#include "Controls/Navigation/ViewControllerUtility.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

using platform::NavigationController;
using platform::ViewController;

namespace {

// A fade that notes what the platform handed it.
class RecordingFade : public FadeAnimation
{
public:
    // Static, because the instance is made by the registered factory and the tests read the notes
    // through the class, without a pointer to the object.
    static inline int calls = 0;
    static inline QList<qint32> types;
    static inline QRect lastToFinal;

    // Takes its notes before passing on to the base class, so they show the direction and target
    // frame as they were when the platform made the call. The base class then does the real fade.
    void animateTransition(const std::shared_ptr<platform::TransitionContext> &context) override
    {
        ++calls;
        types.append(type());
        lastToFinal = context->finalFrameForViewController(context->toViewController());
        FadeAnimation::animateTransition(context);
    }
};

// The returned screen has no owner yet; the caller passes it to a window, a stack or a
// presentation. Calling view() here also means the view exists before the screen is shown.
ViewController *coloured(const QColor &color)
{
    auto *screen = new ViewController;
    platform::setBackgroundColor(screen->view(), color);
    return screen;
}

class TransitionTest : public ControlsTest
{
protected:
    // Registration makes the name usable in setAnimationName like the built-in ones. Calls and
    // types are cleared because static values outlive a test; lastToFinal is simply overwritten by
    // the next transition.
    void SetUp() override
    {
        ControlsTest::SetUp();
        BaseAnimation::registerAnimation(QStringLiteral("RecordingFade"),
                                         [] { return std::make_unique<RecordingFade>(); });
        RecordingFade::calls = 0;
        RecordingFade::types.clear();
    }
};

} // namespace

TEST_F(TransitionTest, PresentAndDismissRunOneAnimatorForwardThenBack)
{
    // RecordingFade is the one name here that touches the counters, so the totals after the loop
    // are its own: one present and one dismiss make 2.
    for (const char *name : {"FadeAnimation", "TopPresentAnimation", "TransitionAnimation", "RecordingFade"}) {
        SCOPED_TRACE(name);
        auto *root = coloured(Qt::white);
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // The presented screen is given the address of this local, so it has to be dismissed
        // before the pass ends and assist goes away.
        TransitionAssistObject assist;
        assist.setAnimationName(QString::fromLatin1(name));
        BaseAnimation *animator = assist.animationController();
        ASSERT_NE(animator, nullptr);

        // A QPointer turns null when its object is destroyed, which is how the end of the pass can
        // tell that the dismissed screen was really deleted.
        QPointer<ViewController> presented = coloured(Qt::yellow);
        presented->setTransitioningDelegate(&assist);
        bool presentedDone = false;
        root->presentViewController(presented, true, [&] { presentedDone = true; });
        EXPECT_TRUE(presentedDone);
        EXPECT_EQ(animator->type(), BaseAnimation::Forward);
        EXPECT_EQ(ViewControllerUtility::currentViewController(), presented);
        EXPECT_TRUE(presented->isVisible());
        EXPECT_EQ(presented->view()->geometry(), window->rect()) << "the new screen ends in its final frame";
        // Lets queued events run before looking for a leftover opacity effect, which would
        // otherwise go on affecting how the screen is painted.
        QApplication::processEvents();
        EXPECT_EQ(presented->view()->graphicsEffect(), nullptr) << "no fade is left on the shown screen";

        presented->dismissViewController(true);
        EXPECT_EQ(assist.animationController(), animator) << "one animator for both ways";
        // Same object as before the dismissal, but its type has flipped. The direction is state on
        // the animator, so it must be read after the transition in question.
        EXPECT_EQ(animator->type(), BaseAnimation::Back);
        EXPECT_EQ(root->presentedViewController(), nullptr);
        EXPECT_TRUE(root->isVisible());
        EXPECT_TRUE(root->view()->isVisible());
        EXPECT_EQ(root->view()->geometry(), window->rect()) << "the presenting screen fills its final frame";
        // deleteLater only posts an event, and no event loop is running here to deliver it. The
        // null receiver sends the pending deletions of all objects, after which the pointer check
        // is meaningful.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(presented.isNull());
    }
    EXPECT_EQ(RecordingFade::calls, 2) << "the platform ran the named animator, not its own slide";
    EXPECT_EQ(RecordingFade::types, (QList<qint32>{BaseAnimation::Forward, BaseAnimation::Back}));
    // Holds the value from the last call, the dismissal, where the screen being moved to is the
    // presenting root.
    EXPECT_EQ(RecordingFade::lastToFinal, window->rect());
}

TEST_F(TransitionTest, PushAndPopGoThroughTheNavigationDelegate)
{
    auto *root = coloured(Qt::white);
    root->setTitle(QStringLiteral("根"));
    auto *navigation = new NavigationController(root);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    TransitionAssistObject assist;
    assist.setAnimationName(QStringLiteral("RecordingFade"));
    navigation->setDelegate(&assist);

    auto *pushed = coloured(Qt::yellow);
    pushed->setTitle(QStringLiteral("第二页"));
    navigation->pushViewController(pushed, true);
    EXPECT_EQ(navigation->topViewController(), pushed);
    EXPECT_TRUE(pushed->isVisible());
    EXPECT_FALSE(root->view()->isVisible());
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), QStringLiteral("第二页"));
    // Qt keeps sibling widgets in stacking order, so the last direct child is the topmost.
    // Searching direct children only keeps widgets inside the screens out of the list.
    const auto children = navigation->view()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_EQ(children.last(), navigation->navigationBar()) << "the bar stays above the animated screens";

    navigation->popViewController(true);
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_TRUE(root->view()->isVisible());
    EXPECT_EQ(root->view()->geometry(), navigation->view()->rect());
    EXPECT_EQ(RecordingFade::types, (QList<qint32>{BaseAnimation::Forward, BaseAnimation::Back}));

    // The recorded count stays at the 2 from the animated push and pop above, although the
    // delegate is still installed.
    navigation->pushViewController(coloured(Qt::gray), false);
    EXPECT_EQ(RecordingFade::calls, 2) << "a push without animation asks for no animator";
    EXPECT_EQ(assist.animationControllerForOperation(navigation, platform::NavigationOperation::None, root, root),
              nullptr)
        << "operations other than push and pop keep the default";
}

TEST_F(TransitionTest, AnimatorNamesChooseOrKeepTheAnimator)
{
    TransitionAssistObject assist;
    EXPECT_EQ(assist.animationController(), nullptr);
    assist.setAnimationName(QStringLiteral("TopPresentAnimation"));
    BaseAnimation *top = assist.animationController();
    // dynamic_cast gives null both for a null pointer and for another class, so this one check
    // covers existence and type.
    EXPECT_NE(dynamic_cast<TopPresentAnimation *>(top), nullptr);
    assist.setAnimationName(QString());
    EXPECT_EQ(assist.animationController(), top) << "an empty name keeps the animator";
    EXPECT_EQ(assist.animationName(), QStringLiteral("TopPresentAnimation"));

    // Unlike an empty name, an unknown one drops the current animator. The pointer in top is not
    // used from here on, since assist no longer hands that animator out.
    assist.setAnimationName(QStringLiteral("NoSuchAnimation"));
    EXPECT_EQ(assist.animationController(), nullptr);
    EXPECT_EQ(assist.animationControllerForPresentedController(nullptr, nullptr, nullptr), nullptr);

    // With no animator the platform's own presentation still takes the screen up and down.
    auto *root = coloured(Qt::white);
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto *presented = coloured(Qt::yellow);
    presented->setTransitioningDelegate(&assist);
    root->presentViewController(presented, true);
    EXPECT_EQ(ViewControllerUtility::currentViewController(), presented);
    presented->dismissViewController(true);
    EXPECT_EQ(ViewControllerUtility::currentViewController(), root);
}

// With animations on, each animator starts where its Part of the screen says and runs for its
// own duration.
TEST_F(TransitionTest, AnimatorsStartFromTheirOwnPlacesForTheirOwnDurations)
{
    // With animations on, present returns while the transition is still running, which is what
    // allows the start values to be inspected.
    platform::Animation::setEnabled(true);
    struct Case { const char *name; QByteArray property; int durationMs; QVariant start; const char *why; };
    const QRect full = window->rect();
    // The start values are offsets from the final frame and keep its size. In a window 600 high
    // the drop starts at y -600 and ends at 0, while the rise starts at y 64.
    const Case cases[] = {
        {"TopPresentAnimation", "geometry", 600, full.translated(0, -full.height()), "drops from above the screen"},
        {"TransitionAnimation", "geometry", 250, full.translated(0, 64), "rises from 64 points lower"},
        {"FadeAnimation", "opacity", 250, 0.0, "fades in from clear"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        auto *root = coloured(Qt::white);
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        TransitionAssistObject assist;
        assist.setAnimationName(QString::fromLatin1(c.name));
        auto *presented = coloured(Qt::yellow);
        presented->setTransitioningDelegate(&assist);
        bool done = false;
        root->presentViewController(presented, true, [&] { done = true; });
        EXPECT_FALSE(done) << "the animation is under way";
        // A fade animates the opacity effect attached to the view, the others the view itself. The
        // cast gives both branches a common pointer type; a missing effect arrives as null and
        // stops at the assertion.
        QObject *animated = c.property == "opacity" ? static_cast<QObject *>(presented->view()->graphicsEffect())
                                                    : presented->view();
        ASSERT_NE(animated, nullptr);
        // Finds the animation as a child of the object it animates, so an animator must parent it
        // there for this lookup to succeed.
        auto *running = animated->findChild<QPropertyAnimation *>();
        ASSERT_NE(running, nullptr);
        EXPECT_EQ(running->duration(), c.durationMs);
        // No events are processed between the present call and this line, so the property still
        // has its first value.
        EXPECT_EQ(animated->property(c.property.constData()), c.start);
        if (c.property == "geometry")
            testing_support::renderToPng(*window, QStringLiteral("Controls/Navigation/%1-start").arg(c.name));
        // The limit of 3000 ms is five times the longest duration in the table, 600 ms, which
        // leaves room for a slow machine.
        ASSERT_TRUE(testing_support::waitUntil([&] { return done; }, 3000));
        EXPECT_EQ(presented->view()->geometry(), full);
    }
}

TEST_F(TransitionTest, TopPresentSpringComesToRestWithoutOvershoot)
{
    // Samples the curve at 0.05, 0.10 and so on up to 1.0. Starting previous at 0 also rules out a
    // dip below the start, and the upper bound of 1.0 rules out overshoot.
    const QEasingCurve spring = TopPresentAnimation::springCurve();
    double previous = 0;
    for (int step = 1; step <= 20; ++step) {
        const double value = spring.valueForProgress(step / 20.0);
        EXPECT_GE(value, previous);
        EXPECT_LE(value, 1.0);
        previous = value;
    }
    // Near the end the curve must be almost flat: at nine tenths of the time at most a hundredth
    // of the way is left. The exact 1.0 at the end puts the view on its final frame and not a
    // fraction beside it.
    EXPECT_NEAR(spring.valueForProgress(0.9), 1.0, 0.01);
    EXPECT_EQ(spring.valueForProgress(1.0), 1.0);
}
