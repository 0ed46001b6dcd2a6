/*
 * Puts two kinds of marker on a tab bar, both as tagged child widgets: a plain dot that is thrown
 * away and rebuilt, and a count badge that is kept and reused. dotFrame works out the place for
 * both from the bar's current item spacing, width and height. Showing either one attaches a
 * follower to the bar, which reads the item index back from the tags and places the markers again
 * on a resize.
 */
#include "Controls/Badges/TabBarBadge.h"

#include "Controls/Badges/BadgeView.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/ViewUtilities.h"

#include <QEvent>
#include <QVariant>

#include <cmath>
#include <optional>

namespace {

QList<QWidget *> taggedChildren(const platform::TabBar &tabBar, int tag)
{
    QList<QWidget *> found;
    for (QWidget *child : tabBar.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->property("tag").toInt() == tag)
            found.append(child);
    return found;
}

// Where an item's dot goes; none while the bar has fewer than two items or no width yet.
std::optional<QRect> dotFrame(const platform::TabBar &tabBar, int index)
{
    // The spacing of the tab buttons, from the first two.
    const int spacing = tabBar.items().size() >= 2 ? tabBar.itemRect(1).x() - tabBar.itemRect(0).x() : 0;
    if (spacing == 0)
        return std::nullopt;
    // With a bar 400 wide and 49 high and a spacing of 64, five items leave a margin of (400 -
    // 320) / 2 = 40, item 2 adds ceil(2.6 * 64) = 167, and y is ceil(4.9) = 5, so the dot sits at
    // (207, 5).
    const float s = float(spacing);
    const float x = (float(tabBar.width()) - 5 * s) / 2 + std::ceil((float(index) + 0.6f) * s);
    const float y = std::ceil(0.1f * float(tabBar.height()));
    return QRect(int(std::lround(x)), int(std::lround(y)), 10, 10);
}

void placeCount(const platform::TabBar &tabBar, int index, BadgeView *badge)
{
    const std::optional<QRect> dot = dotFrame(tabBar, index);
    if (!dot)
        return;
    const QSizeF size = badge->frameSize();
    // Converted to QRectF first, since QRect::center works in whole numbers: a dot at (207, 5) has
    // its centre at (212, 10), not (211, 9), and a badge of 20 by 16 then starts at (202, 2).
    const QPointF centre = QRectF(*dot).center();
    badge->setFrame(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size));
}

// Places the badges again when the bar changes size; one per bar.
class BadgeFollower : public QObject
{
public:
    explicit BadgeFollower(platform::TabBar *tabBar) : QObject(tabBar)
    {
        setObjectName(kName);
        tabBar->installEventFilter(this);
    }

    static void follow(platform::TabBar &tabBar)
    {
        // Found by its name: the class has no meta-object of its own to be told apart by.
        if (!tabBar.findChild<QObject *>(kName, Qt::FindDirectChildrenOnly))
            new BadgeFollower(&tabBar);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            placeAll(*static_cast<platform::TabBar *>(watched));
        return false;
    }

private:
    static inline const QString kName = QStringLiteral("tabBarBadgeFollower");

    static void placeAll(const platform::TabBar &tabBar)
    {
        for (QWidget *child : tabBar.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // The index comes back out of the tag: 1890 is the dot of item 2 and 2890 its count.
            // The two ranges stay apart for indexes 0 to 999.
            const int tag = child->property("tag").toInt();
            if (auto *count = qobject_cast<BadgeView *>(child); count && tag >= TabBarBadge::kCountBaseTag)
                placeCount(tabBar, tag - TabBarBadge::kCountBaseTag, count);
            else if (tag >= TabBarBadge::kBaseTag && tag < TabBarBadge::kCountBaseTag)
                if (const std::optional<QRect> frame = dotFrame(tabBar, tag - TabBarBadge::kBaseTag))
                    child->setGeometry(*frame);
        }
    }
};

} // namespace

void TabBarBadge::showBadgeOnItemIndex(platform::TabBar &tabBar, int index)
{
    removeBadgeOnItemIndex(tabBar, index);
    const std::optional<QRect> frame = dotFrame(tabBar, index);
    // A bar that can't be measured yet gets no dot and no follower from this call, so it has to be
    // repeated once the items are laid out.
    if (!frame)
        return;
    auto *dot = new QWidget(&tabBar);
    dot->setProperty("tag", kBaseTag + index);
    dot->setAttribute(Qt::WA_TransparentForMouseEvents);
    platform::setBackgroundColor(dot, Qt::red);
    dot->setGeometry(*frame);
    ViewDrawing::roundCornerWithRadius(dot, 5);
    // Second from the bottom, as the bar's own subviews are ordered.
    const QList<QWidget *> children = tabBar.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // The new dot comes last in the list, on top of the others; with children A, B and C it moves
    // under B, giving A, dot, B, C.
    if (children.size() > 2 && children.at(1) != dot)
        dot->stackUnder(children.at(1));
    dot->show();
    BadgeFollower::follow(tabBar);
}

void TabBarBadge::hideBadgeOnItemIndex(platform::TabBar &tabBar, int index)
{
    removeBadgeOnItemIndex(tabBar, index);
}

void TabBarBadge::removeBadgeOnItemIndex(platform::TabBar &tabBar, int index)
{
    for (QWidget *dot : taggedChildren(tabBar, kBaseTag + index)) {
        dot->hide();
        dot->setParent(nullptr);
        dot->deleteLater();
    }
}

QWidget *TabBarBadge::badgeOnItemIndex(const platform::TabBar &tabBar, int index)
{
    const QList<QWidget *> dots = taggedChildren(tabBar, kBaseTag + index);
    return dots.isEmpty() ? nullptr : dots.first();
}

QString TabBarBadge::countText(int count)
{
    if (count >= 100)
        return QStringLiteral("99+");
    // Null and not merely empty, since BadgeView hides for a null text but shows an empty one as a
    // dot.
    return count > 0 ? QString::number(count) : QString();
}

void TabBarBadge::showCountOnItemIndex(platform::TabBar &tabBar, int index, int count)
{
    BadgeView *badge = countOnItemIndex(tabBar, index);
    if (!badge) {
        if (count <= 0)
            return;
        badge = new BadgeView(&tabBar);
        badge->setProperty("tag", kCountBaseTag + index);
    }
    badge->setText(countText(count));
    // A count of 0 leaves the hidden badge in place for the next count, so countOnItemIndex can
    // return a badge that isn't showing.
    if (badge->isHidden())
        return;
    // Placed after setText, as the new text may have changed the badge's size. If the bar can't be
    // measured yet, the follower places the badge at a later resize.
    placeCount(tabBar, index, badge);
    badge->raise(); // over the item's dot
    BadgeFollower::follow(tabBar);
}

BadgeView *TabBarBadge::countOnItemIndex(const platform::TabBar &tabBar, int index)
{
    for (QWidget *child : taggedChildren(tabBar, kCountBaseTag + index))
        if (auto *badge = qobject_cast<BadgeView *>(child))
            return badge;
    return nullptr;
}
