/*
 * Starts one page of a search around a GPS position, converting it to a map coordinate and
 * replacing the caller's search object with a new one.
 */
#include "Navigation/Logic/Place/NearbyPlacePage.h"

#include "Map/Services/Location/KRLocationConverter.h"
#include "Navigation/Services/PlaceSearch/KRPoiSearch.h"
#include "Navigation/Services/PlaceSearch/KRPoiSearchOption.h"

void requestNearbyPlacePage(std::unique_ptr<KRPoiSearch> &search, qint32 &pageIndex, KRPoiSearchDelegate *delegate,
                            const platform::LocationCoordinate2D &gps, qint32 page, qint32 pageCapacity, qint32 radius,
                            const std::optional<QString> &keyword)
{
    KRNearbySearchOption option;
    option.location = KRLocationConverter::mapCoordinateFromGpsCoordinate(gps, 1);
    option.pageIndex = page;
    option.pageCapacity = pageCapacity;
    option.radius = radius;
    option.keyword = keyword;
    search = std::make_unique<KRPoiSearch>();
    search->setDelegate(delegate);
    // Stored before the search starts, so a delegate called from within it already finds the new
    // page.
    pageIndex = page;
    search->poiSearchNearBy(option);
}
