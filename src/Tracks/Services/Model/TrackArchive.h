#pragma once

#include <QColor>
#include <QDateTime>
#include <QGeoPositionInfo>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Helpers for the keyed-archive forms of the track model: a map of field name to value with
// the model's class name under kClassKey.
namespace trackarchive {

inline const QString kClassKey = QStringLiteral("$class");

inline QString className(const QVariantMap &archive) { return archive.value(kClassKey).toString(); }

// Objects are written only when present.
inline void putObject(QVariantMap &archive, const QString &key, const QVariant &value)
{
    if (value.isValid() && !value.isNull())
        archive.insert(key, value);
}

// The colour text shared by stores and settings: "0x" + aarrggbb, lowercase.
QString hexString(const QColor &color);
// Reads "0x" (optional) + hexadecimal digits; red, green and blue from the low 24 bits, alpha 1.
QColor colorFromHexRGB(const QString &text);

QVariantMap encodeLocation(const QGeoPositionInfo &location);
std::optional<QGeoPositionInfo> decodeLocation(const QVariant &value);

} // namespace trackarchive
