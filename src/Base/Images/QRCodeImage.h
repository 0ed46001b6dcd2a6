#pragma once

#include <QImage>
#include <QString>

// QR codes of texts and links (team invitations, share cards, the tools' QR pop-up): byte
// mode of the UTF-8 text, error correction level M, a quiet zone of four modules, drawn sharp
// on about 200 × 200 grey pixels at scale 1.
class QRCodeImage
{
public:
    // A null image for an empty text or one too long for a QR code. The width is not used.
    static QImage getQRCodeImageWithString(const QString &text, double width);
    // Links are drawn as they are: an "https://" link keeps its scheme whatever the flag.
    static QImage getQRCodeImageWithString(const QString &text, double width, bool isMustHttp);
    // With the icon on a white square in the middle, a quarter of the width wide; an oblong
    // icon gives its centred square.
    static QImage getQRCodeImageWithString(const QString &text, double width, const QImage &icon, bool isMustHttp);
};
