/*
 * Turns numbers, strings, coordinates and dates into little-endian bytes and back, whatever the
 * byte order of the host. Integers go through two templates, one that appends and one that reads
 * from the front and removes what it read, so fields must be read in the order and with the widths
 * they were written. Floating-point values travel as the integer with the same bits. No state is
 * kept outside the caller's buffer.
 */
#include "Core/Files/BinaryPackage.h"

#include <QtEndian>

#include <cstring>

namespace {

template <class T>
void append(QByteArray &data, T value)
{
    // The width comes from the type alone: a qint16 of 258 (0x0102) is appended as the bytes 02
    // 01.
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    data.append(bytes, qsizetype(sizeof(T)));
}

template <class T>
T take(QByteArray &data)
{
    // The 0 given for a short buffer is also a valid value, so a caller that must tell them apart
    // has to check the size first.
    if (data.size() < qsizetype(sizeof(T)))
        return T(0);
    const T value = qFromLittleEndian<T>(data.constData());
    data.remove(0, qsizetype(sizeof(T)));
    return value;
}

} // namespace

void BinaryPackage::addByteData(QByteArray &data, quint8 value) { data.append(char(value)); }
void BinaryPackage::addShortData(QByteArray &data, qint16 value) { append(data, value); }
void BinaryPackage::addIntData(QByteArray &data, qint32 value) { append(data, value); }
void BinaryPackage::addLongData(QByteArray &data, qint64 value) { append(data, value); }

void BinaryPackage::addFloatData(QByteArray &data, float value)
{
    quint32 bits = 0;
    // Copies the bit pattern, where a cast would convert the number: 1.0f becomes 0x3F800000 and
    // is stored as 00 00 80 3F.
    std::memcpy(&bits, &value, sizeof bits);
    append(data, bits);
}

void BinaryPackage::addDoubleData(QByteArray &data, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    append(data, bits);
}

bool BinaryPackage::addStringData(QByteArray &data, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // The limit is on encoded bytes, not characters, because the count must fit a quint16: "é" is
    // stored as 02 00 C3 A9.
    if (utf8.size() > 0xFFFF)
        return false;
    append(data, quint16(utf8.size()));
    data.append(utf8);
    return true;
}

void BinaryPackage::addCoordinateData(QByteArray &data, double latitude, double longitude)
{
    addFloatData(data, float(longitude));
    addFloatData(data, float(latitude));
}

quint8 BinaryPackage::extractByte(QByteArray &data) { return take<quint8>(data); }
qint16 BinaryPackage::extractShort(QByteArray &data) { return take<qint16>(data); }
qint32 BinaryPackage::extractInt(QByteArray &data) { return take<qint32>(data); }
qint64 BinaryPackage::extractLonglong(QByteArray &data) { return take<qint64>(data); }

float BinaryPackage::extractFloat(QByteArray &data)
{
    if (data.size() < 4)
        return 0;
    const quint32 bits = take<quint32>(data);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double BinaryPackage::extractDouble(QByteArray &data)
{
    if (data.size() < 8)
        return 0;
    const quint64 bits = take<quint64>(data);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::optional<QString> BinaryPackage::extractString(QByteArray &data)
{
    if (data.size() < 2)
        return std::nullopt;
    // Only peeked at, so that a text cut short leaves its count in the buffer too: with count 5
    // and 3 bytes after it, 5 < 7 and nothing is removed.
    const quint16 count = qFromLittleEndian<quint16>(data.constData());
    if (data.size() < qsizetype(count) + 2)
        return std::nullopt;
    const QString text = QString::fromUtf8(data.constData() + 2, count);
    data.remove(0, qsizetype(count) + 2);
    return text.isNull() ? QString(QLatin1String("")) : text;
}

QDateTime BinaryPackage::extractDate(QByteArray &data)
{
    // With fewer than 8 bytes left this is the valid date 1970-01-01 UTC, not an invalid one.
    return QDateTime::fromMSecsSinceEpoch(extractLonglong(data), Qt::UTC);
}
