#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The general string cipher: DES-CBC with PKCS#7 under the general key and IV, Base64 with a
// CR LF after every 64 characters. The server deciphers this form ("downParams", "upParams"),
// so it must not change.
class DesUtility
{
public:
    static QString encryptStr(const QString &plainText);
    // The empty text when the input does not decode or decipher; nothing when the deciphered
    // bytes are not UTF-8.
    static std::optional<QString> decryptStr(const QString &cipherText);

    // context 0 enciphers, 1 deciphers; the key's UTF-8 bytes are cut or zero-padded to 8.
    static std::optional<QString> doCipher(const QString &text, const QString &key, int context);

    // RFC 4648 alphabet; white space is skipped, anything else outside the alphabet gives nothing.
    static std::optional<QByteArray> decodeBase64WithString(const QString &text);
};
