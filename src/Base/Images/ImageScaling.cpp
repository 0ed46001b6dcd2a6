/*
 * Crops and scales by drawing the whole image into a rectangle on a new canvas and letting the
 * canvas edges cut the rest. The public methods differ in the target rectangle, in the scale of
 * the result (1, the image's own or the screen's) and in whether a failure is logged. Sizes are in
 * points, so the scale decides how many pixels the result has.
 */
#include "Base/Images/ImageScaling.h"

#include "Base/Images/ImageCanvas.h"
#include "Base/Images/ImagesLogging.h"

#include <QPainter>

using image_canvas::canvas;
using image_canvas::pointSize;
using image_canvas::screenScale;

namespace {

// The image drawn into the rectangle (points) of a new canvas.
QImage drawn(const QImage &image, const QSizeF &size, qreal scale, const QRectF &into)
{
    QImage out = canvas(size, scale);
    if (out.isNull())
        return out;
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(into, image);
    return out;
}

// Checks for a null image first, since drawing one would leave a transparent canvas that looks
// like success; failures are logged.
QImage scaled(const QImage &image, const QSizeF &size, qreal scale, const QRectF &into)
{
    QImage out = image.isNull() ? QImage() : drawn(image, size, scale, into);
    if (out.isNull())
        qCWarning(lcImages) << "could not scale image";
    return out;
}

// Fill covers the target and lets the excess be cut; Fit shows the whole image and leaves
// transparent bands.
enum class Proportion { Fill, Fit };

QImage proportional(const QImage &image, const QSizeF &target, Proportion proportion)
{
    const QSizeF size = pointSize(image);
    if (size == target)
        return scaled(image, target, 1, QRectF(QPointF(0, 0), target));
    const double rw = target.width() / size.width();
    const double rh = target.height() / size.height();
    // For 200 × 100 into 100 × 100 the ratios are 0.5 and 1. Fill takes 1 and draws 200 × 100 from
    // x = -50; Fit takes 0.5 and draws 100 × 50 from y = 25.
    const double f = proportion == Proportion::Fill ? std::max(rw, rh) : std::min(rw, rh);
    const QSizeF drawnSize = size * f;
    QPointF origin(0, 0);
    // Centred along the axis that does not match.
    const bool centreVertically = proportion == Proportion::Fill ? rw > rh : rw < rh;
    const bool centreHorizontally = proportion == Proportion::Fill ? rw < rh : rw > rh;
    if (centreVertically)
        origin.setY((target.height() - drawnSize.height()) / 2);
    else if (centreHorizontally)
        origin.setX((target.width() - drawnSize.width()) / 2);
    return scaled(image, target, 1, QRectF(origin, drawnSize));
}

} // namespace

QImage ImageScaling::imageAtRect(const QImage &image, const QRectF &rect)
{
    // The image is shifted by minus the corner, so that the corner of the rectangle lands on the
    // canvas origin. Parts of the rectangle outside the image stay transparent.
    return drawn(image, rect.size(), image.devicePixelRatio(), QRectF(-rect.topLeft(), pointSize(image)));
}

QImage ImageScaling::crop(const QImage &image, const QRectF &rect)
{
    // The same shift as in imageAtRect, but with the screen's scale instead of the image's.
    return drawn(image, rect.size(), screenScale(), QRectF(-rect.topLeft(), pointSize(image)));
}

QImage ImageScaling::resizeByShorterSideLimit(const QImage &image, double limit)
{
    const QSizeF size = pointSize(image);
    // Never enlarges: a limit that reaches the shorter side returns the image. Otherwise 400 × 300
    // with limit 150 becomes 200 × 150.
    if (limit >= size.width() || limit >= size.height())
        return image;
    const QSizeF target = size.width() < size.height() ? QSizeF(limit, size.height() * limit / size.width())
                                                        : QSizeF(size.width() * limit / size.height(), limit);
    return drawn(image, target, image.devicePixelRatio(), QRectF(QPointF(0, 0), target));
}

QImage ImageScaling::imageByScalingProportionallyToMinimumSize(const QImage &image, const QSizeF &target)
{
    return proportional(image, target, Proportion::Fill);
}

QImage ImageScaling::imageByScalingProportionallyToSize(const QImage &image, const QSizeF &target)
{
    return proportional(image, target, Proportion::Fit);
}

QImage ImageScaling::imageByScalingProportionallyToDifferenceSize(const QImage &image, const QSizeF &target)
{
    // A square image is returned at its own size, whatever the target.
    if (image.width() == image.height())
        return image;
    return proportional(image, target, Proportion::Fill);
}

QImage ImageScaling::imageByScalingToSize(const QImage &image, const QSizeF &target)
{
    // Each axis is stretched on its own, so the proportions follow the target.
    return scaled(image, target, screenScale(), QRectF(QPointF(0, 0), target));
}

QImage ImageScaling::imageByScalingToWidth(const QImage &image, float width)
{
    // Zero means no resizing, and must leave before the division below.
    if (width == 0)
        return image;
    const QSizeF size = pointSize(image);
    const double r = size.width() / double(width);
    // Only shrinks: 300 × 200 to width 150 has r = 2 and gives 150 × 100. A narrower image keeps
    // its size but is still redrawn at the screen's scale.
    const QSizeF target = r > 1 ? size / r : size;
    return scaled(image, target, screenScale(), QRectF(QPointF(0, 0), target));
}

QImage ImageScaling::imageWithImageSimple(const QImage &image, const QSizeF &target)
{
    // At scale 1 the target is also the size in pixels.
    return drawn(image, target, 1, QRectF(QPointF(0, 0), target));
}

QImage ImageScaling::scaleToSize(const QImage &image, const QSizeF &target)
{
    // Unlike imageByScalingToSize, a null image gives a transparent canvas here and nothing is
    // logged.
    return drawn(image, target, screenScale(), QRectF(QPointF(0, 0), target));
}
