#pragma once

#include <QColor>

// Colours only the shell's screens use.
namespace AppShellStyle {

inline QColor guideStartButton() { return QColor(155, 217, 0); } // start button of the guide pages
inline QColor guidePageIndicator() { return QColor::fromRgbF(0.5, 0.5, 0.5, 0.6); } // page dots of the guide

} // namespace AppShellStyle
