/*
 * Places the level strip and certification mark on the name line, derives the header's fade and
 * slide from the scroll offset, and formats its counters. The layout and text functions depend on
 * their arguments alone. The news functions share the user defaults passed in: clearPostsNews must
 * zero the posts flag before syncMeBadgeWithFlags reads it back to set the tab's count.
 */
#include "Profile/Logic/Me/MeHeaderLogic.h"

#include "Feed/Services/Network/TribeBusinessHandler.h"
#include "Platform/Foundation/UserDefaults.h"

#include <algorithm>

namespace {
// The me tab's count of unseen items (the tab bar helper reads it).
const QString kMeBadgeCountDefaultsKey = QStringLiteral("meBadgeCount");
} // namespace

QRectF MeHeaderLogic::levelArea(const QSizeF &nameSize, qint64 level, bool certified)
{
    const double width = level < 10 ? 26 : 33;
    // A certified name 100 wide at level 10 puts the strip at 100 − 33 − 12 = 55.
    double x = nameSize.width() - width;
    if (certified)
        x -= 12;
    return QRectF(x, 0, width, nameSize.height());
}

QRectF MeHeaderLogic::certificationMarkArea(const QSizeF &nameSize, bool certified)
{
    if (!certified)
        return QRectF();
    return QRectF(std::max(0.0, nameSize.width() - 12), 0, std::min(12.0, nameSize.width()), nameSize.height());
}

MeHeaderLogic::ScrollState MeHeaderLogic::scrollState(double contentOffsetY, double topInset, double headerHeight)
{
    const double offset = contentOffsetY + topInset;
    // A header 200 high can travel 136, so an offset of 68 gives opacity 0.5 and headerY −68.
    // Without travel the content stays opaque and the division is skipped.
    const double travel = std::max(0.0, headerHeight - kCountMenuHeight);
    ScrollState state;
    state.contentOpacity = travel > 0 ? std::clamp(1 - offset / travel, 0.0, 1.0) : 1;
    state.headerY = -std::min(std::max(offset, 0.0), travel);
    return state;
}

QString MeHeaderLogic::countText(qint64 count)
{
    return QString::number(storedCount(count));
}

QString MeHeaderLogic::messageCountText(qint64 count)
{
    if (count <= 0)
        return QString();
    return count < 100 ? QString::number(count) : QStringLiteral("99+");
}

bool MeHeaderLogic::postsHaveNews(const platform::UserDefaults &defaults)
{
    return defaults.integerForKey(kTieziDidUpdateKey) > 0;
}

void MeHeaderLogic::clearPostsNews(platform::UserDefaults &defaults)
{
    defaults.setInteger(0, kTieziDidUpdateKey);
    defaults.synchronize();
    syncMeBadgeWithFlags(defaults);
}

void MeHeaderLogic::syncMeBadgeWithFlags(platform::UserDefaults &defaults)
{
    const qint64 count = postsHaveNews(defaults) ? 1 : 0;
    if (defaults.integerForKey(kMeBadgeCountDefaultsKey) != count) {
        defaults.setInteger(count, kMeBadgeCountDefaultsKey);
        defaults.synchronize();
    }
}
