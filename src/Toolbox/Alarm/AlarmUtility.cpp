/*
 * Rebuilds the alarm group of the shared map data from the switched-on alarms, posting the note
 * last so that observers find the finished group.
 */
#include "Toolbox/Alarm/AlarmUtility.h"

#include "Map/Data/KRMapViewData.h"
#include "Map/Location/KRLocationConverter.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Toolbox/Alarm/KDLocationAlarmManager.h"

void AlarmUtility::refreshAlarmAnnotations()
{
    KRMapViewData &data = KRMapViewData::sharedInstance();
    data.removeAnnotationGroup(kAlarmAnnotationGroup);
    KRAnnotationList shown;
    for (const AlarmClockDataPtr &alarm : KDLocationAlarmManager::sharedManager().getTheOpenAlarmClock(true)) {
        // The map coordinate goes into a copy, so the alarm itself keeps its GPS coordinate.
        AlarmClockDataPtr onMap = alarm->copy();
        onMap->setCoordinate(KRLocationConverter::mapCoordinateFromGpsCoordinate(alarm->coordinate(), data.coordinateSystem()));
        onMap->setAnnotationType(0);
        shown.append(onMap);
    }
    // With no alarm on, the removal above is all that is needed.
    if (!shown.isEmpty())
        data.addAnnotations(shown, kAlarmAnnotationGroup);
    platform::NotificationCenter::defaultCenter().post(kLocationAlarmDidReloadNote);
}
