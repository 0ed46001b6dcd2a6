#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// The little-endian primitives of the program's binary records (chat bodies, interest points,
// file records). Writers append to a buffer; readers consume from its front and, when too few
// bytes remain, return 0 or nothing and consume nothing, so a short record never reads past
// its end.
class BinaryPackage
{
public:
    static void addByteData(QByteArray &data, quint8 value);
    static void addShortData(QByteArray &data, qint16 value);
    static void addIntData(QByteArray &data, qint32 value);
    static void addLongData(QByteArray &data, qint64 value);
    static void addFloatData(QByteArray &data, float value);
    static void addDoubleData(QByteArray &data, double value);
    // A uint16 byte count and the UTF-8 bytes; a null or empty text is the count 0 alone.
    // False, with nothing written, for a text of more than 65,535 UTF-8 bytes.
    static bool addStringData(QByteArray &data, const QString &text);
    // Longitude then latitude, both single precision.
    static void addCoordinateData(QByteArray &data, double latitude, double longitude);

    static quint8 extractByte(QByteArray &data);
    static qint16 extractShort(QByteArray &data);
    static qint32 extractInt(QByteArray &data);
    static qint64 extractLonglong(QByteArray &data);
    static float extractFloat(QByteArray &data);
    static double extractDouble(QByteArray &data);
    // Nothing (and nothing consumed) when the count or its bytes are missing; "" for count 0.
    static std::optional<QString> extractString(QByteArray &data);
    // Milliseconds since 1970 as a UTC date.
    static QDateTime extractDate(QByteArray &data);
};
