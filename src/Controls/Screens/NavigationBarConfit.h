#pragma once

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
};
