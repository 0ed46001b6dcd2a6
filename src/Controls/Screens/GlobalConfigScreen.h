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
    virtual bool viewControllerShouldDismiss() { return true; }
};
