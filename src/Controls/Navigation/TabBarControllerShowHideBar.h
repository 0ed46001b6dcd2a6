#pragma once

namespace platform {
class TabBarController;
}

// Slides a tab bar controller's tab bar out of the screen and back in.
class TabBarControllerShowHideBar
{
public:
    static constexpr double kDuration = 0.25;

    // Hiding lets the content grow over the bar's place as the bar goes; showing brings the
    // bar back first and shrinks the content after.
    static void setBarHidden(platform::TabBarController &tabs, bool hidden);
    // The flag last set; false before the first call.
    static bool barHidden(const platform::TabBarController &tabs);
};
