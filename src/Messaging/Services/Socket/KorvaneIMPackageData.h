#pragma once

#include "Messaging/Services/Socket/DataComposeProtocol.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>
#include <type_traits>

// The socket codec: a byte buffer that values are appended to and read from the front of.
// Multi-byte values are little-endian unless an explicit byte-order code is given (1 big-endian,
// 2 little-endian). A read that needs more bytes than are left answers its empty value and
// consumes nothing.
class KorvaneIMPackageData
{
public:
    static constexpr int kBigEndian = 1;
    static constexpr int kLittleEndian = 2;

    KorvaneIMPackageData() = default;
    explicit KorvaneIMPackageData(const QByteArray &bytes) : m_bytes(bytes) {}

    // What is left to read.
    QByteArray data() const { return m_bytes.mid(m_pos); }
    qsizetype length() const { return m_bytes.size() - m_pos; }
    bool isEmpty() const { return length() == 0; }

    void addByteData(qint64 value);
    void addShortData(qint16 value) { addShortData(value, hostEdianCode()); }
    void addIntData(qint32 value) { addIntData(value, hostEdianCode()); }
    void addLongData(qint64 value) { addLongData(value, hostEdianCode()); }
    void addFloatData(float value) { addFloatData(value, hostEdianCode()); }
    void addDoubleData(double value) { addDoubleData(value, hostEdianCode()); }
    void addShortData(qint16 value, int edian);
    void addIntData(qint32 value, int edian);
    void addLongData(qint64 value, int edian);
    void addFloatData(float value, int edian);
    void addDoubleData(double value, int edian);
    void addStringData(const QString &text);
    void addCoordinateData(double latitude, double longitude);
    void addRawData(const QByteArray &bytes) { m_bytes.append(bytes); }
    // Texts with addStringData, records with their makeData.
    void addArray(const QStringList &texts);
    void addArray(const QList<const DataComposeProtocol *> &records);
    // Numbers as 8-byte integers; other elements are skipped but counted.
    void addLongNumberArray(const QVariantList &numbers);

    qint8 extractByte();
    qint16 extractShort() { return extractShortFromEdian(hostEdianCode()); }
    qint32 extractInt() { return extractIntFromEdian(hostEdianCode()); }
    qint64 extractLonglong() { return extractLonglongFromEdian(hostEdianCode()); }
    float extractFloat() { return extractFloatFromEdian(hostEdianCode()); }
    double extractDouble() { return extractDoubleFromEdian(hostEdianCode()); }
    qint16 extractShortFromEdian(int edian);
    qint32 extractIntFromEdian(int edian);
    qint64 extractLonglongFromEdian(int edian);
    float extractFloatFromEdian(int edian);
    double extractDoubleFromEdian(int edian);
    std::optional<QString> extractString();
    QDateTime extractDate();
    // Longitude first on the wire; answered as (latitude, longitude).
    std::pair<double, double> extractCoordinate();
    std::optional<QByteArray> extractDataOfLength(qsizetype length);
    std::optional<QStringList> extractStringArray();

    // Records of a class that reads itself with a static initByExtractingDataFromData.
    template <class Record>
    std::optional<QList<Record>> extractArrayOfClass()
    {
        if (length() < 2)
            return std::nullopt;
        const quint16 count = quint16(extractShort());
        if (count == 0)
            return std::nullopt;
        QList<Record> records;
        records.reserve(count);
        for (quint16 i = 0; i < count; ++i)
            records.append(Record::initByExtractingDataFromData(*this));
        return records;
    }

    static int hostEdianCode();
    // Reverses bytes in place unless the width is below 2 or the order is the host's.
    static void convertBytesToEdian(char *bytes, int width, int edian);
    static QByteArray lengthPrefixedStringData(const QString &text);
    // Reads a u16-prefixed UTF-8 text at offset without consuming; none when it runs past end.
    static std::optional<QString> stringFromLengthPrefixedBytes(const QByteArray &bytes, qsizetype offset,
                                                                qsizetype end, qsizetype *consumed = nullptr);

private:
    template <class T>
    void append(T value, int edian);
    template <class T>
    T take(int edian);

    QByteArray m_bytes;
    qsizetype m_pos = 0; // bytes already read from the front
};
