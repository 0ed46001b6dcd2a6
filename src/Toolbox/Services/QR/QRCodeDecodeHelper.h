#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// What one scanned text turned out to be.
struct QRCodeDecodeObj
{
    enum Type : qint8 { UserCard = 0, Team = 1, Track = 2, Other = 66 };

    QString originalQrString;
    qint8 qrType = Other;
    // The user, team or track id; 0 for other text and for an id that does not read.
    qint64 decodedId = 0;
};

// Our own QR links: the team, user card and track links on the web base URL. A text is ours
// only when it parses as an http or https address, without credentials, whose host and port
// are exactly those of a configured web base URL; a link key must appear once among its
// parameters. The enciphered ids only keep old links readable: they prove nothing, the server
// decides what the user may see.
class QRCodeDecodeHelper
{
public:
    static bool isvexaQRString(const QString &text);
    static QRCodeDecodeObj decodevexaQRCodeString(const QString &text);
    // Whether the query of `url` holds the parameter `key` exactly once.
    static bool isString(const QUrl &url, const QString &key);
    // The team or track id of a link value: the link key, else the general key; 0 when neither.
    static qint64 decryptUseDES(const QString &value);
    // The decimal number the text begins with, as the platform's string-to-number reading
    // does: "42abc" gives 42, "abc" 0.
    static qint64 leadingInteger(const QString &text);

    // The web base URLs whose hosts are ours: every environment's and the one in use.
    static QStringList ownWebBaseUrls();

    // A text of our hosts read with "http://" (case-sensitive) comes back with "https://", as
    // our links are served; any other text unchanged.
    static QString httpToHttpsSting(const QString &text);
};
