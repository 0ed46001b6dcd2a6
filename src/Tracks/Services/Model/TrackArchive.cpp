/*
 * Converts colours and positions to and from the plain values held in a keyed archive. Colours
 * become text with alpha first; positions become a map tagged with a class name and are read back
 * under the same keys. Reading tolerates bad input: unparsable colour text gives an invalid
 * colour, a value that is not a map gives no position, and a missing number reads as 0.
 */
#include "Tracks/Services/Model/TrackArchive.h"

#include <cmath>

namespace trackarchive {

QString hexString(const QColor &color)
{
    if (!color.isValid())
        return {};
    // The 8-bit channels themselves, so that every colour read from a text writes the same text
    // back (scaling the float channels and cutting toward zero loses one step on some values).
    const QColor rgb = color.toRgb();
    return QStringLiteral("0x%1%2%3%4")
        .arg(rgb.alpha(), 2, 16, QLatin1Char('0'))
        .arg(rgb.red(), 2, 16, QLatin1Char('0'))
        .arg(rgb.green(), 2, 16, QLatin1Char('0'))
        .arg(rgb.blue(), 2, 16, QLatin1Char('0'));
}

QColor colorFromHexRGB(const QString &text)
{
    QString digits = text.trimmed();
    if (digits.isEmpty())
        return {};
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    // Parsing fails on an empty remainder, a non-hexadecimal character or a number beyond 64 bits;
    // the result is then an invalid colour rather than black.
    bool ok = false;
    const quint64 value = digits.toULongLong(&ok, 16);
    if (!ok)
        return {};
    // For "0xff3366cc" the shifts and masks give red 0x33 = 51, green 0x66 = 102 and blue 0xcc =
    // 204; the leading ff is masked away.
    return QColor(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
}

QVariantMap encodeLocation(const QGeoPositionInfo &location)
{
    const QGeoCoordinate c = location.coordinate();
    // A coordinate without altitude reports NaN, which is stored as 0, so it comes back with an
    // altitude of 0.
    QVariantMap map{{kClassKey, QStringLiteral("CLLocation")},
                    {QStringLiteral("latitude"), c.latitude()},
                    {QStringLiteral("longitude"), c.longitude()},
                    {QStringLiteral("altitude"), std::isnan(c.altitude()) ? 0.0 : c.altitude()}};
    // Qt returns NaN for an attribute that is not set; 0 is stored instead, and after decoding all
    // four attributes count as set.
    auto attribute = [&](QGeoPositionInfo::Attribute a) {
        return location.hasAttribute(a) ? location.attribute(a) : 0.0;
    };
    map.insert(QStringLiteral("horizontalAccuracy"), attribute(QGeoPositionInfo::HorizontalAccuracy));
    map.insert(QStringLiteral("verticalAccuracy"), attribute(QGeoPositionInfo::VerticalAccuracy));
    map.insert(QStringLiteral("speed"), attribute(QGeoPositionInfo::GroundSpeed));
    map.insert(QStringLiteral("course"), attribute(QGeoPositionInfo::Direction));
    // Without a valid timestamp the key is left out, and decodeLocation then yields an invalid
    // time again.
    putObject(map, QStringLiteral("timestamp"), location.timestamp().isValid() ? QVariant(location.timestamp()) : QVariant());
    return map;
}

std::optional<QGeoPositionInfo> decodeLocation(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    QGeoPositionInfo info(QGeoCoordinate(map.value(QStringLiteral("latitude")).toDouble(),
                                         map.value(QStringLiteral("longitude")).toDouble(),
                                         map.value(QStringLiteral("altitude")).toDouble()),
                          map.value(QStringLiteral("timestamp")).toDateTime().toUTC());
    info.setAttribute(QGeoPositionInfo::HorizontalAccuracy, map.value(QStringLiteral("horizontalAccuracy")).toDouble());
    info.setAttribute(QGeoPositionInfo::VerticalAccuracy, map.value(QStringLiteral("verticalAccuracy")).toDouble());
    info.setAttribute(QGeoPositionInfo::GroundSpeed, map.value(QStringLiteral("speed")).toDouble());
    info.setAttribute(QGeoPositionInfo::Direction, map.value(QStringLiteral("course")).toDouble());
    return info;
}

} // namespace trackarchive
