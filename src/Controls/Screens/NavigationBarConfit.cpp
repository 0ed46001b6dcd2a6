/*
 * Keeps the bar switch as a dynamic property on the navigation controller itself, so it needs no
 * table and goes with the controller.
 */
#include "Controls/Screens/NavigationBarConfit.h"

#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/ViewUtilities.h"

#include <QVariant>

namespace {
constexpr const char *kApplyGlobalConfigProperty = "applyGlobalConfig";
}

bool NavigationBarConfit::applyGlobalConfig(const platform::NavigationController &navigation)
{
    // A controller that was never given the property yields an invalid QVariant, which reads as
    // false: the switch is off by default.
    return navigation.property(kApplyGlobalConfigProperty).toBool();
}

void NavigationBarConfit::setApplyGlobalConfig(platform::NavigationController &navigation, bool apply)
{
    navigation.setProperty(kApplyGlobalConfigProperty, apply);
}

platform::NavigationController *NavigationBarConfit::initWithRootViewController(platform::ViewController *root,
                                                                               bool applyGlobalConfig)
{
    auto *navigation = new platform::NavigationController(root);
    // Set before the stack is handed out, because GlobalConfig reads it when a screen appears.
    setApplyGlobalConfig(*navigation, applyGlobalConfig);
    return navigation;
}

QRect NavigationBarConfit::contentRect(platform::ViewController *screen)
{
    const QRect bounds = screen->view()->rect();
    platform::ViewController *parent = screen->parentViewController();
    // A navigation controller as parent does not count as a container here; its screens still need
    // the bar's height taken off.
    if (parent && !qobject_cast<platform::NavigationController *>(parent))
        return bounds;
    platform::NavigationController *navigation = screen->navigationController();
    if (!navigation || navigation->isNavigationBarHidden() || !navigation->navigationBar()->isTranslucent())
        return bounds;
    // Only the top edge moves, so the height shrinks by the same amount.
    return bounds.adjusted(0, platform::kStatusBarHeight + platform::kNavigationBarHeight, 0, 0);
}
