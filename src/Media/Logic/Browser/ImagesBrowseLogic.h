#pragma once

#include <QString>

// The image browser's arithmetic, without widgets: its title, where the current index goes
// when an image is deleted, and which page the pager stopped on.
namespace images_browse {

// An index past the end stands for the last image; "0/0" once none is left.
int clampedIndex(int index, int count);
QString title(int index, int count);
// Deleting the last image moves to the one before it, while any remain.
int indexAfterRemoval(int removed, int countBefore);
// The page the pager rests on, truncated as the pager pages by whole widths.
int pageAtOffset(double offsetX, double pageWidth);

} // namespace images_browse
