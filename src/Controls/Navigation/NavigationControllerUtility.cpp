/*
 * Swaps a screen inside the stack without animation, then pops to the newcomer, so that only the
 * pop can be animated.
 */
#include "Controls/Navigation/NavigationControllerUtility.h"

#include "Platform/UI/NavigationController.h"

using platform::ViewController;

void NavigationControllerUtility::pushViewController(platform::NavigationController &navigation,
                                                     ViewController *controller, ViewController *replaced,
                                                     bool animated)
{
    if (!controller)
        return;
    QList<ViewController *> stack = navigation.viewControllers();
    int index = -1;
    // Climbs from replaced through its parents until one is found in the stack; a null replaced
    // leaves index at -1.
    for (ViewController *current = replaced; current && index < 0; current = current->parentViewController())
        index = int(stack.indexOf(current));
    if (index < 0) {
        navigation.pushViewController(controller, animated);
        return;
    }
    // Replacing B by X turns A, B, C into A, X, C, and the pop leaves A, X.
    stack[index] = controller;
    navigation.setViewControllers(stack, false);
    navigation.popToViewController(controller, animated);
}
