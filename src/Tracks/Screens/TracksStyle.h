#pragma once

#include "Controls/Style/KitStyle.h"

#include <QColor>

// The bar heights and panel heights the track screens repeat, in points.
namespace TracksStyle {

// Colours only these screens use.
inline QColor searchResultFigures() { return QColor(47, 165, 104); } // figures of a track search result
inline QColor searchTip() { return QColor(143, 207, 87); } // green of the track search tips
inline QColor pinPressed() { return QColor(147, 193, 162); } // pressed pins of the start and end picker
inline QColor infoLink() { return QColor(123, 183, 227); } // links of the track info screens
inline QColor sliderUpperHandle() { return QColor(220, 70, 60); } // upper handle of the double slider
inline QColor removeAction() { return QColor(212, 111, 99); } // remove actions of the track lists
inline QColor deleteBadge() { return QColor(255, 90, 90); } // delete badge of album cells
inline QColor downloadStateText() { return QColor(255, 149, 0); } // download state of track cells
inline QColor coverBadge() { return QColor(255, 255, 255, 191); } // badges over covers
inline QColor chartMaxLine() { return QColor(250, 0, 0); } // maximum reference line of charts
inline QColor chartMidLine() { return QColor(255, 255, 0); } // middle reference line of charts
inline QColor chartMinLine() { return QColor(0, 255, 0); } // minimum reference line of charts
inline QColor chartAltitude() { return QColor(123, 201, 65); } // altitude series of the analysis charts
inline QColor editChartAltitudeLine() { return QColor::fromRgbF(0.522f, 0.805f, 0.313f); } // altitude line of the edit charts
inline QColor editChartSpeedLine() { return QColor::fromRgbF(0.961f, 0.756f, 0.036f); } // speed line of the edit charts
inline QColor listIconBlue() { return QColor(70, 140, 230); } // blue of track list pictures

inline constexpr int kTopBarHeight = KitStyle::kTopBarHeight;
inline constexpr int kBottomBarHeight = KitStyle::kBottomBarHeight;
inline constexpr int kRowHeight = KitStyle::kRowHeight;
// The figures under a track's map on its detail screens, and the panels of the edit screens.
inline constexpr int kSummaryHeight = 120;
inline constexpr int kPanelHeight = 140;

} // namespace TracksStyle
