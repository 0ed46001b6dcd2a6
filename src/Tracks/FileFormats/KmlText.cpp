/*
 * Converts between values and the text used in track files: XML-safe strings, numbers, dates and
 * booleans. Writing uses to_chars and reading uses from_chars for decimals, neither of which
 * depends on the locale, so a decimal point stays a point everywhere. The readers are lenient:
 * they take a leading value, ignore what follows, and fall back to zero, false or an empty
 * optional. All functions are free of shared mutable state.
 */
#include "Tracks/FileFormats/KmlText.h"

#include "Controls/Extensions/EmojiFilter.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// These are the characters XML 1.0 permits; most control characters, surrogates, U+FFFE and U+FFFF
// fall outside.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

QString xmlCharacters(const QString &text)
{
    const QList<uint> codes = text.toUcs4(); // lone surrogates come out as U+FFFD
    QString out;
    out.reserve(text.size());
    for (const char32_t c : codes) {
        if (isXmlChar(c)) {
            // Characters above U+FFFF need two UTF-16 units, so they are split again after the
            // check on the whole code point.
            if (QChar::requiresSurrogates(c)) {
                out.append(QChar(QChar::highSurrogate(c)));
                out.append(QChar(QChar::lowSurrogate(c)));
            } else {
                out.append(QChar(char16_t(c)));
            }
        }
    }
    return out;
}

// The longest leading decimal number of a C string: what strtod/strtoll accept.
QByteArray numberPrefix(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(32);
    for (QChar c : text) {
        // Non-ASCII cannot belong to a number, so copying ends there; the length limit below keeps
        // a long text from being copied whole.
        if (c.unicode() > 0x7F)
            break;
        bytes.append(char(c.unicode()));
        if (bytes.size() > 400)
            break;
    }
    return bytes;
}

} // namespace

QString KmlText::filterEmoji(const QString &text)
{
    return xmlSafe(EmojiFilter::filterEmoji(text));
}

// Scans first and returns the text unchanged if nothing looks suspicious, which spares the common
// case a rebuild. Any surrogate leads to the full check, where a proper pair survives and a lone
// one becomes U+FFFD.
QString KmlText::xmlSafe(const QString &text)
{
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 && u != 0x9 && u != 0xA && u != 0xD)
            return xmlCharacters(text);
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
            return xmlCharacters(text);
    }
    return text;
}

// Accepts either quote style and finds the first match: src=' a.png ' gives "a.png". An unquoted
// value is not found, while an empty pair of quotes gives an empty string, not an empty optional.
std::optional<QString> KmlText::fetchFirstSrc(const QString &html)
{
    static const QRegularExpression pattern(QStringLiteral("src=(\"[^\"]*\"|'[^']*')"));
    const QRegularExpressionMatch match = pattern.match(html);
    if (!match.hasMatch())
        return std::nullopt;
    const QString quoted = match.captured(1);
    return quoted.mid(1, quoted.size() - 2).trimmed();
}

void KmlText::appendFixed(QByteArray &out, double value)
{
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // still fits.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (result.ec == std::errc())
        out.append(buffer, result.ptr - buffer);
    else
        out.append("0.000000");
}

QString KmlText::fixed(double value)
{
    QByteArray out;
    appendFixed(out, value);
    return QString::fromLatin1(out);
}

// Drops the part below a second by rounding toward zero: 1999 gives 1000 and -1500 gives -1000.
qint64 KmlText::milliseconds(const QDateTime &date)
{
    return qint64(std::trunc(double(date.toMSecsSinceEpoch()) / 1000.0)) * 1000;
}

// Gives the fewest digits that read back as the same double, so 0.1 stays "0.1", unlike the six
// decimals of fixed().
QString KmlText::shortest(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return result.ec == std::errc() ? QString::fromLatin1(buffer, result.ptr - buffer) : QStringLiteral("0");
}

QString KmlText::dateTimeText(const QDateTime &date)
{
    // Rounds down, not toward zero as milliseconds() does, so -1500 ms becomes second -2.
    return dateTimeText(qint64(std::floor(double(date.toMSecsSinceEpoch()) / 1000.0)));
}

QString KmlText::dateTimeText(qint64 secondsSince1970)
{
    return QDateTime::fromSecsSinceEpoch(secondsSince1970, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

qint64 KmlText::toInt64(QStringView text)
{
    const QByteArray bytes = numberPrefix(text);
    // Leading white space is skipped, text without digits gives 0, and values too large or small
    // stop at the limits of the type.
    return std::strtoll(bytes.constData(), nullptr, 10);
}

// Reads one number and moves p past it, so a caller can go on from there: "12,5" yields 12 and
// leaves p at the comma. On failure p is unchanged.
std::optional<double> KmlText::takeNumber(const char *&p, const char *end)
{
    // from_chars would also read "inf" and "nan": only decimal numbers count here.
    const char *q = p;
    if (q < end && (*q == '+' || *q == '-'))
        ++q;
    const bool digit = q < end && std::isdigit(uchar(*q));
    // Lets numbers without a leading digit through, such as ".5" or "-.5".
    const bool fraction = q + 1 < end && *q == '.' && std::isdigit(uchar(q[1]));
    if (!digit && !fraction)
        return std::nullopt;
    double value = 0;
    // from_chars does not accept a plus sign, so it is stepped over; a minus is left for it to
    // read.
    const auto result = std::from_chars(*p == '+' ? p + 1 : p, end, value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    p = result.ptr;
    return value;
}

std::optional<double> KmlText::toFiniteDouble(QStringView text)
{
    // The longest leading number of a C string, which no number of a track file comes near.
    char bytes[400];
    qsizetype n = 0;
    qsizetype i = 0;
    // takeNumber() skips no white space, so it has to be done here.
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    for (; i < text.size() && n < qsizetype(sizeof bytes); ++i) {
        const char16_t c = text[i].unicode();
        if (c > 0x7F)
            break;
        bytes[n++] = char(c);
    }
    const char *p = bytes;
    return takeNumber(p, bytes + n);
}

double KmlText::toDouble(QStringView text)
{
    return toFiniteDouble(text).value_or(0);
}

// Skips white space, signs and zeros, then judges the first character left. So "007" is true
// because of the 7, "Yes" and "true" are true, and "0", "no" and empty text are false.
bool KmlText::toBool(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    while (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    while (i < text.size() && text[i] == u'0')
        ++i;
    if (i >= text.size())
        return false;
    const QChar c = text[i];
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}
