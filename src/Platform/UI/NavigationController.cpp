/*
 * Keeps a stack of child view controllers and shows the top one under a navigation bar. Push, pop
 * and replacement first finish a transition still running, then change m_stack, and then call
 * transition(), which updates the bar, moves the views and pairs the appearance callbacks. Its
 * finish step settles the final positions, retires removed controllers and emits the did-show
 * signal. Before the container view is loaded, only the stack and the parent links change, and
 * loadView() later shows whatever is on top. A drag from the left edge moves the views by hand and
 * ends in an ordinary pop.
 */
#include "Platform/UI/NavigationController.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/ViewUtilities.h"

#include <QGraphicsOpacityEffect>

#include <memory>
#include <vector>

namespace platform {

namespace {
constexpr double kPushDuration = 0.3;
constexpr double kBarDuration = 0.2;
constexpr int kBarHeight = kStatusBarHeight + kNavigationBarHeight;

// The back item under an untitled screen, in the application's language.
QString defaultBackTitle()
{
    return Application::sharedApplication().locale().language() == QLocale::Chinese ? QStringLiteral("返回")
                                                                                     : QStringLiteral("Back");
}

struct PushHookEntry
{
    ViewController::HookId id;
    NavigationController::PushHook hook;
};

std::vector<PushHookEntry> &pushHooks()
{
    // One list serves all navigation controllers, so a hook sees the pushes of every one of them.
    static std::vector<PushHookEntry> list;
    return list;
}
ViewController::HookId g_nextPushHook = 1;
} // namespace

NavigationController::NavigationController(ViewController *root, QObject *parent)
    : ViewController(parent)
{
    if (root) {
        addChildViewController(root);
        // The root joins without transition(), so building the controller loads no view and emits
        // no show signals.
        m_stack.append(root);
        root->didMoveToParentViewController(this);
    }
}

NavigationController::~NavigationController() = default;

ViewController::HookId NavigationController::addPushHook(PushHook hook)
{
    const HookId id = g_nextPushHook++;
    pushHooks().push_back({id, std::move(hook)});
    return id;
}

void NavigationController::removePushHook(HookId id)
{
    std::erase_if(pushHooks(), [id](const PushHookEntry &entry) { return entry.id == id; });
}

QList<ViewController *> NavigationController::viewControllers() const
{
    QList<ViewController *> out;
    // Entries are guarded pointers that turn null when a controller is deleted elsewhere. They are
    // skipped here, so the result can be shorter than m_stack; code that needs positions should
    // index this list.
    for (const auto &controller : m_stack)
        if (controller)
            out.append(controller);
    return out;
}

ViewController *NavigationController::topViewController() const
{
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it)
        if (*it)
            return *it;
    return nullptr;
}

ViewController *NavigationController::visibleViewController() const
{
    // A presented controller on its way out no longer counts, and the top of the stack is reported
    // instead.
    if (ViewController *presented = presentedViewController(); presented && !presented->isBeingDismissed())
        return presented;
    return topViewController();
}

NavigationBar *NavigationController::navigationBar()
{
    // Asking for the view makes loadView() run if it hasn't yet, and that is where the bar is
    // created.
    view();
    return m_bar;
}

bool NavigationController::isShowing() const
{
    return appearanceState() == AppearanceState::Appeared || appearanceState() == AppearanceState::Appearing;
}

QRect NavigationController::contentRect() const
{
    QWidget *container = const_cast<NavigationController *>(this)->view();
    QRect rect = container->rect();
    // A visible opaque bar pushes the content below it; setTop() keeps the bottom edge, so the
    // height shrinks. Under a translucent or hidden bar the content fills the whole container.
    if (m_bar && !m_barHidden && !m_bar->isTranslucent())
        rect.setTop(kBarHeight);
    return rect;
}

void NavigationController::loadView()
{
    auto *container = new QWidget;
    container->resize(kDefaultWindowSize);
    // The container must be set before contentRect() is used below, as that asks for view() again.
    setView(container);
    m_bar = new NavigationBar(container);
    m_bar->setGeometry(0, 0, container->width(), kBarHeight);
    connect(m_bar, &NavigationBar::backRequested, this, [this] { popViewController(true); });
    if (ViewController *top = topViewController()) {
        QWidget *topView = top->view();
        topView->setParent(container);
        topView->setGeometry(contentRect());
        topView->show();
    }
    // The top view was added after the bar and would cover it.
    m_bar->raise();
    updateBar();
}

void NavigationController::viewDidLayoutSubviews()
{
    if (!m_bar)
        return;
    // A hidden bar is parked just above the top edge, where setNavigationBarHidden() also slides
    // it.
    m_bar->setGeometry(0, m_barHidden ? -kBarHeight : 0, view()->width(), kBarHeight);
    // During a transition the top view is moving, so its frame is left alone; the finish step sets
    // it.
    if (ViewController *top = topViewController(); top && top->isViewLoaded() && !m_runningTransition)
        top->view()->setGeometry(contentRect());
}

void NavigationController::updateBar()
{
    if (!m_bar)
        return;
    ViewController *top = topViewController();
    if (!top) {
        m_bar->setItem(nullptr, {});
        return;
    }
    QString backTitle;
    const auto stack = viewControllers();
    // The back title comes from the screen below: its back button title, then its title, then the
    // default word. With a single screen it stays empty, which gives no back button.
    if (stack.size() > 1) {
        NavigationItem *previous = stack.at(stack.size() - 2)->navigationItem();
        backTitle = !previous->backButtonTitle().isEmpty() ? previous->backButtonTitle() : previous->title();
        if (backTitle.isEmpty())
            backTitle = defaultBackTitle();
    }
    m_bar->setItem(top->navigationItem(), backTitle);
}

void NavigationController::pushViewController(ViewController *controller, bool animated)
{
    // A controller can be on the stack once; pushing null or one already there does nothing, and
    // no hook runs.
    if (!controller || m_stack.contains(QPointer<ViewController>(controller)))
        return;
    // The hooks run from a copy, so a hook may add or remove hooks without upsetting the loop.
    // They run before the stack changes and see it as it was.
    const std::vector<PushHookEntry> hooksNow = pushHooks();
    for (const auto &entry : hooksNow)
        entry.hook(*this, *controller);
    // Finishing the earlier transition runs callbacks that may change the stack, so the outgoing
    // controller is read only afterwards.
    finishRunningTransition();
    ViewController *from = topViewController();
    addChildViewController(controller);
    m_stack.append(controller);
    transition(from, controller, animated, true, {});
}

ViewController *NavigationController::popViewController(bool animated)
{
    // The last controller stays: popping it returns null.
    if (viewControllers().size() <= 1)
        return nullptr;
    finishRunningTransition();
    ViewController *popped = topViewController();
    // The popped controller leaves the stack first, so topViewController() below gives the one to
    // reveal.
    m_stack.removeAll(QPointer<ViewController>(popped));
    transition(popped, topViewController(), animated, false, {popped});
    return popped;
}

QList<ViewController *> NavigationController::popToRootViewController(bool animated)
{
    const auto stack = viewControllers();
    if (stack.isEmpty())
        return {};
    return popToViewController(stack.first(), animated);
}

QList<ViewController *> NavigationController::popToViewController(ViewController *controller, bool animated)
{
    const auto stack = viewControllers();
    const int index = stack.indexOf(controller);
    // An index of -1 means the controller isn't on the stack; the last index means it is on top
    // already. Neither needs a transition.
    if (index < 0 || index == stack.size() - 1)
        return {};
    finishRunningTransition();
    // With A, B, C, D and B as the target, the index is 1, so C and D are removed and B is kept on
    // top. The transition runs from D to B, and C isn't shown on the way.
    const QList<ViewController *> removed = stack.mid(index + 1);
    ViewController *from = stack.last();
    m_stack.clear();
    for (auto *kept : stack.mid(0, index + 1))
        m_stack.append(kept);
    transition(from, controller, animated, false, removed);
    return removed;
}

void NavigationController::setViewControllers(const QList<ViewController *> &controllers, bool animated)
{
    finishRunningTransition();
    const auto old = viewControllers();
    ViewController *from = topViewController();
    QList<ViewController *> removed;
    for (auto *controller : old)
        if (!controllers.contains(controller))
            removed.append(controller);
    m_stack.clear();
    for (auto *controller : controllers) {
        // Null entries and repeats are dropped, so the stack can end up shorter than the given
        // list.
        if (!controller || m_stack.contains(QPointer<ViewController>(controller)))
            continue;
        if (controller->parentViewController() != this)
            addChildViewController(controller);
        m_stack.append(controller);
    }
    ViewController *to = topViewController();
    // The direction depends on whether the new top was on the old stack: A, B replaced by A, C
    // moves forward to C, while A, B, C replaced by A goes back. If the top stays the same,
    // nothing is animated.
    transition(from, to, animated && from != to, !old.contains(to), removed);
}

void NavigationController::transition(ViewController *from, ViewController *to, bool animated, bool forward,
                                      QList<ViewController *> removed)
{
    auto retire = [this](const QList<ViewController *> &controllers) {
        for (auto *controller : controllers) {
            if (!controller)
                continue;
            controller->willMoveToParentViewController(nullptr);
            controller->retireLater();
        }
    };
    // With no container view, or nothing left to show, there is nothing to animate: the links, the
    // bar and the stack signal are handled here, and the will-show and did-show signals are not
    // sent.
    if (!isViewLoaded() || !to) {
        if (to && to->parentViewController() == this && forward)
            to->didMoveToParentViewController(this);
        retire(removed);
        updateBar();
        emit stackChanged();
        return;
    }
    // Remembered for the finish step, so each begun appearance transition gets its end even if
    // this controller's own state changes meanwhile.
    const bool showing = isShowing();
    QWidget *container = view();
    emit willShowViewController(to, animated);
    QWidget *toView = to->view();
    toView->setParent(container);
    toView->setGeometry(contentRect());
    toView->show();
    if (showing && from && from != to)
        from->beginAppearanceTransition(false, animated);
    if (showing)
        to->beginAppearanceTransition(true, animated);
    updateBar();
    emit stackChanged();

    // Callbacks and animations run before the finish step, and any of these controllers may be
    // deleted by then.
    QPointer<ViewController> guardFrom(from);
    QPointer<ViewController> guardTo(to);
    QList<QPointer<ViewController>> guardRemoved;
    for (auto *controller : removed)
        guardRemoved.append(controller);
    // The finish step is copied into several callbacks. All copies share this flag, so whichever
    // runs first does the work and the others return.
    auto done = std::make_shared<bool>(false);
    auto finish = [this, guardFrom, guardTo, guardRemoved, showing, forward, animated, done, retire] {
        if (*done)
            return;
        *done = true;
        // Cleared before the callbacks below, so a push or pop made from one of them doesn't find
        // this transition still running.
        m_runningTransition = {};
        if (guardTo && guardTo->isViewLoaded())
            guardTo->view()->setGeometry(contentRect());
        if (guardFrom && guardFrom != guardTo && guardFrom->isViewLoaded()) {
            // The outgoing view is hidden and moved back to the content origin, since a slide
            // leaves it shifted.
            guardFrom->view()->hide();
            guardFrom->view()->move(contentRect().topLeft());
        }
        QList<ViewController *> toRetire;
        for (const auto &controller : guardRemoved)
            if (controller)
                toRetire.append(controller);
        // The outgoing screen ends its appearance before the incoming one, and both do so before
        // removed controllers are retired. Each guard is tested again because the callbacks in
        // between can delete controllers.
        if (showing && guardFrom && guardFrom != guardTo)
            guardFrom->endAppearanceTransition();
        if (showing && guardTo)
            guardTo->endAppearanceTransition();
        retire(toRetire);
        if (forward && guardTo)
            guardTo->didMoveToParentViewController(this);
        if (guardTo)
            emit didShowViewController(guardTo, animated);
    };

    AnimatedTransitioning *animator = nullptr;
    // The delegate is asked only for an animated change between two different screens; a null
    // answer leads to the standard slide below.
    if (animated && from && from != to && from->isViewLoaded())
        if (NavigationControllerDelegate *navigationDelegate = m_delegate.get())
            animator = navigationDelegate->animationControllerForOperation(
                this, forward ? NavigationOperation::Push : NavigationOperation::Pop, from, to);
    if (animator) {
        // The animator places the views; whatever it leaves, the end puts them where they belong.
        QPointer<QWidget> a(toView), b(from->view());
        // Stored before the animator starts: one that completes at once runs the finish step,
        // which clears this. Stored afterwards, it would stay set with no transition running.
        m_runningTransition = [a, b, finish] {
            for (QWidget *view : {a.data(), b.data()}) {
                Animation::stop(view, "pos");
                Animation::stop(view, "geometry");
                // A fade cut short would leave the screen half see-through.
                if (view && qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect()))
                    view->setGraphicsEffect(nullptr);
            }
            finish();
        };
        const QRect contentFrame = contentRect();
        animator->animateTransition(std::make_shared<TransitionContext>(
            container, from, to, forward ? contentFrame : QRect(), contentFrame, finish));
        if (m_bar)
            m_bar->raise();
    } else if (animated && Animation::isEnabled() && from && from != to && from->isViewLoaded()) {
        const int width = container->width();
        QWidget *fromView = from->view();
        const QPoint origin = contentRect().topLeft();
        // With a width of 375, a push brings the new view from x = 375 to 0 while the old one
        // drifts to -125 beneath it. A pop runs the same path backwards. The outgoing view's
        // animation carries the finish step in both cases.
        if (forward) {
            toView->move(origin.x() + width, origin.y());
            toView->raise();
            Animation::animate(toView, "pos", origin, kPushDuration, Animation::Curve::EaseOut);
            Animation::animate(fromView, "pos", QPoint(origin.x() - width / 3, origin.y()), kPushDuration,
                               Animation::Curve::EaseOut, [finish](bool) { finish(); });
        } else {
            toView->move(origin.x() - width / 3, origin.y());
            // On a pop the outgoing view must lie on top, so that it slides away and uncovers the
            // one below.
            fromView->raise();
            Animation::animate(toView, "pos", origin, kPushDuration, Animation::Curve::EaseOut);
            Animation::animate(fromView, "pos", QPoint(origin.x() + width, origin.y()), kPushDuration,
                               Animation::Curve::EaseOut, [finish](bool) { finish(); });
        }
        m_bar->raise();
        QPointer<QWidget> a(toView), b(fromView);
        m_runningTransition = [a, b, finish] {
            Animation::stop(a, "pos");
            Animation::stop(b, "pos");
            finish();
        };
    } else {
        toView->raise();
        m_bar->raise();
        // Without an animation the finish step runs before this call returns, so the caller finds
        // the new screen already in place.
        finish();
    }
}

void NavigationController::finishRunningTransition()
{
    if (m_runningTransition) {
        // The function is moved to a local first, because the finish step assigns to
        // m_runningTransition and would otherwise destroy the function while it runs.
        auto running = std::move(m_runningTransition);
        m_runningTransition = {};
        running();
    }
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    if (m_barHidden == hidden)
        return;
    // The flag is stored even before the bar exists, and contentRect() and later layouts follow
    // it.
    m_barHidden = hidden;
    if (!m_bar)
        return;
    const QPoint target(0, hidden ? -kBarHeight : 0);
    // The bar has to be visible before it slides in, but when hiding it must stay visible until
    // the slide ends.
    if (!hidden)
        m_bar->show();
    QPointer<NavigationBar> bar(m_bar);
    Animation::animate(m_bar, "pos", target, animated ? kBarDuration : 0, Animation::Curve::EaseInOut,
                       [this, bar](bool) {
                           // This reads the current flag, not the value passed in, so a bar shown
                           // again during its hiding slide isn't hidden by the older callback.
                           if (bar && m_barHidden)
                               bar->hide();
                       });
    // The content takes its new frame at once and doesn't wait for the bar's slide.
    if (ViewController *top = topViewController(); top && top->isViewLoaded() && !m_runningTransition)
        top->view()->setGeometry(contentRect());
}

void NavigationController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The container's own appearance is passed on to the top controller: the will callbacks begin
    // its transition and the did callbacks end it. Screens further down stay out of it.
    if (ViewController *top = topViewController())
        top->beginAppearanceTransition(true, animated);
}

void NavigationController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    if (ViewController *top = topViewController())
        top->endAppearanceTransition();
}

void NavigationController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    if (ViewController *top = topViewController())
        top->beginAppearanceTransition(false, animated);
}

void NavigationController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    if (ViewController *top = topViewController())
        top->endAppearanceTransition();
}

PanGestureRecognizer *NavigationController::interactivePopGestureRecognizer()
{
    // The recogniser is created on first request, so the edge swipe works only after this has been
    // called once. It refuses to begin while there is nothing to go back to.
    if (!m_popGesture) {
        m_popGesture = new PanGestureRecognizer(view());
        m_popGesture->setEdges(Qt::LeftEdge);
        m_popGesture->setShouldBegin([this](GestureRecognizer &) { return viewControllers().size() > 1; });
        m_popGesture->setAction([this](GestureRecognizer &) { handleEdgePan(); });
    }
    return m_popGesture;
}

void NavigationController::handleEdgePan()
{
    if (!m_popGesture)
        return;
    const auto state = m_popGesture->state();
    const auto stack = viewControllers();
    if (stack.size() < 2)
        return;
    ViewController *top = stack.last();
    ViewController *below = stack.at(stack.size() - 2);
    QWidget *container = view();
    const int width = container->width();
    const QPoint origin = contentRect().topLeft();
    // A drag to the left counts as 0 and one beyond the far edge as the full width, so the top
    // view can't leave its path.
    const double dx = std::clamp(m_popGesture->translationInView(container).x(), 0.0, double(width));
    switch (state) {
    case GestureRecognizer::State::Began: {
        // The screen below is placed a third of the width to the left, under the top view, where a
        // standard pop would also start it.
        QWidget *belowView = below->view();
        belowView->setParent(container);
        belowView->setGeometry(contentRect());
        belowView->move(origin.x() - width / 3, origin.y());
        belowView->show();
        top->view()->raise();
        m_bar->raise();
        break;
    }
    case GestureRecognizer::State::Changed:
        top->view()->move(origin.x() + int(dx), origin.y());
        // The lower view moves at a third of the finger's speed. With a width of 375 and a drag of
        // 150, the top view is at 150 and the lower one at -125 + 50 = -75; at 375 it arrives at
        // 0.
        below->view()->move(origin.x() - width / 3 + int(dx / 3), origin.y());
        break;
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled: {
        const double velocity = m_popGesture->velocityInView(container).x();
        // With a width of 375, a release pops beyond 187.5 or at a speed above 300 to the right,
        // however short the drag. A cancelled gesture goes back whatever its distance.
        const bool pop = state == GestureRecognizer::State::Ended && (dx > width / 2.0 || velocity > 300);
        if (pop) {
            // The finger has already done the sliding, so the pop isn't animated, and its finish
            // step puts both views in their final places.
            popViewController(false);
        } else {
            top->view()->move(origin);
            // The pop didn't happen, so the lower view is hidden again and its shift undone.
            below->view()->hide();
            below->view()->move(origin);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace platform
