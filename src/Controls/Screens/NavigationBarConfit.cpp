#include "Controls/Screens/NavigationBarConfit.h"

#include "Platform/UI/NavigationController.h"

#include <QVariant>

namespace {
constexpr const char *kApplyGlobalConfigProperty = "applyGlobalConfig";
}

bool NavigationBarConfit::applyGlobalConfig(const platform::NavigationController &navigation)
{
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
    setApplyGlobalConfig(*navigation, applyGlobalConfig);
    return navigation;
}
