/*
 * Turns the stored alarms into map markers, and a ringing alarm into a vibration and a spoken
 * sentence.
 */
#include "Toolbox/Services/Alarm/AlarmUtility.h"

#include "Core/Setting/SettingManager.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Navigation/Services/Speech/TextSpeaker.h"
#include "Platform/Device/Vibration.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Toolbox/Services/Alarm/KDLocationAlarmManager.h"

void AlarmUtility::refreshAlarmAnnotations()
{
    KRMapViewData &data = KRMapViewData::sharedInstance();
    // The group is rebuilt from nothing, so an alarm switched off since the last call disappears
    // and the others do not show twice.
    data.removeAnnotationGroup(kAlarmAnnotationGroup);
    KRAnnotationList shown;
    for (const AlarmClockDataPtr &alarm : KDLocationAlarmManager::sharedManager().getTheOpenAlarmClock(true)) {
        // Only the copy is converted; moving the stored alarm itself would break its WGS-84
        // coordinate.
        AlarmClockDataPtr onMap = alarm->copy();
        onMap->setCoordinate(KRLocationConverter::mapCoordinateFromGpsCoordinate(alarm->coordinate(), data.coordinateSystem()));
        onMap->setAnnotationType(0);
        shown.append(onMap);
    }
    if (!shown.isEmpty())
        data.addAnnotations(shown, kAlarmAnnotationGroup);
    platform::NotificationCenter::defaultCenter().post(kLocationAlarmDidReloadNote);
}

QString AlarmUtility::spokenText(const AlarmClockData &alarm)
{
    // With 200 metres and the name "Dock" the untranslated text becomes "前方200米到达Dock". The name
    // goes in last, so a "%lld" inside it stays as it is.
    return KRLocalizedString(QStringLiteral("前方%lld米到达%@"))
        .replace(QStringLiteral("%lld"), QString::number(alarm.distanceNum()))
        .replace(QStringLiteral("%@"), alarm.pointName());
}

void AlarmUtility::playLocationAlert(const AlarmClockData &alarm)
{
    platform::Vibration::vibrate();
    // A navigation that speaks for itself would otherwise make the alarm speak too.
    if (SettingManager::defaultManager().isVoiceBroadcastOpen())
        TextSpeaker::sharedInstance().speakText(spokenText(alarm));
}
