#pragma once

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QColor>

// Colours and sizes of the camera screen and its shutter button.
namespace CameraStyle {

inline QColor ringProgress() { return QColor(37, 171, 56); }
inline QColor ringTrack() { return Palette::color(PaletteRole::FrostHint); }
inline QColor shutterDot() { return Palette::color(PaletteRole::SignalRed); }
// White: the button only takes photos.
inline QColor shutterDotPhotoOnly() { return Palette::color(PaletteRole::OnBrand); }
inline QColor focusCircle() { return QColor(255, 102, 0); }
inline QColor confirmYes() { return Palette::color(PaletteRole::OnBrand); }
inline QColor confirmNo() { return Palette::color(PaletteRole::FrostGlow); }
inline QColor hintText() { return Palette::color(PaletteRole::OnBrand); }
inline QColor screenBackground() { return Palette::color(PaletteRole::Black); }
// Behind the live picture before the first frame arrives.
inline QColor previewBackground() { return Palette::color(PaletteRole::OnBrand); }

constexpr double kRingLineWidth = 5;
constexpr int kFocusCircleSize = 100;
constexpr double kFocusCircleBorder = 2;
constexpr int kHintFontSize = KitStyle::fontSize(FontRole::Title);
constexpr double kConfirmButtonRadius = 30;

} // namespace CameraStyle
