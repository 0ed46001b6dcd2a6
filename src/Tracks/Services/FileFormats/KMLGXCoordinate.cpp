/*
 * Converts one gx:coord between its text and three doubles: parsing copies ASCII characters into a
 * small buffer and takes up to three numbers, and writing prints them with six decimals.
 */
#include "Tracks/Services/FileFormats/KMLGXCoordinate.h"

#include "Tracks/Services/FileFormats/KmlText.h"

#include <charconv>

namespace {

bool isSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',';
}

} // namespace

KMLGXCoordinate KMLGXCoordinate::initWithText(QStringView text)
{
    char buffer[256];
    qsizetype n = 0;
    for (QChar ch : text) {
        if (n >= qsizetype(sizeof buffer) - 1 || ch.unicode() > 0x7F)
            break;
        buffer[n++] = char(ch.unicode());
    }
    const char *p = buffer;
    const char *end = buffer + n;
    double values[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        while (p < end && isSeparator(*p))
            ++p;
        // from_chars takes no leading plus sign, so one is stepped over first.
        if (p < end && *p == '+')
            ++p;
        double value = 0;
        const auto result = std::from_chars(p, end, value, std::chars_format::general);
        if (result.ec != std::errc() || result.ptr == p)
            break;
        values[k] = value;
        p = result.ptr;
    }
    // The text has longitude first while the constructor wants latitude first: "116.4 39.9 50"
    // passes values[1] = 39.9, then values[0] = 116.4, then 50.
    return KMLGXCoordinate(values[1], values[0], values[2]);
}

QString KMLGXCoordinate::description() const
{
    QByteArray out;
    KmlText::appendFixed(out, m_longitude);
    out.append(' ');
    KmlText::appendFixed(out, m_latitude);
    out.append(' ');
    KmlText::appendFixed(out, m_altitude);
    return QString::fromLatin1(out);
}
