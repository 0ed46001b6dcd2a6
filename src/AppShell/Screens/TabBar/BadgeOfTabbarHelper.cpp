/*
 * Keeps a count in the user defaults and turns it, with two flags stored there, into a dot on the
 * Me tab. Changing the count stores it first and then calls showOrHiddenBadgeAtMe, which works out
 * the dot afresh from the stored values. The wrappers that touch the bar do nothing, or answer
 * false, when given a null bar.
 */
#include "AppShell/Screens/TabBar/BadgeOfTabbarHelper.h"

#include "AppShell/Screens/Launch/AppDelegate.h"
#include "AppShell/Screens/TabBar/HomeMainViewController.h"
#include "Controls/Badges/TabBarBadge.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/TabBarController.h"
#include "Feedback/Services/Feedback/FeedbackNames.h"

#include <QPointer>

using platform::UserDefaults;

void BadgeOfTabbarHelper::addBadgeCountAtMe()
{
    auto &defaults = UserDefaults::standardUserDefaults();
    // A negative stored count is treated as 0 before adding: -3 becomes 1, and 2 becomes 3.
    defaults.setInteger(std::max<qint64>(0, defaults.integerForKey(kMeBadgeCountKey)) + 1, kMeBadgeCountKey);
    defaults.synchronize();
    showOrHiddenBadgeAtMe();
}

void BadgeOfTabbarHelper::minusBadgeCountAtMe()
{
    auto &defaults = UserDefaults::standardUserDefaults();
    const qint64 count = defaults.integerForKey(kMeBadgeCountKey);
    // Zero stays as it is and nothing is written; 1 becomes 0, and a negative count is brought
    // back to 0.
    if (count != 0) {
        defaults.setInteger(std::max<qint64>(0, count - 1), kMeBadgeCountKey);
        defaults.synchronize();
    }
    showOrHiddenBadgeAtMe();
}

void BadgeOfTabbarHelper::showOrHiddenBadgeAtMe()
{
    const auto &defaults = UserDefaults::standardUserDefaults();
    const qint64 count = defaults.integerForKey(kMeBadgeCountKey);
    const bool archive = defaults.boolForKey(kArchiveBadgeHasKey);
    // An unread reply of customer service is a flag beside the count, never added to it.
    const bool feedbackReply = defaults.integerForKey(kReceiveFeedBackInfoKey) != 0;
    // The stored values are captured by copy on the calling thread; the delegate and the bar are
    // looked up only on the main thread.
    platform::Dispatch::runOnMain([count, archive, feedbackReply] {
        AppDelegate *delegate = AppDelegate::sharedDelegate();
        HomeMainViewController *tabs = delegate ? delegate->homeTabBarViewController() : nullptr;
        if (!tabs)
            return;
        // Looked up by type, since a tab's position is not its type number: Shop is type 5 but
        // sits at index 3.
        const int index = tabs->indexOfMainViewControllerFotType(HomeMainViewController::Me);
        if (index < 0 || index >= tabs->viewControllers().size())
            return;
        if (count != 0 || archive || feedbackReply) {
            // A logged-out user's bar is left as it is.
            if (delegate->hasLoggedIn())
                showBadgeOnItemIndex(tabs->tabBar(), index);
        } else {
            hideBadgeOnItemIndex(tabs->tabBar(), index);
        }
    });
}

void BadgeOfTabbarHelper::showBadgeOnItemIndex(platform::TabBar *tabBar, int index)
{
    if (tabBar)
        TabBarBadge::showBadgeOnItemIndex(*tabBar, index);
}

void BadgeOfTabbarHelper::hideBadgeOnItemIndex(platform::TabBar *tabBar, int index)
{
    if (tabBar)
        TabBarBadge::hideBadgeOnItemIndex(*tabBar, index);
}

bool BadgeOfTabbarHelper::hasBadgeOnItemIndex(const platform::TabBar *tabBar, int index)
{
    return tabBar && TabBarBadge::badgeOnItemIndex(*tabBar, index);
}
