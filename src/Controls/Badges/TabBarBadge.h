#pragma once

class QWidget;

namespace platform {
class TabBar;
}

// A 10-point red dot on one item of a tab bar of five items, found again by its tag.
class TabBarBadge
{
public:
    static constexpr int kBaseTag = 1888;

    static void showBadgeOnItemIndex(platform::TabBar &tabBar, int index);
    static void hideBadgeOnItemIndex(platform::TabBar &tabBar, int index);
    static void removeBadgeOnItemIndex(platform::TabBar &tabBar, int index);
    static QWidget *badgeOnItemIndex(const platform::TabBar &tabBar, int index);
};
