#pragma once

#include "Controls/Style/KitStyle.h"

// The bar heights and font sizes the map's own screens and panels repeat, in points.
namespace MapStyle {

inline constexpr int kTopBarHeight = KitStyle::kTopBarHeight;
inline constexpr int kBottomBarHeight = KitStyle::kBottomBarHeight;
inline constexpr int kRowHeight = KitStyle::kRowHeight;

inline constexpr int kTitleFontSize = KitStyle::kTitleFontSize;
inline constexpr int kTextFontSize = KitStyle::kTextFontSize;
inline constexpr int kBodyFontSize = KitStyle::kBodyFontSize;
inline constexpr int kDetailFontSize = KitStyle::kDetailFontSize;
inline constexpr int kCaptionFontSize = KitStyle::kCaptionFontSize;

} // namespace MapStyle
