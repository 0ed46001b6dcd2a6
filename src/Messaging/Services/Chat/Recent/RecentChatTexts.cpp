/*
 * Turns an unread count, a message time and a message into the short texts of a chat row. The
 * methods keep no state; the caller passes in the current time, so results depend only on the
 * arguments and the local time zone.
 */
#include "Messaging/Services/Chat/Recent/RecentChatTexts.h"

#include "Base/Dates/DatePattern.h"
#include "Base/Helpers/TextFormat.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"
#include "Platform/Foundation/Localization.h"

QString RecentChatTexts::badgeText(qint64 unread)
{
    if (unread <= 0)
        return {};
    if (unread >= 100)
        return QStringLiteral("99+");
    return QString::number(unread);
}

QString RecentChatTexts::dateText(const QDateTime &time, const QDateTime &now)
{
    const QDate then = time.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    // Counts midnights, not hours: 23:50 seen at 00:10 is already one day ago.
    const qint64 days = then.daysTo(today);
    if (days >= 3 || days < 0) {
        // "yyyy-MM-dd HH:mm" would not fit the label; the date alone does.
        return DatePattern::format(time, then.year() == today.year() && days > 0 ? QStringLiteral("MM-dd H:mm")
                                                                                  : QStringLiteral("yyyy-MM-dd"));
    }
    const QString clock = DatePattern::format(time, QStringLiteral("H:mm"));
    const char *key = days == 2 ? "前天 %@" : days == 1 ? "昨天 %@" : "今天 %@";
    return formatText(KRLocalizedString(QString::fromUtf8(key)), {clock});
}

QString RecentChatTexts::summary(const KorvaIMMessage &message)
{
    const KorvaIMMessageHeader &header = message.messageHeader();
    if (header.receiverType == KorvaIMMessage::TeamReceiver && !message.isNotificationKindMessage()) {
        // A team message whose sender is unknown falls through to the plain summary. The
        // multi-argument arg() replaces both places in one pass, so a "%2" inside a name stays as
        // text.
        if (const KorvaIMBaseUserInfoPtr sender = message.sender())
            return QStringLiteral("%1:%2").arg(sender->displayName(), message.displayString());
    }
    if (header.receiverID == kTutorialChannel)
        return KRLocalizedString(QStringLiteral("阅读后，您对维克萨途岚宝将有更多了解。"));
    return message.displayString();
}
