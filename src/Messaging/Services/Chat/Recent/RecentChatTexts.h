#pragma once

#include <QDateTime>
#include <QString>

class KorvaIMMessage;

// The texts of a recent chat's row, which the team's own message row shows too.
class RecentChatTexts
{
public:
    static constexpr qint64 kTutorialChannel = -32;

    // No text (the badge hides) for none, the count up to 99, then "99+".
    static QString badgeText(qint64 unread);
    // "今天 H:mm", "昨天 H:mm", "前天 H:mm" by calendar days (so a month's or year's end
    // changes nothing), "MM-dd H:mm" earlier in the year, "yyyy-MM-dd" before it (and for a
    // time after now, from a skewed clock).
    static QString dateText(const QDateTime &time, const QDateTime &now);
    // A team message from a known member is prefixed with the member's name; notifications
    // and person chats show the message's own summary.
    static QString summary(const KorvaIMMessage &message);
};
