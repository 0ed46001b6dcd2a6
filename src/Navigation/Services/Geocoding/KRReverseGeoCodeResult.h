#pragma once

#include "Navigation/Services/PlaceSearch/KRPoiInfo.h"

#include "Platform/Device/Location.h"

#include <QList>
#include <QString>

#include <memory>

// The request of the geocoding adapter: one WGS-84 point.
struct KRReverseGeoCodeOption
{
    platform::LocationCoordinate2D reverseGeoPoint;
};

// The administrative names and the street of an address.
struct KRAddressComponent
{
    QString streetNumberString;
    QString streetName;
    QString district;
    QString city;
    QString province;
};

using KRAddressComponentPtr = std::shared_ptr<KRAddressComponent>;

// The answer for one point: its address, the point itself (WGS-84, as asked) and the places
// around it, nearest first.
struct KRReverseGeoCodeResult
{
    KRAddressComponentPtr addressDetail;
    QString address;
    platform::LocationCoordinate2D location;
    QList<KRPoiInfoPtr> poiList;
};

using KRReverseGeoCodeResultPtr = std::shared_ptr<KRReverseGeoCodeResult>;
