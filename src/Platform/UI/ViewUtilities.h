#pragma once

#include <QColor>
#include <QSize>

class QWidget;

namespace platform {

// The phone screen every window is laid out for, in points.
inline constexpr QSize kDefaultWindowSize{375, 667};
// Height of the status bar plus a navigation bar, and of a tab bar.
inline constexpr int kStatusBarHeight = 20;
inline constexpr int kNavigationBarHeight = 44;
inline constexpr int kTabBarHeight = 49;

// A widget's own fill colour (a transparent colour stops filling).
void setBackgroundColor(QWidget *widget, const QColor &color);
QColor backgroundColor(const QWidget *widget);

} // namespace platform
