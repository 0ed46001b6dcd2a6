/*
 * Redraws pictures turned, either by a free angle with a smoothing painter or by the exact quarter
 * turns and mirrors of image_orientation. Both work in pixels, and what they redraw has a device
 * pixel ratio of 1.
 */
#include "Base/Images/ImageEdit.h"

#include "Base/Images/ImageCanvas.h"
#include "Base/Images/ImagesLogging.h"

#include <QPainter>

QImage ImageEdit::imageRotatedByDegrees(const QImage &image, double degrees)
{
    QImage out = image_canvas::canvas(QSizeF(image.size()), 1);
    if (out.isNull())
        return out;
    QImage bitmap = image;
    bitmap.setDevicePixelRatio(1);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The origin moves to the centre before the rotation, and the image is drawn around that
    // origin, so the centre stays in place.
    painter.translate(image.width() / 2.0, image.height() / 2.0);
    painter.rotate(degrees);
    painter.drawImage(QRectF(-image.width() / 2.0, -image.height() / 2.0, image.width(), image.height()), bitmap);
    return out;
}

QImage ImageEdit::fixOrientation(const QImage &bitmap, ImageOrientation orientation)
{
    if (orientation == ImageOrientation::Up)
        return bitmap;
    std::optional<QImage> upright = image_orientation::upright(bitmap, orientation);
    if (!upright) {
        qCWarning(lcImages) << "Invalid image orientation" << int(orientation);
        return QImage();
    }
    // Turning keeps the source's ratio, so it is reset here; an Up photo returned above keeps its
    // own.
    upright->setDevicePixelRatio(1);
    return *upright;
}
