#pragma once

// The questions every screen answers for the global screen hooks. A screen changes the hooks'
// behaviour for itself by deriving from this and overriding an answer; a screen that does not
// derive from it gets the defaults.
class GlobalConfigScreen
{
public:
    virtual ~GlobalConfigScreen() = default;

    virtual bool hideNavigationBarOnViewAppear() { return false; }
    // Default: the screen's navigation stack holds more than one screen.
    virtual bool shouldShowPopButton();
    virtual bool navigationControllerShouldPopBack() { return true; }
    // The swipe back from the left edge. A screen whose own drags start there (a map that pans)
    // answers no and keeps its back button.
    virtual bool interactivePopShouldBegin() { return navigationControllerShouldPopBack(); }
    virtual bool viewControllerShouldDismiss() { return true; }
};
