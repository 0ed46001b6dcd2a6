/*
 * Converts on each read and write, so the stored point stays in GCJ-02 while callers see WGS-84.
 */
#include "Navigation/Services/PlaceSearch/MapSearchPoi.h"

#include "Map/Services/Location/KRLocationConverter.h"

platform::LocationCoordinate2D MapSearchPoi::pt() const
{
    return KRLocationConverter::gcj02ToWgs84(m_location);
}

void MapSearchPoi::setPt(const platform::LocationCoordinate2D &pt)
{
    m_location = KRLocationConverter::wgs84ToGcj02(pt);
}
