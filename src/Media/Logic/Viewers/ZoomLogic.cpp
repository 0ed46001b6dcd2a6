/*
 * Works out zoom limits and tap targets from plain sizes and scales, and keeps no state between
 * calls. A page and an image size first give the Limits; those, with the current scale, then
 * decide where a tap goes. The remaining functions turn a scale into rectangles or points.
 */
#include "Media/Logic/Viewers/ZoomLogic.h"

#include <algorithm>
#include <cmath>

namespace zoom_logic {

namespace {
constexpr double kBrowserMaximum = 1.5;
constexpr double kGalleryZoomFactor = 4;
constexpr double kGalleryFallbackScale = 0.25;

// Scales come out of divisions, so a limit that was reached may differ in its last digits; an
// exact comparison could miss it.
bool same(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}
} // namespace

Limits browserLimits(const QSizeF &page, const QSizeF &image)
{
    if (image.width() <= 0 || image.height() <= 0 || page.isEmpty())
        return {};
    // A page of 400x800 and an image of 800x800 give a minimum of 0.5.
    const double minimum = std::min({page.width() / image.width(), page.height() / image.height(), 1.0});
    const double ownPixels = std::min(image.width() / page.width(), image.height() / page.height());
    // The inner max keeps the maximum from falling below the minimum: a 100x100 image on that page
    // has ownPixels 0.125, so both limits become 1.
    return {minimum, std::min(kBrowserMaximum, std::max(minimum, ownPixels))};
}

double browserDoubleTapTarget(const Limits &limits, double scale)
{
    if (same(limits.minimum, limits.maximum))
        return scale;
    if (same(scale, limits.maximum))
        return limits.minimum;
    return scale < limits.maximum ? limits.maximum : 1.0;
}

QRectF zoomRect(const QSizeF &page, double scale, const QPointF &around)
{
    const QSizeF size(page.width() / scale, page.height() / scale);
    return {around - QPointF(size.width() / 2, size.height() / 2), size};
}

QRectF centredRect(const QSizeF &page, const QSizeF &image, double scale)
{
    const double w = image.width() * scale;
    const double h = image.height() * scale;
    return {std::max(0.0, (page.width() - w) / 2), std::max(0.0, (page.height() - h) / 2), w, h};
}

Limits galleryLimits(const QSizeF &page, const QSizeF &imageView)
{
    const double fit = imageView.width() > 0 && imageView.height() > 0
                           ? std::min(page.width() / imageView.width(), page.height() / imageView.height())
                           : kGalleryFallbackScale;
    return {fit, kGalleryZoomFactor * fit};
}

double galleryDoubleTapTarget(const Limits &limits, double scale)
{
    // With limits 0.5 and 2, repeated taps go 0.5, 1, 2 and back to 0.5.
    return same(scale, limits.maximum) ? limits.minimum : std::min(2 * scale, limits.maximum);
}

double galleryTwoFingerTapTarget(const Limits &limits, double scale)
{
    return std::max(scale / 2, limits.minimum);
}

bool mapTapBesidePhoto(const QPointF &tap, const QRectF &imageFrame, const QRectF &imageBounds, double scale,
                       QPointF *mapped)
{
    // On false, *mapped is left untouched.
    if (imageFrame.contains(tap) || scale <= 0)
        return false;
    const QPointF p = tap / scale;
    *mapped = {std::clamp(p.x(), imageBounds.left(), imageBounds.right()),
               std::clamp(p.y(), imageBounds.top(), imageBounds.bottom())};
    return true;
}

} // namespace zoom_logic
