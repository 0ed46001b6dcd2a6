/*
 * Supplies the picker's screens with their shared colours, font sizes and plate measures. Part of
 * the colours are fixed RGB values and the rest are read from the application's palette by role.
 * The colours and the font are functions, so each call asks the palette or the application font
 * afresh, while the sizes are compile-time constants.
 */
#pragma once

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>

// Colours and sizes of the photo and video picker, as its screens give them.
namespace PickerStyle {

inline QColor okButtonNormal() { return QColor(83, 179, 17); }
// The same green at half strength.
inline QColor okButtonDisabled()
{
    QColor color = okButtonNormal();
    color.setAlphaF(0.5);
    return color;
}
inline QColor barTint() { return Palette::color(PaletteRole::TextTitleDark); }
inline QColor barTitle() { return Palette::color(PaletteRole::OnBrand); }
inline QColor background() { return Palette::color(PaletteRole::Surface); }
inline QColor text() { return Palette::color(PaletteRole::Black); }
inline QColor lightText() { return Palette::color(PaletteRole::TertiaryText); }
inline QColor bottomBar() { return QColor(253, 253, 253); }
inline QColor bottomBarLine() { return Palette::color(PaletteRole::BarLine); }
// The last number is alpha out of 255: 178 lets about 30% of the screen behind show through.
inline QColor hudPlate() { return QColor(85, 85, 85, 178); }
inline QColor hudText() { return Palette::color(PaletteRole::OnBrand); }
inline QColor cellPlaceholder() { return Palette::color(PaletteRole::FillFaint); }
inline QColor videoStrip() { return Palette::color(PaletteRole::Dimming); }
inline QColor cameraCell() { return Palette::color(PaletteRole::FillWhisper); }
inline QColor cropVeil() { return Palette::color(PaletteRole::Dimming); }
inline QColor previewBackground() { return Palette::color(PaletteRole::Black); }
inline QColor previewBar() { return QColor(34, 34, 34, 178); }

// The system font at a size in points (one pixel a point, as the screens are laid out).
inline QFont systemFont(int points)
{
    // Starting from the application font keeps its family and weight. A QGuiApplication must exist
    // by then, so this is no use for static initialisers.
    QFont font = QGuiApplication::font();
    // A pixel size replaces the font's point size, so 17 gives 17 pixels whatever the screen's
    // DPI. It has to be above zero.
    font.setPixelSize(points);
    return font;
}

constexpr int kNaviTitleFontSize = KitStyle::fontSize(FontRole::Headline);
constexpr int kBarItemFontSize = KitStyle::fontSize(FontRole::Text);
constexpr int kHudWidth = 120;
constexpr int kHudHeight = 90;
constexpr int kHudRadius = 8;
constexpr int kTipFontSize = KitStyle::fontSize(FontRole::Title);
constexpr int kSettingFontSize = KitStyle::fontSize(FontRole::Heading);
constexpr int kBarFontSize = KitStyle::fontSize(FontRole::Title);
constexpr int kFullImageMeasureFontSize = KitStyle::fontSize(FontRole::Detail);
constexpr int kCountFontSize = KitStyle::fontSize(FontRole::Text);
constexpr int kBadgeRadius = 12;

} // namespace PickerStyle
