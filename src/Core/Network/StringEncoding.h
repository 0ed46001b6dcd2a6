#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Texts made safe for addresses and forms, the general DES parameters, hexadecimal bytes and
// identifiers.
class StringEncoding
{
public:
    // Form encoding of the UTF-8 bytes: a space becomes "+", letters, digits and "-._~" stay,
    // every other byte is "%XX" (upper-case hexadecimal).
    static QString urlencode(const QString &text);
    // "+" becomes a space, then percent escapes are read as UTF-8; nothing when an escape is
    // malformed or the bytes are not UTF-8.
    static std::optional<QString> urldecode(const QString &text);
    // Percent-escapes everything but letters, digits and "-._~" (so also "!*'();:@&=+$,/?%#[]").
    static QString encodeUrlString(const QString &text);
    // Every percent escape decoded as UTF-8 ("+" stays); nothing when that fails.
    static std::optional<QString> decodeUrlString(const QString &text);

    // The general DES string cipher of the HTTP layer.
    static QString encryptStringUseDES(const QString &text);
    static std::optional<QString> descryptStringUseDES(const QString &text);

    // Two characters at a time read as a hexadecimal byte ("0a1B" gives 0A 1B); a pair gives
    // the value of its valid leading digits (0 without one); a last single character is read alone.
    static QByteArray dataFromHexString(const QString &text);

    // A new random UUID, 36 characters of upper-case hexadecimal with hyphens.
    static QString generateUUID();
    // The installation's advertising identifier.
    static QString idfaString();
};
