#pragma once

#include <QColor>

// Colours only the account screens use.
namespace AccountStyle {

inline QColor newPasswordUnderline() { return QColor(96, 185, 140); } // underline of the new password fields
inline QColor bindAlertButtonPressed() { return QColor(234, 246, 240); } // pressed button of the bind alert
inline QColor buttonPressed() { return QColor(43, 133, 86); } // pressed account buttons
inline QColor loginLink() { return QColor(157, 215, 91); } // green of the login page links
inline QColor loginTip() { return QColor(255, 128, 0); } // login tip
inline QColor avatarPlaceholder() { return QColor(210, 210, 214); } // avatar placeholder
inline QColor loginPressedPlate() { return QColor(255, 255, 255, 26); } // pressed plate on the login page
inline QColor illustrationSun() { return QColor(240, 160, 40); } // sun of the login illustration

} // namespace AccountStyle
