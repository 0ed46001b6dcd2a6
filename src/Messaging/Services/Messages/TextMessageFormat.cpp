/*
 * Reads and writes a mention at the start of a message, stored as "<@>uid_name</@>rest" and shown
 * as "@name rest". Reading goes through parse, which runs one Scanner over the whole text and a
 * second over the part between the marks; writing goes through build, which replaces a mention
 * already there. When a text holds no readable mention it is returned unchanged and the output
 * arguments are left untouched, so callers should set them beforehand.
 */
#include "Messaging/Services/Messages/TextMessageFormat.h"

#include <optional>

namespace {

const QString kOpen = QStringLiteral("<@>");
const QString kClose = QStringLiteral("</@>");

// A scanner over a text that skips white space and line breaks before each piece it reads.
class Scanner
{
public:
    explicit Scanner(const QString &text) : m_text(text) {}

    // Moves past the piece on a match; on a failure the white space before it has still been
    // consumed.
    bool scanString(const QString &piece)
    {
        skip();
        if (!m_text.mid(m_pos).startsWith(piece))
            return false;
        m_pos += piece.size();
        return true;
    }
    // Up to the mark or the end; none when nothing is left before it.
    std::optional<QString> scanUpTo(const QString &mark)
    {
        skip();
        qsizetype end = m_text.indexOf(mark, m_pos);
        // A missing mark is no failure: the piece then runs to the end, so a caller that needs the
        // mark must scan for it next.
        if (end < 0)
            end = m_text.size();
        if (end == m_pos)
            return std::nullopt;
        const QString piece = m_text.mid(m_pos, end - m_pos);
        m_pos = end;
        return piece;
    }
    std::optional<QString> scanToEnd()
    {
        skip();
        if (m_pos >= m_text.size())
            return std::nullopt;
        const QString piece = m_text.mid(m_pos);
        m_pos = m_text.size();
        return piece;
    }

private:
    void skip()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }
    QString m_text;
    qsizetype m_pos = 0;
};

// Filled by parse, which leaves neither uid nor name empty; rest is none when nothing but white
// space follows the closing mark.
struct Mention
{
    QString uid;
    QString name;
    std::optional<QString> rest;
};

// "<@>12_Ann</@> hi" gives uid "12", name "Ann" and rest "hi".
std::optional<Mention> parse(const QString &text)
{
    Scanner scanner(text);
    if (!scanner.scanString(kOpen))
        return std::nullopt;
    const std::optional<QString> inner = scanner.scanUpTo(kClose);
    if (!inner)
        return std::nullopt;
    // The result is not needed: without a closing mark the inner piece has already taken the whole
    // text, and rest is none.
    scanner.scanString(kClose);
    Mention mention;
    mention.rest = scanner.scanToEnd();
    Scanner innerScanner(*inner);
    // The first underscore divides the two, so "12_a_b" gives uid "12" and name "a_b"; a name may
    // hold underscores, a uid may not.
    const std::optional<QString> uid = innerScanner.scanUpTo(QStringLiteral("_"));
    if (!uid || !innerScanner.scanString(QStringLiteral("_")))
        return std::nullopt;
    const std::optional<QString> name = innerScanner.scanToEnd();
    if (!name)
        return std::nullopt;
    mention.uid = *uid;
    mention.name = *name;
    return mention;
}

QString shown(const Mention &mention)
{
    return mention.rest ? QStringLiteral("@%1 %2").arg(mention.name, *mention.rest) : QStringLiteral("@%1").arg(mention.name);
}

// "12ab" gives 12, while "ab" and a number too large for 64 bits give 0.
qint64 leadingNumber(const QString &text)
{
    qsizetype end = 0;
    while (end < text.size() && text.at(end).isDigit())
        ++end;
    return end == 0 ? 0 : text.left(end).toLongLong();
}

// Drops an existing leading mention and the white space after it, so that build never stacks two
// of them.
QString withoutMention(const QString &content)
{
    if (!content.startsWith(kOpen))
        return content;
    const qsizetype close = content.indexOf(kClose);
    if (close < 0)
        return QString();
    qsizetype start = close + kClose.size();
    while (start < content.size() && content.at(start).isSpace())
        ++start;
    return content.mid(start);
}

// With "hi", "12" and "Ann" the result is "<@>12_Ann</@>hi"; nothing is escaped, so the parts go
// in exactly as given.
QString build(const QString &content, const QString &uid, const QString &name)
{
    const QString rest = withoutMention(content);
    return kOpen + uid + QLatin1Char('_') + name + kClose + rest;
}

} // namespace

QString TextMessageFormat::parseMessageWithHiglightRange(const QString &text, TextHighlightRange *range, qint64 *atUserID,
                                                         QString *displayName)
{
    // One leading space is let through here, since the scanner skips it; the overload with a text
    // uid takes no such space.
    if (!text.startsWith(kOpen) && !text.startsWith(QLatin1Char(' ') + kOpen))
        return text;
    const std::optional<Mention> mention = parse(text);
    if (!mention)
        return text;
    // The extra one covers the "@": for "Ann" the range is 0 and 4, counted in the returned text
    // and not in the stored one.
    if (range)
        *range = {0, mention->name.size() + 1};
    if (atUserID)
        *atUserID = leadingNumber(mention->uid);
    if (displayName)
        *displayName = mention->name;
    return shown(*mention);
}

QString TextMessageFormat::parseMessageWithHiglightRange(const QString &text, TextHighlightRange *range, QString *atUidString,
                                                         QString *name)
{
    if (!text.startsWith(kOpen))
        return text;
    const std::optional<Mention> mention = parse(text);
    if (!mention)
        return text;
    if (range)
        *range = {0, mention->name.size() + 1};
    // Handed over whole, so a uid that is not a plain number survives, unlike in the numeric
    // overload.
    if (atUidString)
        *atUidString = mention->uid;
    if (name)
        *name = mention->name;
    return shown(*mention);
}

QString TextMessageFormat::messageStringWithContent(const QString &content, qint64 atUserId, const QString &atName)
{
    // An id of 0 stands for no mention, and so does a null name; an empty name is not caught here.
    if (atUserId == 0 || atName.isNull())
        return content;
    return build(content, QString::number(atUserId), atName);
}

QString TextMessageFormat::messageStringWithContent(const QString &content, const QString &atUserIdString, const QString &atName)
{
    if (atUserIdString.isNull() || atName.isNull())
        return content;
    return build(content, atUserIdString, atName);
}
