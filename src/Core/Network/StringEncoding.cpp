/*
 * Converts text to and from URL and form escapes, reads hexadecimal text into bytes, and passes
 * DES and identifier requests on to other classes. Both decoders share one strict routine and
 * differ only in whether a plus sign is first turned into a space. They fail as a whole, while the
 * hexadecimal reader tolerates bad digits.
 */
#include "Core/Network/StringEncoding.h"

#include "Core/Network/DesUtility.h"
#include "Platform/Device/AdvertisingIdentifier.h"

#include <QStringDecoder>
#include <QUrl>
#include <QUuid>

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Strict UTF-8: a text that does not decode gives nothing rather than replacement characters.
std::optional<QString> utf8(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of input held for a next
    // call. hasError means something only after the text has been produced.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> percentDecoded(const QByteArray &bytes)
{
    // Bytes are gathered first and read as UTF-8 at the end, because one character can span
    // several escapes: %C3%A9 becomes the bytes C3 A9 and then a single letter.
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '%') {
            out.append(bytes[i]);
            continue;
        }
        // An escape cut short at the end, such as %4, gets -1 for the missing digit and fails.
        const int high = i + 1 < bytes.size() ? hexDigit(bytes[i + 1]) : -1;
        const int low = i + 2 < bytes.size() ? hexDigit(bytes[i + 2]) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        out.append(char(high * 16 + low));
        i += 2;
    }
    return utf8(out);
}

} // namespace

QString StringEncoding::urlencode(const QString &text)
{
    static const char kHex[] = "0123456789ABCDEF";
    QString out;
    for (const char byte : text.toUtf8()) {
        // Unsigned, since a byte above 7F may be negative as char, and c >> 4 would then index
        // outside kHex.
        const uchar c = uchar(byte);
        if (c == ' ')
            out.append(u'+');
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
                 || c == '_' || c == '~')
            out.append(QChar(c));
        else
            out.append(u'%').append(QChar(kHex[c >> 4])).append(QChar(kHex[c & 0xF]));
    }
    return out;
}

std::optional<QString> StringEncoding::urldecode(const QString &text)
{
    QString plus = text;
    // Done before unescaping, so that an escaped plus survives: a+b%2Bc becomes "a b+c".
    plus.replace(u'+', u' ');
    return percentDecoded(plus.toUtf8());
}

QString StringEncoding::encodeUrlString(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

std::optional<QString> StringEncoding::decodeUrlString(const QString &text)
{
    return percentDecoded(text.toUtf8());
}

QString StringEncoding::encryptStringUseDES(const QString &text)
{
    return DesUtility::encryptStr(text);
}

std::optional<QString> StringEncoding::descryptStringUseDES(const QString &text)
{
    return DesUtility::decryptStr(text);
}

QByteArray StringEncoding::dataFromHexString(const QString &text)
{
    const QByteArray ascii = text.toUtf8();
    QByteArray out;
    out.reserve(ascii.size() / 2 + 1);
    for (qsizetype i = 0; i < ascii.size(); i += 2) {
        int value = 0;
        for (qsizetype j = i; j < std::min(i + 2, ascii.size()); ++j) {
            const int digit = hexDigit(ascii[j]);
            if (digit < 0)
                break; // only the valid leading part of the pair counts
            // For "1z" the loop stops at z and gives 01, not 10; "abc" gives AB and then 0C.
            value = value * 16 + digit;
        }
        out.append(char(value));
    }
    return out;
}

QString StringEncoding::generateUUID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString StringEncoding::idfaString()
{
    return platform::AdvertisingIdentifier::advertisingIdentifier();
}
