#pragma once

#include <QString>

// Posted by the reminder settings when the user changes how new messages are announced; the
// message centre follows it.
// Object: a const quint8 * to the new reminder mode (bit 0 ring, bit 1 vibrate); also "mode".
inline const QString kMessageAwakeSettingChangeNote = QStringLiteral("MessageAwakeSettingChangeNotification");
inline const QString kMessageAwakeModeKey = QStringLiteral("mode");
