#pragma once

#include "Messaging/Services/Messages/MessageAwakeNotes.h"

#include <QString>

// Posted by the settings screens for the services that follow them (the reminder's note too).
// No object; the main map gives its map the stored compass type.
inline const QString kUpdateCompassTypeNote = QStringLiteral("kUpdateCompassTypeNotification");
// Object: the changed KRMapSource.
inline const QString kMapfontsizeDidChangedNote = QStringLiteral("mapfontsizeDidChangedNotification");
// No object; maps redraw their track lines with the new widths and colours.
inline const QString kTrackDisplaySettingDidChangedNote = QStringLiteral("trackDisplaySettingDidChangedNotification");
// Posted by the new-password screen; user info "newAuthCode".
inline const QString kDidEditNewPasswordNote = QStringLiteral("DidEditNewPasswordNotification");
inline const QString kNewAuthCodeKey = QStringLiteral("newAuthCode");
