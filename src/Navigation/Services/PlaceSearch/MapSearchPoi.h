#pragma once

#include "Navigation/Services/PlaceSearch/KRPoiInfo.h"

// A place as the map-search kit returns it: its location in GCJ-02, its kind never set.
// Read and written through the place operations, the point is WGS-84.
class MapSearchPoi : public KRPoiInfo
{
public:
    platform::LocationCoordinate2D location() const { return m_location; }
    void setLocation(const platform::LocationCoordinate2D &location) { m_location = location; }

    qint32 epoitype() const override { return 0; }
    void setEpoitype(qint32) override {}
    platform::LocationCoordinate2D pt() const override;
    void setPt(const platform::LocationCoordinate2D &pt) override;

private:
    platform::LocationCoordinate2D m_location;
};
