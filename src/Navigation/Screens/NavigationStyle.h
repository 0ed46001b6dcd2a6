#pragma once

#include <QColor>

// Colours only the navigation screens use.
namespace NavigationStyle {

inline QColor placeSheetButtonPressed() { return QColor(44, 140, 90); } // pressed green buttons of the place sheet
inline QColor locationPickerFieldRim() { return QColor(220, 214, 200); } // field rim of the location picker
inline QColor mapButtonRim() { return QColor(230, 230, 230, 128); } // rim of buttons over the map
inline QColor otherAppBlue() { return QColor(51, 102, 255); } // blue of guidance pictures
inline QColor otherAppSky() { return QColor(0, 153, 255); } // guidance app badge
inline QColor otherAppGreen() { return QColor(34, 177, 76); } // guidance app badge
inline QColor waypointDot() { return QColor(255, 165, 0); } // guidance waypoint dot
inline QColor locationSearchRow() { return QColor(101, 93, 79); } // rows, outlines and pictures of the location search

} // namespace NavigationStyle
