#pragma once

#include <QColor>

// Colours only the settings screens use.
namespace SettingsStyle {

inline QColor privacyNote() { return QColor(109, 108, 95); } // privacy setting notes
inline QColor signOutButton() { return QColor(249, 64, 71); } // sign-out button

} // namespace SettingsStyle
