#pragma once

#include "Platform/Device/Screen.h"

#include <QColor>
#include <QSize>

class QGraphicsOpacityEffect;
class QWidget;

namespace platform {

// The phone screen every window is laid out for, in points.
inline constexpr QSize kDefaultWindowSize = screen::kPhoneSize;
// Height of the status bar plus a navigation bar, and of a tab bar.
inline constexpr int kStatusBarHeight = 20;
inline constexpr int kNavigationBarHeight = 44;
inline constexpr int kTabBarHeight = 49;

// A widget's own fill colour (a transparent colour stops filling).
// The colour is also kept under kBackgroundColorProperty, for views that paint it themselves.
inline constexpr char kBackgroundColorProperty[] = "pendari-background-color";
void setBackgroundColor(QWidget *widget, const QColor &color);
QColor backgroundColor(const QWidget *widget);

// The opacity effect a widget fades through, made at full opacity the first time it is asked for.
QGraphicsOpacityEffect *opacityEffect(QWidget *widget);

} // namespace platform
