#pragma once

#include "Messaging/Services/Socket/DataComposeProtocol.h"
#include "Platform/Device/Location.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

class KorvaneIMPackageData;

// A user's position as messages and teams exchange it. Its socket form is 30 bytes: locating
// type, GPS flag, then longitude, latitude, altitude, speed and accuracy as 32-bit floats and
// the time in milliseconds.
class KorvaIMPosInfo : public DataComposeProtocol
{
public:
    static constexpr int kBinaryLength = 30;

    KorvaIMPosInfo() = default;
    static KorvaIMPosInfo initWithLocation(const platform::Location &location);
    static KorvaIMPosInfo initWithCoordinate(double latitude, double longitude);
    static KorvaIMPosInfo initWithDictionary(const QVariantMap &dictionary);
    static KorvaIMPosInfo initByExtractingDataFromData(KorvaneIMPackageData &data);
    static KorvaIMPosInfo initWithCoder(const QVariantMap &archive);

    QByteArray makeData() const override;
    QVariantMap encodeWithCoder() const;
    platform::Location location() const;

    bool isGpsOn() const { return gpsOn; }
    void setLocatingType(qint32 type) { locatingType = type; }
    void setTimeStamp(const QDateTime &time) { timeStamp = time; }
    void setSpeed(float value) { speed = value; }

    bool gpsOn = false;
    qint32 locatingType = 0; // 0 GPS; anything else cell towers or Wi-Fi
    float speed = 0;         // m/s
    double altitude = 0;
    double accuracy = 0;
    QDateTime timeStamp;
    std::optional<QString> placeName; // archive form only
    platform::LocationCoordinate2D coordinate;
};
