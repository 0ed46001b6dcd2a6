/*
 * Works out how far a picture may be zoomed in a frame and where its corner rests, from the sizes
 * alone.
 */
#include "Media/Logic/Editor/ImageEditorZoomLogic.h"

#include <algorithm>

bool ImageEditorZoomLogic::zoomLimits(const QSizeF &frame, const QSizeF &image, Limits *limits)
{
    if (frame.isEmpty() || image.isEmpty() || !limits)
        return false;
    const double minimum = std::min({frame.width() / image.width(), frame.height() / image.height(), 1.0});
    // A 1000x500 picture in a 500x500 frame gives a minimum of 0.5 and a maximum of min(2, 1) = 1.
    const double maximum = std::max(minimum, std::min(image.width() / frame.width(), image.height() / frame.height()));
    *limits = {minimum, maximum};
    return true;
}

QPointF ImageEditorZoomLogic::centredOrigin(const QSizeF &frame, const QSizeF &image, double zoom)
{
    return {std::max(0.0, (frame.width() - image.width() * zoom) / 2), std::max(0.0, (frame.height() - image.height() * zoom) / 2)};
}
