// Sport records: the rows with isSportsRecord, totalled and listed by calendar unit.

#include "Tracks/Services/Store/TrackDataManager.h"

#include "Base/Dates/DateUtility.h"
#include "Platform/Foundation/Clock.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTrackStore)

using platform::FetchRequest;
using platform::ManagedObjectPtr;
using platform::Predicate;

namespace {

// Step bound used when the caller gives no cut-off date: rows with up to this many steps then
// match whatever their endTime is.
constexpr qint64 kStepsLimit = 9999999;
constexpr qint64 kWholeTable = std::numeric_limits<qint32>::max();

Predicate isSport() { return Predicate::equal(QStringLiteral("isSportsRecord"), true); }

// Units are positions in unitIndexKeys(): 0 weekSince, 2 daysSince, 3 monthSince, 4 yearSince.
// Position 1, hourSince, is refused. Check a unit here before calling at(unit), which needs an
// index within the list.
bool validUnit(int unit) { return unit == 0 || unit == 2 || unit == 3 || unit == 4; }

// The condition of one group's own keys and values.
Predicate groupPredicate(const QVariantMap &group, const QStringList &keys)
{
    Predicate predicate = isSport();
    for (const QString &key : keys)
        predicate = Predicate::equal(key, group.value(key)) && predicate;
    return predicate;
}

} // namespace

// The order is part of the contract: a unit number is used directly as an index into this list.
QStringList TrackDataManager::unitIndexKeys()
{
    return {QStringLiteral("weekSince"), QStringLiteral("hourSince"), QStringLiteral("daysSince"),
            QStringLiteral("monthSince"), QStringLiteral("yearSince")};
}

// Runs parallel to unitIndexKeys(). From position 1 on the keys go from fine to coarse, which lets
// groupKeysForUnit cut the list at the unit.
QStringList TrackDataManager::calendarKeys()
{
    return {QStringLiteral("weekth"), QStringLiteral("hour"), QStringLiteral("date"), QStringLiteral("month"),
            QStringLiteral("year")};
}

// Unit 2 gives date, month, year, daysSince; unit 3 gives month, year, monthSince; unit 4 gives
// year, yearSince. An invalid unit gives an empty list, which callers take as a refusal.
QStringList TrackDataManager::groupKeysForUnit(int unit)
{
    if (!validUnit(unit))
        return {};
    // The week stands apart because mid(0) would also bring in hour and date and split each week
    // into smaller groups.
    if (unit == 0)
        return {QStringLiteral("weekSince")};
    // The calendar keys from the unit's own on, then its index.
    return calendarKeys().mid(unit) << unitIndexKeys().at(unit);
}

// Lets the store do the adding: one dictionary per calendar unit, holding the group keys, five
// sums and a record count. The result is nullopt for a refused unit, a missing request or a failed
// fetch, so an empty list does not mean an error.
std::optional<QList<QVariantMap>> TrackDataManager::fetchAndSumSportDataByPredicate(
    const std::optional<Predicate> &predicate, int unit, StoreRange range, bool reverse)
{
    const QStringList groupKeys = groupKeysForUnit(unit);
    auto request = fetchRequest();
    if (groupKeys.isEmpty() || !request)
        return std::nullopt;
    auto lock = lockStore();
    QList<FetchRequest::Property> properties;
    for (const QString &key : groupKeys)
        properties.append(key);
    for (const char *column : {"totalMileage", "caloriesExhausted", "totalTime", "pausedTime", "stepCount"})
        properties.append(sumExpressionDescriptionForKeyPath(QString::fromLatin1(column)));
    properties.append(expressionDescriptionOfFuction(QStringLiteral("count:"), unitIndexKeys().at(unit)));
    // A given predicate replaces the sport condition instead of adding to it, so callers must
    // include isSport() themselves.
    request->setPredicate(predicate.value_or(isSport()));
    setUpFetch(*request, properties, QStringLiteral("timeStamp"), reverse);
    request->setPropertiesToGroupBy(groupKeys);
    // A location of kNSNotFound means no window. Otherwise offset and limit count groups, not
    // single records.
    if (range.location != kNSNotFound) {
        request->setFetchOffset(range.location);
        request->setFetchLimit(range.length);
    }
    QString error;
    auto totals = context()->executeDictionaryRequest(*request, &error);
    if (!totals) {
        qCWarning(lcTrackStore).noquote() << QStringLiteral("error:%1").arg(error);
        return std::nullopt;
    }
    return totals;
}

// Totals of the single unit whose index equals value, or nullopt when no record matches or the
// fetch fails.
std::optional<QVariantMap> TrackDataManager::sportsMilesAndCaloriesSumValueOfValue(quint64 value, int unit,
                                                                                   const std::optional<QDateTime> &before)
{
    if (!validUnit(unit))
        return std::nullopt;
    const QDateTime date = before.value_or(platform::Clock::now());
    // The two halves of the OR below work together. Without a cut-off, the step half admits rows
    // with up to 9999999 steps, even those ending later than now. With a cut-off the bound is 0,
    // so a later record with 3500 steps is left out while one with 0 steps still counts.
    const qint64 steps = before ? 0 : kStepsLimit;
    const Predicate predicate = isSport() && Predicate::equal(unitIndexKeys().at(unit), qint64(value))
                                && (Predicate::compare(QStringLiteral("endTime"), Predicate::Op::Less, date)
                                    || Predicate::compare(QStringLiteral("stepCount"), Predicate::Op::LessOrEqual, steps));
    const auto totals = fetchAndSumSportDataByPredicate(predicate, unit, {kNSNotFound, 0}, true);
    if (!totals || totals->isEmpty())
        return std::nullopt;
    return totals->first();
}

// One total for each unit that has matching records, with the same pairing of date and step bound
// as the single-unit method. A record ending exactly at the cut-off matches here.
std::optional<QList<QVariantMap>> TrackDataManager::sportsMilesAndCaloriesSumValueBasedOnUnit(
    int unit, StoreRange range, const std::optional<QDateTime> &before)
{
    const QDateTime date = before.value_or(platform::Clock::now());
    const qint64 steps = before ? 0 : kStepsLimit;
    const Predicate predicate = isSport()
                                && (Predicate::compare(QStringLiteral("endTime"), Predicate::Op::LessOrEqual, date)
                                    || Predicate::compare(QStringLiteral("stepCount"), Predicate::Op::LessOrEqual, steps));
    return fetchAndSumSportDataByPredicate(predicate, unit, range, true);
}

// Rows are filtered by calendar year before they are grouped, so with unit 0 a week that spans New
// Year is summed from this year's days only.
std::optional<QList<QVariantMap>> TrackDataManager::sportsMilesAndCaloriesSumValueBasedOnUnit(int unit, int year)
{
    return fetchAndSumSportDataByPredicate(isSport() && Predicate::equal(QStringLiteral("year"), qint64(year)), unit,
                                           {kNSNotFound, 0}, true);
}

// Smallest unit index among the sport records. kNSNotFound covers an invalid unit, an absent
// context, no records and a minimum that could not be read.
qint64 TrackDataManager::earlistSportsUnitValueOfType(int unit)
{
    if (!validUnit(unit) || !context())
        return kNSNotFound;
    const QString key = unitIndexKeys().at(unit);
    if (recordCountWithPredicate(isSport()) == 0)
        return kNSNotFound;
    return minVlueForKeyPath(key, QString::fromLatin1(DBTrackInfo::kEntityName), isSport()).value_or(kNSNotFound);
}

// Counts the units from the earliest record to the date, both ends included and empty units too:
// earliest 120 and date index 125 give 6. A date before the earliest record gives 0.
quint64 TrackDataManager::numberOfSportsUnitByType(int unit, const QDateTime &date)
{
    const qint64 earliest = earlistSportsUnitValueOfType(unit);
    if (earliest == kNSNotFound)
        return 0;
    const qint64 index = DateUtility::unitIndexSince2010WithType(date, unit);
    return index < earliest ? 0 : quint64(index - earliest + 1);
}

// Fetches one dictionary per distinct combination of keys. With reverse the window counts from the
// latest group; without it the groups come in ascending order, but the window is still measured
// from the end. No groups and a failed fetch both give nullopt.
std::optional<QList<QVariantMap>> TrackDataManager::groupsInWindow(const Predicate &predicate, const QStringList &keys,
                                                                   StoreRange range, bool reverse)
{
    auto request = fetchRequest();
    if (!request)
        return std::nullopt;
    QList<FetchRequest::Property> properties;
    for (const QString &key : keys)
        properties.append(key);
    setUpFetch(*request, properties, QString(), reverse);
    request->setPredicate(predicate);
    request->setPropertiesToGroupBy(keys);
    // The windowed rule of record lists, applied to the groups.
    request->setSortDescriptors({{QStringLiteral("timeStamp"), !reverse}});
    // Negative values become 0. Here kNSNotFound has no special meaning, unlike in
    // fetchAndSumSportDataByPredicate.
    qint64 offset = std::max<qint64>(range.location, 0);
    qint64 length = std::max<qint64>(range.length, 0);
    QString error;
    if (!reverse) {
        // Runs before offset and limit are set, because the total number of groups is needed to
        // turn an offset from the end into one from the start.
        FetchRequest all = *request;
        const auto every = context()->executeDictionaryRequest(all, &error);
        if (!every)
            return std::nullopt;
        const qint64 total = every->size();
        // With 10 groups, offset 0 and length 3 start at 7 and give the last three. Offset 8 and
        // length 3 would start at -1, so the else branch shortens the window to the 2 groups left,
        // from 0.
        const qint64 start = total - offset - length;
        if (start >= 0) {
            offset = start;
        } else {
            length = std::max<qint64>(total - offset, 0);
            offset = 0;
        }
    }
    if (length == 0)
        return std::nullopt;
    request->setFetchOffset(offset);
    request->setFetchLimit(length);
    auto groups = context()->executeDictionaryRequest(*request, &error);
    if (!groups) {
        qCWarning(lcTrackStore).noquote() << QStringLiteral("error:%1").arg(error);
        return std::nullopt;
    }
    if (groups->isEmpty())
        return std::nullopt;
    return groups;
}

// The range counts days that have records, not records: {0, 7} gives the seven latest such days.
// Each day's dictionary gains its records under "records".
std::optional<QList<QVariantMap>> TrackDataManager::dailySportsRecordInRange(StoreRange range,
                                                                             const std::optional<Predicate> &predicate)
{
    const QStringList dayKeys{QStringLiteral("year"), QStringLiteral("month"), QStringLiteral("date")};
    const auto days = groupsInWindow(predicate.value_or(isSport()), dayKeys, range, true);
    if (!days)
        return std::nullopt;
    QList<QVariantMap> lists;
    for (const QVariantMap &day : *days) {
        // The caller's predicate only chooses the days; the records are then fetched by year,
        // month and date alone. A day whose fetch gives nothing is skipped, so the list can be
        // shorter than the window.
        const auto records = trackInfoWithPredicate(groupPredicate(day, dayKeys), {0, kWholeTable}, true, true);
        if (!records)
            continue;
        QVariantMap entry = day;
        entry.insert(QStringLiteral("records"), QVariant::fromValue(*records));
        lists.append(entry);
    }
    return lists;
}

// Turns a totals dictionary back into the condition for its records. The first index key found
// decides, so a row with daysSince 3700 selects that day; a map with none of the four keys selects
// all sport records.
Predicate TrackDataManager::unitPredicate(const QVariantMap &unit)
{
    for (const char *key : {"daysSince", "weekSince", "monthSince", "yearSince"}) {
        const QString name = QString::fromLatin1(key);
        if (unit.contains(name))
            return isSport() && Predicate::equal(name, unit.value(name).toLongLong());
    }
    return isSport();
}

std::optional<QList<QVariantMap>> TrackDataManager::dailySportsRecordForStatisticUnit(const QVariantMap &unit,
                                                                                      StoreRange range)
{
    return dailySportsRecordInRange(range, unitPredicate(unit));
}

// Splits the records of one unit into weeks (0), days (2) or months (3); other values give
// nullopt. The groups come in ascending order, with the window measured from the latest.
std::optional<QList<QVariantMap>> TrackDataManager::sportsRecordForStatisticUnit(const QVariantMap &unit, StoreRange range,
                                                                                 int byUnit)
{
    QStringList keys;
    if (byUnit == 0)
        keys = {QStringLiteral("weekSince")};
    else if (byUnit == 2)
        keys = {QStringLiteral("date"), QStringLiteral("month"), QStringLiteral("year")};
    else if (byUnit == 3)
        keys = {QStringLiteral("month"), QStringLiteral("year")};
    else
        return std::nullopt;
    const auto groups = groupsInWindow(unitPredicate(unit), keys, range, false);
    if (!groups)
        return std::nullopt;
    QList<QVariantMap> lists;
    for (const QVariantMap &group : *groups) {
        // Only the group's keys are used here, not the unit's condition, so a week that runs past
        // the end of a month unit is listed whole.
        const auto records = trackInfoWithPredicate(groupPredicate(group, keys), {0, kWholeTable}, true, true);
        if (!records)
            continue;
        QVariantMap entry = group;
        entry.insert(QStringLiteral("records"), QVariant::fromValue(*records));
        lists.append(entry);
    }
    return lists;
}

// The sport bit is tested first and wins when both bits are set; with neither, fragmentId alone
// decides.
std::optional<KorvaTrackInfoList> TrackDataManager::sportsRecordByFragmentId(qint64 fragmentId, qint16 storeMark)
{
    Predicate predicate = Predicate::equal(QStringLiteral("fragmentId"), fragmentId);
    if (storeMark & KorvaTrackInfo::StoreMarkSport)
        predicate = isSport() && predicate;
    else if (storeMark & KorvaTrackInfo::StoreMarkTrack)
        predicate = Predicate::equal(QStringLiteral("isTrackRecord"), true) && predicate;
    return trackInfoWithPredicate(predicate, {0, kWholeTable}, false, false);
}

KorvaTrackInfoPtr TrackDataManager::lastSportInfo()
{
    auto request = fetchRequest();
    if (!request)
        return nullptr;
    request->setPredicate(isSport());
    const QList<ManagedObjectPtr> newest = resultWithFetchRequest(*request, {0, 1}, QStringLiteral("timeStamp"), true);
    return newest.isEmpty() ? nullptr : trackInfoFromDBTrack(newest.first());
}

// Drops the sport side of each record with a non-zero sportId: rows that are also tracks stay and
// lose the sport flag, the others are deleted. Returns true when there was nothing to do,
// otherwise whether the save succeeded.
bool TrackDataManager::removeAllBackedUpSportsWithUser(qint64 userId)
{
    // The record has no owner column, so every user's backed-up records go.
    Q_UNUSED(userId);
    auto request = fetchRequest();
    if (!request)
        return false;
    request->setPredicate(isSport() && Predicate::compare(QStringLiteral("sportId"), Predicate::Op::NotEqual, qint64(0)));
    auto lock = lockStore();
    settlePendingFileRemovals(false);
    bool changed = false;
    for (;;) {
        // Each page starts at 0 because handled rows no longer match the predicate; a moving
        // offset would skip rows. The loop relies on this to end: 120 rows come as 50, 50 and 20,
        // and the short page stops it.
        const QList<ManagedObjectPtr> page = resultWithFetchRequest(*request, {0, 50}, QString(), false);
        for (const ManagedObjectPtr &row : page) {
            changed = true;
            DBTrackInfo db(row);
            const KorvaTrackInfoPtr cached = cachedObjectForManagedObject<KorvaTrackInfo>(row);
            if (db.storeMark() & KorvaTrackInfo::StoreMarkTrack) {
                // The cached object must change along with the row, or it would go on reporting a
                // sport record.
                row->setValue(QStringLiteral("isSportsRecord"), false);
                if (cached)
                    cached->setStoreMark(qint16(cached->storeMark() & ~KorvaTrackInfo::StoreMarkSport));
                continue;
            }
            // Deleted by settlePendingFileRemovals once the removal is stored.
            if (!db.fileName().isEmpty())
                m_pendingFileRemovals.append(db.fileName());
            if (cached)
                m_pendingSummaryRemovals.append(cached);
            removeChaceForManagedObject(row);
            context()->deleteObject(row);
        }
        if (page.size() < 50)
            break;
    }
    if (!changed)
        return true;
    // Save first, then settle with the outcome, so that files are not removed for rows that are
    // still stored.
    const bool stored = saveOrForget();
    settlePendingFileRemovals(stored);
    return stored;
}

qint64 TrackDataManager::numberOfLocalSports()
{
    return recordCountWithPredicate(isSport());
}

// Only the zero-point records are counted by query; the others are the remainder. With 12 records
// and 5 without points, true gives 7.
qint64 TrackDataManager::numberOfLocalSportsWhichHasTrackRecord(bool hasTrackRecord)
{
    const qint64 withoutPoints = recordCountWithPredicate(isSport() && Predicate::equal(QStringLiteral("pointNum"), qint64(0)));
    return hasTrackRecord ? numberOfLocalSports() - withoutPoints : withoutPoints;
}
