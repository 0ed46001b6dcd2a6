#pragma once

#include "Base/Images/ImageOrientation.h"

#include <QImage>

// Turning pictures: arrows to a heading, photos upright.
class ImageEdit
{
public:
    // Turned about its centre, clockwise on screen for positive degrees, on a canvas of its own
    // pixel size at scale 1; corners that leave the canvas are cut.
    static QImage imageRotatedByDegrees(const QImage &image, double degrees);
    // The photo redrawn upright at scale 1; an upright photo is returned as it is, and an
    // unknown orientation gives a null image.
    static QImage fixOrientation(const QImage &bitmap, ImageOrientation orientation);
};
