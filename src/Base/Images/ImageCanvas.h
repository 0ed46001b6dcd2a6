#pragma once

#include <QImage>
#include <QSizeF>

// The offscreen canvas the image operations draw into: transparent, sized in points, with a
// scale (pixels per point) that becomes the result's device pixel ratio.
namespace image_canvas {

// The main screen's pixels per point; 1 without a screen.
qreal screenScale();
// An image's size in points.
QSizeF pointSize(const QImage &image);
// Transparent; a null image when the size holds no pixel.
QImage canvas(const QSizeF &points, qreal scale);

} // namespace image_canvas
