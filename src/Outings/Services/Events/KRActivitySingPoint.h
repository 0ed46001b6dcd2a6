#pragma once

#include "Platform/Device/Location.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

class KRActivitySingPoint;
using KRActivitySingPointPtr = std::shared_ptr<KRActivitySingPoint>;

// One sign-in point (checkpoint) of an event group, with the user's own sign-in at it. Points
// are shared by reference: a screen that signs one in changes the point the store's event holds.
class KRActivitySingPoint
{
public:
    KRActivitySingPoint() = default;

    // One element of an event's "points" (or of a group's "signInPoint" list).
    static KRActivitySingPointPtr initWithDict(const QVariantMap &dictionary);
    static KRActivitySingPointPtr initWithCoder(const QVariantMap &archive);
    QVariantMap encodeWithCoder() const;

    // Signed exactly when it has a sign-in time.
    bool isSigned() const { return signTime.isValid(); }
    // The location-object interface: a checkpoint has no speed and no fix time.
    double speed() const { return 0; }
    QDateTime timestamp() const { return {}; }

    platform::LocationCoordinate2D coordinate;
    qint64 pointID = 0;
    QString name;
    QDateTime signTime; // invalid: not signed yet
    quint32 signRank = 0; // 0 while the server has not ranked the sign-in
    QString subGroup;
    qint64 trackId = 0;
    qint64 groupId = 0;
    qint32 distanceToFirstPoint = 0; // metres along the route from the first point
    double altitude = 0;             // not archived
};

// The archive form of a point list (the store keeps it in "signPoints").
QVariantList encodeSignPoints(const QList<KRActivitySingPointPtr> &points);
QList<KRActivitySingPointPtr> decodeSignPoints(const QVariant &archive);
