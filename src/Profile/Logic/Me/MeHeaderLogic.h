#pragma once

#include <QRectF>
#include <QString>

namespace platform {
class UserDefaults;
}

// The me tab header's and grid's decisions, without widgets.
class MeHeaderLogic
{
public:
    static constexpr int kCountMenuHeight = 64;
    static constexpr int kCertifiedStatus = 3;

    // The strip at the right end of the name line that opens the level: 26 points wide under
    // level 10, 33 from there on, 12 points further left when the certification mark follows.
    static QRectF levelArea(const QSizeF &nameSize, qint64 level, bool certified);
    // The certification mark: the 12 points at the right end that the level strip leaves it;
    // empty without the mark.
    static QRectF certificationMarkArea(const QSizeF &nameSize, bool certified);

    // Where the header stands while the table under it scrolls: the content fades out and at
    // most the part above the counters slides up; pulling past the top leaves it in place.
    struct ScrollState
    {
        double contentOpacity = 1;
        double headerY = 0;
    };
    static ScrollState scrollState(double contentOffsetY, double topInset, double headerHeight);

    // The counters strip: friends and teams as plain numbers, messages as a badge that is
    // empty for none and "99+" from 100 on.
    static QString countText(qint64 count);
    static QString messageCountText(qint64 count);

    // A counter as the stores hold it: never below zero.
    static quint64 storedCount(qint64 count) { return count > 0 ? quint64(count) : 0; }

    // The posts entry's news mark, from the community's flag in the user defaults.
    static bool postsHaveNews(const platform::UserDefaults &defaults);
    // The user opened the posts: the flag goes and the me tab's count follows it.
    static void clearPostsNews(platform::UserDefaults &defaults);
    // The me tab's count is the posts news flag (0 or 1), never a sum of pushes and taps, so
    // it can neither drift nor stay up after the posts were seen. The tab's dot is the
    // tab's to refresh.
    static void syncMeBadgeWithFlags(platform::UserDefaults &defaults);
};
