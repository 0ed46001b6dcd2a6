/*
 * Passes a nearby search to the map-search kit and relays its answer to the delegate set at that
 * moment.
 */
#include "Core/Setting/WebServiceSettings.h"
#include "Navigation/Services/PlaceSearch/KRPoiSearch.h"


KRPoiSearch::KRPoiSearch() : m_kit(std::make_unique<MapSearchKit>(WebServiceSettings::mapSearchKey())) {}

bool KRPoiSearch::poiSearchNearBy(const KRNearbySearchOption &option)
{
    MapSearchKit::AroundRequest request;
    request.searchType = MapSearchKit::kSearchTypeAround;
    request.location = option.location;
    request.radius = option.radius;
    // The kit's offset takes the page size, and its page takes the index.
    request.offset = option.pageCapacity;
    request.page = option.pageIndex;
    request.keywords = option.keyword;
    m_kit->aroundSearch(request, [this](const KRPoiResultPtr &result, const std::optional<KRError> &error) {
        if (!m_delegate)
            return;
        // Any result accompanying an error is withheld.
        if (error)
            m_delegate->onGetPoiResult(this, nullptr, error);
        else
            m_delegate->onGetPoiResult(this, result, std::nullopt);
    });
    // True means only that the request was handed over; the outcome reaches the delegate.
    return true;
}
