/*
 * Decides which conversations the recent list shows and words their badges, dates and summaries,
 * keeping no state between calls. shownRows() has to come first: it drops rows without a message,
 * and rowsOfChatter() and rowOfMessage() dereference the message unchecked. The indexes those two
 * return hold only for the list passed in.
 */
#include "Messaging/Chat/Recent/RecentChatsLogic.h"

#include "Base/Dates/DatePattern.h"
#include "Base/Helpers/TextFormat.h"
#include "Messaging/Users/KorvaIMBaseUserInfo.h"
#include "Platform/Foundation/Localization.h"

QList<RecentChat> RecentChatsLogic::shownRows(const QList<RecentChat> &conversations)
{
    QList<RecentChat> out;
    out.reserve(conversations.size());
    for (const RecentChat &row : conversations) {
        if (row.message && isShown(*row.message))
            out.append(row);
    }
    return out;
}

bool RecentChatsLogic::isShown(const KorvaIMMessage &message)
{
    const KorvaIMMessageHeader &header = message.messageHeader();
    const quint8 type = header.receiverType;
    return type == KorvaIMMessage::UserReceiver || type == KorvaIMMessage::TeamReceiver
           || (type == KorvaIMMessage::SosReceiver && header.messageType == kSosMessageType);
}

// 0 gives no badge, 99 gives "99" and 100 gives "99+".
QString RecentChatsLogic::badgeText(qint64 unread)
{
    if (unread <= 0)
        return {};
    if (unread >= 100)
        return QStringLiteral("99+");
    return QString::number(unread);
}

QString RecentChatsLogic::dateText(const QDateTime &time, const QDateTime &now)
{
    const QDate then = time.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    // Calendar days in local time, not spans of 24 hours: 23:59 seen at 00:01 is already 1 day
    // ago.
    const qint64 days = then.daysTo(today);
    // A time on a future day has negative days and gets the full date, as does 30 December seen on
    // 2 January: 3 days, but another year.
    if (days >= 3 || days < 0) {
        // "yyyy-MM-dd HH:mm" would not fit the label; the date alone does.
        return DatePattern::format(time, then.year() == today.year() && days > 0 ? QStringLiteral("MM-dd H:mm")
                                                                                  : QStringLiteral("yyyy-MM-dd"));
    }
    const QString clock = DatePattern::format(time, QStringLiteral("H:mm"));
    const char *key = days == 2 ? "前天 %@" : days == 1 ? "昨天 %@" : "今天 %@";
    return formatText(KRLocalizedString(QString::fromUtf8(key)), {clock});
}

// A team message without a sender falls through to the text without a name.
QString RecentChatsLogic::summary(const KorvaIMMessage &message)
{
    const KorvaIMMessageHeader &header = message.messageHeader();
    if (header.receiverType == KorvaIMMessage::TeamReceiver && !message.isNotificationKindMessage()) {
        // The two-argument arg() fills both places in one pass, so a "%2" inside a name stays as
        // typed.
        if (const KorvaIMBaseUserInfoPtr sender = message.sender())
            return QStringLiteral("%1:%2").arg(sender->displayName(), message.displayString());
    }
    if (header.receiverID == kTutorialChannel)
        return KRLocalizedString(QStringLiteral("阅读后，您对维克萨途岚宝将有更多了解。"));
    return message.displayString();
}

// A chatter of 0 matches every conversation of the type.
QList<int> RecentChatsLogic::rowsOfChatter(const QList<RecentChat> &rows, qint64 chatter, quint8 type)
{
    QList<int> out;
    for (int i = 0; i < rows.size(); ++i) {
        const KorvaIMMessage &message = *rows[i].message;
        if (message.messageHeader().receiverType == type && (chatter == 0 || message.chatterID() == chatter))
            out.append(i);
    }
    return out;
}

std::optional<int> RecentChatsLogic::rowOfMessage(const QList<RecentChat> &rows, const KorvaIMMessage &message)
{
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].message->isTheSameToMessage(message))
            return i;
    }
    return std::nullopt;
}
