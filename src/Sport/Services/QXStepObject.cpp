/*
 * Converts a step piece between its in-memory form and two keyed forms. encode and decode serve
 * the local archive, with dates as UTC values and times in seconds; initWithDict and
 * convertToUploadInfo serve the server, with other key names and times in milliseconds. The two
 * key sets do not mix: steps are "stepCount" in the archive and "step" on the server.
 */
#include "Sport/Services/QXStepObject.h"

namespace {

QVariant dateOrNothing(const QDateTime &date) { return date.isValid() ? QVariant(date.toUTC()) : QVariant(); }

QDateTime utc(const QVariant &value)
{
    const QDateTime date = value.toDateTime();
    return date.isValid() ? date.toUTC() : QDateTime();
}

} // namespace

// Narrowing to float and back changes the digits: 0.1 is archived as about 0.1000000015. Invalid
// dates are left out, and storeID is not archived, so a decoded piece is not tied to a stored row.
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

// Missing keys are harmless: numbers become 0 and dates become invalid.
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

namespace {

// Only a missing or null value means no date; a 0 is read as the start of 1970.
QDateTime fromMilliseconds(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(value.toLongLong(), Qt::UTC);
}

qint64 milliseconds(const QDateTime &date) { return date.isValid() ? date.toMSecsSinceEpoch() : 0; }

} // namespace

QXStepObjectPtr QXStepObject::initWithDict(const QVariant &dict)
{
    if (dict.typeId() != QMetaType::QVariantMap && dict.typeId() != QMetaType::QVariantHash)
        return nullptr;
    const QVariantMap map = dict.toMap();
    if (map.isEmpty())
        return nullptr;
    // pauseTime and ownerId are not read from the reply and stay 0.
    auto piece = create();
    piece->m_startTime = fromMilliseconds(map.value(QStringLiteral("startTime")));
    piece->m_endTime = fromMilliseconds(map.value(QStringLiteral("endTime")));
    piece->m_stepCount = map.value(QStringLiteral("step")).toLongLong();
    piece->m_totalMileage = map.value(QStringLiteral("distance")).toFloat();
    piece->m_caloriesExhausted = map.value(QStringLiteral("caloria")).toFloat();
    // Milliseconds to whole seconds, truncated toward zero.
    piece->m_totalTime = map.value(QStringLiteral("totalTime")).toLongLong() / 1000;
    piece->m_serverId = map.value(QStringLiteral("serverId")).toLongLong();
    return piece;
}

QVariantMap QXStepObject::convertToUploadInfo() const
{
    if (!m_endTime.isValid())
        return {};
    // A measured time of 90 s is sent as 90000. With none measured, a piece from 10:00 to 10:05
    // sends its span, 300000. The date is the local day of the end, so a walk from 23:50 to 00:10
    // belongs to the second day.
    const qint64 start = milliseconds(m_startTime);
    const qint64 end = milliseconds(m_endTime);
    // Pieces that never measured their moving time count the whole span.
    const qint64 total = m_totalTime >= 1 ? m_totalTime * 1000 : end - start;
    return {{QStringLiteral("date"), m_endTime.toLocalTime().toString(QStringLiteral("yyyyMMdd"))},
            {QStringLiteral("startTime"), start},
            {QStringLiteral("endTime"), end},
            {QStringLiteral("step"), m_stepCount},
            {QStringLiteral("distance"), m_totalMileage},
            {QStringLiteral("caloria"), m_caloriesExhausted},
            {QStringLiteral("totalTime"), total},
            {QStringLiteral("serverId"), qint64(0)}};
}

void QXStepObject::assignPropertiesByNewStepObjc(const QXStepObjectPtr &other)
{
    if (!other || other.get() == this)
        return;
    // The whole-object copy also overwrites storeID, so it is kept aside and put back. Without
    // that, this piece would point at the other one's stored row.
    const platform::ObjectId keep = m_storeID;
    *this = *other;
    m_storeID = keep;
}
