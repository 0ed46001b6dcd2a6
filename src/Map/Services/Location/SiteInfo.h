#pragma once

#include "Platform/Device/Location.h"

#include <QString>

// A position as posts and outings carry it: a WGS-84 coordinate and an altitude in metres.
struct Pos
{
    platform::LocationCoordinate2D coordinate = platform::kLocationCoordinate2DInvalid;
    double altitude = 0;
    friend bool operator==(const Pos &, const Pos &) = default;
};

// The place of a post or an outing: a name (may be empty) and its position.
struct SiteInfo
{
    QString siteName;
    Pos pos;
    friend bool operator==(const SiteInfo &, const SiteInfo &) = default;
};

// What a reverse geocoder says of a point: the street, and the place's own name.
struct KRPlaceMark
{
    QString thoroughfare;
    QString name;
};
