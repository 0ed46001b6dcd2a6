/*
 * Applies shared navigation rules to the process's screens by hooking the toolkit's lifecycle and
 * push events. installGlobalHooks registers the hooks once; an event then goes to its after...
 * method, which asks the screen through GlobalConfigScreen or takes the default when the screen
 * does not derive from it. Loading picks the left bar button, appearing wires the swipe back and
 * the bar's visibility, and the page view is logged between appearing and disappearing. The
 * buttons set on loading lead back into customerPopBack and dismissSelfAnimated. Hook ids and page
 * receivers live in two shared instances, each with its own mutex.
 */
#include "Controls/Screens/GlobalConfig.h"

#include "Base/Lifecycle/DeclaredLinks.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Screens/GlobalConfigScreen.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Navigation/AKBarButtonItem.h"
#include "Platform/Device/AnalyticsClient.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"

#include <QPointer>

#include <mutex>

using platform::NavigationController;
using platform::TabBarController;
using platform::ViewController;

namespace {

// Kept as a shared instance so each test starts without a check installed.
// What start-up installs to hear of every page shown.
struct PageHooks
{
    // Guards both receivers; they are copied out under it and called after it is released.
    std::mutex mutex;
    std::function<void(const QString &)> adCheck;
    std::function<void(const QString &)> pageLog;
};

// The hooks, held by a shared instance: start-up installs them once for the process, and a
// test's reset of the shared instances takes them away with the rest of its state.
struct InstalledHooks
{
    ~InstalledHooks()
    {
        // Without an installation the ids are still their initial 0 and name no hook of ours, so
        // nothing is removed.
        if (!installed)
            return;
        ViewController::removeLifecycleHook(lifecycle);
        NavigationController::removePushHook(push);
    }
    std::mutex mutex;
    bool installed = false;
    ViewController::HookId lifecycle = 0;
    NavigationController::HookId push = 0;
};

// The two types are unrelated, so only a dynamic_cast leads from one to the other. Null means the
// screen gives no answers of its own, and the callers then use the defaults.
GlobalConfigScreen *answersOf(ViewController &screen)
{
    return dynamic_cast<GlobalConfigScreen *>(&screen);
}

// Whether a view shows the point: it lies inside the view and every view around it, so a page
// scrolled out of its container does not.
bool showsPoint(const QWidget *view, const QPointF &globalPoint)
{
    if (!view->isVisible())
        return false;
    // The walk ends after the window itself, which is checked too. A page at x = 400 inside a
    // container 375 wide fails at the container, although the point lies within the page's own
    // rectangle.
    for (const QWidget *widget = view; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget())
        if (!widget->rect().contains(widget->mapFromGlobal(globalPoint).toPoint()))
            return false;
    return true;
}

// Containers appear along with the page they hold; logsPages leaves them out so that only the page
// is counted.
bool isContainer(const ViewController &screen)
{
    return dynamic_cast<const TabBarController *>(&screen) || dynamic_cast<const NavigationController *>(&screen);
}

} // namespace

bool GlobalConfigScreen::shouldShowPopButton()
{
    // Casts from the answers back to the screen that carries them. The default is called directly,
    // because GlobalConfig::shouldShowPopButton would ask this method again and never end.
    auto *screen = dynamic_cast<ViewController *>(this);
    return screen && GlobalConfig::defaultShouldShowPopButton(*screen);
}

void GlobalConfig::installGlobalHooks()
{
    auto &hooks = platform::Shared<InstalledHooks>::instance();
    // Held until the flag is set, so two simultaneous first calls cannot both register the hooks
    // and have every event handled twice.
    std::lock_guard lock(hooks.mutex);
    if (hooks.installed)
        return;
    hooks.lifecycle = ViewController::addLifecycleHook([](ViewController &screen, ViewController::LifecycleEvent event, bool animated) {
        switch (event) {
        case ViewController::LifecycleEvent::ViewDidLoad:
            afterViewDidLoad(screen);
            break;
        case ViewController::LifecycleEvent::ViewWillAppear:
            afterViewWillAppear(screen, animated);
            break;
        case ViewController::LifecycleEvent::ViewDidAppear:
            afterViewDidAppear(screen);
            break;
        case ViewController::LifecycleEvent::ViewWillDisappear:
            afterViewWillDisappear(screen);
            break;
        case ViewController::LifecycleEvent::ViewDidDisappear:
            break;
        }
    });
    // Only the root of a stack keeps the tab bar.
    hooks.push = NavigationController::addPushHook([](NavigationController &navigation, ViewController &pushed) {
        // An empty stack means the pushed screen becomes its root, whose flag stays as it was; a
        // second or later screen gets it set.
        if (!navigation.viewControllers().isEmpty())
            pushed.setHidesBottomBarWhenPushed(true);
    });
    hooks.installed = true;
}

bool GlobalConfig::hooksInstalled()
{
    // Asked first so that a mere query does not create the shared instance.
    if (!platform::Shared<InstalledHooks>::exists())
        return false;
    auto &hooks = platform::Shared<InstalledHooks>::instance();
    std::lock_guard lock(hooks.mutex);
    return hooks.installed;
}

bool GlobalConfig::hideNavigationBarOnViewAppear(ViewController &screen)
{
    auto *answers = answersOf(screen);
    return answers && answers->hideNavigationBarOnViewAppear();
}

bool GlobalConfig::shouldShowPopButton(ViewController &screen)
{
    auto *answers = answersOf(screen);
    return answers ? answers->shouldShowPopButton() : defaultShouldShowPopButton(screen);
}

bool GlobalConfig::navigationControllerShouldPopBack(ViewController &screen)
{
    auto *answers = answersOf(screen);
    return !answers || answers->navigationControllerShouldPopBack();
}

// A single no is enough to stop the swipe. The screen answers first, then the pages under the
// point, each of which asks its own child pages in the same way, so a map nested two containers
// deep can still refuse.
bool GlobalConfig::interactivePopShouldBegin(ViewController &screen, const QPointF &globalPoint)
{
    if (auto *answers = answersOf(screen); answers && !answers->interactivePopShouldBegin())
        return false;
    for (ViewController *page : screen.childViewControllers()) {
        // Tested before view() is used: a page whose view is not loaded cannot be under the
        // finger.
        if (!page->isViewLoaded())
            continue;
        if (!showsPoint(page->view(), globalPoint))
            continue;
        if (!interactivePopShouldBegin(*page, globalPoint))
            return false;
    }
    return true;
}

bool GlobalConfig::viewControllerShouldDismiss(ViewController &screen)
{
    auto *answers = answersOf(screen);
    return !answers || answers->viewControllerShouldDismiss();
}

bool GlobalConfig::defaultShouldShowPopButton(const ViewController &screen)
{
    NavigationController *navigation = screen.navigationController();
    // Counts the whole stack, not the screen's place in it: one screen gives false, two give true.
    // A screen outside a navigation controller gets false.
    return navigation && navigation->viewControllers().size() > 1;
}

// The screen may refuse through navigationControllerShouldPopBack. Otherwise the stack pops its
// top screen, and only when there is no stack or nothing was popped does dismissView take over,
// which closes a presented stack from its root.
void GlobalConfig::customerPopBack(ViewController &screen)
{
    if (!navigationControllerShouldPopBack(screen))
        return;
    NavigationController *navigation = screen.navigationController();
    if (navigation && navigation->popViewController(true))
        return;
    dismissView(screen);
}

void GlobalConfig::dismissSelfAnimated(ViewController &screen)
{
    if (!viewControllerShouldDismiss(screen))
        return;
    // A presented stack is dismissed as a whole before the screen's own presentation is looked at.
    // With neither presented, the call does nothing.
    NavigationController *navigation = screen.navigationController();
    if (navigation && navigation->presentingViewController())
        navigation->dismissViewController(true);
    else if (screen.presentingViewController())
        screen.dismissViewController(true);
}

// Asks the screen nothing: both the pop and the dismiss questions are passed over, so callers that
// want them honoured use customerPopBack or dismissSelfAnimated.
void GlobalConfig::dismissView(ViewController &screen)
{
    NavigationController *navigation = screen.navigationController();
    // Index 0 is the root, which has nothing below it, and -1 is a screen the stack does not hold
    // directly, such as a child page; both go on to the presentation check.
    if (navigation && navigation->viewControllers().indexOf(&screen) > 0) {
        navigation->popViewController(true);
        return;
    }
    if (isPresentedStack(screen))
        screen.dismissViewController(true);
}

bool GlobalConfig::isPresentedStack(const ViewController &screen)
{
    if (screen.presentingViewController())
        return true;
    NavigationController *navigation = screen.navigationController();
    return navigation && navigation->presentingViewController();
}

QImage GlobalConfig::backButtonImage()
{
    // One pixel a point: the bar sizes its buttons by the picture's pixels.
    static const QImage image = Icons::image(IconId::Back, 30, QColor(Qt::black), 1);
    return image;
}

void GlobalConfig::setAdPopupCheck(std::function<void(const QString &)> check)
{
    auto &holder = platform::Shared<PageHooks>::instance();
    std::lock_guard lock(holder.mutex);
    // An empty function takes the receiver away again, since afterViewDidAppear tests it before
    // calling. The same holds for setPageLog.
    holder.adCheck = std::move(check);
}

void GlobalConfig::setPageLog(std::function<void(const QString &)> log)
{
    auto &holder = platform::Shared<PageHooks>::instance();
    std::lock_guard lock(holder.mutex);
    holder.pageLog = std::move(log);
}

void GlobalConfig::afterViewDidLoad(ViewController &screen)
{
    NavigationController *navigation = screen.navigationController();
    // The back button has precedence over the close button. By default the root of a freshly
    // presented stack is alone, gets no back button and falls to the second branch; a root that
    // answers yes itself gets the back button. In all other cases the left item is left untouched.
    if (shouldShowPopButton(screen)) {
        // The button's action holds the screen weakly, so a press after the screen is gone does
        // nothing.
        QPointer<ViewController> target(&screen);
        auto *back = new AKBarButtonItem(backButtonImage(), platform::BarButtonItem::Style::Plain,
                                         [target](platform::BarButtonItem *) {
                                             if (target)
                                                 customerPopBack(*target);
                                         });
        // A template: the bar draws it in its own tint.
        back->setImageRenderingMode(platform::BarButtonItem::ImageRenderingMode::AlwaysTemplate);
        back->setImageInsets(QMargins(-2, 0, -8, 0));
        screen.navigationItem()->setLeftBarButtonItem(back);
    } else if (navigation && navigation->viewControllers().value(0) == &screen
               && navigation->presentingViewController()) {
        QPointer<ViewController> target(&screen);
        auto *close = new AKBarButtonItem(KRLocalizedString(QStringLiteral("返回")),
                                          platform::BarButtonItem::Style::Plain, [target](platform::BarButtonItem *) {
                                              if (target)
                                                  dismissSelfAnimated(*target);
                                          });
        screen.navigationItem()->setLeftBarButtonItem(close);
    }
}

void GlobalConfig::afterViewWillAppear(ViewController &screen, bool animated)
{
    if (dynamic_cast<TabBarController *>(&screen))
        return;
    NavigationController *navigation = screen.navigationController();
    if (!navigation)
        return;
    QPointer<ViewController> delegate(&screen);
    QPointer<NavigationController> stack(navigation);
    // Set anew whenever a screen appears, so the stack's one recogniser puts its question to the
    // screen that appeared last. Both pointers are weak because the closure stays with the
    // recogniser and may outlast the screen.
    navigation->interactivePopGestureRecognizer()->setShouldBegin([delegate, stack](platform::GestureRecognizer &gesture) {
        // A lone root has nothing beneath it to reveal, whatever the screen would answer.
        if (!stack || stack->viewControllers().size() <= 1)
            return false;
        // With the screen gone nobody is left to object, and the stack still has a screen to go
        // back to.
        if (!delegate)
            return true;
        QWidget *where = gesture.view();
        // Child pages are matched in global coordinates, hence the mapping; a gesture without a
        // view falls back to the point (0, 0).
        return interactivePopShouldBegin(*delegate, where ? where->mapToGlobal(gesture.locationInView(where)) : QPointF());
    });
    // Only stacks with the switch on have their bar shown or hidden here; the others keep whatever
    // state they have.
    if (NavigationBarConfit::applyGlobalConfig(*navigation))
        navigation->setNavigationBarHidden(hideNavigationBarOnViewAppear(screen), animated);
}

bool GlobalConfig::logsPages(const ViewController &screen)
{
    // A bare toolkit controller has no class name of its own that would tell one page from
    // another.
    return !isContainer(screen) && screen.className() != QLatin1String("platform::ViewController");
}

void GlobalConfig::afterViewDidAppear(ViewController &screen)
{
    if (!logsPages(screen))
        return;
    const QString page = screen.className();
    // Copied under the lock and called outside it: the mutex is not recursive, so a receiver that
    // called setPageLog or setAdPopupCheck would otherwise deadlock.
    std::function<void(const QString &)> log, check;
    {
        auto &holder = platform::Shared<PageHooks>::instance();
        std::lock_guard lock(holder.mutex);
        log = holder.pageLog;
        check = holder.adCheck;
    }
    if (log)
        log(page);
    platform::AnalyticsClient::sharedClient().beginLogPageView(page);
    if (check)
        check(page);
}

void GlobalConfig::afterViewWillDisappear(ViewController &screen)
{
    // Uses the same test and name as afterViewDidAppear, so each end matches a begin.
    if (logsPages(screen))
        platform::AnalyticsClient::sharedClient().endLogPageView(screen.className());
}

// Start-up fills them; the launch test checks that it did.
namespace {
// Reads as unfilled when setPageLog was last given an empty function.
const DeclaredLink kPageLogLink("GlobalConfig.pageLog", [] {
    auto &holder = platform::Shared<PageHooks>::instance();
    std::lock_guard lock(holder.mutex);
    return bool(holder.pageLog);
});
const DeclaredLink kAdPopupCheckLink("GlobalConfig.adPopupCheck", [] {
    auto &holder = platform::Shared<PageHooks>::instance();
    std::lock_guard lock(holder.mutex);
    return bool(holder.adCheck);
});
} // namespace
