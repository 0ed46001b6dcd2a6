#pragma once

#include <QColor>

// Colours only the profile screens use.
namespace ProfileStyle {

inline QColor pictureMark() { return QColor(230, 40, 40); } // marks drawn on a picture
inline QColor routeAvatar() { return QColor(224, 138, 30); } // round picture of a route
inline QColor friendBarPlate() { return QColor::fromRgbF(1, 1, 1, 0.98); } // plate of the bottom bar
inline QColor friendBarLine() { return QColor::fromRgbF(0.85, 0.85, 0.85, 0.8); } // hairline along its top

} // namespace ProfileStyle
