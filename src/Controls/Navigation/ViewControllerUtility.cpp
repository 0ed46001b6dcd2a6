/*
 * Walks from the key window's root down to the screen on top, and builds a screen from its
 * meta-object and a property dictionary. The walk is recursive: a controller hands over to the
 * child that hides it or fills it, and the first one with no such child is the answer.
 */
#include "Controls/Navigation/ViewControllerUtility.h"

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

using platform::NavigationController;
using platform::TabBarController;
using platform::ViewController;

ViewController *ViewControllerUtility::currentViewController()
{
    platform::Window *window = platform::Window::keyWindow();
    return window ? findBestViewController(window->rootViewController()) : nullptr;
}

ViewController *ViewControllerUtility::findBestViewController(ViewController *controller)
{
    if (!controller)
        return nullptr;
    // Tested before the container casts, because a stack or tab controller can itself be covered
    // by a presented screen.
    if (ViewController *presented = controller->presentedViewController())
        return findBestViewController(presented);
    if (auto *navigation = dynamic_cast<NavigationController *>(controller)) {
        ViewController *top = navigation->topViewController();
        // An empty stack answers with the container itself, so a non-null argument never gives
        // null.
        return top ? findBestViewController(top) : controller;
    }
    if (auto *tabs = dynamic_cast<TabBarController *>(controller)) {
        ViewController *selected = tabs->selectedViewController();
        return selected ? findBestViewController(selected) : controller;
    }
    return controller;
}

ViewController *ViewControllerUtility::initWithPropertyDictionary(const QMetaObject &screenClass,
                                                                  const QVariantMap &properties)
{
    QObject *made = screenClass.newInstance();
    auto *screen = qobject_cast<ViewController *>(made);
    // Covers both failures: newInstance gave null, which the cast passes on and delete ignores, or
    // it made an object of another kind, which has to be freed here.
    if (!screen) {
        delete made;
        return nullptr;
    }
    if (!properties.isEmpty())
        setPropertyValuesFromDictionary(screen, properties);
    return screen;
}
