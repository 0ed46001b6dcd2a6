#pragma once

#include "Controls/Style/KitFonts.h"

// Sizes of the SOS screens, the emergency card and the received help calls (their colours are
// palette roles).
namespace sos_style {

inline constexpr double kMaxSosRadius = 100;
inline constexpr double kLabelHeight = 30;
inline constexpr double kCoordinatesTop = 80;
inline constexpr double kSosTitleFont = KitStyle::fontSize(FontRole::Figure);
inline constexpr double kButtonFont = KitStyle::fontSize(FontRole::Text);
inline constexpr double kRowHeight = 44;
inline constexpr double kFooterHeight = 200;

} // namespace sos_style
