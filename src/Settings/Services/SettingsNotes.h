#pragma once

#include "Map/Services/Sources/KRMapSource.h"

#include <QString>

// Posted by the settings screens for the services that follow them.
// No object; the main map gives its map the stored compass type.
inline const QString kUpdateCompassTypeNote = QStringLiteral("kUpdateCompassTypeNotification");
// The label (tile) size of a source changed (object: the source too, for comparison); maps
// showing that source compare its tile size, template and coordinate system with what they
// last drew.
inline const QString kMapfontsizeDidChangedNote = QStringLiteral("mapfontsizeDidChangedNotification");
struct MapfontsizeDidChangedNote
{
    static const QString &name() { return kMapfontsizeDidChangedNote; }
    KRMapSourcePtr source;
};
// The user changed how new messages are announced; the message centre follows it (start-up
// links it, the messaging services coming first).
inline const QString kMessageAwakeSettingChangeNote = QStringLiteral("MessageAwakeSettingChangeNotification");
struct MessageAwakeSettingChangeNote
{
    static const QString &name() { return kMessageAwakeSettingChangeNote; }
    quint8 mode = 0; // bit 0 ring, bit 1 vibrate
};
// The push switch changed; start-up has the login manager follow it.
inline const QString kUpdateAPNSSettingNote = QStringLiteral("UpdateAPNSSettingNotification");
struct UpdateAPNSSettingNote
{
    static const QString &name() { return kUpdateAPNSSettingNote; }
    bool enabled = false;
};
// No object; maps redraw their track lines with the new widths and colours.
inline const QString kTrackDisplaySettingDidChangedNote = QStringLiteral("trackDisplaySettingDidChangedNotification");
