/*
 * Turns sign-in points into and out of maps. A server element enters through initWithDict; the
 * store's form is written by encodeWithCoder and read by initWithCoder. The two forms use
 * different keys ("latitude" against "lat", "hisPointId" against "pointID"), so a map of one kind
 * must not go to the other reader. The list functions apply the archive pair to an event's whole
 * point list.
 */
#include "Outings/Services/Events/KRActivitySingPoint.h"

#include "Base/Extensions/VariantMapUtility.h"

namespace {

// Wire times are milliseconds; whole seconds only, so 999 ms never carries to the next second.
QDateTime pointSignTimeFromMilliseconds(qint64 milliseconds)
{
    // Only an exact 0 gives the invalid time that isSigned() reads as not signed; 1500 gives
    // second 1.
    return milliseconds != 0 ? QDateTime::fromSecsSinceEpoch(milliseconds / 1000, Qt::UTC) : QDateTime();
}

} // namespace

KRActivitySingPointPtr KRActivitySingPoint::initWithDict(const QVariantMap &d)
{
    auto point = std::make_shared<KRActivitySingPoint>();
    // The server's coordinates are read at single precision, as the record always did.
    point->coordinate = {double(floatValueForKey(d, QStringLiteral("latitude"))),
                         double(floatValueForKey(d, QStringLiteral("longitude")))};
    // Lives only as long as this object: the archive has no key for it, so a point read back has
    // altitude 0.
    point->altitude = double(floatValueForKey(d, QStringLiteral("altitude")));
    point->pointID = longLongValueForKey(d, QStringLiteral("hisPointId"));
    point->name = stringForKey(d, QStringLiteral("name"));
    point->signTime = pointSignTimeFromMilliseconds(longLongValueForKey(d, QStringLiteral("signInTime")));
    point->signRank = quint32(intValueForKey(d, QStringLiteral("ranking")));
    point->subGroup = stringForKey(d, QStringLiteral("activityGroup"));
    point->trackId = longLongValueForKey(d, QStringLiteral("trackId"));
    point->groupId = longLongValueForKey(d, QStringLiteral("groupId"));
    point->distanceToFirstPoint = intValueForKey(d, QStringLiteral("distanceToFirstPoint"));
    return point;
}

KRActivitySingPointPtr KRActivitySingPoint::initWithCoder(const QVariantMap &a)
{
    auto point = std::make_shared<KRActivitySingPoint>();
    point->coordinate = {a.value(QStringLiteral("lat")).toDouble(), a.value(QStringLiteral("lng")).toDouble()};
    point->pointID = a.value(QStringLiteral("pointID")).toLongLong();
    point->name = a.value(QStringLiteral("name")).toString();
    const QDateTime time = a.value(QStringLiteral("signTime")).toDateTime();
    // A missing or unreadable time must stay invalid, or the point would count as signed. Valid
    // ones are brought to UTC, as initWithDict delivers them.
    point->signTime = time.isValid() ? time.toUTC() : QDateTime();
    point->signRank = a.value(QStringLiteral("signRank")).toUInt();
    point->subGroup = a.value(QStringLiteral("subGroup")).toString();
    point->trackId = a.value(QStringLiteral("trackId")).toLongLong();
    point->groupId = a.value(QStringLiteral("groupId")).toLongLong();
    point->distanceToFirstPoint = a.value(QStringLiteral("distanceToFirstPoint")).toInt();
    return point;
}

QVariantMap KRActivitySingPoint::encodeWithCoder() const
{
    // Each key must match the one initWithCoder reads; a mismatch raises no error, the field just
    // comes back as 0 or empty.
    QVariantMap a{
        {QStringLiteral("lat"), coordinate.latitude},
        {QStringLiteral("lng"), coordinate.longitude},
        {QStringLiteral("pointID"), pointID},
        {QStringLiteral("signRank"), signRank},
        {QStringLiteral("trackId"), trackId},
        {QStringLiteral("groupId"), groupId},
        {QStringLiteral("distanceToFirstPoint"), distanceToFirstPoint},
    };
    // Tests for null, not empty: an empty name is archived, while a null one is left out and comes
    // back null.
    if (!name.isNull())
        a.insert(QStringLiteral("name"), name);
    if (signTime.isValid())
        a.insert(QStringLiteral("signTime"), signTime);
    if (!subGroup.isNull())
        a.insert(QStringLiteral("subGroup"), subGroup);
    return a;
}

QVariantList encodeSignPoints(const QList<KRActivitySingPointPtr> &points)
{
    QVariantList list;
    // Null entries are dropped, so the archive can be shorter than the list: three entries with
    // one null give two maps.
    for (const KRActivitySingPointPtr &point : points)
        if (point)
            list.append(point->encodeWithCoder());
    return list;
}

QList<KRActivitySingPointPtr> decodeSignPoints(const QVariant &archive)
{
    QList<KRActivitySingPointPtr> points;
    // Anything that isn't a map is skipped, and a missing archive yields an empty list. The points
    // are new objects, not shared with those that were encoded.
    for (const QVariant &item : archive.toList())
        if (item.typeId() == QMetaType::QVariantMap)
            points.append(KRActivitySingPoint::initWithCoder(item.toMap()));
    return points;
}
