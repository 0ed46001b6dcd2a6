/*
 * Turns text into Base64 of its DES-ECB cipher and back, with both directions sharing encrypt.
 * Nothing is returned when the Base64, the cipher step or the final UTF-8 check fails.
 */
#include "Core/Network/DesUtil.h"

#include "Core/Network/NetworkLogging.h"
#include "Platform/Foundation/Crypto.h"

#include <QStringDecoder>

using platform::CipherDirection;
using platform::Crypto;

std::optional<QString> DesUtil::encryptUseDES(const QString &plainText, const QString &key)
{
    return encrypt(plainText, 0, key);
}

std::optional<QString> DesUtil::decryptUseDES(const QString &cipherText, const QString &key)
{
    return encrypt(cipherText, 1, key);
}

std::optional<QString> DesUtil::encrypt(const QString &text, int encryptOrDecrypt, const QString &key)
{
    // A key shorter than 8 bytes is zero-padded rather than read past its end.
    QByteArray keyBytes = key.toUtf8().left(8);
    // Together with the cut above this always leaves 8 bytes: a 5-byte key gets 3 zeros, an 8-byte
    // key gets none.
    keyBytes.append(8 - keyBytes.size(), '\0');

    const bool encrypting = encryptOrDecrypt == 0;
    QByteArray input;
    if (encrypting) {
        input = text.toUtf8();
    } else {
        // Strict decoding refuses characters outside the alphabet, line breaks included, instead
        // of skipping them.
        auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            qCWarning(lcNetwork) << "DES失败";
            return std::nullopt;
        }
        input = *decoded;
    }
    const auto output = Crypto::desEcb(input, keyBytes, encrypting ? CipherDirection::Encrypt : CipherDirection::Decrypt);
    if (!output) {
        qCWarning(lcNetwork) << "DES失败";
        return std::nullopt;
    }
    if (encrypting)
        return QString::fromLatin1(output->toBase64());
    return utf8Text(*output);
}

std::optional<QString> DesUtil::utf8Text(const QByteArray &bytes)
{
    // Stateless makes a character cut off at the end count as an error instead of being held back
    // for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    // The conversion runs on the assignment to text, so the error state means something only after
    // it.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}
