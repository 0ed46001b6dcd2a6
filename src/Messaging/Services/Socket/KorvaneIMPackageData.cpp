/*
 * Implements the byte buffer behind the socket records and packet bodies. The add methods append
 * at the end, while the extract methods read at m_pos and move it forward, so values must be
 * extracted in the order they were added. Fixed-width numbers all pass through append and take,
 * which handle byte order in one place. Texts and arrays carry a 16-bit length or count in front.
 */
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"

#include <QLoggingCategory>
#include <QStringDecoder>
#include <QSysInfo>
#include <QTimeZone>
#include <QtEndian>

#include <algorithm>
#include <cstring>

Q_LOGGING_CATEGORY(lcSocketCodec, "pendari.socket.codec")

namespace {
// Reads past this many consumed bytes compact the buffer, so long reads stay linear.
constexpr qsizetype kCompactThreshold = 4096;

std::optional<QString> decodeUtf8(const char *bytes, qsizetype size)
{
    // Stateless makes a multi-byte sequence cut off at the end count as an error instead of being
    // held for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding runs on conversion to QString, so hasError is meaningful only after this line.
    QString text = decoder.decode(QByteArrayView(bytes, size));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}
} // namespace

// The result doubles as the second header byte that packCmmand writes, telling the receiver the
// sender's byte order.
int KorvaneIMPackageData::hostEdianCode()
{
    static const int code = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? kLittleEndian : kBigEndian;
    return code;
}

void KorvaneIMPackageData::convertBytesToEdian(char *bytes, int width, int edian)
{
    // Any code other than the host's means reversal. On a little-endian host, 0x0102 asked for as
    // big-endian turns from bytes 02 01 into 01 02.
    if (width < 2 || edian == hostEdianCode())
        return;
    std::reverse(bytes, bytes + width);
}

template <class T>
void KorvaneIMPackageData::append(T value, int edian)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    convertBytesToEdian(bytes, int(sizeof(T)), edian);
    m_bytes.append(bytes, sizeof(T));
}

template <class T>
T KorvaneIMPackageData::take(int edian)
{
    // Too few bytes give zero and leave m_pos alone, so a caller that must tell a real 0 from a
    // short buffer has to check length() first.
    if (length() < qsizetype(sizeof(T)))
        return T{};
    char bytes[sizeof(T)];
    std::memcpy(bytes, m_bytes.constData() + m_pos, sizeof(T));
    m_pos += sizeof(T);
    // The value is already copied out, so dropping the consumed front cannot disturb it. String
    // and raw reads only advance m_pos; their bytes are dropped by the next numeric read.
    if (m_pos >= kCompactThreshold) {
        m_bytes.remove(0, m_pos);
        m_pos = 0;
    }
    convertBytesToEdian(bytes, int(sizeof(T)), edian);
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

void KorvaneIMPackageData::addByteData(qint64 value)
{
    // Keeps the low 8 bits, so 300 is written as 44.
    m_bytes.append(char(value & 0xFF));
}

void KorvaneIMPackageData::addShortData(qint16 value, int edian) { append(value, edian); }
void KorvaneIMPackageData::addIntData(qint32 value, int edian) { append(value, edian); }
void KorvaneIMPackageData::addLongData(qint64 value, int edian) { append(value, edian); }
void KorvaneIMPackageData::addFloatData(float value, int edian) { append(value, edian); }
void KorvaneIMPackageData::addDoubleData(double value, int edian) { append(value, edian); }

QByteArray KorvaneIMPackageData::lengthPrefixedStringData(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(2 + utf8.size());
    // The limit counts UTF-8 bytes, not characters. The prefix is then written low byte first by
    // hand, whatever the host's order: "é" becomes 02 00 C3 A9.
    const quint16 length = quint16(qMin<qsizetype>(utf8.size(), 0xFFFF));
    out.append(char(length & 0xFF));
    out.append(char(length >> 8));
    out.append(utf8.constData(), length);
    return out;
}

void KorvaneIMPackageData::addStringData(const QString &text)
{
    if (text.toUtf8().size() > 0xFFFF)
        qCWarning(lcSocketCodec) << "text of" << text.toUtf8().size() << "bytes cut to the 16-bit length field";
    m_bytes.append(lengthPrefixedStringData(text));
}

void KorvaneIMPackageData::addCoordinateData(double latitude, double longitude)
{
    // The arguments come latitude first but the wire wants longitude first; extractCoordinate
    // undoes the swap. Narrowing to float leaves about seven significant digits.
    addFloatData(float(longitude));
    addFloatData(float(latitude));
}

void KorvaneIMPackageData::addArray(const QStringList &texts)
{
    // The casts keep the bit pattern, so a count of 40000 is stored as -25536 and read back as
    // 40000 through quint16.
    addShortData(qint16(quint16(texts.size())));
    for (const QString &text : texts)
        addStringData(text);
}

void KorvaneIMPackageData::addArray(const QList<const DataComposeProtocol *> &records)
{
    addShortData(qint16(quint16(records.size())));
    for (const DataComposeProtocol *record : records) {
        if (record)
            m_bytes.append(record->makeData());
    }
}

void KorvaneIMPackageData::addLongNumberArray(const QVariantList &numbers)
{
    addShortData(qint16(quint16(numbers.size())));
    for (const QVariant &number : numbers) {
        const int type = number.typeId();
        // The stored type decides, not whether a conversion would work: a string such as "12" is
        // not accepted as a number.
        const bool isNumber = type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong
                              || type == QMetaType::ULongLong || type == QMetaType::Double
                              || type == QMetaType::Long || type == QMetaType::ULong || type == QMetaType::Bool
                              || type == QMetaType::Float || type == QMetaType::Short || type == QMetaType::UShort;
        if (!isNumber) {
            qCWarning(lcSocketCodec) << "appending Array is not NSNumber";
            continue;
        }
        addLongData(number.toLongLong());
    }
}

// The result is signed, so 0xFF comes back as -1; cast to quint8 where the byte is a code from 0
// to 255.
qint8 KorvaneIMPackageData::extractByte() { return take<qint8>(hostEdianCode()); }
qint16 KorvaneIMPackageData::extractShortFromEdian(int edian) { return take<qint16>(edian); }
qint32 KorvaneIMPackageData::extractIntFromEdian(int edian) { return take<qint32>(edian); }
qint64 KorvaneIMPackageData::extractLonglongFromEdian(int edian) { return take<qint64>(edian); }
float KorvaneIMPackageData::extractFloatFromEdian(int edian) { return take<float>(edian); }
double KorvaneIMPackageData::extractDoubleFromEdian(int edian) { return take<double>(edian); }

std::optional<QString> KorvaneIMPackageData::stringFromLengthPrefixedBytes(const QByteArray &bytes,
                                                                           qsizetype offset, qsizetype end,
                                                                           qsizetype *consumed)
{
    end = qMin(end, bytes.size());
    if (offset < 0 || offset + 2 > end)
        return std::nullopt;
    const quint16 length = qFromLittleEndian<quint16>(bytes.constData() + offset);
    if (offset + 2 + length > end)
        return std::nullopt;
    // Set once the text is known to fit, before decoding, so a caller can step over a text that
    // turns out not to be UTF-8.
    if (consumed)
        *consumed = 2 + length;
    const std::optional<QString> text = decodeUtf8(bytes.constData() + offset + 2, length);
    return text ? *text : QString(); // bytes that are not UTF-8 read as no text
}

std::optional<QString> KorvaneIMPackageData::extractString()
{
    qsizetype consumed = 0;
    if (length() < 2)
        return std::nullopt;
    // The prefix is only peeked at. If it says 5 and 3 bytes follow, the 5 bytes left are fewer
    // than the 7 needed, and the position stays before the prefix.
    const quint16 size = qFromLittleEndian<quint16>(m_bytes.constData() + m_pos);
    if (length() < 2 + qsizetype(size))
        return std::nullopt;
    const std::optional<QString> text = decodeUtf8(m_bytes.constData() + m_pos + 2, size);
    consumed = 2 + size;
    m_pos += consumed;
    if (!text)
        return std::nullopt; // consumed, but no text
    return *text;
}

QDateTime KorvaneIMPackageData::extractDate()
{
    // Keeps the milliseconds; a buffer with fewer than 8 bytes left gives the 1970 epoch, not an
    // invalid date.
    const qint64 ms = extractLonglong();
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

std::pair<double, double> KorvaneIMPackageData::extractCoordinate()
{
    // The two reads must stay in this order, mirroring addCoordinateData.
    const float longitude = extractFloat();
    const float latitude = extractFloat();
    return {latitude, longitude};
}

std::optional<QByteArray> KorvaneIMPackageData::extractDataOfLength(qsizetype size)
{
    // A size of 0 is valid and gives an empty array, distinct from none.
    if (size < 0 || length() < size)
        return std::nullopt;
    QByteArray out = m_bytes.mid(m_pos, size);
    m_pos += size;
    return out;
}

std::optional<QStringList> KorvaneIMPackageData::extractStringArray()
{
    if (length() < 2)
        return std::nullopt;
    const quint16 count = quint16(extractShort());
    // An empty list and a missing one look the same to the caller, although here the two count
    // bytes have been consumed.
    if (count == 0)
        return std::nullopt;
    QStringList texts;
    // A text that cannot be read becomes an empty entry, so the list has as many entries as the
    // count and the indexes of the others hold.
    for (quint16 i = 0; i < count; ++i)
        texts.append(extractString().value_or(QString()));
    return texts;
}
