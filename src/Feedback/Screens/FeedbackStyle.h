#pragma once

#include <QColor>

// Colours only the feedback screens use.
namespace FeedbackStyle {

inline QColor commonQuestion() { return QColor(45, 82, 46); } // dark green questions of the built-in common questions
inline QColor consoleMessagePlate() { return QColor(0, 0, 0, 190); } // message of the console

} // namespace FeedbackStyle
