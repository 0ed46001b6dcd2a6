#pragma once

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QColor>

// Colours and sizes of the photo browser.
namespace photo_browser_style {

// Dark grey behind a page until its picture arrives (white at 0.15).
inline QColor pageBackground() { return QColor::fromRgbF(0.15, 0.15, 0.15); }
// The dark layer behind the pictures.
inline QColor backdrop() { return Palette::color(PaletteRole::Black); }
// The progress ring: a half-black plate and a white stroke.
inline QColor ringPlate() { return Palette::color(PaletteRole::Dimming); }
inline QColor ringStroke() { return Palette::color(PaletteRole::OnBrand); }
inline QColor pageLabelText() { return Palette::color(PaletteRole::OnBrand); }

inline constexpr int kRingSize = 40;
inline constexpr double kRingInset = 7;
inline constexpr double kRingLineWidth = 4;
inline constexpr int kPageLabelHeight = 30;
inline constexpr int kPageLabelFontSize = KitStyle::fontSize(FontRole::Text);
// Pages are the browser's width apart plus this gap.
inline constexpr int kPageGap = 20;
inline constexpr double kMaximumZoom = 3;
// Image specs of the file server: the full picture, and the small copy kept of it (320 pixels wide).
inline constexpr int kFullPictureSpec = 0;
inline constexpr int kSmallCopySpec = 91;

} // namespace photo_browser_style
