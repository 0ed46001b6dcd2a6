#pragma once

#include <QString>

namespace platform {
class TabBar;
}

inline const QString kMeBadgeCountKey = QStringLiteral("meBadgeCount");
inline const QString kArchiveBadgeHasKey = QStringLiteral("archiveBadgeHas");

// The dot on the "me" tab: a count of unseen items kept in the user defaults, the
// achievements flag and the feedback reply flag.
class BadgeOfTabbarHelper
{
public:
    static void addBadgeCountAtMe();
    static void minusBadgeCountAtMe();
    // Any thread; the badge itself changes on the main thread.
    static void showOrHiddenBadgeAtMe();

    // A dot over a tab item, no count.
    static void showBadgeOnItemIndex(platform::TabBar *tabBar, int index);
    static void hideBadgeOnItemIndex(platform::TabBar *tabBar, int index);
    static bool hasBadgeOnItemIndex(const platform::TabBar *tabBar, int index);
};
