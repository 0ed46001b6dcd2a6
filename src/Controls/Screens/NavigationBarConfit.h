#pragma once

#include <QRect>

namespace platform {
class NavigationController;
class ViewController;
}

// The per-navigation-controller switch of the global bar configuration: with it on, each
// appearing screen decides whether the navigation bar shows.
class NavigationBarConfit
{
public:
    static bool applyGlobalConfig(const platform::NavigationController &navigation);
    static void setApplyGlobalConfig(platform::NavigationController &navigation, bool apply);
    static platform::NavigationController *initWithRootViewController(platform::ViewController *root,
                                                                      bool applyGlobalConfig);
    // The part of screen's view below a see-through navigation bar; a screen shown inside
    // another one is placed by its container instead.
    static QRect contentRect(platform::ViewController *screen);
};
