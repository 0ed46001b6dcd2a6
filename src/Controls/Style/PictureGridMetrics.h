#pragma once

#include <algorithm>

// The height a grid of pictures takes, for a layout computed before (or without) the grid:
// one picture at its own height (the width when none is given), two side by side, four in a
// square, else up to two rows of three, with spacing between them.
namespace PictureGridMetrics {

inline double heightForPictureCount(int count, double spacing, double gridWidth, double singleImageHeight)
{
    switch (count) {
    case 0:
        return 0;
    case 1:
        return singleImageHeight > 0 ? singleImageHeight : gridWidth;
    case 2:
        return (gridWidth - spacing) / 2;
    case 4:
        return gridWidth;
    default: {
        const int rows = std::min(2, (count + 2) / 3);
        return rows * (gridWidth - 2 * spacing) / 3 + (rows - 1) * spacing;
    }
    }
}

} // namespace PictureGridMetrics
