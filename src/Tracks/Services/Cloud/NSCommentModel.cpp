/*
 * Reads a comment and prepares what its table cell needs: the mentioned user and the size of the
 * text. A mention is a marker at the start of the content, which the parser splits into user id,
 * name and readable text. Setting the content measures that readable text at once, while the
 * mentioned user is worked out on first request and kept until the content changes.
 */
#include "Tracks/Services/Cloud/NSCommentModel.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Extensions/VariantMapUtility.h"
#include "Base/Text/EmoticonTokens.h"
#include "Controls/Style/KitFonts.h"
#include "Platform/Device/Screen.h"

#include <QFont>
#include <QFontMetricsF>

namespace {

const QString kMentionOpen = QStringLiteral("<@>");
const QString kMentionClose = QStringLiteral("</@>");

} // namespace

// Leading spaces are skipped and dropped: "  <@>12_Ann</@>hi" gives uid 12, name "Ann" and text
// "@Ann hi". Text that does not start with a complete marker gives nothing, even if one comes
// later.
std::optional<ParsedMention> parseMessageWithHiglightRange(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    if (!text.mid(start).startsWith(kMentionOpen))
        return std::nullopt;
    const qsizetype inner = start + kMentionOpen.size();
    const qsizetype close = text.indexOf(kMentionClose, inner);
    if (close < 0)
        return std::nullopt;
    const QString marker = text.mid(inner, close - inner);
    const qsizetype separator = marker.indexOf(QLatin1Char('_'));
    // Covers both a marker without an underscore and one with nothing before it, so an id is
    // required.
    if (separator <= 0)
        return std::nullopt;
    bool ok = false;
    const qint64 uid = marker.left(separator).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    ParsedMention mention;
    mention.uid = uid;
    // Only the first underscore separates, so "12_a_b" gives the name "a_b". The name may be
    // empty.
    mention.displayName = marker.mid(separator + 1);
    mention.text = QStringLiteral("@") + mention.displayName + QLatin1Char(' ') + text.mid(close + kMentionClose.size());
    return mention;
}

NSCommentModelPtr NSCommentModel::initWithDictionary(const QVariantMap &d)
{
    auto comment = std::make_shared<NSCommentModel>();
    comment->m_trackCommentId = longLongValueForKey(d, QStringLiteral("trackCommentId"));
    comment->m_trackId = longLongValueForKey(d, QStringLiteral("trackId"));
    comment->m_commentUserId = longLongValueForKey(d, QStringLiteral("commentUserId"));
    comment->m_commentPicid = longLongValueForKey(d, QStringLiteral("commentPicId"));
    comment->m_commentName = stringForKey(d, QStringLiteral("commentName"));
    // Goes through the setter, not the field, so that the size is computed as well.
    comment->setCommentContent(stringForKey(d, QStringLiteral("commentContent")));
    comment->setTime(longLongValueForKey(d, QStringLiteral("commentTime")));
    return comment;
}

void NSCommentModel::setTime(qint64 serverTime)
{
    m_time = DateUtility::iosTime(serverTime);
}

void NSCommentModel::setCommentContent(const QString &text)
{
    m_commentContent = text;
    // The kept user belongs to the old text; without the reset atUser() would go on returning it.
    m_atUser.reset();
    // Measures what the reader sees, "@Ann hi" and not the raw marker. Text without a mention is
    // measured whole.
    const QString shown = parseMessageWithHiglightRange(text).value_or(ParsedMention{0, {}, text}).text;
    QFont font;
    font.setPixelSize(KitStyle::fontSize(FontRole::Title));
    const QFontMetricsF metrics(font);
    const double width = float(measuringWidth(platform::screen::width()));
    // Only the width limits the layout. The height of 1.0 is a placeholder, as the returned bounds
    // grow with the wrapped lines.
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, width, 1.0), Qt::TextWordWrap,
                                               EmoticonTokens::forMeasuring(shown));
    m_contentSize = QSizeF(bounds.width(), bounds.height() + 2);
}

// A const call may fill the cache. The reference points into it, so do not hold it across
// setCommentContent().
const CommentMentionedUser &NSCommentModel::atUser() const
{
    if (!m_atUser) {
        CommentMentionedUser user;
        if (const auto mention = parseMessageWithHiglightRange(m_commentContent)) {
            user.uid = mention->uid;
            user.nickName = mention->displayName;
        }
        // Stored even when there is no mention, so such a text is not parsed again on the next
        // call.
        m_atUser = user;
    }
    return *m_atUser;
}
