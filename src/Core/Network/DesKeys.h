#pragma once

#include <QByteArray>
#include <QString>

// The keys of the two DES string ciphers. They are wire values shared with the server and
// with other installations, so they live in the resource ":/network/DesKeys.json" and are
// read here only. Never log them.
class DesKeys
{
public:
    static QString generalKey(); // the general string cipher (CBC)
    static QByteArray generalIv(); // 8 bytes
    static QString linkKey();    // the link cipher (ECB) of shared links and QR codes
};
