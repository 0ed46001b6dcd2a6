#pragma once

#include "Controls/Style/KitStyle.h"

// The bar heights and panel heights the point screens repeat, in points.
namespace PointsStyle {

inline constexpr int kTopBarHeight = KitStyle::kTopBarHeight;
inline constexpr int kBottomBarHeight = KitStyle::kBottomBarHeight;
inline constexpr int kRowHeight = KitStyle::kRowHeight;
// The attachment strip at the foot of the file lists.
inline constexpr int kAttachmentBarHeight = 120;

} // namespace PointsStyle
