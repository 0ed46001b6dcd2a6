#pragma once

#include "Controls/Style/Palette.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>

// Colours and sizes of the photo and video picker, as its screens give them.
namespace PickerStyle {

inline QColor okButtonNormal() { return Palette::color(PaletteRole::PickerOk); }
// The same green at half strength.
inline QColor okButtonDisabled()
{
    QColor color = okButtonNormal();
    color.setAlphaF(0.5);
    return color;
}
inline QColor barTint() { return Palette::color(PaletteRole::TextTitleDark); }
inline QColor barTitle() { return Palette::color(PaletteRole::OnBrand); }
inline QColor background() { return Palette::color(PaletteRole::PickerPage); }
inline QColor text() { return Palette::color(PaletteRole::Black); }
inline QColor lightText() { return Palette::color(PaletteRole::TertiaryText); }
inline QColor bottomBar() { return Palette::color(PaletteRole::PickerBar); }
inline QColor bottomBarLine() { return Palette::color(PaletteRole::PickerBarLine); }
inline QColor hudPlate() { return Palette::color(PaletteRole::PickerHud); }
inline QColor hudText() { return Palette::color(PaletteRole::OnBrand); }
inline QColor cellPlaceholder() { return Palette::color(PaletteRole::PickerCell); }
inline QColor videoStrip() { return Palette::color(PaletteRole::Dimming); }
inline QColor cameraCell() { return Palette::color(PaletteRole::PickerCameraCell); }
inline QColor cropVeil() { return Palette::color(PaletteRole::Dimming); }
inline QColor previewBackground() { return Palette::color(PaletteRole::Black); }
inline QColor previewBar() { return Palette::color(PaletteRole::PickerPreviewBar); }

// The system font at a size in points (one pixel a point, as the screens are laid out).
inline QFont systemFont(int points)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(points);
    return font;
}

constexpr int kNaviTitleFontSize = 17;
constexpr int kBarItemFontSize = 15;
constexpr int kHudWidth = 120;
constexpr int kHudHeight = 90;
constexpr int kHudRadius = 8;
constexpr int kTipFontSize = 16;
constexpr int kSettingFontSize = 18;
constexpr int kBarFontSize = 16;
constexpr int kFullImageMeasureFontSize = 13;
constexpr int kCountFontSize = 15;
constexpr int kBadgeRadius = 12;

} // namespace PickerStyle
