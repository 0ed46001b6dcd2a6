#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>

// Cropping and scaling of pictures for thumbnails, cells and tiles. Sizes and rectangles are
// in points; each result carries its scale (pixels per point) as its device pixel ratio: the
// receiver's own, the main screen's, or 1, as each operation says. A canvas that cannot be
// made gives a null image.
class ImageScaling
{
public:
    // The part inside the rectangle, at the image's scale / at the screen's scale.
    static QImage imageAtRect(const QImage &image, const QRectF &rect);
    static QImage crop(const QImage &image, const QRectF &rect);
    // The shorter side brought down to the limit, the other in proportion; the image itself
    // when either side is already within the limit. At the image's scale.
    static QImage resizeByShorterSideLimit(const QImage &image, double limit);
    // Fills the target, centred, overflow cut (scale 1).
    static QImage imageByScalingProportionallyToMinimumSize(const QImage &image, const QSizeF &target);
    // Fits inside the target, centred, the rest transparent (scale 1).
    static QImage imageByScalingProportionallyToSize(const QImage &image, const QSizeF &target);
    // A square image itself; otherwise as imageByScalingProportionallyToMinimumSize.
    static QImage imageByScalingProportionallyToDifferenceSize(const QImage &image, const QSizeF &target);
    // Stretched to the target, at the screen's scale.
    static QImage imageByScalingToSize(const QImage &image, const QSizeF &target);
    // Narrowed to the width (never widened), at the screen's scale; the image itself for 0.
    static QImage imageByScalingToWidth(const QImage &image, float width);
    // Stretched to the target at scale 1.
    static QImage imageWithImageSimple(const QImage &image, const QSizeF &target);
    // Stretched to the target, at the screen's scale.
    static QImage scaleToSize(const QImage &image, const QSizeF &target);
};
