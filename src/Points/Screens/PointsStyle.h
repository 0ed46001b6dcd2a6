#pragma once

#include "Controls/Style/KitStyle.h"

// The bar heights, panel heights and font sizes the point screens repeat, in points.
namespace PointsStyle {

inline constexpr int kTopBarHeight = KitStyle::kTopBarHeight;
inline constexpr int kBottomBarHeight = KitStyle::kBottomBarHeight;
inline constexpr int kRowHeight = KitStyle::kRowHeight;
// The attachment strip at the foot of the file lists.
inline constexpr int kAttachmentBarHeight = 120;

inline constexpr int kTitleFontSize = KitStyle::kTitleFontSize;
inline constexpr int kTextFontSize = KitStyle::kTextFontSize;
inline constexpr int kBodyFontSize = KitStyle::kBodyFontSize;
inline constexpr int kDetailFontSize = KitStyle::kDetailFontSize;
inline constexpr int kCaptionFontSize = KitStyle::kCaptionFontSize;

} // namespace PointsStyle
