#pragma once

#include "Controls/Style/KitFonts.h"
#include "Platform/UI/ViewUtilities.h"

// The sizes every kit screen shares, in points. A subsystem's style header starts from these.
namespace KitStyle {

// Where a screen's content starts: the status bar and a navigation bar together.
inline constexpr int kTopBarHeight = platform::kStatusBarHeight + platform::kNavigationBarHeight;
// A tab bar, and the tool bars laid out like one at a screen's foot.
inline constexpr int kBottomBarHeight = platform::kTabBarHeight;
// A plain row: table rows, search fields, filter strips, a sheet's buttons.
inline constexpr int kRowHeight = 44;

} // namespace KitStyle
