/*
 * Moves the tab bar and resizes the content beside it with two sets of animations. One number, the
 * target, is both the bar's new y and the content's new height. The hidden flag is kept as a
 * dynamic property on the controller, so the class has no state of its own.
 */
#include "Controls/Navigation/TabBarControllerShowHideBar.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/ViewUtilities.h"

#include <QPointer>
#include <QVariant>

using platform::Animation;

namespace {
constexpr const char *kBarHiddenProperty = "barHidden";

// Every subview of the controller's view but the tab bar takes the height.
void resizeContent(platform::TabBarController &tabs, int height)
{
    QWidget *bar = tabs.tabBar();
    // Direct children only, as deeper widgets are positioned within their own parents.
    for (QWidget *child : tabs.view()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == bar)
            continue;
        const QRect frame = child->geometry();
        Animation::animate(child, "geometry", QRect(frame.x(), frame.y(), frame.width(), height),
                           TabBarControllerShowHideBar::kDuration);
    }
}
} // namespace

void TabBarControllerShowHideBar::setBarHidden(platform::TabBarController &tabs, bool hidden)
{
    tabs.setProperty(kBarHiddenProperty, hidden);
    QWidget *view = tabs.view();
    platform::TabBar *bar = tabs.tabBar();
    // The phone is held upright here, so the full length is the screen's height.
    const int full = view->window() ? view->window()->height() : view->height();
    // With a height of 568 and a bar of 49, the target is 568 when hidden and 519 when shown.
    const int target = hidden ? full : full - bar->height();
    QPointer<platform::TabBarController> guard(&tabs);
    Animation::animate(bar, "pos", QPoint(bar->x(), target), kDuration, Animation::Curve::EaseInOut,
                       [guard, hidden, target](bool) {
                           // Shrinking the content before the bar has arrived would leave an empty
                           // strip, so this waits for the end, by when the controller may be gone.
                           if (guard && !hidden)
                               resizeContent(*guard, target);
                       });
    // Starts along with the bar, so the content fills the place as it is uncovered.
    if (hidden)
        resizeContent(tabs, target);
}

bool TabBarControllerShowHideBar::barHidden(const platform::TabBarController &tabs)
{
    return tabs.property(kBarHiddenProperty).toBool();
}
