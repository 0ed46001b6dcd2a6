#pragma once

#include <QColor>

// Colours only the tracks drawings use.
namespace TracksDrawingStyle {

inline QColor chartSpeedLine() { return QColor(62, 131, 1); } // speed line of the chart
inline QColor chartAltitudeLine() { return QColor(157, 45, 0); } // altitude line of the chart

} // namespace TracksDrawingStyle
