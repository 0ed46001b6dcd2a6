/*
 * Turns an interaction notice from a JSON dictionary into fields and then into one line of
 * localized text. The msgType and dataType pair chooses the text key, and two builders wrap the
 * result: constructMessage adds the item's title and the comment, constructSysMessage puts the
 * nickname in front. Both return none for a pair without text, so a caller must check before
 * showing the line.
 */
#include "Messaging/Services/Messages/NSActionMessage.h"

#include "Platform/Foundation/Localization.h"

namespace {

// A value of another type, or a missing one, becomes a null string, which orNull can still tell
// from an empty one.
QString textOf(const QVariant &value) { return value.typeId() == QMetaType::QString ? value.toString() : QString(); }

// Tests for null, not for empty: an empty title stays empty and gives "##", while an absent one
// gives "#(null)#".
QString orNull(const QString &text) { return text.isNull() ? QStringLiteral("(null)") : text; }

QString key(const char *name) { return KRLocalizedString(QLatin1String(name)); }

} // namespace

NSActionMessage NSActionMessage::initWithDictionary(const QVariantMap &dictionary)
{
    NSActionMessage notice;
    notice.msgId = dictionary.value(QStringLiteral("msgId")).toLongLong();
    notice.msgType = dictionary.value(QStringLiteral("msgType")).toULongLong();
    notice.userId = dictionary.value(QStringLiteral("userId")).toLongLong();
    notice.nickname = textOf(dictionary.value(QStringLiteral("nickname")));
    notice.content = textOf(dictionary.value(QStringLiteral("content")));
    notice.title = textOf(dictionary.value(QStringLiteral("title")));
    notice.icon = dictionary.value(QStringLiteral("icon")).toLongLong();
    notice.setTime(dictionary.value(QStringLiteral("time")).toLongLong());
    notice.dataType = dictionary.value(QStringLiteral("dataType")).toULongLong();
    notice.dataId = dictionary.value(QStringLiteral("dataId")).toLongLong();
    return notice;
}

// 1700000000000 is stored as 1700000000; 1700000000 is kept as it is, and so is a missing time,
// which arrives as 0.
void NSActionMessage::setTime(qint64 value) { m_time = value > 100000000000LL ? value / 1000 : value; }

// The key of the (kind, item) pair; none where the pair has no text.
std::optional<QString> NSActionMessage::keyText() const
{
    switch (msgType) {
    case 6:
        if (dataType == 5) return key("like_your_track");
        if (dataType == 39) return key("like_your_trackAlbum");
        if (dataType == 46) return key("system_message");
        return std::nullopt;
    case 1004:
        if (dataType == 0) return key("comment_you");
        if (dataType == 5) return key("comment_your_track");
        if (dataType == 10) return key("feedback_you");
        if (dataType == 39) return key("comment_your_trackAlbum");
        return std::nullopt;
    case 1016:
        if (dataType == 0) return key("prase_you");
        if (dataType == 5) return key("praise_your_track");
        if (dataType == 10) return key("feedback_you");
        if (dataType == 39) return key("praise_your_trackAlbum");
        if (dataType == 46) return key("system_message");
        return std::nullopt;
    default: return std::nullopt;
    }
}

std::optional<QString> NSActionMessage::constructMessage() const
{
    // Handled before keyText, which has no entry for 1029 and would end the method with none.
    if (msgType == 1029)
        return QStringLiteral("%1\n\"%2\"").arg(key("system_message"), orNull(content));
    const std::optional<QString> text = keyText();
    if (!text)
        return std::nullopt;
    // Just tracks and albums are named by title; the other pairs are complete with the bare text.
    const bool onItem = dataType == 5 || dataType == 39;
    if (!onItem)
        return text;
    // The three values go into one arg call, so a "%1" typed in a title or comment is not taken
    // for a placeholder.
    if (msgType == 1004)
        return QStringLiteral("%1 #%2#:\"%3\"").arg(*text, orNull(title), orNull(content));
    return QStringLiteral("%1 #%2#").arg(*text, orNull(title));
}

std::optional<QString> NSActionMessage::constructSysMessage() const
{
    if (msgType == 1029)
        return QStringLiteral("%1\n\"%2\"").arg(key("system_message"), orNull(content));
    const std::optional<QString> text = keyText();
    if (!text)
        return std::nullopt;
    // A system item has no acting user to name, so this return comes before the nickname is added.
    if (dataType == 46)
        return text;
    // Joined without a separator: any space after the nickname has to come from the localized
    // text.
    return orNull(nickname) + *text;
}
