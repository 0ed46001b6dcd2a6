#include "Media/Logic/Browser/ImagesBrowseLogic.h"

#include <cmath>

namespace images_browse {

int clampedIndex(int index, int count)
{
    return index >= count ? count - 1 : index;
}

QString title(int index, int count)
{
    return QStringLiteral("%1/%2").arg(clampedIndex(index, count) + 1).arg(count);
}

int indexAfterRemoval(int removed, int countBefore)
{
    return countBefore == removed + 1 && countBefore > 1 ? removed - 1 : removed;
}

int pageAtOffset(double offsetX, double pageWidth)
{
    // A hair above, so that an offset a rounding short of a page still counts as that page.
    return pageWidth > 0 ? int(std::trunc(offsetX / pageWidth + 1e-6)) : 0;
}

} // namespace images_browse
