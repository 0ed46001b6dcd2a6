#pragma once

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QColor>

// Colours and sizes of the splash and pop-up advertisements.
namespace ads_style {

// ---- splash
// The skip button's plate: grey 30 at 0.9, the whole button at 0.95 (so the plate shows at
// 0.855 and the title at 0.95).
inline QColor skipPlate() { return QColor(30, 30, 30, qRound(255 * 0.9 * 0.95)); }
inline QColor skipTitle() { return QColor(255, 255, 255, qRound(255 * 0.95)); }
inline QColor countdownText() { return Palette::color(PaletteRole::OnBrand); }
inline constexpr double kSplashFontSize = KitStyle::fontSize(FontRole::Text);
inline constexpr int kSkipMaxTitleWidth = 200;
inline constexpr int kSkipExtraWidth = 20;
inline constexpr int kSkipExtraHeight = 6;
inline constexpr int kSkipTop = 25;
inline constexpr int kSkipRight = 10;
inline constexpr int kSkipCornerRadius = 3;
inline constexpr int kCountdownWidth = 50;
inline constexpr int kCountdownHeight = 20;
inline constexpr int kCountdownLeftOfSkip = 60;
inline constexpr int kCountdownTop = 27;
inline constexpr int kCountdownStart = 3;
inline constexpr double kCountdownInterval = 1.0;
// Closing: a fade to 0.3 while the picture grows to 2.5 times its size.
inline constexpr double kSplashCloseSeconds = 1.0;
inline constexpr double kSplashCloseAlpha = 0.3;
inline constexpr double kSplashCloseScale = 2.5;

// ---- pop-up
inline QColor popupBackdrop() { return Palette::color(PaletteRole::DimmingLight); }
// The picture is a square this much narrower than the screen.
inline constexpr int kPopupPictureInset = 80;
inline constexpr int kPopupCloseSize = 40;
inline constexpr int kPopupCloseGap = 5;
inline constexpr double kPopupFadeSeconds = 0.1;
// A picture that fills its tile: 640 pixels wide.
inline constexpr int kPopupPictureSpec = 92;

} // namespace ads_style
