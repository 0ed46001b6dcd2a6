/*
 * Checks that an animated screen change is handed to the animator a delegate supplies and stays
 * open until that animator completes the context it was given. Chooser plays both delegate roles,
 * logs each request in order and returns its single HeldAnimator, which stores the contexts so
 * that a test can look at the half-way state before ending it. The tests compare appearance
 * states, view visibility and the log before and after completeTransition(). The last test stands
 * apart: it grabs a navigation bar as a picture and checks image tinting and the shadow line by
 * pixel.
 */
#include "UiTestSupport.h"

#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Transitioning.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPointer>

using namespace platform;

namespace {

// Keeps the context and finishes only when the test says so, as a running animation would.
class HeldAnimator : public AnimatedTransitioning
{
public:
    // No timer here uses the half second; a transition ends when the test calls
    // completeTransition().
    double transitionDuration(const TransitionContext *) override { return 0.5; }
    void animateTransition(const std::shared_ptr<TransitionContext> &context) override { held.append(context); }
    // Oldest first, one entry per transition. The shared pointers keep a context alive after its
    // transition has ended, so a test can complete it a second time.
    QList<std::shared_ptr<TransitionContext>> held;
};

// The returned animator is a member, so it lives exactly as long as the chooser and callers must
// not keep the pointer beyond that.
class Chooser : public QObject, public ViewControllerTransitioningDelegate, public NavigationControllerDelegate
{
public:
    AnimatedTransitioning *animationControllerForPresentedController(ViewController *, ViewController *,
                                                                    ViewController *) override
    {
        asked.append(QStringLiteral("present"));
        return &animator;
    }
    AnimatedTransitioning *animationControllerForDismissedController(ViewController *) override
    {
        asked.append(QStringLiteral("dismiss"));
        return &animator;
    }
    AnimatedTransitioning *animationControllerForOperation(NavigationController *, NavigationOperation operation,
                                                           ViewController *, ViewController *) override
    {
        // An operation other than Push is logged as "pop".
        asked.append(operation == NavigationOperation::Push ? QStringLiteral("push") : QStringLiteral("pop"));
        return &animator;
    }
    HeldAnimator animator;
    QStringList asked;
};

class TransitioningTest : public UiTest
{
protected:
    // As a fixture member the window outlives the locals of a test body, so a chooser declared
    // there is gone before the window and its screens are destroyed.
    Window window;
};

} // namespace

TEST_F(TransitioningTest, PresentationWaitsForTheAnimatorAndHandsItTheScreens)
{
    auto *root = new ViewController;
    window.setRootViewController(root);
    window.makeKeyAndVisible();
    Chooser chooser;
    // Watched through a QPointer because dismissal is expected to delete the screen, which turns
    // the pointer null.
    QPointer<ViewController> presented = new ViewController;
    presented->setTransitioningDelegate(&chooser);

    bool done = false;
    root->presentViewController(presented, true, [&] { done = true; });
    // An assertion rather than an expectation, since first() on an empty list is not allowed.
    ASSERT_EQ(chooser.animator.held.size(), 1);
    const auto present = chooser.animator.held.first();
    EXPECT_EQ(present->containerView(), &window);
    EXPECT_EQ(present->fromViewController(), root);
    EXPECT_EQ(present->toViewController(), presented);
    EXPECT_EQ(present->finalFrameForViewController(presented), window.rect());
    EXPECT_FALSE(done) << "nothing ends before the animator says so";
    EXPECT_EQ(presented->appearanceState(), ViewController::AppearanceState::Appearing);
    present->completeTransition();
    present->completeTransition(); // a second call does nothing
    EXPECT_TRUE(done);
    EXPECT_TRUE(presented->isVisible());
    EXPECT_FALSE(root->view()->isVisible());

    bool gone = false;
    presented->dismissViewController(true, [&] { gone = true; });
    ASSERT_EQ(chooser.animator.held.size(), 2);
    // The roles are swapped on the way back: the presented screen is now the one left, and root is
    // the destination.
    const auto dismiss = chooser.animator.held.last();
    EXPECT_EQ(dismiss->fromViewController(), presented);
    EXPECT_EQ(dismiss->toViewController(), root);
    EXPECT_EQ(dismiss->finalFrameForViewController(root), window.rect());
    EXPECT_TRUE(root->view()->isVisible()) << "the screen below is shown for the animator to reveal";
    EXPECT_FALSE(gone);
    dismiss->completeTransition();
    EXPECT_TRUE(gone);
    EXPECT_TRUE(root->isVisible());
    // The dismissed screen is deleted later, through a posted event. No event loop runs here, so
    // these events are sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(presented.isNull());

    auto *plain = new ViewController;
    plain->setTransitioningDelegate(&chooser);
    root->presentViewController(plain, false);
    // The log still holds just the two animated changes, so the third one never reached the
    // delegate.
    EXPECT_EQ(chooser.asked, (QStringList{QStringLiteral("present"), QStringLiteral("dismiss")}))
        << "a presentation without animation asks for no animator";
    EXPECT_TRUE(plain->isVisible());
}

TEST_F(TransitioningTest, PushAndPopRunTheDelegatesAnimatorAndANewPushEndsTheRunningOne)
{
    auto *root = new ViewController;
    auto *navigation = new NavigationController(root);
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    auto chooser = std::make_unique<Chooser>();
    navigation->setDelegate(chooser.get());

    auto *first = new ViewController;
    navigation->pushViewController(first, true);
    ASSERT_EQ(chooser->animator.held.size(), 1);
    const auto push = chooser->animator.held.first();
    // A push is animated inside the navigation controller's own view, whereas the presentation
    // above used the window.
    EXPECT_EQ(push->containerView(), navigation->view());
    EXPECT_EQ(push->finalFrameForViewController(first), navigation->view()->rect()) << "under a see-through bar";
    EXPECT_EQ(first->appearanceState(), ViewController::AppearanceState::Appearing);

    // The first push is still held here, so the second one has to end it itself. Afterwards held
    // contains two contexts: the old one, also kept in push, and the new one at the end.
    auto *second = new ViewController;
    navigation->pushViewController(second, true);
    EXPECT_TRUE(first->appearanceState() == ViewController::AppearanceState::Disappearing
                || first->appearanceState() == ViewController::AppearanceState::Disappeared)
        << "the running push was ended before the next began";
    chooser->animator.held.last()->completeTransition();
    push->completeTransition(); // the cut-short animation ending late changes nothing
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(first->view()->isVisible());
    EXPECT_EQ(navigation->topViewController(), second);
    // Qt keeps child widgets in stacking order, so the last direct child is the topmost one. The
    // bar must still lie above the screens after the interrupted push.
    const auto children = navigation->view()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_EQ(children.last(), navigation->navigationBar());

    navigation->popViewController(true);
    chooser->animator.held.last()->completeTransition();
    EXPECT_EQ(navigation->topViewController(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(chooser->asked, (QStringList{QStringLiteral("push"), QStringLiteral("push"), QStringLiteral("pop")}));

    // Destroys the delegate while the controller still has it set; the next pop must not reach for
    // it. Animations are off in a UiTest, so the pop is finished when the call returns.
    chooser.reset();
    navigation->popViewController(true);
    EXPECT_EQ(navigation->topViewController(), root) << "a delegate that is gone leaves the platform's slide";
    EXPECT_TRUE(root->isVisible());
}

TEST_F(TransitioningTest, BarImagesAreTintedUnlessKeptOriginalAndTheHairlineCanGo)
{
    NavigationBar bar;
    bar.resize(375, 64);
    bar.setBarTintColor(Qt::white);
    bar.setTintColor(Qt::red);
    NavigationItem item;
    QImage square(16, 16, QImage::Format_ARGB32);
    // Both buttons get this same opaque black square, so a difference in colour can come only from
    // the rendering mode.
    square.fill(Qt::black);
    auto *shape = new BarButtonItem(square, BarButtonItem::Style::Plain, {});
    auto *picture = new BarButtonItem(square, BarButtonItem::Style::Plain, {});
    picture->setImageRenderingMode(BarButtonItem::ImageRenderingMode::AlwaysOriginal);
    item.setLeftBarButtonItem(shape);
    item.setRightBarButtonItem(picture);
    bar.setItem(&item, QString());
    bar.show();
    const QImage shown = bar.grab().toImage();
    // geometry() is relative to the parent widget and is used directly as a position in the bar's
    // picture.
    auto centre = [&](QWidget *widget) { return shown.pixelColor(widget->geometry().center()); };
    EXPECT_EQ(centre(bar.leftItemWidgets().first()), QColor(Qt::red)) << "a template takes the tint";
    EXPECT_EQ(centre(bar.rightItemWidgets().first()), QColor(Qt::black)) << "an original keeps its colours";
    // The bar is 64 pixels high, so row 63 is its last row, where the line is drawn.
    EXPECT_NE(shown.pixelColor(100, 63), QColor(Qt::white)) << "the standard hairline";

    QImage clear(1, 1, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    bar.setShadowImage(clear);
    EXPECT_EQ(bar.grab().toImage().pixelColor(100, 63), QColor(Qt::white)) << "a clear shadow image draws none";
}
