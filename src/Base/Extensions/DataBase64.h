#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

#include <optional>

// Base64 of RFC 4648 (standard alphabet, "=" padding), MD5 digests and a colour from bytes.
// The DES helpers code their cipher texts with these, so the edge behaviour is fixed.

// The empty text for no or empty data.
QString base64EncodedStringFrom(const QByteArray &data);
// Base64 of the text's UTF-8 bytes; the empty text for a null or empty text.
QString base64StringFromText(const QString &text);

// Strict decoding: "=" and white space are skipped wherever they stand, any other character
// outside the alphabet, a non-ASCII text or a last group of one character fails. A null text
// gives nothing; an empty text empty data.
std::optional<QByteArray> dataWithBase64EncodedString(const QString &text);
// The decoded bytes read as UTF-8; the empty text for a null, empty or undecodable text.
QString textFromBase64String(const QString &text);

// Lenient decoding: characters outside the alphabet are skipped and decoding ends at the first
// "="; a null or non-ASCII text gives empty data.
QByteArray initWithBase64EncodedString(const QString &text);
inline QByteArray initWithString(const QString &text) { return initWithBase64EncodedString(text); }

// With a length above 0, a line feed follows each group of four output characters at which the
// line reaches the length, and the very end.
QString base64EncodingWithLineLength(const QByteArray &data, quint32 lineLength);
inline QString base64Encoding(const QByteArray &data) { return base64EncodingWithLineLength(data, 0); }

QString md5String(const QByteArray &data); // 32 lower-case hexadecimal digits
QByteArray md5Data(const QByteArray &data); // 16 bytes

// Red, green and blue from the first three bytes, opaque; an invalid colour for shorter data.
QColor colorWithHexData(const QByteArray &data);
