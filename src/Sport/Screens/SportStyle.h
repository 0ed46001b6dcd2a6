#pragma once

#include <QColor>

// Colours only the sport screens use.
namespace SportStyle {

inline QColor historyYearHeader() { return QColor(175, 218, 196); } // sport history year header
inline QColor targetLine() { return QColor(117, 179, 141); } // target line of the sport charts
inline QColor timeline() { return QColor(194, 225, 220); } // timeline of the sport list
inline QColor listLine() { return QColor(225, 224, 230); } // lines of the sport list
inline QColor listChosenRow() { return QColor(128, 208, 184); } // chosen row of the sport list
inline QColor dialHoverEnd() { return QColor(244, 80, 49); } // end of the sport dial's hover ramp
inline QColor dialHoverStart() { return QColor(113, 206, 74); } // start of the sport dial's hover ramp
inline QColor pickerBackground() { return QColor(237, 234, 244); } // sport pickers' background
inline QColor illustrationStroke() { return QColor(255, 255, 255, 200); } // strokes of the sport illustration
inline QColor choiceSnapshotFrost() { return QColor(255, 255, 255, 187); } // frost over the sport choice snapshot
inline QColor illustrationGroundTop() { return QColor(40, 110, 80); } // sport illustration
inline QColor illustrationGroundBottom() { return QColor(20, 60, 45); } // sport illustration
inline QColor targetLevelLover() { return QColor(151, 212, 99); } // first sport target level
inline QColor targetLevelFanatic() { return QColor(248, 161, 40); } // third sport target level
inline QColor illustrationGold() { return QColor(167, 157, 109); } // gold of the sport illustration

} // namespace SportStyle
