/*
 * Holds the position, time and number shared by point objects, and decides when two of them mean
 * the same point. The archive form is a map of named values that encode writes and decode reads
 * back, so the key strings of the two must stay equal. Keys absent from an archive decode to zero,
 * an empty tag or an invalid time.
 */
#include "Tracks/Services/Model/BasicPointData.h"

#include "Tracks/Services/Model/TrackArchive.h"

void BasicPointData::setCoordinate(const QGeoCoordinate &coordinate)
{
    setCoordinate(coordinate.latitude(), coordinate.longitude());
}

void BasicPointData::setCoordinate(double latitude, double longitude)
{
    m_latitude = latitude;
    m_longitude = longitude;
}

bool BasicPointData::isTheSameToPoint(const BasicPointData *other) const
{
    if (!other)
        return false;
    if (other == this)
        return true;
    // Number 0 means unnumbered and proves nothing. Differing numbers do not settle it either:
    // points 3 and 4 with one creation time and identical coordinates still match below.
    if (m_pointNum != 0 && m_pointNum == other->m_pointNum)
        return true;
    // Coordinates are compared exactly, without tolerance, and an invalid time cannot match.
    return m_createTime.isValid() && other->m_createTime == m_createTime && other->m_latitude == m_latitude
        && other->m_longitude == m_longitude;
}

void BasicPointData::copyPropertiesFromInstance(const BasicPointData &other)
{
    m_altitude = other.m_altitude;
    m_latitude = other.m_latitude;
    m_longitude = other.m_longitude;
    m_groupTag = other.m_groupTag;
    m_createTime = other.m_createTime;
    m_pointNum = other.m_pointNum;
    m_speed = other.m_speed;
}

QVariantMap BasicPointData::encode() const
{
    QVariantMap archive{{trackarchive::kClassKey, QString::fromLatin1(kArchiveClassName)},
                        {QStringLiteral("altitude"), m_altitude},
                        {QStringLiteral("latitude"), m_latitude},
                        {QStringLiteral("longitude"), m_longitude}};
    // Goes through the virtual groupTag(), so a subclass's override is what gets archived, while
    // decode fills the base field.
    trackarchive::putObject(archive, QStringLiteral("groupTag"), groupTag().isNull() ? QVariant() : QVariant(groupTag()));
    trackarchive::putObject(archive, QStringLiteral("createTime"), m_createTime.isValid() ? QVariant(m_createTime) : QVariant());
    archive.insert(QStringLiteral("pointNum"), m_pointNum);
    archive.insert(QStringLiteral("speed"), m_speed);
    return archive;
}

void BasicPointData::decode(const QVariantMap &archive)
{
    m_altitude = archive.value(QStringLiteral("altitude")).toDouble();
    m_latitude = archive.value(QStringLiteral("latitude")).toDouble();
    m_longitude = archive.value(QStringLiteral("longitude")).toDouble();
    m_groupTag = archive.value(QStringLiteral("groupTag")).toString();
    const QDateTime created = archive.value(QStringLiteral("createTime")).toDateTime();
    // Times are brought to UTC here, which changes their representation but not the instant.
    m_createTime = created.isValid() ? created.toUTC() : QDateTime();
    m_pointNum = archive.value(QStringLiteral("pointNum")).toLongLong();
    m_speed = archive.value(QStringLiteral("speed")).toDouble();
}
