#include "Controls/Badges/TabBarBadge.h"

#include "Controls/Extensions/ViewGeometry.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/ViewUtilities.h"

#include <QVariant>

#include <cmath>

namespace {

QList<QWidget *> dotsOf(const platform::TabBar &tabBar, int index)
{
    QList<QWidget *> dots;
    for (QWidget *child : tabBar.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->property("tag").toInt() == TabBarBadge::kBaseTag + index)
            dots.append(child);
    return dots;
}

} // namespace

void TabBarBadge::showBadgeOnItemIndex(platform::TabBar &tabBar, int index)
{
    removeBadgeOnItemIndex(tabBar, index);
    // The spacing of the tab buttons, from the first two.
    const int spacing = tabBar.items().size() >= 2 ? tabBar.itemRect(1).x() - tabBar.itemRect(0).x() : 0;
    if (spacing == 0)
        return;
    const float s = float(spacing);
    const float x = (float(tabBar.width()) - 5 * s) / 2 + std::ceil((float(index) + 0.6f) * s);
    const float y = std::ceil(0.1f * float(tabBar.height()));

    auto *dot = new QWidget(&tabBar);
    dot->setProperty("tag", kBaseTag + index);
    dot->setAttribute(Qt::WA_TransparentForMouseEvents);
    platform::setBackgroundColor(dot, Qt::red);
    dot->setGeometry(int(std::lround(x)), int(std::lround(y)), 10, 10);
    ViewDrawing::roundCornerWithRadius(dot, 5);
    // Second from the bottom, as the bar's own subviews are ordered.
    const QList<QWidget *> children = tabBar.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    if (children.size() > 2 && children.at(1) != dot)
        dot->stackUnder(children.at(1));
    dot->show();
}

void TabBarBadge::hideBadgeOnItemIndex(platform::TabBar &tabBar, int index)
{
    removeBadgeOnItemIndex(tabBar, index);
}

void TabBarBadge::removeBadgeOnItemIndex(platform::TabBar &tabBar, int index)
{
    for (QWidget *dot : dotsOf(tabBar, index)) {
        dot->hide();
        dot->setParent(nullptr);
        dot->deleteLater();
    }
}

QWidget *TabBarBadge::badgeOnItemIndex(const platform::TabBar &tabBar, int index)
{
    const QList<QWidget *> dots = dotsOf(tabBar, index);
    return dots.isEmpty() ? nullptr : dots.first();
}
