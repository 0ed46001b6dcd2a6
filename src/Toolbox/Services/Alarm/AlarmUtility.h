#pragma once

#include "Toolbox/Services/Alarm/AlarmClockData.h"

#include <QString>

// What every map shows of the location alarms, and how a ringing alarm sounds.
class AlarmUtility
{
public:
    static constexpr qint64 kAlarmAnnotationGroup = 20;
    static inline const QString kLocationAlarmDidReloadNote = QStringLiteral("kKRLocationAlarmDidReload");

    // Puts the switched-on alarms, as copies in the shared map data's coordinate system, in
    // their own annotation group of the shared map data; posts the reload note every time.
    static void refreshAlarmAnnotations();

    // Vibrates where the device can and speaks the alarm with its reminder distance (not the
    // measured one); silent while voice broadcast is off.
    static void playLocationAlert(const AlarmClockData &alarm);
    static QString spokenText(const AlarmClockData &alarm);
};
