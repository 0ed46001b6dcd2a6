#pragma once

#include "Navigation/Services/RouteSearch/KRRoutePlanOption.h"
#include "Navigation/Services/RouteSearch/KRRouteSearchResult.h"
#include "Navigation/Services/RouteSearch/MapSearchKit.h"

#include "Core/Network/KRError.h"

#include <memory>
#include <optional>

class KRRouteSearch;

// Both callbacks are optional. A walking search is answered through the walking callback and a
// driving search through the driving one, on success and on failure alike.
class KRRouteSearchDelegate
{
public:
    virtual ~KRRouteSearchDelegate() = default;
    virtual void onGetWalkingRouteResult(KRRouteSearch *, const KRRouteSearchResultPtr &, const std::optional<KRError> &) {}
    virtual void onGetDrivingRouteResult(KRRouteSearch *, const KRRouteSearchResultPtr &, const std::optional<KRError> &) {}
};

// Walking and driving routes between two WGS-84 points, through the map-search kit in
// GCJ-02, returned as WGS-84 lines. Main thread only.
class KRRouteSearch
{
public:
    KRRouteSearch() = default;

    bool walkingSearch(const KRWalkingRoutePlanOption &option);
    bool drivingSearch(const KRDrivingRoutePlanOption &option);

    // Not owned; the owner clears it before it goes away.
    KRRouteSearchDelegate *delegate() const { return m_delegate; }
    void setDelegate(KRRouteSearchDelegate *delegate) { m_delegate = delegate; }

    // The kit's answer as route lines (exposed for the route track builder and tests).
    static KRRouteSearchResultPtr resultFromResponse(const MapSearchKit::RouteResponse &response);

private:
    bool search(int searchType, const KRBaseRoutePlanOption &option);
    void answer(int searchType, const KRRouteSearchResultPtr &result, const std::optional<KRError> &error);

    std::unique_ptr<MapSearchKit> m_kit;
    KRRouteSearchDelegate *m_delegate = nullptr;
};

using KRRouteSearchPtr = std::shared_ptr<KRRouteSearch>;
