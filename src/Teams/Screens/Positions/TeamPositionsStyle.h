#pragma once

#include "Controls/Style/Palette.h"

#include <QColor>

// The colours of the member popup and the member positions map.
namespace TeamPositionsStyle {

// Behind the popup's card: the map shows through.
inline QColor popupDimming() { return Palette::color(PaletteRole::DimmingLight); }
inline QColor card() { return Palette::color(PaletteRole::Background); }
inline QColor name() { return Palette::color(PaletteRole::Text); }
inline QColor caption() { return Palette::color(PaletteRole::SecondaryTextGrey); }
inline QColor value() { return Palette::color(PaletteRole::Text); }
inline QColor gridLine() { return Palette::color(PaletteRole::Separator); }
// The toggles: green while off, orange while on.
inline QColor toggleOff() { return QColor(103, 186, 86); }
inline QColor toggleOn() { return QColor(245, 178, 83); }
inline QColor toggleTitle() { return Qt::white; }
// The load / unload button under the member map.
inline QColor bottomButton() { return Palette::color(PaletteRole::Brand); }

} // namespace TeamPositionsStyle
