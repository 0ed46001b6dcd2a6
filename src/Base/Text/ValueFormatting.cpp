#include "Base/Text/ValueFormatting.h"

#include "Base/Dates/DateUtility.h"
#include "Platform/Foundation/Localization.h"

#include <cmath>
#include <cstdlib>

namespace {

QString number(const char *format, auto... values)
{
    return QString::asprintf(format, values...);
}

using platform::keytext::text;

// Fills a localised format that holds C conversions (the table's entry may reorder nothing).
template <class... T>
QString fillLocalized(const char *key, T... values)
{
    return QString::asprintf(text(key).toUtf8().constData(), values...);
}

} // namespace

QString StringUtility::formatedStringFromDistance(float metres)
{
    return formatedStringFromDistance(metres, false);
}

QString StringUtility::formatedStringFromDistance(float d, bool forTextSpeech)
{
    const QString metreUnit = forTextSpeech ? KRLocalizedString(QStringLiteral("米")) : QStringLiteral("m");
    const QString kmUnit = forTextSpeech ? KRLocalizedString(QStringLiteral("公里")) : QStringLiteral("km");
    if (d < 1000)
        return number("%d", int(d)) + metreUnit;
    if (d < 100000) {
        const int remainder = int(d) % 1000;
        if (remainder >= 100)
            return number("%.1f", double(d / 1000)) + kmUnit;
        return number("%d", int(d / 1000)) + kmUnit;
    }
    return number("%d", int(d / 1000)) + kmUnit;
}

QString StringUtility::formatedStringFromMeterDistance(float metres)
{
    return number("%dm", int(metres));
}

QString StringUtility::formatedStringFromSpeed(float v)
{
    if (v <= 0)
        return QStringLiteral("0km/h");
    const double k = double(v) * 3.6;
    if (k >= 10)
        return number("%dkm/h", int(k));
    return number("%.2fkm/h", k);
}

QString StringUtility::formatedStringFromTimeInterval(double seconds)
{
    const int s = int(seconds);
    const int hours = int(seconds / 3600);
    const int minutes = s / 60 - (s / 3600) * 60;
    return number("%.2d:%.2d:%.2d", hours, minutes, s % 60);
}

QString StringUtility::formatedStringFromTimeIntervalHourMin(double seconds)
{
    const int s = int(seconds);
    const int hours = int(seconds / 3600);
    const int minutes = s / 60 - (s / 3600) * 60;
    return number("%.2d:%.2d", hours, minutes);
}

QString StringUtility::formatedStringFromTimeDuration(double seconds)
{
    const int s = int(seconds);
    if (s < 60)
        return fillLocalized("%d秒", s);
    if (s < 3600) {
        if (s % 60 == 0)
            return fillLocalized("%d分", s / 60);
        return fillLocalized("%d分%02d秒", s / 60, s % 60);
    }
    if (s % 3600 >= 60)
        return fillLocalized("%d小时%02d分", s / 3600, (s % 3600) / 60);
    return fillLocalized("%d小时", s / 3600);
}

QString StringUtility::formatedStringFromFileSize(qint64 n)
{
    using ll = long long;
    if (n < 1024)
        return fillLocalized("%lld 字节", ll(n));
    if (n < 1048576)
        return number("%lld.%.3lld KB", ll(n / 1024), ll(n % 1024));
    if (n < 1073741824)
        return number("%lld.%.3lld MB", ll(n / 1048576), ll((n / 1024) % 1024));
    return number("%lld.%.3lld GB", ll(n / 1073741824), ll((n / 1048576) % 1024));
}

QString StringTimeDisplay::timeDisplayStringBySecond(double seconds)
{
    const int s = int(seconds);
    if (s >= 3600)
        return number("%02d:%02d:%02d", s / 3600, (s % 3600) / 60, s % 60);
    return number("%02d:%02d", s / 60, s % 60);
}

QString StringTimeDisplay::minuteSecondDisplay(double seconds)
{
    const int s = int(seconds);
    const int m = s / 60;
    const int r = s % 60;
    if (m < 1)
        return number("%d\"", r);
    return number("%d'%d\"", m, r);
}

QString StringTimeDisplay::getTimeStringWithStartDate(const QDateTime &start, const QDateTime &end)
{
    const QDate a = start.toLocalTime().date();
    const QDate b = end.toLocalTime().date();
    const QString startText = DateUtility::timeDateFormatter(start, 10);
    if (a.year() != b.year())
        return QStringLiteral("%1 —— %2").arg(startText, DateUtility::timeDateFormatter(end, 10));
    if (a.month() != b.month() || a.day() != b.day())
        return QStringLiteral("%1 - %2").arg(startText, DateUtility::timeDateFormatter(end, 24));
    return QStringLiteral("%1 - %2").arg(startText, DateUtility::timeDateFormatter(end, 15));
}

std::optional<QString> StringMap::formatedStringFromCoordinate(double latitude, double longitude, int style)
{
    const QString ew = longitude >= 0 ? QStringLiteral("E") : QStringLiteral("W");
    const QString ns = latitude >= 0 ? QStringLiteral("N") : QStringLiteral("S");
    const double lon = std::fabs(longitude);
    const double lat = std::fabs(latitude);
    auto minutesOf = [](double value) {
        const int degrees = int(value);
        return std::pair<int, float>(degrees, float((value - degrees) * 60));
    };
    switch (style) {
    case 0:
        return QString::asprintf("%f°%s, %f°%s", lon, qPrintable(ew), lat, qPrintable(ns));
    case 1: {
        const auto [dLon, mLon] = minutesOf(lon);
        const auto [dLat, mLat] = minutesOf(lat);
        return QString::asprintf("%d°%.4f′%s, %d°%.4f′%s", dLon, double(mLon), qPrintable(ew), dLat, double(mLat),
                                 qPrintable(ns));
    }
    case 2: {
        auto dms = [](double value) {
            const int degrees = int(value);
            const double minutes = (value - degrees) * 60;
            const int wholeMinutes = int(minutes);
            return std::tuple<int, int, float>(degrees, wholeMinutes, float((minutes - wholeMinutes) * 60));
        };
        const auto [dLon, mLon, sLon] = dms(lon);
        const auto [dLat, mLat, sLat] = dms(lat);
        return QString::asprintf("%d˚%d′%.2f″%s, %d˚%d′%.2f″%s", dLon, mLon, double(sLon), qPrintable(ew), dLat,
                                 mLat, double(sLat), qPrintable(ns));
    }
    case 3:
        return QString::asprintf("%.4f°%s, %.4f°%s", lon, qPrintable(ew), lat, qPrintable(ns));
    default:
        return std::nullopt;
    }
}

AttributedText AttributedStringUtility::formatedStringFromDistance(float d, const QFont &numberFont,
                                                                   const QFont &unitFont)
{
    QString value;
    QString unit = QStringLiteral(" km");
    if (d < 1000) {
        value = number("%d", int(d));
        unit = QStringLiteral(" m");
    } else if (d < 100000) {
        value = number("%.1f", double(d / 1000));
    } else {
        value = number("%d", int(d / 1000));
    }
    return formatedStringFromValueString(value, unit, numberFont, unitFont);
}

AttributedText AttributedStringUtility::formatedStringFromSpeed(float v, const QFont &numberFont,
                                                                const QFont &unitFont)
{
    QString value = QStringLiteral("0");
    if (v > 0) {
        const double k = double(v) * 3.6;
        value = k >= 10 ? number("%d", int(k)) : number("%.2f", k);
    }
    return formatedStringFromValueString(value, QStringLiteral(" km/h"), numberFont, unitFont);
}

AttributedText AttributedStringUtility::formatedStringFromValueString(const QString &value, const QString &unit,
                                                                      const QFont &valueFont, const QFont &unitFont)
{
    AttributedText text;
    text.append({value, valueFont, std::nullopt});
    text.append({unit, unitFont, std::nullopt});
    return text;
}

AttributedText AttributedStringUtility::formatedStringFromValueString(const QString &value, const QString &unit,
                                                                      const QFont &valueFont, const QFont &unitFont,
                                                                      const QColor &valueColor,
                                                                      const QColor &unitColor)
{
    AttributedText text;
    text.append({value, valueFont, valueColor});
    text.append({unit, unitFont, unitColor});
    return text;
}

QString StringFileSize::formatFileSize(quint64 n)
{
    if (n <= 1023)
        return number("%llu bytes", static_cast<unsigned long long>(n));
    if (n <= 1048575)
        return number("%.02f KB", double(n) / 1024);
    if (n <= 1073741823)
        return number("%.02f MB", double(n) / 1024 / 1024);
    return number("%.02f GB", double(n) / 1024 / 1024 / 1024);
}

quint64 StringFileSize::fileSizeFromFormat(const QString &text)
{
    QByteArray digits;
    for (QChar c : text)
        if (c.isDigit() && c.unicode() < 128)
            digits.append(char(c.unicode()));
        else if (c == u'.')
            digits.append('.');
    // Reads the longest leading decimal, as a number scanner would ("1.2.3" is 1.2).
    double value = digits.isEmpty() ? 0 : std::strtod(digits.constData(), nullptr);
    const QString lower = text.toLower();
    if (lower.contains(u'k'))
        value *= 1024;
    else if (lower.contains(u'm'))
        value *= 1048576;
    else if (lower.contains(u'g'))
        value *= 1073741824;
    return value <= 0 ? 0 : quint64(value);
}

QString UnitOfFileSize::sizeStringWithSize(qint64 n)
{
    if (n == 0)
        return QStringLiteral("0KB");
    const double k = double(n) / 1024;
    if (k < 1)
        return number("%.2fKB", k);
    const double m = k / 1024;
    if (m < 1)
        return number("%.1fKB", k);
    const double g = m / 1024;
    if (g < 1)
        return number("%.1fM", m);
    return number("%.1fG", g);
}
