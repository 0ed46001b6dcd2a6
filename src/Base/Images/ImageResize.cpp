/*
 * Scales a photo to a pixel size and turns it upright in the same call. Destination sizes are in
 * the stored bitmap's axes, before turning; the canvas swaps them for sideways photos. The fitting
 * method only computes such a destination and leaves the drawing to the exact one.
 */
#include "Base/Images/ImageResize.h"

#include "Base/Images/ImageCanvas.h"
#include "Base/Images/ImagesLogging.h"

#include <QPainter>

#include <cmath>

QImage ImageResize::resizedImageToSize(const QImage &bitmap, ImageOrientation orientation, const QSize &destination)
{
    if (bitmap.size() == destination)
        return bitmap;
    const std::optional<QImage> upright = image_orientation::upright(bitmap, orientation);
    if (!upright) {
        qCWarning(lcImages) << "Invalid image orientation" << int(orientation);
        return QImage();
    }
    const bool sideways = image_orientation::isSideways(orientation);
    const QSizeF canvasSize = sideways ? QSizeF(destination.height(), destination.width()) : QSizeF(destination);
    QImage out = image_canvas::canvas(canvasSize, 1);
    // Leaving here for a null bitmap keeps its zero width out of the division below.
    if (out.isNull() || bitmap.isNull())
        return QImage();
    // One ratio for both axes, from the widths: the canvas is filled when the destination has
    // the bitmap's proportions.
    const double r = double(destination.width()) / bitmap.width();
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // For a sideways 4000 × 3000 bitmap to 1000 × 750, r is 0.25 and the upright 3000 × 4000
    // picture fills the 750 × 1000 canvas.
    painter.drawImage(QRectF(0, 0, upright->width() * r, upright->height() * r), *upright);
    return out;
}

QImage ImageResize::resizedImageToFitInSize(const QImage &bitmap, ImageOrientation orientation, const QSizeF &box,
                                            bool scaleIfSmaller)
{
    // The box describes the upright picture, so it is turned to match the stored axes.
    const QSizeF bounds = image_orientation::isSideways(orientation) ? box.transposed() : box;
    const float sw = bitmap.width();
    const float sh = bitmap.height();
    QSize destination;
    if (!scaleIfSmaller && sw < bounds.width() && sh < bounds.height()) {
        destination = bitmap.size();
    } else {
        const float rw = float(bounds.width()) / sw;
        const float rh = float(bounds.height()) / sh;
        // The smaller ratio decides, and the other side is rounded down to stay inside the box:
        // 4000 × 3000 into 1000 × 1000 has ratios 0.25 and 0.33 and gives 1000 × 750.
        destination = rw < rh ? QSize(int(bounds.width()), int(std::floor(sh * rw)))
                              : QSize(int(std::floor(sw * rh)), int(bounds.height()));
    }
    return resizedImageToSize(bitmap, orientation, destination);
}
