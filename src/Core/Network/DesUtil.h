#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The link cipher: DES-ECB with PKCS#7 under a key the caller passes (the link key in every
// use), Base64 without line breaks. Other installations read these links and QR codes, so the
// form must not change.
class DesUtil
{
public:
    static std::optional<QString> encryptUseDES(const QString &plainText, const QString &key);
    static std::optional<QString> decryptUseDES(const QString &cipherText, const QString &key);
    // encryptOrDecrypt 0 enciphers, 1 deciphers.
    static std::optional<QString> encrypt(const QString &text, int encryptOrDecrypt, const QString &key);

    // The bytes as text when they are valid UTF-8, else nothing.
    static std::optional<QString> utf8Text(const QByteArray &bytes);
};
