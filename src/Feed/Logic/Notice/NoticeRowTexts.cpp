/*
 * Turns a community notice message into the flags and strings its row shows. The public functions
 * share parse(), which splits a text into a display string and the mention found in it: stripped()
 * cuts the mention off, while withStoredMention() and displayString() swap its name for the one
 * the contact store holds. rowFor() chooses the body class by message type, and measuredText()
 * repeats its choice of comment for types 67 and 69. Nothing is kept between calls, but a changed
 * nickname in the store can change a later result.
 */
#include "Feed/Logic/Notice/NoticeRowTexts.h"

#include "Base/Dates/DatePattern.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Messages/TextMessageFormat.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Platform/Foundation/Localization.h"
#include "Outings/Services/Records/CCommentInfo.h"

namespace NoticeRowTexts {

namespace {

using platform::keytext::text;

struct Mention
{
    QString display;
    TextHighlightRange range;
    QString uid;
    QString name;
    bool found = false;
};

Mention parse(const QString &source)
{
    Mention mention;
    QString uid;
    QString name;
    mention.display = TextMessageFormat::parseMessageWithHiglightRange(source, &mention.range, &uid, &name);
    // Tests for null rather than empty, so a uid or name that came back as an empty but non-null
    // string still counts as a mention.
    mention.found = !uid.isNull() || !name.isNull();
    mention.uid = uid;
    mention.name = name;
    // Without a mention the range is reset, so no offset left in it can reach a caller.
    if (!mention.found)
        mention.range = {};
    return mention;
}

// The name stored for a mention's numeric uid when it differs from the markup's.
std::optional<QString> storedName(const Mention &mention)
{
    bool numeric = false;
    const qint64 uid = mention.uid.toLongLong(&numeric);
    // A uid that is no number, or is 0, leaves the store null; the user is then null as well and
    // the check below ends in "no stored name".
    const auto store = numeric && uid != 0 ? ContactMananger::manager() : nullptr;
    const KorvaIMBaseUserInfoPtr user = store ? store->userInfoByUserId(uid) : nullptr;
    if (!user || user->nickName.isEmpty() || user->nickName == mention.name)
        return std::nullopt;
    return user->nickName;
}

QString titleText(const QString &prefix, const QString &name)
{
    // The two-argument arg() fills both places in one pass, so a "%1" or "%2" inside a title stays
    // as it was typed.
    return QStringLiteral("%1%2").arg(prefix, name);
}

QString outingTitle(const MessageSubKRActivity &outing)
{
    return QStringLiteral("%1:%2").arg(text("活动"), outing.activityName);
}

// Tries three sources in turn: the decoded comment's content, the description after its first line
// break, then the whole description with the stored name put in. A description "A\nNice" without a
// comment gives "Nice"; one without a line break is shown whole. Because the check comes after
// stripping, a comment that holds nothing but a mention also falls back to the whole description.
QString outingCommentText(const MessageSubKRActivity &outing)
{
    const CCommentInfoPtr comment = outing.commentInfo.isEmpty() ? nullptr : CCommentInfo::initWithCoder(outing.commentInfo);
    QString content = comment ? comment->commentContent : QString();
    if (content.isEmpty()) {
        const qsizetype lineBreak = outing.messageDescription.indexOf(QLatin1Char('\n'));
        if (lineBreak >= 0)
            content = outing.messageDescription.mid(lineBreak + 1);
    }
    const QString shown = stripped(content);
    return shown.isEmpty() ? withStoredMention(outing.messageDescription) : shown;
}

} // namespace

QString stripped(const QString &source)
{
    if (source.isEmpty())
        return QStringLiteral("");
    const Mention mention = parse(source);
    if (!mention.found)
        return mention.display;
    // Cuts from the end of the mention, so text ahead of it goes too. With "@Ann hi" and a range
    // of location 0 and length 4 the result is " hi", blank included.
    return mention.display.mid(mention.range.location + mention.range.length);
}

QString withStoredMention(const QString &source)
{
    const Mention mention = parse(source);
    if (!mention.found)
        return mention.display;
    const std::optional<QString> stored = storedName(mention);
    if (!stored)
        return mention.display;
    // The "@" is written anew, so the range must cover the old one: "@Ann hi" with range 0 and 4
    // and the stored name "Bob" becomes "@Bob hi".
    const QString rest = mention.display.mid(mention.range.location + mention.range.length);
    return mention.display.left(mention.range.location) + QLatin1Char('@') + *stored + rest;
}

QString displayString(const KorvaIMMessagePtr &message)
{
    if (!message)
        return QString();
    QString shown = message->displayString();
    // The display text already reads "@name"; the name is the markup's, so it is put right here.
    QString source;
    if (const auto comment = std::dynamic_pointer_cast<DynamicCommentInfo>(message->body()))
        source = comment->commentContent;
    else if (const auto track = std::dynamic_pointer_cast<MessageSubTrackComment>(message->body()))
        source = track->comment;
    if (source.isEmpty())
        return shown;
    const Mention mention = parse(source);
    // The range belongs to the parsed source, not to the display text, so the name has to be
    // searched for there. An empty name is ruled out because the bare "@" would match the first at
    // sign of the text.
    const std::optional<QString> stored = mention.found && !mention.name.isEmpty() ? storedName(mention) : std::nullopt;
    const QString marked = QLatin1Char('@') + mention.name;
    const qsizetype at = stored ? shown.indexOf(marked) : -1;
    if (at < 0)
        return shown;
    return shown.left(at) + QLatin1Char('@') + *stored + shown.mid(at + marked.size());
}

Row rowFor(const KorvaIMMessagePtr &message)
{
    Row row;
    if (!message)
        return row;
    const quint16 type = message->messageHeader().messageType;
    if (type == 67) {
        const auto body = std::dynamic_pointer_cast<MessageSubTrackComment>(message->body());
        if (!body)
            return row;
        // Set only after the cast succeeded: a message of a handled type with another body class
        // yields the default row, as an unhandled type does.
        row.known = true;
        // The body type carries two facts at once. 0 and 2 are praises, 1 and 3 replies; 0, 1 and
        // 4 take the first title label, 2 and 3 the second. Type 4 is neither praise nor reply and
        // keeps its full display text, mention included.
        row.praise = body->type == 0 || body->type == 2;
        row.reply = body->type == 1 || body->type == 3;
        row.comment = body->type == 4 ? displayString(message) : stripped(body->comment);
        if (body->type == 0 || body->type == 1 || body->type == 4)
            row.title = titleText(text("轨迹:"), body->name);
        else if (body->type == 2 || body->type == 3)
            row.title = titleText(text("专辑:"), body->name);
        else
            row.title = titleText(QString(), body->name);
        return row;
    }
    if (type == 69) {
        const auto body = std::dynamic_pointer_cast<DynamicCommentInfo>(message->body());
        if (!body)
            return row;
        row.known = true;
        row.praise = body->commentType == 1;
        row.reply = body->commentType == 0;
        row.fromService = body->commentType == 2;
        row.comment = stripped(body->commentContent);
        if (body->businessType == 0)
            row.title = titleText(text("动态:"), body->title);
        else if (body->businessType == 1)
            row.title = titleText(text("帖子:"), body->title);
        else
            row.title = titleText(QString(), body->title);
        return row;
    }
    if (type == 393 || type == 395) {
        const auto body = std::dynamic_pointer_cast<MessageSubKRActivity>(message->body());
        if (!body)
            return row;
        row.known = true;
        row.title = outingTitle(*body);
        if (type == 393) {
            row.praise = true;
            return row;
        }
        const CCommentInfoPtr comment = body->commentInfo.isEmpty() ? nullptr : CCommentInfo::initWithCoder(body->commentInfo);
        // Only a decoded comment with an id of 1 or more makes the row a reply; the comment text
        // is filled in either way, if need be from the description.
        row.reply = comment && comment->commentId >= 1;
        row.comment = outingCommentText(*body);
    }
    return row;
}

QString relativeTime(const QDateTime &time, const QDateTime &now)
{
    if (!time.isValid())
        return QString();
    const QDate then = time.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    // Counts calendar dates in local time, not hours: 23:59 seen two minutes later is already one
    // day ago. The year is compared before the day count is used, so 31 December seen on 1 January
    // gets the full date.
    const qint64 days = then.daysTo(today);
    if (days < 0 || then.year() != today.year())
        return DatePattern::format(time, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (days >= 3)
        return DatePattern::format(time, QStringLiteral("MM-dd H:mm"));
    const QString clock = DatePattern::format(time, QStringLiteral("H:mm"));
    const char *key = days == 2 ? "前天 %@" : days == 1 ? "昨天 %@" : "今天 %@";
    // The whole pattern is the lookup key and the clock goes in afterwards, so the key stays
    // constant and a translation may place "%@" elsewhere.
    return text(key).replace(QStringLiteral("%@"), clock);
}

// For types 67 and 69 this must pick the same text as the comment in rowFor(), or the height is
// measured from a text the row does not show. A body of another class falls through to the display
// text.
QString measuredText(const KorvaIMMessagePtr &message)
{
    if (!message)
        return QString();
    const quint16 type = message->messageHeader().messageType;
    if (type == 67) {
        const auto body = std::dynamic_pointer_cast<MessageSubTrackComment>(message->body());
        if (body)
            return body->type == 4 ? displayString(message) : stripped(body->comment);
    } else if (type == 69) {
        if (const auto body = std::dynamic_pointer_cast<DynamicCommentInfo>(message->body()))
            return stripped(body->commentContent);
    }
    return displayString(message);
}

} // namespace NoticeRowTexts
