#pragma once

#include <QString>

class BadgeView;
class QWidget;

namespace platform {
class TabBar;
}

// A 10-point red dot on one item of a tab bar of five items, found again by its tag; and a
// count on an item, a BadgeView over the dot's place. Both follow the bar when it is resized.
class TabBarBadge
{
public:
    static constexpr int kBaseTag = 1888;
    static constexpr int kCountBaseTag = 2888;

    static void showBadgeOnItemIndex(platform::TabBar &tabBar, int index);
    static void hideBadgeOnItemIndex(platform::TabBar &tabBar, int index);
    static void removeBadgeOnItemIndex(platform::TabBar &tabBar, int index);
    static QWidget *badgeOnItemIndex(const platform::TabBar &tabBar, int index);

    // The count shown as the kit's screens show counts: hidden for 0 (and below).
    static void showCountOnItemIndex(platform::TabBar &tabBar, int index, int count);
    static BadgeView *countOnItemIndex(const platform::TabBar &tabBar, int index);
    // "99+" from 100 on, the number from 1 to 99, no text for the rest.
    static QString countText(int count);
};
