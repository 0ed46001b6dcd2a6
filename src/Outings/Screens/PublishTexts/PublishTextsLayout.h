#pragma once

#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/ViewUtilities.h"

// Where these screens' content starts: below a translucent navigation bar, which lies over the view.
inline int publishTextsTopInset(const platform::ViewController &screen)
{
    platform::NavigationController *navigation = screen.navigationController();
    if (!navigation || navigation->isNavigationBarHidden() || !navigation->navigationBar()->isTranslucent())
        return 0;
    return platform::kStatusBarHeight + platform::kNavigationBarHeight;
}
