#pragma once

#include <QByteArray>

#include <optional>

namespace platform {

enum class CipherDirection { Encrypt = 0, Decrypt = 1 };

// The few primitives the application needs from libcrypto. Ciphers answer nothing when the
// input cannot be processed (wrong key or IV length, a cipher text that fails the padding
// check); they never throw and never log their keys.
class Crypto
{
public:
    // Single DES with PKCS#7 padding. The key must be 8 bytes (parity bits are ignored, weak
    // keys are allowed), the CBC initialisation vector 8 bytes.
    static std::optional<QByteArray> desCbc(const QByteArray &input, const QByteArray &key, const QByteArray &iv,
                                            CipherDirection direction);
    static std::optional<QByteArray> desEcb(const QByteArray &input, const QByteArray &key, CipherDirection direction);

    static QByteArray md5(const QByteArray &data); // 16 bytes

    // RSA PKCS#1 v1.5 signatures over SHA-1. Keys are PEM text (PKCS#8, PKCS#1 or X.509
    // SubjectPublicKeyInfo).
    static std::optional<QByteArray> rsaSha1Sign(const QByteArray &data, const QByteArray &privateKeyPem);
    static bool rsaSha1Verify(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKeyPem);
};

} // namespace platform
