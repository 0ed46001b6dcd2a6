#pragma once

#include <QImage>
#include <QStringList>

// The QR codes a picture shows (a camera frame, a picked photo), read by zbar, as UTF-8 text.
// Safe on any thread.
class QRCodeReader
{
public:
    static QStringList readCodes(const QImage &picture);
};
