/*
 * Keeps the experience records of each user as a list in the user defaults and grants points for
 * new interest points up to a daily limit. A grant first sums what the user already got during the
 * current local day, then appends a record with what still fits. The reading and the writing side
 * share the key and the field names, which have to stay in step.
 */
#include "Points/Editor/PointExperienceLedger.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"

namespace {

QString keyFor(qint64 userId)
{
    return QStringLiteral("pointExperience-%1").arg(userId);
}

} // namespace

QList<PointExperienceLedger::Record> PointExperienceLedger::recordsOfUser(qint64 userId)
{
    QList<Record> records;
    // A field missing from a stored entry reads as 0 or false instead of dropping the record.
    for (const QVariant &entry : platform::UserDefaults::standardUserDefaults().arrayForKey(keyFor(userId))) {
        const QVariantMap map = entry.toMap();
        records.append({map.value(QStringLiteral("value")).toLongLong(), map.value(QStringLiteral("type")).toLongLong(),
                        map.value(QStringLiteral("subType")).toLongLong(),
                        QDateTime::fromMSecsSinceEpoch(map.value(QStringLiteral("time")).toLongLong(), Qt::UTC),
                        map.value(QStringLiteral("isUpload")).toBool(), userId});
    }
    return records;
}

qint64 PointExperienceLedger::sumValueForType(qint64 type, qint64 subType, const QDateTime &from, const QDateTime &to,
                                              qint64 userId)
{
    qint64 sum = 0;
    for (const Record &record : recordsOfUser(userId)) {
        // The start is exclusive and the end inclusive; a subType of -1 matches every subtype.
        if (record.type == type && (subType == -1 || record.subType == subType) && record.time > from && record.time <= to)
            sum += record.value;
    }
    return sum;
}

void PointExperienceLedger::saveExp(const Record &record)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    // The list is stored as one value, so it is read, extended and written back whole to keep the
    // earlier records.
    QVariantList list = defaults.arrayForKey(keyFor(record.userId));
    list.append(QVariantMap{{QStringLiteral("value"), record.value},
                            {QStringLiteral("type"), record.type},
                            {QStringLiteral("subType"), record.subType},
                            {QStringLiteral("time"), record.time.toMSecsSinceEpoch()},
                            {QStringLiteral("isUpload"), record.isUpload}});
    defaults.setObject(list, keyFor(record.userId));
}

void PointExperienceLedger::experienceOfAddInterestPoint(qint64 userId)
{
    if (userId == 0)
        return;
    const QDateTime now = platform::Clock::now();
    // The device's day, as the user sees it.
    const QDateTime local = now.toLocalTime();
    const QDateTime dayStart = QDateTime(local.date(), QTime(0, 0)).toUTC();
    const QDateTime dayEnd = dayStart.addDays(1);
    // The lower bound is exclusive, so it is moved back by 1 ms to count a record made exactly at
    // midnight.
    const qint64 sum = sumValueForType(kNewInterestPointType, -1, dayStart.addMSecs(-1), dayEnd, userId);
    if (sum > kDailyLimit - 1)
        return;
    // Grants only what is left for the day: if 3 points remained and a new point were worth 5, 3
    // would be saved.
    saveExp({qMin(kPointsPerNewPoint, kDailyLimit - sum), kNewInterestPointType, 0, now, false, userId});
}
