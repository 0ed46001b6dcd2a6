/*
 * Keeps the user's latest position and the one before it, along with the moving states, and
 * derives the map coordinate and the heading of movement from them. Both positions shift together
 * in setLocation, which the heading relies on.
 */
#include "Map/Location/KRUserLocation.h"

#include "Map/Location/KRGeoFunctions.h"
#include "Map/Location/KRLocationConverter.h"
#include "Map/Location/KRLocationService.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <cmath>

KRUserLocation::KRUserLocation(QObject *parent)
    : QObject(parent)
{
}

void KRUserLocation::setLocation(const std::optional<platform::Location> &location)
{
    // The old position has to be saved before it is overwritten, or the heading would compare a
    // point with itself.
    m_previousLocation = m_location;
    m_location = location;
    // The address belonged to the position just replaced.
    m_address.clear();
}

void KRUserLocation::setIsMoving(bool isMoving)
{
    // Setting the same value again posts nothing, so observers hear of real changes.
    if (m_isMoving == isMoving)
        return;
    m_isMoving = isMoving;
    platform::NotificationCenter::defaultCenter().post(kKRUserLocationMovingStatusChangedNotification, this);
}

void KRUserLocation::setIsMovingMode(bool isMovingMode)
{
    if (m_isMovingMode == isMovingMode)
        return;
    m_isMovingMode = isMovingMode;
    emit isMovingModeChanged(isMovingMode);
}

platform::LocationCoordinate2D KRUserLocation::coordinate() const
{
    return m_location ? m_location->coordinate() : platform::kLocationCoordinate2DInvalid;
}

platform::LocationCoordinate2D KRUserLocation::mapCoordinateOfMapType(quint32 coordinateSystem) const
{
    return KRLocationConverter::mapCoordinateFromGpsCoordinate(coordinate(), coordinateSystem);
}

float KRUserLocation::movingHeadingDegree() const
{
    if (!m_location || !m_previousLocation)
        return 0;
    const KRMapPoint current = mapPointForCoordinate(m_location->coordinate());
    const KRMapPoint previous = mapPointForCoordinate(m_previousLocation->coordinate());
    // The angle is measured from the x axis of the map plane, in degrees from -180 to 180: a step
    // along x gives 0, a step along growing y gives 90.
    return std::atan2(float(current.y - previous.y), float(current.x - previous.x)) * float(57.29577951308232);
}
