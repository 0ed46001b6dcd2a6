#pragma once

namespace platform {
class NavigationController;
class ViewController;
}

// Stack operations beyond push and pop.
class NavigationControllerUtility
{
public:
    // Shows controller in the place of replaced: replaced (or the first of its parents that is
    // in the stack) is swapped for controller and the screens above it go, with animated for
    // their going; a replaced screen that is in no stack of this controller makes a plain push.
    static void pushViewController(platform::NavigationController &navigation, platform::ViewController *controller,
                                   platform::ViewController *replaced, bool animated);
};
