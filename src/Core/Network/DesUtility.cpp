/*
 * Enciphers text with DES-CBC into Base64 broken into lines, and reverses it with a decoder of its
 * own that tolerates those line breaks. encryptStr and decryptStr supply the general key and both
 * go through doCipher, which takes the IV from DesKeys in either direction.
 */
#include "Core/Network/DesUtility.h"

#include "Core/Network/DesKeys.h"
#include "Core/Network/DesUtil.h"
#include "Platform/Foundation/Crypto.h"

using platform::CipherDirection;
using platform::Crypto;

namespace {

constexpr int kLineLength = 64;

QByteArray keyBytes(const QString &key)
{
    QByteArray bytes = key.toUtf8().left(8);
    bytes.append(8 - bytes.size(), '\0');
    return bytes;
}

// Breaks go between lines only, never after the last: 48 bytes give 64 characters and no break, 56
// bytes give 76 characters, split into 64 and 12.
QString base64Lines(const QByteArray &bytes)
{
    const QByteArray flat = bytes.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < flat.size(); i += kLineLength) {
        if (i > 0)
            out += "\r\n";
        out += flat.mid(i, kLineLength);
    }
    return QString::fromLatin1(out);
}

int sextet(char16_t c)
{
    if (c >= u'A' && c <= u'Z') return c - u'A';
    if (c >= u'a' && c <= u'z') return c - u'a' + 26;
    if (c >= u'0' && c <= u'9') return c - u'0' + 52;
    if (c == u'+') return 62;
    if (c == u'/') return 63;
    return -1;
}

bool isSkipped(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r' || c == u' ';
}

} // namespace

QString DesUtility::encryptStr(const QString &plainText)
{
    return doCipher(plainText, DesKeys::generalKey(), 0).value_or(QString());
}

std::optional<QString> DesUtility::decryptStr(const QString &cipherText)
{
    return doCipher(cipherText, DesKeys::generalKey(), 1);
}

std::optional<QString> DesUtility::doCipher(const QString &text, const QString &key, int context)
{
    const QByteArray iv = DesKeys::generalIv();
    if (context == 0) {
        const auto cipher = Crypto::desCbc(text.toUtf8(), keyBytes(key), iv, CipherDirection::Encrypt);
        return cipher ? base64Lines(*cipher) : QString();
    }
    // A failed decode or decipher returns an empty text, which is still a value; nullopt is left
    // to the UTF-8 check at the end.
    const auto bytes = decodeBase64WithString(text);
    if (!bytes)
        return QString();
    const auto plain = Crypto::desCbc(*bytes, keyBytes(key), iv, CipherDirection::Decrypt);
    if (!plain)
        return QString();
    return DesUtil::utf8Text(*plain);
}

std::optional<QByteArray> DesUtility::decodeBase64WithString(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() * 3 / 4);
    // Collects four 6-bit values and emits three bytes. "TWFu" gives 19, 22, 5, 46 and so the
    // bytes 77, 97, 110.
    int group[4];
    int count = 0;
    bool padded = false;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (isSkipped(c))
            continue;
        if (c == u'=') {
            // Padding may only stand for the third or fourth character of a group.
            if (!padded && count < 2)
                return std::nullopt;
            padded = true;
            continue;
        }
        const int value = sextet(c);
        // Once padding has been seen, only white space and more padding may follow.
        if (value < 0 || padded)
            return std::nullopt;
        group[count++] = value;
        if (count == 4) {
            out += char((group[0] << 2) | (group[1] >> 4));
            out += char(((group[1] & 0xF) << 4) | (group[2] >> 2));
            out += char(((group[2] & 0x3) << 6) | group[3]);
            count = 0;
        }
    }
    // What is left is a partial group: two values make one byte, three make two. The number of
    // padding characters is not checked, so "TQ" and "TQ==" both give the byte 77.
    if (count == 1)
        return std::nullopt; // six bits cannot make a byte
    if (count >= 2)
        out += char((group[0] << 2) | (group[1] >> 4));
    if (count == 3)
        out += char(((group[1] & 0xF) << 4) | (group[2] >> 2));
    return out;
}
