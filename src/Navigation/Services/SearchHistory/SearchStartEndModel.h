#pragma once

#include "Platform/Device/Location.h"

#include <QString>
#include <QVariantMap>

class SettingManager;

// A place used as the start or end of a start and end track search. The coordinate is
// always WGS-84: places of the geocoding reply are converted from the service's BD-09 when
// they are read, so the history and the server get GPS positions.
struct SearchStartEndModel
{
    QString name;
    QString address;
    platform::LocationCoordinate2D coordinate{0, 0};
    qint64 updateTime = 0; // milliseconds since 1970

    // One place of a reverse-geocoding reply: "name", "addr", "point" {"x" longitude, "y"
    // latitude} in BD-09; the time is now.
    static SearchStartEndModel initWithDictionary(const QVariantMap &dictionary);
    // A place known only by its WGS-84 coordinate: named by the coordinate written in the
    // coordinate format settings keep, with the address given; the time is now.
    static SearchStartEndModel atCoordinate(const platform::LocationCoordinate2D &coordinate, const QString &address,
                                            const SettingManager &settings);

    friend bool operator==(const SearchStartEndModel &, const SearchStartEndModel &) = default;
};
