/*
 * Converts between bytes and Base64 text, and offers MD5 digests and a colour from raw bytes.
 * Encoding takes three bytes at a time in base64EncodingWithLineLength, which the other encoders
 * lead to. Both decoders collect sextets in a group of four and pass it to flushGroup; they differ
 * in how they treat foreign characters, "=" and a stray last sextet.
 */
#include "Base/Extensions/DataBase64.h"

#include <QCryptographicHash>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

bool isAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

bool isBase64Space(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

// Appends the bytes of a group of 2, 3 or 4 sextets.
void flushGroup(QByteArray &out, const int *group, int count)
{
    // Missing sextets count as 0 and yield no byte. "TQ" is 19 and 16, so the top eight bits are
    // 19 * 4 + 16 / 16 = 77, the letter M. The count must be at least 2, since group[0] and
    // group[1] are read unconditionally.
    const quint32 bits = (quint32(group[0]) << 18) | (quint32(group[1]) << 12)
                         | (count > 2 ? quint32(group[2]) << 6 : 0) | (count > 3 ? quint32(group[3]) : 0);
    out.append(char(bits >> 16));
    if (count > 2)
        out.append(char((bits >> 8) & 0xff));
    if (count > 3)
        out.append(char(bits & 0xff));
}

} // namespace

QString base64EncodedStringFrom(const QByteArray &data)
{
    return base64EncodingWithLineLength(data, 0);
}

QString base64StringFromText(const QString &text)
{
    return base64EncodedStringFrom(text.toUtf8());
}

std::optional<QByteArray> dataWithBase64EncodedString(const QString &text)
{
    // Null and empty differ here: an empty text skips the loop and comes back as present but empty
    // data.
    if (text.isNull())
        return std::nullopt;
    if (!isAscii(text))
        return std::nullopt;
    QByteArray out;
    out.reserve(text.size() * 3 / 4);
    int group[4];
    int count = 0;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        // Padding is skipped without closing the group, so sextets after it continue the same
        // group.
        if (c == u'=' || isBase64Space(c))
            continue;
        const int value = sextet(c);
        if (value < 0)
            return std::nullopt;
        group[count++] = value;
        if (count == 4) {
            flushGroup(out, group, 4);
            count = 0;
        }
    }
    // One sextet holds only 6 bits, too few for a byte; two give one byte and three give two.
    if (count == 1)
        return std::nullopt;
    if (count > 1)
        flushGroup(out, group, count);
    return out;
}

QString textFromBase64String(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("");
    const auto data = dataWithBase64EncodedString(text);
    if (!data)
        return QStringLiteral("");
    return QString::fromUtf8(*data);
}

QByteArray initWithBase64EncodedString(const QString &text)
{
    if (text.isNull() || !isAscii(text))
        return {};
    QByteArray out;
    int group[4];
    int count = 0;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'=')
            break;
        const int value = sextet(c);
        if (value < 0)
            continue;
        group[count++] = value;
        if (count == 4) {
            flushGroup(out, group, 4);
            count = 0;
        }
    }
    // A single leftover sextet is dropped silently, where the strict decoder fails.
    if (count > 1)
        flushGroup(out, group, count);
    return out;
}

QString base64EncodingWithLineLength(const QByteArray &data, quint32 lineLength)
{
    QString out;
    if (data.isEmpty())
        return QStringLiteral("");
    out.reserve((data.size() + 2) / 3 * 4 + (lineLength ? data.size() / lineLength + 2 : 0));
    quint32 onLine = 0;
    // Unsigned access keeps bytes from 0x80 up from being sign-extended into the higher bits.
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    const qsizetype size = data.size();
    for (qsizetype i = 0; i < size; i += 3) {
        const qsizetype left = size - i;
        const quint32 bits = (quint32(bytes[i]) << 16) | (left > 1 ? quint32(bytes[i + 1]) << 8 : 0)
                             | (left > 2 ? quint32(bytes[i + 2]) : 0);
        out.append(QLatin1Char(kAlphabet[(bits >> 18) & 63]));
        out.append(QLatin1Char(kAlphabet[(bits >> 12) & 63]));
        // One byte left gives two "=", two bytes give one: "M" becomes "TQ==".
        out.append(left > 1 ? QLatin1Char(kAlphabet[(bits >> 6) & 63]) : QLatin1Char('='));
        out.append(left > 2 ? QLatin1Char(kAlphabet[bits & 63]) : QLatin1Char('='));
        onLine += 4;
        // Lines are cut only between groups, so a length of 6 gives lines of 8 characters. left <=
        // 3 marks the last group, which gets its line feed even on a short line.
        if (lineLength > 0 && (onLine >= lineLength || left <= 3)) {
            out.append(u'\n');
            onLine = 0;
        }
    }
    return out;
}

QString md5String(const QByteArray &data)
{
    return QString::fromLatin1(md5Data(data).toHex());
}

QByteArray md5Data(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5);
}

QColor colorWithHexData(const QByteArray &data)
{
    if (data.size() < 3)
        return {};
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    return QColor::fromRgbF(bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, 1.0f);
}
