#pragma once

#include "Messaging/Services/Messages/KorvaIMMessage.h"

#include <QDateTime>
#include <QString>

// The texts the community notice rows show, apart from the rows so the list screens measure
// and tests read them without a widget.
namespace NoticeRowTexts {

// What follows a leading mention (starting with its separating blank), the whole text without
// one, the empty string for none.
QString stripped(const QString &text);
// The text as shown: a leading mention reads "@name rest", the name being the one this device
// stores for the mentioned uid when it knows one, so a notice cannot pass one user off as another.
QString withStoredMention(const QString &text);
// The message's display text with a mention's markup name replaced by the stored one.
QString displayString(const KorvaIMMessagePtr &message);

// The row's parts for one notice kind (67, 69, 393, 395); `known` is false for any other type.
struct Row
{
    bool known = false;
    bool praise = false;
    bool reply = false;
    // Not set for a praise of an outing: its comment is cleared.
    QString comment;
    QString title;
    // A closed post (69, comment type 2): the service's logo and name instead of a user.
    bool fromService = false;
};
Row rowFor(const KorvaIMMessagePtr &message);

// The rows' relative time: "今天 H:mm", "昨天 H:mm", "前天 H:mm" by calendar days, so a month's
// end changes nothing; "MM-dd H:mm" earlier in the year, "yyyy-MM-dd HH:mm" before it or for a
// time after now.
QString relativeTime(const QDateTime &time, const QDateTime &now);

// The text a row's height is measured from.
QString measuredText(const KorvaIMMessagePtr &message);

} // namespace NoticeRowTexts
