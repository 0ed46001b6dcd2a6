#pragma once

// Sizes of the SOS screens, the emergency card and the received help calls (their colours are
// palette roles).
namespace sos_style {

inline constexpr double kMaxSosRadius = 100;
inline constexpr double kLabelHeight = 30;
inline constexpr double kCoordinatesTop = 80;
inline constexpr double kSosTitleFont = 20;
inline constexpr double kButtonFont = 15;
inline constexpr double kRowHeight = 44;
inline constexpr double kFooterHeight = 200;

} // namespace sos_style
