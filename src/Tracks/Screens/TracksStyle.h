#pragma once

#include "Controls/Style/KitStyle.h"

// The bar heights and panel heights the track screens repeat, in points.
namespace TracksStyle {

inline constexpr int kTopBarHeight = KitStyle::kTopBarHeight;
inline constexpr int kBottomBarHeight = KitStyle::kBottomBarHeight;
inline constexpr int kRowHeight = KitStyle::kRowHeight;
// The figures under a track's map on its detail screens, and the panels of the edit screens.
inline constexpr int kSummaryHeight = 120;
inline constexpr int kPanelHeight = 140;

} // namespace TracksStyle
