/*
 * Converts one position record between a location reading, a keyed dictionary, the socket's bytes
 * and an archive map. Each static init method fills a fresh record, and makeData and
 * encodeWithCoder write it back out. The binary writer and reader name no fields, so they must
 * handle the same fields in the same order. The archive pair instead agrees on key strings, and it
 * alone carries the place name.
 */
#include "Messaging/Services/Socket/KorvaIMPosInfo.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"

#include <QTimeZone>

namespace {
// Whole seconds: the binary and dictionary forms carry milliseconds but the record keeps
// the second it was taken.
QDateTime wholeSecondsFromMs(qint64 ms)
{
    // Integer division drops the milliseconds, so 1999 becomes second 1.
    return QDateTime::fromSecsSinceEpoch(ms / 1000, Qt::UTC);
}
} // namespace

// The locating type and GPS flag are not taken from the location; they keep their defaults until
// the caller sets them.
KorvaIMPosInfo KorvaIMPosInfo::initWithLocation(const platform::Location &location)
{
    KorvaIMPosInfo info;
    info.coordinate = location.coordinate();
    info.altitude = location.altitude();
    info.speed = float(location.speed());
    info.accuracy = location.horizontalAccuracy();
    info.timeStamp = location.timestamp();
    return info;
}

// The timestamp stays invalid here, which makeData later writes as 0.
KorvaIMPosInfo KorvaIMPosInfo::initWithCoordinate(double latitude, double longitude)
{
    KorvaIMPosInfo info;
    info.coordinate = {latitude, longitude};
    return info;
}

KorvaIMPosInfo KorvaIMPosInfo::initWithDictionary(const QVariantMap &dictionary)
{
    KorvaIMPosInfo info;
    info.locatingType = intValueForKey(dictionary, QStringLiteral("posType"));
    info.gpsOn = boolValueForKey(dictionary, QStringLiteral("gpsStatus"));
    info.coordinate.latitude = doubleValueForKey(dictionary, QStringLiteral("latitude"));
    // The key's spelling is part of the format: encodeWithCoder and initWithCoder use the same
    // one, so changing it in one place loses the longitude.
    info.coordinate.longitude = doubleValueForKey(dictionary, QStringLiteral("longtitude"));
    info.altitude = doubleValueForKey(dictionary, QStringLiteral("altitude"));
    info.speed = floatValueForKey(dictionary, QStringLiteral("speed"));
    info.accuracy = doubleValueForKey(dictionary, QStringLiteral("accuracy"));
    info.timeStamp = wholeSecondsFromMs(longLongValueForKey(dictionary, QStringLiteral("time")));
    return info;
}

KorvaIMPosInfo KorvaIMPosInfo::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    KorvaIMPosInfo info;
    // extractByte is signed; the cast brings a type such as 200 back as 200 rather than -56.
    info.locatingType = quint8(data.extractByte());
    info.gpsOn = data.extractByte() != 0;
    // extractCoordinate has already swapped the wire's longitude-first order, so the pair can be
    // used as latitude, longitude.
    const auto [latitude, longitude] = data.extractCoordinate();
    info.coordinate = {latitude, longitude};
    info.altitude = data.extractFloat();
    info.speed = data.extractFloat();
    info.accuracy = data.extractFloat();
    info.timeStamp = wholeSecondsFromMs(data.extractLonglong());
    return info;
}

QByteArray KorvaIMPosInfo::makeData() const
{
    KorvaneIMPackageData data;
    // Just the low byte is kept, so types outside 0 to 255 do not survive a round trip.
    data.addByteData(locatingType);
    data.addByteData(gpsOn ? 1 : 0);
    data.addCoordinateData(coordinate.latitude, coordinate.longitude);
    data.addFloatData(float(altitude));
    data.addFloatData(speed);
    data.addFloatData(float(accuracy));
    // An unset time goes out as 0, which the reader turns into the valid date 1970-01-01 UTC
    // rather than an invalid one.
    data.addLongData(timeStamp.isValid() ? timeStamp.toMSecsSinceEpoch() : 0);
    return data.data();
}

QVariantMap KorvaIMPosInfo::encodeWithCoder() const
{
    // Here "time" holds the QDateTime itself, milliseconds included, whereas initWithDictionary
    // expects a number of milliseconds under the same key.
    QVariantMap archive{
        {QStringLiteral("posType"), locatingType},
        {QStringLiteral("gpsStatus"), gpsOn},
        {QStringLiteral("latitude"), coordinate.latitude},
        {QStringLiteral("longtitude"), coordinate.longitude},
        {QStringLiteral("altitude"), altitude},
        {QStringLiteral("speed"), speed},
        {QStringLiteral("accuracy"), accuracy},
        {QStringLiteral("time"), timeStamp},
    };
    if (placeName)
        archive.insert(QStringLiteral("placeName"), *placeName);
    return archive;
}

KorvaIMPosInfo KorvaIMPosInfo::initWithCoder(const QVariantMap &archive)
{
    KorvaIMPosInfo info;
    info.locatingType = archive.value(QStringLiteral("posType")).toInt();
    info.gpsOn = archive.value(QStringLiteral("gpsStatus")).toBool();
    info.coordinate.latitude = archive.value(QStringLiteral("latitude")).toDouble();
    info.coordinate.longitude = archive.value(QStringLiteral("longtitude")).toDouble();
    info.altitude = archive.value(QStringLiteral("altitude")).toDouble();
    info.speed = archive.value(QStringLiteral("speed")).toFloat();
    info.accuracy = archive.value(QStringLiteral("accuracy")).toDouble();
    info.timeStamp = archive.value(QStringLiteral("time")).toDateTime();
    // Testing for the key keeps a place name that was never set apart from one that is set but
    // empty.
    if (archive.contains(QStringLiteral("placeName")))
        info.placeName = archive.value(QStringLiteral("placeName")).toString();
    return info;
}

platform::Location KorvaIMPosInfo::location() const
{
    return platform::Location(coordinate, altitude, accuracy, 0, 0, speed, timeStamp);
}
