/*
 * Builds a location alarm as a map annotation and duplicates it field by field, so that a copy can
 * be changed without touching the original.
 */
#include "Toolbox/Services/Alarm/AlarmClockData.h"

AlarmClockData::AlarmClockData(const platform::LocationCoordinate2D &coordinate, const QString &pointName,
                               QObject *parent)
    : platform::PointAnnotation(coordinate, pointName, {}, parent)
    , m_pointName(pointName)
{
    setGroupTag(kGroupTag);
}

AlarmClockDataPtr AlarmClockData::copy() const
{
    auto other = std::make_shared<AlarmClockData>(coordinate(), m_pointName);
    // A new field has to be added to this list, or copies fall back to its default.
    other->m_distanceNum = m_distanceNum;
    other->m_isOnlyOnce = m_isOnlyOnce;
    other->m_isOpen = m_isOpen;
    other->m_ringName = m_ringName;
    other->m_positionName = m_positionName;
    other->m_pointNum = m_pointNum;
    other->m_createTime = m_createTime;
    other->m_annotationType = m_annotationType;
    other->m_poTag = m_poTag;
    other->m_ringNum = m_ringNum;
    return other;
}
