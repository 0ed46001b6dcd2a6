#pragma once

#include "Controls/Style/Palette.h"

#include <QColor>

// Colours and sizes of the sign-in-for-others screen and its rows.
namespace EventProxyStyle {

inline QColor text() { return Palette::color(PaletteRole::TextSubtle); }          // dark grey
inline QColor pendingText() { return Palette::color(PaletteRole::TertiaryText); } // light grey
inline QColor button() { return Palette::color(PaletteRole::Brand); }
inline QColor buttonDisabled() { return Palette::color(PaletteRole::PlaceholderLight); } // white 0.8
inline QColor buttonTitle() { return Qt::white; }
inline QColor rule() { return Palette::color(PaletteRole::FillLight); } // white 0.9
// The notice row shown while positions are unavailable.
inline QColor noticeBackground() { return QColor(236, 232, 214); }
// The flash of a new record's row.
inline QColor flash() { return QColor(103, 188, 89, 102); }

inline constexpr double kEntryRowHeight = 250;
inline constexpr double kNoticeRowHeight = 44;
inline constexpr double kRecordRowHeight = 64;
inline constexpr double kButtonRadius = 5;
inline constexpr double kFlashInSeconds = 1.0;
inline constexpr double kFlashOutSeconds = 2.0;

} // namespace EventProxyStyle
