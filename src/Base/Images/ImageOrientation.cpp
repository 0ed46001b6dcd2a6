/*
 * Maps an orientation value to the quarter turn, half turn or mirror that shows a bitmap upright,
 * and EXIF numbers to those values. Callers that size a canvas need the sideways test as well,
 * because four of the orientations swap width and height.
 */
#include "Base/Images/ImageOrientation.h"

#include <QTransform>

namespace image_orientation {

bool isSideways(ImageOrientation orientation)
{
    switch (orientation) {
    case ImageOrientation::Left:
    case ImageOrientation::Right:
    case ImageOrientation::LeftMirrored:
    case ImageOrientation::RightMirrored:
        return true;
    default:
        return false;
    }
}

std::optional<QImage> upright(const QImage &bitmap, ImageOrientation orientation)
{
    // Quarter turns and mirrors only: QImage does these exactly, pixel for pixel.
    switch (orientation) {
    // Without a turn the bitmap is returned as it is, ratio included.
    case ImageOrientation::Up:
        return bitmap;
    case ImageOrientation::Down:
        return bitmap.transformed(QTransform().rotate(180));
    // Positive angles turn clockwise on screen because y grows downwards, so -90 is a quarter
    // counter-clockwise.
    case ImageOrientation::Left:
        return bitmap.transformed(QTransform().rotate(-90));
    case ImageOrientation::Right:
        return bitmap.transformed(QTransform().rotate(90));
    case ImageOrientation::UpMirrored:
        return bitmap.mirrored(true, false);
    case ImageOrientation::DownMirrored:
        return bitmap.mirrored(false, true);
    case ImageOrientation::LeftMirrored:
        // The matrix swaps x and y: pixel (3, 1) moves to (1, 3).
        return bitmap.transformed(QTransform(0, 1, 1, 0, 0, 0)); // across the main diagonal
    case ImageOrientation::RightMirrored:
        // This maps (x, y) to (-y, -x); QImage::transformed shifts the result back so that no
        // pixel is lost at negative coordinates.
        return bitmap.transformed(QTransform(0, -1, -1, 0, 0, 0)); // across the other diagonal
    }
    // Reached by a number cast to the enum that matches none of its values.
    return std::nullopt;
}

ImageOrientation fromExif(int exifOrientation)
{
    switch (exifOrientation) {
    case 2: return ImageOrientation::UpMirrored;
    case 3: return ImageOrientation::Down;
    case 4: return ImageOrientation::DownMirrored;
    case 5: return ImageOrientation::LeftMirrored;
    case 6: return ImageOrientation::Right;
    case 7: return ImageOrientation::RightMirrored;
    case 8: return ImageOrientation::Left;
    default: return ImageOrientation::Up;
    }
}

} // namespace image_orientation
