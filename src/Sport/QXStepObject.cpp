/*
 * Converts a step piece to a variant map and back for archiving. encode() and decode() share the
 * key names, so a key changed in one must be changed in the other, and maps already stored keep
 * the old name. Times are held in UTC on both ways.
 */
#include "Sport/QXStepObject.h"

namespace {

QVariant dateOrNothing(const QDateTime &date) { return date.isValid() ? QVariant(date.toUTC()) : QVariant(); }

// A missing or unreadable time becomes an invalid QDateTime, which encode() in turn leaves out of
// the map.
QDateTime utc(const QVariant &value)
{
    const QDateTime date = value.toDateTime();
    return date.isValid() ? date.toUTC() : QDateTime();
}

} // namespace

// Mileage and calories are cut to single precision, so 0.1 comes back as about 0.1000000015. Code
// that compares a decoded piece with its source must allow for that.
QVariantMap QXStepObject::encode() const
{
    QVariantMap map{{QStringLiteral("stepCount"), m_stepCount},
                    {QStringLiteral("totalTime"), m_totalTime},
                    {QStringLiteral("pauseTime"), m_pauseTime},
                    {QStringLiteral("totalMileage"), double(float(m_totalMileage))},
                    {QStringLiteral("caloriesExhausted"), double(float(m_caloriesExhausted))},
                    {QStringLiteral("serverId"), m_serverId},
                    {QStringLiteral("ownerId"), m_ownerId}};
    if (m_startTime.isValid())
        map.insert(QStringLiteral("startTime"), dateOrNothing(m_startTime));
    if (m_endTime.isValid())
        map.insert(QStringLiteral("endTime"), dateOrNothing(m_endTime));
    return map;
}

// Missing keys do not fail: numbers become 0 and times invalid, so an empty map yields an empty
// piece, not null.
QXStepObjectPtr QXStepObject::decode(const QVariantMap &archive)
{
    auto piece = create();
    piece->m_stepCount = archive.value(QStringLiteral("stepCount")).toLongLong();
    piece->m_totalTime = archive.value(QStringLiteral("totalTime")).toLongLong();
    piece->m_pauseTime = archive.value(QStringLiteral("pauseTime")).toLongLong();
    piece->m_totalMileage = archive.value(QStringLiteral("totalMileage")).toDouble();
    piece->m_caloriesExhausted = archive.value(QStringLiteral("caloriesExhausted")).toDouble();
    piece->m_serverId = archive.value(QStringLiteral("serverId")).toLongLong();
    piece->m_ownerId = archive.value(QStringLiteral("ownerId")).toLongLong();
    piece->m_startTime = utc(archive.value(QStringLiteral("startTime")));
    piece->m_endTime = utc(archive.value(QStringLiteral("endTime")));
    return piece;
}
