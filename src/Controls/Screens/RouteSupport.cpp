/*
 * Opens a route's screen by push or presentation, from the given screen or else from the topmost
 * one. Both take over the new screen and delete it when there is nowhere to show it, so callers
 * must not use the pointer afterwards.
 */
#include "Controls/Screens/RouteSupport.h"

#include "Base/Navigation/AppNavigation.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcRoutes, "pendari.routes")
}

namespace routes {

platform::ViewController *origin(platform::ViewController *from)
{
    if (from)
        return from;
    AppNavigation *navigation = AppNavigation::current();
    return navigation ? navigation->currentTopPresentedViewController() : nullptr;
}

void push(platform::ViewController *from, platform::ViewController *screen)
{
    // From wherever the user is: the shell knows which stack that is, the tab bar's included.
    if (!from) {
        // Without a current shell the code goes on, finds no origin either and ends in the warning
        // below.
        if (AppNavigation *navigation = AppNavigation::current()) {
            navigation->showViewController(screen);
            return;
        }
    }
    platform::ViewController *start = origin(from);
    platform::NavigationController *stack = start ? start->navigationController() : nullptr;
    // The origin may itself be a navigation controller rather than a screen inside one.
    if (!stack)
        stack = qobject_cast<platform::NavigationController *>(start);
    if (!stack) {
        qCWarning(lcRoutes) << "no screen stack to push a route's screen onto";
        delete screen;
        return;
    }
    stack->pushViewController(screen, true);
}

void pushWithoutTabBar(platform::ViewController *from, platform::ViewController *screen)
{
    // Has to come before push, which may delete the screen.
    screen->setHidesBottomBarWhenPushed(true);
    push(from, screen);
}

void present(platform::ViewController *from, platform::ViewController *screen)
{
    platform::ViewController *start = origin(from);
    if (!start) {
        qCWarning(lcRoutes) << "no screen to present a route's screen over";
        delete screen;
        return;
    }
    // Wrapped in a stack of its own with the bar switch on, so the screen has a navigation bar and
    // can push further screens.
    start->presentViewController(NavigationBarConfit::initWithRootViewController(screen, true), true);
}

void setTitleIfGiven(platform::ViewController *screen, const QString &title)
{
    // An empty title keeps the one the screen already has.
    if (!title.isEmpty())
        screen->setTitle(title);
}

} // namespace routes
