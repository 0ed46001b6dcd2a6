#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <string_view>

// Text forms shared by the track file writers and readers: number formats, the name filter,
// dates, and the lenient number parsing the readers apply to every value.
class KmlText
{
public:
    // Drops emoji and pictographs (with their joiners, variation selectors and tags) and the
    // characters XML 1.0 cannot carry; letters of every script stay.
    static QString filterEmoji(const QString &text);
    // Only the characters XML 1.0 cannot carry removed.
    static QString xmlSafe(const QString &text);
    // A character XML 1.0 can carry.
    static constexpr bool isXmlChar(char32_t c)
    {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
               || (c >= 0x10000 && c <= 0x10FFFF);
    }
    // The value of the first src="..." or src='...' attribute, trimmed; none without one.
    static std::optional<QString> fetchFirstSrc(const QString &html);

    // "%f": six digits after the point, C locale.
    static void appendFixed(QByteArray &out, double value);
    // The same at out, which has room for 400 bytes; the end of what was written.
    static char *writeFixed(char *out, double value);
    static QString fixed(double value);
    // Whole seconds (toward zero) times 1000.
    static qint64 milliseconds(const QDateTime &date);
    // The shortest decimal form of a double ("123000", "1500.5").
    static QString shortest(double value);
    // yyyy-MM-ddTHH:mm:ssZ in UTC.
    static QString dateTimeText(const QDateTime &date);
    static QString dateTimeText(qint64 secondsSince1970);
    // The same at out, which has room for 64 bytes; the end of what was written.
    static char *writeDateTime(char *out, qint64 secondsSince1970);

    // Leading white space skipped, the longest leading decimal number taken, 0 otherwise.
    static qint64 toInt64(QStringView text);
    static double toDouble(QStringView text);
    // The same rule, but none where the text holds no number or a number past the range of a
    // double: callers tell a missing value from 0.
    static std::optional<double> toFiniteDouble(QStringView text);
    // The same of text in Latin-1.
    static std::optional<double> toFiniteDouble(std::string_view latin1);
    // A decimal number (sign, digits, fraction, exponent) at p, which moves past it; none, with
    // p where it was, when none starts there. Never infinite, never NaN.
    static std::optional<double> takeNumber(const char *&p, const char *end);
    // True when, after white space, signs and leading zeros, the text starts with Y, T or 1-9.
    static bool toBool(QStringView text);
};
