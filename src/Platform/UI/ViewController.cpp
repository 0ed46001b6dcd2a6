/*
 * Runs a screen's life from lazy view loading through appearance changes to presentation,
 * dismissal and deletion. Two links tie controllers together: m_parent for containment, and the
 * m_presented/m_presenting pair for modal screens, while QObject parentage carries ownership for
 * both. Showing or hiding a screen takes a begin call and a later end call around the animation,
 * and the state kept between them decides which lifecycle callbacks fire. The base versions of
 * those callbacks pass the event to a process-wide list of hooks. A dismissed screen is hidden,
 * unlinked and then deleted from the event loop, so callers may still be on its stack.
 */
#include "Platform/UI/ViewController.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/ViewUtilities.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QSet>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcViewController, "pendari.ui.viewcontroller")

namespace platform {

namespace {
constexpr double kPresentDuration = 0.3;

struct HookEntry
{
    ViewController::HookId id;
    ViewController::LifecycleHook hook;
};

// A function-local static is built on first use, so a hook can be registered even while other
// globals are still being initialized.
std::vector<HookEntry> &hooks()
{
    static std::vector<HookEntry> list;
    return list;
}

// Counts up and is not reset, so the id of a removed hook is not handed out again. The first hook
// gets 1, and 0 matches no hook.
ViewController::HookId g_nextHookId = 1;

// Filled by the constructor and emptied by the destructor, so it holds plain pointers without
// owning the controllers.
QSet<ViewController *> &liveControllers()
{
    static QSet<ViewController *> set;
    return set;
}
} // namespace

// Returns a snapshot in no particular order. Its raw pointers are not cleared when a controller
// dies, so a caller whose loop may delete controllers has to guard them.
QList<ViewController *> allViewControllers()
{
    return liveControllers().values();
}

// Modal presentation and dismissal, kept apart from the rest of the controller.
class Presentation
{
public:
    // The controller that owns a presentation started from controller: the top-most ancestor
    // (a presented controller is its own root).
    static ViewController *source(ViewController *controller)
    {
        // Stops at a controller that is itself presented, even if it has a parent. For a child
        // inside a tab inside a root, the root becomes the source, so the whole container is
        // covered and not just the child.
        ViewController *current = controller;
        while (current->m_parent && !current->m_presenting)
            current = current->m_parent;
        return current;
    }

    // Lists the screens stacked on presenter, lowest first and without presenter itself. If A
    // presents B and B presents C, the chain above A is B, C and the chain above B is C.
    static QList<ViewController *> chainAbove(ViewController *presenter)
    {
        QList<ViewController *> chain;
        for (ViewController *next = presenter->m_presented; next; next = next->m_presented)
            chain.append(next);
        return chain;
    }

    // Links the two controllers, puts the new view over the source's window and runs both
    // appearance transitions around the animation. A source that already presents something
    // ignores the request, and completion is then not called.
    static void present(ViewController *from, ViewController *presented, bool animated,
                        std::function<void()> completion)
    {
        ViewController *src = source(from);
        if (src->m_presented) {
            qCWarning(lcViewController).noquote()
                << "ignoring a presentation from" << src->className() << "while it presents"
                << src->m_presented->className();
            return;
        }
        QWidget *host = src->view()->window();
        // The source owns the presented controller from here on. The links and the flag are set
        // before the first view() call below, because that call may run viewDidLoad, which can
        // then already see its presenter.
        presented->setParent(src);
        src->m_presented = presented;
        presented->m_presenting = src;
        presented->m_beingPresented = true;

        QWidget *view = presented->view();
        view->setParent(host);
        view->setGeometry(host->rect());
        // A full-screen presentation ends with the source view hidden, so a view that does not
        // fill its own background gets white.
        if (presented->m_modalStyle == ViewController::ModalPresentationStyle::FullScreen
            && !view->autoFillBackground())
            setBackgroundColor(view, Qt::white);
        view->raise();
        // Giving a widget a new parent hides it, so it has to be shown explicitly.
        view->show();

        // Only a full-screen style makes the source disappear. Under OverFullScreen the source
        // keeps its appearance state and gets no disappear callbacks.
        const bool hidesSource = presented->m_modalStyle == ViewController::ModalPresentationStyle::FullScreen
                                 && src->m_appearance != ViewController::AppearanceState::Disappeared;
        // Stored on the presented controller so that dismiss() can tell whether the presenter must
        // appear again, even if the modal style has been changed meanwhile.
        presented->setProperty("pendari-presenter-hidden", hidesSource);
        presented->beginAppearanceTransition(true, animated);
        if (hidesSource)
            src->beginAppearanceTransition(false, animated);

        // The animation may outlive either controller, so finish holds both weakly and skips the
        // one that is gone. Completion still runs.
        QPointer<ViewController> guardPresented(presented);
        QPointer<ViewController> guardSource(src);
        auto finish = [guardPresented, guardSource, hidesSource, completion] {
            if (guardPresented) {
                guardPresented->m_beingPresented = false;
                guardPresented->endAppearanceTransition();
            }
            if (guardSource && hidesSource) {
                // The source view is hidden only now, because it stays visible behind the incoming
                // view during the animation.
                guardSource->endAppearanceTransition();
                if (guardSource->isViewLoaded())
                    guardSource->view()->hide();
            }
            if (completion)
                completion();
        };
        // The presented controller's delegate is asked only for an animated presentation. If it
        // supplies no animator, the built-in slide is used.
        AnimatedTransitioning *animator = nullptr;
        if (animated)
            if (auto *delegate = presented->transitioningDelegate())
                animator = delegate->animationControllerForPresentedController(presented, src, from);
        if (animator) {
            const QRect fromFrame = src->view()->geometry();
            animator->animateTransition(
                std::make_shared<TransitionContext>(host, src, presented, fromFrame, host->rect(), finish));
        } else if (animated && Animation::isEnabled()) {
            // Starts just below the visible area: in a host 800 pixels high the view slides from y
            // = 800 to y = 0.
            view->move(0, host->height());
            Animation::animate(view, "pos", QPoint(0, 0), kPresentDuration, Animation::Curve::EaseOut,
                               [finish](bool) { finish(); });
        } else {
            view->move(0, 0);
            finish();
        }
    }

    // Closes everything above one presenter. A controller that presents something is that
    // presenter; otherwise the nearest presented controller among itself and its ancestors is
    // closed. With A presenting B and B presenting C, a call on A closes B and C, while a call on
    // B or on C closes only C.
    static void dismiss(ViewController *from, bool animated, std::function<void()> completion)
    {
        ViewController *presenter = nullptr;
        if (from->m_presented) {
            presenter = from;
        } else {
            for (ViewController *current = from; current; current = current->m_parent) {
                if (current->m_presenting) {
                    presenter = current->m_presenting;
                    break;
                }
            }
        }
        // With nothing to dismiss, completion runs at once.
        if (!presenter || !presenter->m_presented) {
            if (completion)
                completion();
            return;
        }
        const QList<ViewController *> chain = chainAbove(presenter);
        ViewController *first = chain.first();
        ViewController *top = chain.last();
        // A dismissal of this chain is already running, so the call is ignored along with its
        // completion.
        if (top->m_beingDismissed)
            return;

        // Only the lowest screen of the chain was presented by this presenter, so its record alone
        // tells whether the presenter was hidden.
        const bool showsPresenter = first->property("pendari-presenter-hidden").toBool();
        // Set before any lifecycle callback, so that a dismissal requested from within
        // viewWillDisappear stops at the check above.
        for (auto *controller : chain)
            controller->m_beingDismissed = true;
        // The presenter has to be visible before the animation starts, since the leaving view
        // uncovers it.
        if (showsPresenter && presenter->isViewLoaded())
            presenter->view()->show();
        // Goes from the top screen down. A screen already covered by a full-screen one is in the
        // Disappeared state, so its transition calls do nothing and it gets no second round of
        // callbacks.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            (*it)->beginAppearanceTransition(false, animated);
        if (showsPresenter)
            presenter->beginAppearanceTransition(true, animated);

        QList<QPointer<ViewController>> guarded;
        for (auto *controller : chain)
            guarded.append(controller);
        QPointer<ViewController> guardPresenter(presenter);
        auto finish = [guarded, guardPresenter, showsPresenter, completion] {
            for (auto it = guarded.rbegin(); it != guarded.rend(); ++it) {
                ViewController *controller = *it;
                if (!controller)
                    continue;
                controller->endAppearanceTransition();
                if (controller->isViewLoaded())
                    controller->view()->hide();
            }
            if (guardPresenter) {
                if (showsPresenter)
                    guardPresenter->endAppearanceTransition();
                // Cleared before completion runs, so completion can present another screen from
                // the same presenter.
                guardPresenter->m_presented = nullptr;
            }
            if (!guarded.isEmpty() && guarded.first()) {
                ViewController *first = guarded.first();
                first->m_presenting = nullptr;
                // Retiring the lowest screen is enough: each higher one is a QObject child of the
                // screen that presented it, and the destructor deletes it along with that screen.
                first->retireLater();
            }
            if (completion)
                completion();
        };
        // A custom animator moves the one presented screen; a chain leaves by the platform's slide.
        AnimatedTransitioning *animator = nullptr;
        if (animated && chain.size() == 1 && top->isViewLoaded() && top->view()->parentWidget())
            if (auto *delegate = first->transitioningDelegate())
                animator = delegate->animationControllerForDismissedController(first);
        if (animator) {
            QWidget *host = top->view()->parentWidget();
            const QRect toFinal = presenter->isViewLoaded() ? presenter->view()->geometry() : host->rect();
            animator->animateTransition(std::make_shared<TransitionContext>(host, top, presenter, QRect(), toFinal,
                                                                            finish));
        } else if (animated && Animation::isEnabled() && top->isViewLoaded()) {
            QWidget *view = top->view();
            // Slides down by the height of the container, or by the view's own height if it has no
            // parent widget.
            const int height = view->parentWidget() ? view->parentWidget()->height() : view->height();
            Animation::animate(view, "pos", QPoint(0, height), kPresentDuration, Animation::Curve::EaseIn,
                               [finish](bool) { finish(); });
        } else {
            finish();
        }
    }
};

ViewController::ViewController(QObject *parent)
    : QObject(parent)
{
    liveControllers().insert(this);
}

ViewController::~ViewController()
{
    liveControllers().remove(this);
    if (m_presenting && m_presenting->m_presented == this)
        m_presenting->m_presented = nullptr;
    // Child and presented controllers go first: their views live inside this one's (or its
    // window's), and their destructors may still use their widgets, which deleting this view
    // would free under them. They no longer see this controller as their parent, since only
    // its base is left by now.
    QList<QPointer<ViewController>> owned;
    // Presented controllers are found here too, because presenting makes them QObject children.
    // They are collected as weak pointers first, since deleting one may delete another and changes
    // the children() list.
    for (QObject *child : children())
        if (auto *controller = qobject_cast<ViewController *>(child))
            owned.append(controller);
    for (const QPointer<ViewController> &controller : owned) {
        if (!controller)
            continue;
        controller->m_parent = nullptr;
        if (controller->m_presenting == this)
            controller->m_presenting = nullptr;
        delete controller.data();
    }
    m_children.clear();
    m_presented = nullptr;
    // The view may already have been destroyed with its window. The pointer is then null and the
    // delete does nothing.
    delete m_view.data();
}

// Creates the view on demand. While loadView runs, m_loading keeps a nested call from starting a
// second load, and that call returns null until setView has been called. The flag is cleared
// before viewDidLoad, which can use view() normally. If the widget is destroyed from outside, the
// next call loads a new one and runs viewDidLoad again.
QWidget *ViewController::view()
{
    if (!m_view && !m_loading) {
        m_loading = true;
        loadView();
        if (!m_view)
            setView(new QWidget);
        m_loading = false;
        viewDidLoad();
    }
    return m_view;
}

void ViewController::setView(QWidget *view)
{
    if (m_view == view)
        return;
    // The old view is deleted from the event loop, since this call may come from one of its own
    // event handlers.
    if (m_view)
        m_view->deleteLater();
    m_view = view;
    if (view)
        view->installEventFilter(this);
}

void ViewController::loadView()
{
    setView(new QWidget);
}

// The hooks are told animated = false, as loading has no animation.
void ViewController::viewDidLoad()
{
    runHooks(LifecycleEvent::ViewDidLoad, false);
}

void ViewController::viewWillAppear(bool animated)
{
    runHooks(LifecycleEvent::ViewWillAppear, animated);
}

void ViewController::viewDidAppear(bool animated)
{
    runHooks(LifecycleEvent::ViewDidAppear, animated);
}

void ViewController::viewWillDisappear(bool animated)
{
    runHooks(LifecycleEvent::ViewWillDisappear, animated);
}

void ViewController::viewDidDisappear(bool animated)
{
    runHooks(LifecycleEvent::ViewDidDisappear, animated);
}

bool ViewController::eventFilter(QObject *watched, QEvent *event)
{
    // A replaced view keeps this filter until it is deleted, so the comparison with m_view ignores
    // its late resizes. The event is passed on, not consumed.
    if (event->type() == QEvent::Resize && watched == m_view)
        viewDidLayoutSubviews();
    return QObject::eventFilter(watched, event);
}

void ViewController::setTitle(const QString &title)
{
    m_title = title;
    // Asking for the two items creates them if they do not exist yet, so setting a title leaves
    // the controller with both.
    navigationItem()->setTitle(title);
    tabBarItem()->setTitle(title);
}

NavigationItem *ViewController::navigationItem()
{
    if (!m_navigationItem) {
        m_navigationItem = new NavigationItem(this);
        m_navigationItem->setTitle(m_title);
    }
    return m_navigationItem;
}

TabBarItem *ViewController::tabBarItem()
{
    if (!m_tabBarItem) {
        m_tabBarItem = new TabBarItem(this);
        m_tabBarItem->setTitle(m_title);
    }
    return m_tabBarItem;
}

// Uses the dynamic type, so a call from a constructor or destructor gives the class being built or
// torn down at that point. If demangling fails, the mangled name is returned.
QString ViewController::className() const
{
    const char *mangled = typeid(*this).name();
    int status = 0;
    char *demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    // The demangler allocates its result with malloc, so it is released with free, which accepts
    // null.
    std::free(demangled);
    return name;
}

QList<ViewController *> ViewController::childViewControllers() const
{
    QList<ViewController *> out;
    // A child that was deleted directly leaves a null entry in m_children, which is skipped here.
    for (const auto &child : m_children)
        if (child)
            out.append(child);
    return out;
}

void ViewController::addChildViewController(ViewController *child)
{
    if (!child || child == this || child->m_parent == this)
        return;
    // A child has one parent at a time. Leaving the old one first sends it
    // didMoveToParentViewController(nullptr) before it hears about the new parent.
    if (child->m_parent)
        child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    m_children.append(child);
    child->m_parent = this;
    child->setParent(this);
}

// Afterwards nobody owns the controller, so the caller must add it elsewhere or delete it. A
// presented controller without a container parent returns early and stays owned by its presenter.
void ViewController::removeFromParentViewController()
{
    ViewController *parent = m_parent;
    if (!parent)
        return;
    parent->m_children.removeAll(QPointer<ViewController>(this));
    m_parent = nullptr;
    setParent(nullptr);
    didMoveToParentViewController(nullptr);
}

void ViewController::retireLater()
{
    if (m_view)
        m_view->hide();
    removeFromParentViewController();
    if (m_view)
        m_view->setParent(nullptr);
    deleteLater();
}

void ViewController::willMoveToParentViewController(ViewController *) {}

void ViewController::didMoveToParentViewController(ViewController *) {}

// The search starts at the parent, so a navigation controller does not find itself, and the
// nearest one wins. It does not follow m_presenting, so a modal screen does not find its
// presenter's navigation controller.
NavigationController *ViewController::navigationController() const
{
    for (ViewController *current = m_parent; current; current = current->m_parent)
        if (auto *navigation = dynamic_cast<NavigationController *>(current))
            return navigation;
    return nullptr;
}

int ViewController::topInsetBelowNavigationBar() const
{
    NavigationController *navigation = navigationController();
    if (!navigation || navigation->isNavigationBarHidden() || !navigation->navigationBar()->isTranslucent())
        return 0;
    return kStatusBarHeight + kNavigationBarHeight;
}

TabBarController *ViewController::tabBarController() const
{
    for (ViewController *current = m_parent; current; current = current->m_parent)
        if (auto *tabs = dynamic_cast<TabBarController *>(current))
            return tabs;
    return nullptr;
}

void ViewController::presentViewController(ViewController *controller, bool animated,
                                           std::function<void()> completion)
{
    // A controller that is already presented cannot be presented again until it is dismissed. A
    // rejected call does not run completion.
    if (!controller || controller == this || controller->m_presenting)
        return;
    Presentation::present(this, controller, animated, std::move(completion));
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    Presentation::dismiss(this, animated, std::move(completion));
}

// Starts a change of appearance and ignores a repeat in the same direction. Reversing midway is
// allowed: a screen that begins to appear and then to disappear gets viewWillAppear,
// viewWillDisappear and viewDidDisappear, but no viewDidAppear.
void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        if (m_appearance == AppearanceState::Appeared || m_appearance == AppearanceState::Appearing)
            return;
        // Loads the view before the state changes, so viewDidLoad comes before viewWillAppear.
        view();
        m_appearance = AppearanceState::Appearing;
        m_appearanceAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (m_appearance == AppearanceState::Disappeared || m_appearance == AppearanceState::Disappearing)
            return;
        m_appearance = AppearanceState::Disappearing;
        m_appearanceAnimated = animated;
        viewWillDisappear(animated);
    }
}

// Completes whichever change is under way, with the animated flag given at its start. In a settled
// state it does nothing, so an extra call is harmless. The state is updated first, so isVisible()
// is already true inside viewDidAppear.
void ViewController::endAppearanceTransition()
{
    if (m_appearance == AppearanceState::Appearing) {
        m_appearance = AppearanceState::Appeared;
        viewDidAppear(m_appearanceAnimated);
    } else if (m_appearance == AppearanceState::Disappearing) {
        m_appearance = AppearanceState::Disappeared;
        viewDidDisappear(m_appearanceAnimated);
    }
}

ViewController::HookId ViewController::addLifecycleHook(LifecycleHook hook)
{
    const HookId id = g_nextHookId++;
    hooks().push_back({id, std::move(hook)});
    return id;
}

// An unknown or already removed id has no effect.
void ViewController::removeLifecycleHook(HookId id)
{
    auto &list = hooks();
    std::erase_if(list, [id](const HookEntry &entry) { return entry.id == id; });
}

void ViewController::runHooks(LifecycleEvent event, bool animated)
{
    // A copy, so a hook may add or remove hooks.
    const std::vector<HookEntry> current = hooks();
    // A hook may delete this controller. The weak pointer notices that and ends the loop before
    // the next hook would get a dangling reference.
    QPointer<ViewController> self(this);
    for (const auto &entry : current) {
        if (!self)
            return;
        entry.hook(*this, event, animated);
    }
}

} // namespace platform
