#pragma once

#include "Platform/Device/Location.h"

#include <QString>

#include <optional>

// A page of places near a point. location is handed to the map-search kit as it is: GCJ-02.
struct KRBasePoiSearchOption
{
    std::optional<QString> keyword;
    qint32 pageIndex = 0;
    qint32 pageCapacity = 10;
};

struct KRNearbySearchOption : KRBasePoiSearchOption
{
    platform::LocationCoordinate2D location;
    qint32 radius = 1000;
};
