/*
 * Turns a size in points and a scale into a blank pixel image. Setting the scale as the device
 * pixel ratio lets painters on the canvas go on working in points.
 */
#include "Base/Images/ImageCanvas.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace image_canvas {

qreal screenScale()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QSizeF pointSize(const QImage &image)
{
    return image.deviceIndependentSize();
}

QImage canvas(const QSizeF &points, qreal scale)
{
    // Written as a negation so that NaN also falls back to 1.
    if (!(scale > 0))
        scale = 1;
    // Part pixels round up, 10.5 to 11; the small subtraction stops rounding noise just above a
    // whole number from adding a pixel.
    const double width = std::ceil(points.width() * scale - 1e-9);
    const double height = std::ceil(points.height() * scale - 1e-9);
    if (!(width >= 1 && height >= 1 && width < 1e5 && height < 1e5))
        return QImage(); // nothing to draw on, or no real size (NaN, infinite)
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image; // too large to allocate
    // New QImage memory is uninitialised, so it must be cleared before drawing.
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    return image;
}

} // namespace image_canvas
