/*
 * Finds the screen stack to use, looks on it for a home page that already shows the wanted user,
 * and only when there is none builds a new page and pushes it. The three openers differ in what
 * counts as the same user: a user id for ordinary pages, a partner id for partner pages. No state
 * is kept here; the stack itself is the record of which pages are open.
 */
#include "Profile/Screens/Home/UserScreens.h"

#include "Base/Navigation/AppNavigation.h"
#include "Account/Services/LoginManager.h"
#include "Profile/Screens/Home/UserHomeViewController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/ViewController.h"

#include <QLoggingCategory>

#include <functional>

using platform::NavigationController;
using platform::ViewController;

namespace {

Q_LOGGING_CATEGORY(lcUserScreens, "pendari.profile.userscreens")

// The stack a screen stands on; with no screen, the one the user looks at.
NavigationController *userScreensStack(ViewController *from)
{
    ViewController *start = from;
    if (!start) {
        AppNavigation *navigation = AppNavigation::current();
        start = navigation ? navigation->currentTopPresentedViewController() : nullptr;
    }
    // No screen at all gives a null stack. The search then finds nothing and the push refuses, so
    // the opener returns null.
    if (!start)
        return nullptr;
    if (NavigationController *stack = start->navigationController())
        return stack;
    // A navigation controller that is not itself inside another one counts as its own stack.
    if (auto *stack = qobject_cast<NavigationController *>(start))
        return stack;
    // For a tab bar controller the stack is the selected tab's, and null when that tab is not a
    // navigation controller.
    if (auto *tabs = qobject_cast<platform::TabBarController *>(start))
        return qobject_cast<NavigationController *>(tabs->selectedViewController());
    return nullptr;
}

// The first matching home page from the root up, popped back to.
UserHomeViewController *userScreensReuse(NavigationController *stack,
                                         const std::function<bool(const UserHomeViewController &)> &matches)
{
    if (!stack)
        return nullptr;
    for (ViewController *screen : stack->viewControllers()) {
        auto *home = qobject_cast<UserHomeViewController *>(screen);
        if (home && matches(*home)) {
            // Popping is skipped when the page is already on top. Otherwise the pop takes every
            // screen above the page off the stack, and the caller gets the old page as it was
            // left.
            if (stack->topViewController() != home)
                stack->popToViewController(home, true);
            return home;
        }
    }
    return nullptr;
}

// Takes over the page: it goes onto the stack or, with no stack, is deleted here. Callers must use
// the returned pointer and not the one they passed in.
UserHomeViewController *userScreensPush(NavigationController *stack, UserHomeViewController *page)
{
    page->setHidesBottomBarWhenPushed(true);
    if (!stack) {
        qCWarning(lcUserScreens) << "no screen stack to push a user's home onto";
        delete page;
        return nullptr;
    }
    stack->pushViewController(page, true);
    return page;
}

} // namespace

UserHomeViewController *UserScreens::displayFriendViewController(ViewController *from, qint64 userId)
{
    NavigationController *stack = userScreensStack(from);
    // A partner member's page has user id 0 too; it is not that user's page.
    if (UserHomeViewController *found = userScreensReuse(stack, [userId](const UserHomeViewController &home) {
            return !home.isQuilboUser() && home.userId() == userId;
        }))
        return found;
    return userScreensPush(stack, new UserHomeViewController(userId));
}

UserHomeViewController *UserScreens::showUserProfileViewControllerForUser(ViewController *from,
                                                                          const KorvaIMBaseUserInfoPtr &user)
{
    if (!user)
        return nullptr;
    NavigationController *stack = userScreensStack(from);
    const qint64 uid = user->uid;
    if (UserHomeViewController *found = userScreensReuse(stack, [uid](const UserHomeViewController &home) {
            return !home.isQuilboUser() && home.userId() == uid;
        }))
        return found;
    return userScreensPush(stack, new UserHomeViewController(user));
}

UserHomeViewController *UserScreens::displayQuilboFriendViewController(ViewController *from, const QString &quilboUserId)
{
    NavigationController *stack = userScreensStack(from);
    if (UserHomeViewController *found = userScreensReuse(stack, [&quilboUserId](const UserHomeViewController &home) {
            return home.isQuilboUser() && home.quilboUserId() == quilboUserId;
        }))
        return found;
    // The partner id and the flag are set before the push, so the page is a complete partner page
    // when the stack receives it and a later search can match it.
    auto *page = new UserHomeViewController;
    page->setQuilboUserId(quilboUserId);
    page->setIsQuilboUser(true);
    return userScreensPush(stack, page);
}

void UserScreens::sholwLogTipsAlert()
{
    LoginManager::showUnLoggedAlertOpeningLogin();
}
