#pragma once

#include <QString>

// What every map shows of the location alarms.
class AlarmUtility
{
public:
    static constexpr qint64 kAlarmAnnotationGroup = 20;
    static inline const QString kLocationAlarmDidReloadNote = QStringLiteral("kKRLocationAlarmDidReload");

    // Puts the switched-on alarms, as copies in the shared map data's coordinate system, in
    // their own annotation group of the shared map data; posts the reload note every time.
    static void refreshAlarmAnnotations();
};
