#pragma once

#include <QImage>

#include <optional>

// How a stored bitmap must be turned to be seen upright, as cameras record it. The values are
// the platform image orientations; the EXIF tag numbers them differently (fromExif).
enum class ImageOrientation : int {
    Up = 0,
    Down = 1,          // turned half a circle
    Left = 2,          // to be turned a quarter counter-clockwise
    Right = 3,         // to be turned a quarter clockwise (a phone held upright)
    UpMirrored = 4,
    DownMirrored = 5,
    LeftMirrored = 6,
    RightMirrored = 7,
};

namespace image_orientation {

// Left and right, mirrored or not: the upright picture is the bitmap's height wide.
bool isSideways(ImageOrientation orientation);
// The bitmap as it is seen; nothing for a value outside the eight orientations.
std::optional<QImage> upright(const QImage &bitmap, ImageOrientation orientation);
// EXIF orientation 1 to 8; Up for anything else.
ImageOrientation fromExif(int exifOrientation);

} // namespace image_orientation
