#pragma once

#include "Controls/Style/Palette.h"

#include <QColor>

// The colours and sizes of the outing rows: the detail's card rows, the list card, the hot
// strip and the rating view.
namespace OutingRowsStyle {

// Colours only these screens use.
inline QColor leaderScorePlate() { return QColor::fromRgbF(1, 0.722, 0.302); } // plate of a leader's average score

// Behind the cards of the detail rows.
inline QColor rowBackground() { return Palette::color(PaletteRole::PaperBar); }
inline QColor card() { return Qt::white; }
inline constexpr double kCardInset = 5;
inline constexpr double kCardRadius = 4;
inline constexpr double kContentInset = 15;

// The outing list card.
inline constexpr double kListCardMargin = 8;
inline constexpr double kListCardRadius = 5;
inline QColor bandMarker() { return Palette::color(PaletteRole::Brand); }
inline QColor feeTag() { return Palette::color(PaletteRole::PriceTag); }
inline QColor textShadow() { return Palette::color(PaletteRole::TextDarkGrey); }
inline QColor coverShade() { return Palette::color(PaletteRole::Dimming); }
inline QColor onCover() { return Palette::color(PaletteRole::OnBrand); }

// The hot strip and its cards.
inline QColor hotCardRim() { return Palette::color(PaletteRole::FillGrey); }
inline QColor hotTitle() { return Palette::color(PaletteRole::Text); }
inline QColor hotName() { return Palette::color(PaletteRole::SecondaryTextGrey); }
inline QColor hotNameHighlight() { return Palette::color(PaletteRole::LeaderName); }
inline QColor endCardRim() { return Palette::color(PaletteRole::FillGrey); }

// The rating view.
inline QColor scorePlate() { return OutingRowsStyle::leaderScorePlate(); }
inline QColor scoreText() { return Palette::color(PaletteRole::OnBrand); }
inline QColor ratingCount() { return Palette::color(PaletteRole::TertiaryText); }

} // namespace OutingRowsStyle
