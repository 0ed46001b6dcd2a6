/*
 * Hands the place and name to the base annotation and sets the group tag alarms share.
 */
#include "Map/Screens/AlarmClockData.h"

AlarmClockData::AlarmClockData(const platform::LocationCoordinate2D &coordinate, const QString &pointName,
                               QObject *parent)
    : platform::PointAnnotation(coordinate, pointName, {}, parent)
    , m_pointName(pointName)
{
    setGroupTag(kGroupTag);
}
