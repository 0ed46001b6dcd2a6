#pragma once

#include "Navigation/Services/PlaceSearch/KRPoiResult.h"
#include "Navigation/Services/PlaceSearch/KRPoiSearchOption.h"
#include "Navigation/Services/RouteSearch/MapSearchKit.h"

#include "Core/Network/KRError.h"

#include <memory>
#include <optional>

class KRPoiSearch;

class KRPoiSearchDelegate
{
public:
    virtual ~KRPoiSearchDelegate() = default;
    // A page of places or an error, never both.
    virtual void onGetPoiResult(KRPoiSearch *, const KRPoiResultPtr &, const std::optional<KRError> &) {}
};

// Places within a radius of a point, a page at a time, through the map-search kit. The
// option's location goes to the kit unchanged (GCJ-02); the places' points read as WGS-84.
class KRPoiSearch
{
public:
    KRPoiSearch();

    KRPoiSearchDelegate *delegate() const { return m_delegate; }
    void setDelegate(KRPoiSearchDelegate *delegate) { m_delegate = delegate; }

    bool poiSearchNearBy(const KRNearbySearchOption &option);

private:
    std::unique_ptr<MapSearchKit> m_kit;
    KRPoiSearchDelegate *m_delegate = nullptr;
};
