#pragma once

#include <QColor>

// Colours only the safety screens use.
namespace SafetyStyle {

inline QColor sosScreenBackground() { return QColor::fromRgbF(0.19f, 0.19f, 0.19f); } // dark ground of the SOS screen
inline QColor sosButton() { return QColor::fromRgbF(0.1255f, 0.596f, 0.345f); } // green of the SOS button, its SMS link and its classroom buttons
inline QColor sosMicButton() { return QColor(255, 128, 0); } // orange of the hand-microphone help button
inline QColor sosVerifyButton() { return QColor(49, 164, 109); } // the contact editor's verify button
inline QColor sosDeleteButton() { return QColor(254, 43, 23); } // the contact editor's delete button
inline QColor sosUnreadDot() { return QColor(255, 59, 48); } // mark of an unread received help call
inline QColor sosPinBubble() { return QColor(255, 255, 255, 240); } // plate of a help call pin's bubble

} // namespace SafetyStyle
