/*
 * Keeps the user's current fix and the one before it, and derives a coordinate, the direction of
 * the last move and a named place from them. setLocation feeds the rest: it shifts the fixes and
 * clears the address that currentSiteInfo uses as the site's name. A missing address is looked up
 * through the location service's geocoder, and the result is kept in m_address for later calls.
 */
#include "Map/Services/Location/KRUserLocation.h"

#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Tracks/Services/Model/KRGeoFunctions.h"

#include <QPointer>

#include <cmath>

KRUserLocation::KRUserLocation(QObject *parent)
    : QObject(parent)
{
}

void KRUserLocation::setLocation(const std::optional<platform::Location> &location)
{
    // The old fix has to be copied before it is overwritten. An empty location shifts too: after
    // fix A, none, then fix B, there is no previous fix and movingHeadingDegree gives 0.
    m_previousLocation = m_location;
    m_location = location;
    m_address.clear();
}

void KRUserLocation::setIsMoving(bool isMoving)
{
    if (m_isMoving == isMoving)
        return;
    // Set before posting, as observers read isMoving() back from this object.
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
    // Subtracting before narrowing to float rounds the small difference, not the large
    // coordinates. A move with equal positive x and y differences gives 45; results lie between
    // -180 and 180.
    const KRMapPoint current = mapPointForCoordinate(m_location->coordinate());
    const KRMapPoint previous = mapPointForCoordinate(m_previousLocation->coordinate());
    return std::atan2(float(current.y - previous.y), float(current.x - previous.x)) * float(57.29577951308232);
}

SiteInfo KRUserLocation::currentSiteInfo() const
{
    SiteInfo site;
    site.siteName = m_address;
    site.pos.coordinate = coordinate();
    site.pos.altitude = m_location ? m_location->altitude() : 0;
    return site;
}

void KRUserLocation::setupUserSiteInfoWithHandler(std::function<void(const SiteInfo &)> handler)
{
    if (!handler)
        return;
    // Checks exists() first, so that asking for a place does not itself create the location
    // service.
    const KRLocationService::PlaceMarkGeocoder geocoder =
        platform::Shared<KRLocationService>::exists() ? KRLocationService::sharedService().placeMarkGeocoder()
                                                      : KRLocationService::PlaceMarkGeocoder();
    if (!m_address.isEmpty() || !m_location || !geocoder) {
        handler(currentSiteInfo());
        return;
    }
    // The object may be deleted before the geocoder answers; the handler then gets the place as it
    // was when asked.
    QPointer<KRUserLocation> self(this);
    const SiteInfo asked = currentSiteInfo();
    geocoder(m_location->coordinate(), [self, handler, asked](const std::optional<KRPlaceMark> &place, const QString &error) {
        if (!self) {
            handler(asked);
            return;
        }
        if (error.isEmpty() && place)
            self->m_address = place->thoroughfare.isEmpty() ? place->name : place->thoroughfare;
        handler(self->currentSiteInfo());
    });
}
