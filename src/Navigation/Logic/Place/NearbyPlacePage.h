#pragma once

#include "Platform/Device/Location.h"

#include <QString>

#include <memory>
#include <optional>

class KRPoiSearch;
class KRPoiSearchDelegate;

// Asks for one page of the places within radius of gps (WGS-84), by keyword when there is one.
// Each request gets a fresh adapter in search, so the one it replaces drops its answer; page is
// noted in pageIndex before the request goes out, for a reply that comes at once.
void requestNearbyPlacePage(std::unique_ptr<KRPoiSearch> &search, qint32 &pageIndex, KRPoiSearchDelegate *delegate,
                            const platform::LocationCoordinate2D &gps, qint32 page, qint32 pageCapacity, qint32 radius,
                            const std::optional<QString> &keyword);
