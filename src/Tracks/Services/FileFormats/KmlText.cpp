#include "Tracks/Services/FileFormats/KmlText.h"

#include "Base/Text/EmojiFilter.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The slow path of xmlSafe. It goes by code point, not by UTF-16 unit, so that a valid surrogate
// pair is judged and written back as one character.
QString xmlCharacters(const QString &text)
{
    const QList<uint> codes = text.toUcs4(); // lone surrogates come out as U+FFFD
    QString out;
    out.reserve(text.size());
    for (const char32_t c : codes) {
        if (KmlText::isXmlChar(c)) {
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
        if (c.unicode() > 0x7F)
            break;
        bytes.append(char(c.unicode()));
        // Bounds the copy at 401 bytes, so a very long text is not copied whole just to read its
        // start.
        if (bytes.size() > 400)
            break;
    }
    return bytes;
}

} // namespace

QString KmlText::filterEmoji(const QString &text)
{
    // The XML check runs on what the emoji filter leaves, so the result meets both rules.
    return xmlSafe(EmojiFilter::filterEmoji(text));
}

QString KmlText::xmlSafe(const QString &text)
{
    // Only scans while nothing is suspect and then returns the text itself without building a new
    // one. A surrogate, even in a valid pair, is enough to switch to the slow path.
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 && u != 0x9 && u != 0xA && u != 0xD)
            return xmlCharacters(text);
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
            return xmlCharacters(text);
    }
    return text;
}

std::optional<QString> KmlText::fetchFirstSrc(const QString &html)
{
    static const QRegularExpression pattern(QStringLiteral("src=(\"[^\"]*\"|'[^']*')"));
    const QRegularExpressionMatch match = pattern.match(html);
    if (!match.hasMatch())
        return std::nullopt;
    // The capture still has its quotes, so the first and last characters are cut off before
    // trimming.
    const QString quoted = match.captured(1);
    return quoted.mid(1, quoted.size() - 2).trimmed();
}

char *KmlText::writeFixed(char *out, double value)
{
    // Exact rounding without printf: the product with 10^6 and its error (by fma) give the
    // scaled value exactly; only where that lies too close to a half does to_chars decide.
    const double magnitude = std::fabs(value);
    // Below this limit the scaled value stays under about 10^15, less than 2^53, so its floor and
    // fraction are exact and the units fit the integer.
    if (magnitude < 1e9) {
        const double scaled = magnitude * 1e6;
        const double error = std::fma(magnitude, 1e6, -scaled);
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        // For 1.5 the scaled value is 1500000 with fraction 0 and error 0; 0.5 > 0 holds, so units
        // is 1500000 and the text becomes "1.500000".
        if (std::fabs(fraction - 0.5) > std::fabs(error)) {
            const quint64 units = quint64(whole) + (fraction > 0.5 ? 1 : 0);
            // signbit is also true for negative zero, which comes out as "-0.000000", just as %f
            // prints it.
            if (std::signbit(value))
                *out++ = '-';
            out = std::to_chars(out, out + 24, units / 1000000).ptr;
            *out++ = '.';
            quint64 decimals = units % 1000000;
            // Filled from the last place backwards so that leading zeros are kept: 42 becomes
            // "000042".
            for (int k = 5; k >= 0; --k) {
                out[k] = char('0' + decimals % 10);
                decimals /= 10;
            }
            return out + 6;
        }
    }
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // is 317 characters, within the 400 the caller must provide.
    const auto result = std::to_chars(out, out + 400, value, std::chars_format::fixed, 6);
    if (result.ec == std::errc())
        return result.ptr;
    std::memcpy(out, "0.000000", 8);
    return out + 8;
}

void KmlText::appendFixed(QByteArray &out, double value)
{
    char buffer[400];
    out.append(buffer, writeFixed(buffer, value) - buffer);
}

QString KmlText::fixed(double value)
{
    QByteArray out;
    appendFixed(out, value);
    return QString::fromLatin1(out);
}

qint64 KmlText::milliseconds(const QDateTime &date)
{
    // Cuts toward zero on both sides of 1970: 1999 gives 1000 and -1500 gives -1000. dateTimeText
    // rounds down instead.
    return qint64(std::trunc(double(date.toMSecsSinceEpoch()) / 1000.0)) * 1000;
}

QString KmlText::shortest(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return result.ec == std::errc() ? QString::fromLatin1(buffer, result.ptr - buffer) : QStringLiteral("0");
}

QString KmlText::dateTimeText(const QDateTime &date)
{
    // Rounding down keeps a time before 1970 in the second it belongs to: -1500 ms gives -2,
    // written as 23:59:58.
    return dateTimeText(qint64(std::floor(double(date.toMSecsSinceEpoch()) / 1000.0)));
}

QString KmlText::dateTimeText(qint64 secondsSince1970)
{
    char buffer[64];
    return QString::fromLatin1(buffer, writeDateTime(buffer, secondsSince1970) - buffer);
}

char *KmlText::writeDateTime(char *out, qint64 secondsSince1970)
{
    // Years 1000 to 9999 by the civil calendar; the others as QDateTime writes them.
    constexpr qint64 kFirst = -30610224000; // 1000-01-01T00:00:00Z
    constexpr qint64 kLast = 253402300799;  // 9999-12-31T23:59:59Z
    // The hand-written path below writes exactly four year digits, hence the range. The text here
    // is cut to 63 bytes to stay within the caller's 64.
    if (secondsSince1970 < kFirst || secondsSince1970 > kLast) {
        const QByteArray text = QDateTime::fromSecsSinceEpoch(secondsSince1970, Qt::UTC)
                                    .toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"))
                                    .toLatin1()
                                    .left(63);
        std::memcpy(out, text.constData(), std::size_t(text.size()));
        return out + text.size();
    }
    qint64 days = secondsSince1970 / 86400;
    qint64 seconds = secondsSince1970 % 86400;
    // The remainder takes the sign of the dividend. Second -1 gives day 0 and -1, which becomes
    // day -1 and 86399, that is 1969-12-31T23:59:59Z.
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    // Days since 1970 to year, month and day (proleptic Gregorian).
    const qint64 z = days + 719468;
    // Counts in 400-year eras from 1 March of year 0. Day 11017 gives z = 730485, era 5 and doe 0,
    // so mp and doy are 0 and the date is 2000-03-01.
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned day = doy - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    const unsigned year = unsigned(qint64(yoe) + era * 400 + (month <= 2));
    const auto two = [&out](unsigned v) {
        *out++ = char('0' + v / 10);
        *out++ = char('0' + v % 10);
    };
    two(year / 100);
    two(year % 100);
    *out++ = '-';
    two(month);
    *out++ = '-';
    two(day);
    *out++ = 'T';
    two(unsigned(seconds / 3600));
    *out++ = ':';
    two(unsigned(seconds / 60 % 60));
    *out++ = ':';
    two(unsigned(seconds % 60));
    *out++ = 'Z';
    return out;
}

qint64 KmlText::toInt64(QStringView text)
{
    const QByteArray bytes = numberPrefix(text);
    // strtoll skips leading white space itself, gives 0 where no number starts and stops at the
    // type's limits on overflow.
    return std::strtoll(bytes.constData(), nullptr, 10);
}

std::optional<double> KmlText::takeNumber(const char *&p, const char *end)
{
    // from_chars would also read "inf" and "nan": only decimal numbers count here.
    const char *q = p;
    if (q < end && (*q == '+' || *q == '-'))
        ++q;
    const bool digit = q < end && std::isdigit(uchar(*q));
    const bool fraction = q + 1 < end && *q == '.' && std::isdigit(uchar(q[1]));
    if (!digit && !fraction)
        return std::nullopt;
    // The common form, digits and a fraction without exponent: with fewer than 2^53 as its
    // digits and at most 22 after the point, one division of two exact doubles rounds it as
    // from_chars does.
    {
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        constexpr quint64 kExact = quint64(1) << 53;
        quint64 digits = 0;
        int after = -1; // digits after the point, -1 before it
        const char *r = q;
        for (; r < end; ++r) {
            const char c = *r;
            if (c >= '0' && c <= '9') {
                // The bound keeps digits * 10 + 9 below 2^53, so digits converts to a double
                // exactly.
                if (digits > (kExact - 10) / 10 || after >= 22)
                    break;
                digits = digits * 10 + quint64(c - '0');
                if (after >= 0)
                    ++after;
            } else if (c == '.' && after < 0) {
                after = 0;
            } else {
                break;
            }
        }
        // A further digit, exponent or second point means this loop did not settle the number, so
        // from_chars reads it again from the start. "12.5" does settle here: digits 125 and after
        // 1 give 125 / 10.
        const bool stopped = r < end && ((*r >= '0' && *r <= '9') || *r == 'e' || *r == 'E' || *r == '.');
        if (!stopped) {
            const bool negative = *p == '-';
            const double magnitude = double(digits) / kPowers[after > 0 ? after : 0];
            p = r;
            return negative ? -magnitude : magnitude;
        }
    }
    double value = 0;
    // from_chars refuses a leading plus but accepts a minus. A value out of range is an error, and
    // p has not moved by then.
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
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    // Copies at most 400 ASCII characters. Text after the number does no harm: "12abc" still
    // yields 12.
    for (; i < text.size() && n < qsizetype(sizeof bytes); ++i) {
        const char16_t c = text[i].unicode();
        if (c > 0x7F)
            break;
        bytes[n++] = char(c);
    }
    const char *p = bytes;
    return takeNumber(p, bytes + n);
}

std::optional<double> KmlText::toFiniteDouble(std::string_view latin1)
{
    std::size_t i = 0;
    while (i < latin1.size() && (latin1[i] == ' ' || (latin1[i] >= '\t' && latin1[i] <= '\r')))
        ++i;
    std::size_t n = i;
    // The same 400-byte limit as the QStringView form, counted from the first character after the
    // white space, but read in place without a copy.
    const std::size_t last = std::min(latin1.size(), i + 400);
    while (n < last && uchar(latin1[n]) <= 0x7F)
        ++n;
    const char *p = latin1.data() + i;
    return takeNumber(p, latin1.data() + n);
}

double KmlText::toDouble(QStringView text)
{
    return toFiniteDouble(text).value_or(0);
}

bool KmlText::toBool(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    // Signs and zeros are passed over in that order: "-007" reaches 7 and is true, "0" runs out of
    // text and is false, and "0.5" stops at the point and is false.
    while (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    while (i < text.size() && text[i] == u'0')
        ++i;
    if (i >= text.size())
        return false;
    const QChar c = text[i];
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}
