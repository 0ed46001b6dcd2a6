#pragma once

#include "Controls/Icons/IconId.h"
#include "Controls/Images/ImageCategory.h"

// The chat bubbles are drawings of their own (registered with the icon registry in
// ChatCellDrawings.cpp): a bubble picture that stretches about the point at (leftCap, topCap),
// its caps kept. Ids other than the three bubbles give a null image.
namespace chat_cell_drawings {

ResizableImage stretchableBubble(IconId bubble, double leftCap, double topCap);

} // namespace chat_cell_drawings
