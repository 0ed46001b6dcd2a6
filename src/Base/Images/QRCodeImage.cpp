#include "Base/Images/QRCodeImage.h"

#include "Base/Images/ImageCanvas.h"

#include <QPainter>

#include <algorithm>
#include <memory>

#include <qrencode.h>

namespace {

constexpr int kSide = 200;
constexpr int kQuietZone = 4; // modules of white around the code, as readers expect

struct CodeFreer { void operator()(QRcode *code) const { QRcode_free(code); } };

// 1 × 2 white pixels, stretched under the icon.
QImage qrWhiteImage()
{
    QImage out = image_canvas::canvas(QSizeF(1, 2), 1);
    if (!out.isNull())
        out.fill(Qt::white);
    return out;
}

// The pixels of the image inside the rectangle at scale 1; a null image when it misses.
QImage qrSubImage(const QImage &image, const QRect &rect)
{
    const QRect inside = rect.intersected(image.rect());
    if (inside.isEmpty())
        return QImage();
    QImage out = image.copy(inside);
    out.setDevicePixelRatio(1);
    return out;
}

} // namespace

QImage QRCodeImage::getQRCodeImageWithString(const QString &text, double width)
{
    if (text.isEmpty())
        return QImage();
    const QByteArray bytes = text.toUtf8();
    const std::unique_ptr<QRcode, CodeFreer> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0, QR_ECLEVEL_M));
    if (!code)
        return QImage(); // too long for the largest version
    const int modules = code->width + 2 * kQuietZone;
    const int side = std::max(kSide, modules); // never less than a pixel a module
    QImage out(side, side, QImage::Format_Grayscale8);
    for (int y = 0; y < side; ++y) {
        uchar *line = out.scanLine(y);
        const int my = y * modules / side - kQuietZone;
        for (int x = 0; x < side; ++x) {
            const int mx = x * modules / side - kQuietZone;
            const bool dark = mx >= 0 && my >= 0 && mx < code->width && my < code->width
                              && (code->data[my * code->width + mx] & 1);
            line[x] = dark ? 0 : 255;
        }
    }
    return out;
}

QImage QRCodeImage::getQRCodeImageWithString(const QString &text, double width, bool isMustHttp)
{
    // Rewriting our own links to plain http once let anyone on the way read or change them.
    return getQRCodeImageWithString(text, width);
}

QImage QRCodeImage::getQRCodeImageWithString(const QString &text, double width, const QImage &icon, bool isMustHttp)
{
    const QImage code = getQRCodeImageWithString(text, width, isMustHttp);
    if (code.isNull())
        return code;
    const double w = code.width();
    const double h = code.height();
    QImage out = image_canvas::canvas(QSizeF(w, h), image_canvas::screenScale());
    if (out.isNull())
        return out;
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, w, h), code);
    const double q = width * 0.25;
    const double e = (w - q) / 2;
    painter.drawImage(QRectF(e, (h - q) / 2, q, q), qrWhiteImage());
    QImage square = icon;
    if (!icon.isNull() && icon.width() != icon.height()) {
        const int side = std::min(icon.width(), icon.height());
        square = qrSubImage(icon, QRect((icon.width() - side) / 2, (icon.height() - side) / 2, side, side));
    }
    if (!square.isNull())
        painter.drawImage(QRectF(e + 3, e + 3, q - 6, q - 6), square);
    return out;
}
