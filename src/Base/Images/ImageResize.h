#pragma once

#include "Base/Images/ImageOrientation.h"

#include <QImage>
#include <QSize>
#include <QSizeF>

// Exact pixel resizing of photos that may be stored turned: the result is upright at scale 1.
class ImageResize
{
public:
    // The bitmap scaled so that its width becomes the destination's width and turned upright;
    // for a sideways photo the canvas is the destination turned (a 4000 × 3000 photo held
    // upright, to 1000 × 750, gives 750 × 1000). The bitmap itself when its size is the
    // destination; a null image for an unknown orientation.
    static QImage resizedImageToSize(const QImage &bitmap, ImageOrientation orientation, const QSize &destination);
    // The largest destination of the bitmap's proportions inside the box (the box turned for a
    // sideways photo); a smaller bitmap keeps its size unless scaleIfSmaller.
    static QImage resizedImageToFitInSize(const QImage &bitmap, ImageOrientation orientation, const QSizeF &box,
                                          bool scaleIfSmaller);
};
