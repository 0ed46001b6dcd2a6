/*
 * Keeps step pieces as rows of one entity in the shared store and answers sums, ranges, first and
 * last pieces and pending uploads from them. writeStepObject and stepObjectFromRecord translate
 * between a piece and its row, and the piece's storeID ties the two together, so a second save
 * updates the row instead of adding one. Writes take the store lock, change records in the
 * context, save once, and only then set storeID and the cache. Calendar columns written with each
 * row carry the grouped queries. serverId tells uploaded pieces from those still to send, and
 * ownerId 0 marks a row without an owner.
 */
#include "Sport/Services/QXStepDataManager.h"

#include "Base/Dates/DateUtility.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Sport/Services/SportAccount.h"

#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcStepStore, "pendari.sport.steps")

using platform::AttributeDescription;
using platform::column;
using platform::AttributeType;
using platform::EntityDescription;
using platform::FetchRequest;
using platform::ManagedObjectPtr;
using platform::Predicate;

namespace {

const QString kEntity = QString::fromLatin1(QXStepDataManager::kEntityName);
constexpr int kDeleteBatch = 50;

// Predicates, group keys and setValue() calls name these columns by string, so a renamed column
// has to be renamed in all of them. The calendar columns from date to weekth are derived from the
// end time in writeStepObject.
EntityDescription makeEntity()
{
    using T = AttributeType;
    return {kEntity,
            {column("startTime", T::Date, true), column("endTime", T::Date, true), column("stepCount", T::Integer),
             column("totalMileage", T::Double), column("caloriesExhausted", T::Double),
             column("totalTime", T::Integer), column("pauseTime", T::Integer), column("serverId", T::Integer, true),
             column("date", T::Integer), column("month", T::Integer), column("year", T::Integer),
             column("daysSince", T::Integer, true), column("weekSince", T::Integer, true),
             column("monthSince", T::Integer), column("yearSince", T::Integer), column("weekth", T::Integer),
             column("dayOfWeek", T::Integer), column("ownerId", T::Integer, true)}};
}

// Units follow the positions in indexKeyOfUnit: 0 is the week, 2 the day, 3 the month, 4 the year.
// Unit 1 is the hour, for which the entity has no column, so the grouped queries refuse it.
bool validUnit(int unit) { return unit == 0 || unit == 2 || unit == 3 || unit == 4; }

// Takes only pieces lying wholly inside the span, both ends included. A piece from 09:50 to 10:10
// is found neither by 09:00 to 10:00 nor by 10:00 to 11:00, so adjoining spans can miss a piece
// that crosses their border.
Predicate between(const QDateTime &from, const QDateTime &to)
{
    return Predicate::compare(QStringLiteral("startTime"), Predicate::Op::GreaterOrEqual, from.toUTC())
           && Predicate::compare(QStringLiteral("endTime"), Predicate::Op::LessOrEqual, to.toUTC());
}

// An invalid date becomes a null value, which stepObjectFromRecord turns back into an invalid
// QDateTime.
QVariant dateValue(const QDateTime &date) { return date.isValid() ? QVariant(date.toUTC()) : QVariant(); }

} // namespace

const EntityDescription &QXStepDataManager::entityDescription()
{
    static const EntityDescription entity = makeEntity();
    return entity;
}

void QXStepDataManager::declareEntity()
{
    static std::once_flag once;
    std::call_once(once, [] { DataBaseManager::declareEntity(SharedStore, entityDescription()); });
}

QXStepDataManager::QXStepDataManager() { declareEntity(); }

QString QXStepDataManager::indexKeyOfUnit(int unit)
{
    static const QStringList keys = {QStringLiteral("weekSince"), QStringLiteral("hourSince"),
                                     QStringLiteral("daysSince"), QStringLiteral("monthSince"),
                                     QStringLiteral("yearSince")};
    return unit >= 0 && unit < keys.size() ? keys.at(unit) : QString();
}

QStringList QXStepDataManager::groupKeysOfUnit(int unit)
{
    static const QStringList names = {QStringLiteral("weekth"), QStringLiteral("hour"), QStringLiteral("date"),
                                      QStringLiteral("month"), QStringLiteral("year")};
    if (!validUnit(unit))
        return {};
    if (unit == 0)
        return {QStringLiteral("weekSince")};
    // mid(unit) keeps the calendar names from the unit upwards: unit 2 gives date, month, year and
    // daysSince, unit 4 gives year and yearSince. The result rows thus carry the calendar figures
    // along with the running index.
    return names.mid(unit) << indexKeyOfUnit(unit);
}

// Rows with ownerId 0 belong to no account and match for whoever asks, so pieces stored without an
// owner enter that user's sums and uploads. Asked with 0, they are the only ones that match.
Predicate QXStepDataManager::ownedBy(qint64 ownerId)
{
    if (ownerId == 0)
        return Predicate::equal(QStringLiteral("ownerId"), qint64(0));
    return Predicate::in(QStringLiteral("ownerId"), {qint64(0), ownerId});
}

void QXStepDataManager::writeStepObject(const QXStepObject &piece, const ManagedObjectPtr &record)
{
    const QDateTime end = piece.endTime();
    record->setValue(QStringLiteral("endTime"), dateValue(end));
    record->setValue(QStringLiteral("stepCount"), piece.stepCount());
    record->setValue(QStringLiteral("startTime"), dateValue(piece.startTime()));
    record->setValue(QStringLiteral("totalMileage"), piece.totalMileage());
    record->setValue(QStringLiteral("caloriesExhausted"), piece.caloriesExhausted());
    record->setValue(QStringLiteral("totalTime"), piece.totalTime());
    record->setValue(QStringLiteral("pauseTime"), piece.pauseTime());
    record->setValue(QStringLiteral("serverId"), piece.serverId());
    record->setValue(QStringLiteral("ownerId"), piece.ownerId());
    if (!end.isValid())
        return;
    // A piece belongs to the day, week, month and year in which it ended: one from 23:50 to 00:10
    // counts wholly for the second day. These columns are stored and not computed on reading, so a
    // changed end time has to pass through here to keep them right.
    const QDate day = DateUtility::datePart(end);
    record->setValue(QStringLiteral("date"), day.day());
    record->setValue(QStringLiteral("month"), day.month());
    record->setValue(QStringLiteral("year"), day.year());
    record->setValue(QStringLiteral("daysSince"), DateUtility::unitIndexSince2010WithType(end, DateUtility::DayUnit));
    record->setValue(QStringLiteral("weekSince"),
                     DateUtility::unitIndexSince2010WithType(end, DateUtility::WeekOfYearUnit));
    record->setValue(QStringLiteral("monthSince"), DateUtility::unitIndexSince2010WithType(end, DateUtility::MonthUnit));
    record->setValue(QStringLiteral("yearSince"), DateUtility::unitIndexSince2010WithType(end, DateUtility::YearUnit));
    record->setValue(QStringLiteral("weekth"), DateUtility::weekthOfTheYear(end));
}

QXStepObjectPtr QXStepDataManager::stepObjectFromRecord(const ManagedObjectPtr &record)
{
    auto piece = QXStepObject::create();
    auto date = [&](const char *key) {
        const QDateTime value = record->value(QString::fromLatin1(key)).toDateTime();
        return value.isValid() ? value.toUTC() : QDateTime();
    };
    piece->setStartTime(date("startTime"));
    piece->setEndTime(date("endTime"));
    piece->setStepCount(record->value(QStringLiteral("stepCount")).toLongLong());
    // Mileage and calories are kept to single precision, as the archive keeps them.
    piece->setTotalMileage(float(record->value(QStringLiteral("totalMileage")).toDouble()));
    piece->setCaloriesExhausted(float(record->value(QStringLiteral("caloriesExhausted")).toDouble()));
    piece->setTotalTime(record->value(QStringLiteral("totalTime")).toLongLong());
    piece->setPauseTime(record->value(QStringLiteral("pauseTime")).toLongLong());
    piece->setServerId(record->value(QStringLiteral("serverId")).toLongLong());
    piece->setOwnerId(record->value(QStringLiteral("ownerId")).toLongLong());
    piece->setStoreID(record->objectID());
    return piece;
}

// A storeID whose row has since been deleted falls through to an insert, so the piece is stored
// under a new row instead of being lost. The record is only pending until the caller saves.
ManagedObjectPtr QXStepDataManager::recordForPiece(const QXStepObjectPtr &piece)
{
    if (!piece->storeID().isNull()) {
        if (auto existing = context()->existingObjectWithID(piece->storeID()))
            return existing;
    }
    return context()->insertNewObject(kEntity);
}

bool QXStepDataManager::isSamePiece(const QXStepObject &stored, const QXStepObject &server)
{
    // The server keeps the milliseconds it was sent; a second either side allows for a
    // store that keeps whole seconds.
    auto near = [](const QDateTime &a, const QDateTime &b) { return a.isValid() && b.isValid() && qAbs(a.msecsTo(b)) < 1000; };
    return stored.stepCount() == server.stepCount() && near(stored.startTime(), server.startTime())
           && near(stored.endTime(), server.endTime());
}

// Finds the row a piece from the server already has, first by server id, then by step count and
// times among rows that have no id yet. The piece needs a serverId above 0: with 0 the first query
// would match an arbitrary unsent row.
ManagedObjectPtr QXStepDataManager::storedRecordOfServerPiece(const QXStepObject &piece)
{
    auto byId = fetchRequestWithEntityName(kEntity);
    if (!byId)
        return nullptr;
    byId->setPredicate(Predicate::equal(QStringLiteral("serverId"), piece.serverId()));
    byId->setFetchLimit(1);
    if (const auto rows = context()->executeFetchRequest(*byId); rows && !rows->isEmpty())
        return rows->first();
    if (!piece.startTime().isValid() || !piece.endTime().isValid())
        return nullptr;
    // The piece this device uploaded and never heard the id of.
    auto unsent = fetchRequestWithEntityName(kEntity);
    if (!unsent)
        return nullptr;
    const QString serverId = QStringLiteral("serverId");
    const auto around = [](const QString &key, const QDateTime &at) {
        // The open interval of a second either side is the rule of isSamePiece put into the query:
        // a start stored as 10:00:00.000 matches a server start of 10:00:00.999 but not one of
        // 10:00:01.000.
        return Predicate::compare(key, Predicate::Op::Greater, at.toUTC().addMSecs(-1000))
               && Predicate::compare(key, Predicate::Op::Less, at.toUTC().addMSecs(1000));
    };
    unsent->setPredicate(Predicate::compare(serverId, Predicate::Op::LessOrEqual, qint64(0))
                         && Predicate::compare(serverId, Predicate::Op::NotEqual, kReservedServerId)
                         && Predicate::equal(QStringLiteral("stepCount"), piece.stepCount())
                         && around(QStringLiteral("startTime"), piece.startTime())
                         && around(QStringLiteral("endTime"), piece.endTime()) && ownedBy(piece.ownerId()));
    unsent->setFetchLimit(1);
    if (const auto rows = context()->executeFetchRequest(*unsent); rows && !rows->isEmpty())
        return rows->first();
    return nullptr;
}

bool QXStepDataManager::saveStepInfo(const QXStepObjectPtr &piece)
{
    if (!piece || !context())
        return false;
    auto lock = lockStore();
    auto record = recordForPiece(piece);
    if (!record)
        return false;
    writeStepObject(*piece, record);
    if (!save())
        return false;
    // storeID and the cache change only after the save has succeeded, so a failed call leaves the
    // piece pointing where it did before.
    piece->setStoreID(record->objectID());
    cacheObject(piece, record);
    return true;
}

// Stores the whole list in one save. A piece with a row of its own overwrites it, a server piece
// without one is matched to a row already stored, and only an unmatched piece gets a new row. An
// empty list, or one of nulls, succeeds without a save.
bool QXStepDataManager::saveMoreStepObjects(const QList<QXStepObjectPtr> &pieces)
{
    if (!context())
        return false;
    auto lock = lockStore();
    QList<std::pair<QXStepObjectPtr, ManagedObjectPtr>> written;
    for (const auto &piece : pieces) {
        if (!piece)
            continue;
        const bool ownRow = !piece->storeID().isNull() && context()->existingObjectWithID(piece->storeID());
        ManagedObjectPtr stored = !ownRow && piece->serverId() > 0 ? storedRecordOfServerPiece(*piece) : nullptr;
        // Rows written earlier in this call are searched as well. With server id 7 twice in a
        // reply, the first inserts a row, the second takes that same row and its figures, and one
        // row remains.
        for (const auto &[other, row] : written)
            if (!ownRow && !stored && piece->serverId() > 0 && other->serverId() == piece->serverId())
                stored = row; // the same piece twice in one reply
        if (stored) {
            // The stored piece keeps its own figures and takes the server's id.
            QXStepObjectPtr kept = stepObjectFromRecord(stored);
            stored->setValue(QStringLiteral("serverId"), piece->serverId());
            if (kept->ownerId() == 0 && piece->ownerId() != 0)
                stored->setValue(QStringLiteral("ownerId"), piece->ownerId());
            // The caller's object takes over what the row holds, so that object, row and cache
            // agree even when the server's figures differed.
            piece->assignPropertiesByNewStepObjc(stepObjectFromRecord(stored));
            written.append({piece, stored});
            continue;
        }
        if (auto record = recordForPiece(piece)) {
            writeStepObject(*piece, record);
            written.append({piece, record});
        }
    }
    if (written.isEmpty())
        return true;
    if (!save())
        return false;
    for (const auto &[piece, record] : written) {
        piece->setStoreID(record->objectID());
        cacheObject(piece, record);
    }
    return true;
}

bool QXStepDataManager::replaceStepDatas(const QList<QXStepObjectPtr> &old, const QXStepObjectPtr &merged)
{
    if (!merged || !context())
        return false;
    auto lock = lockStore();
    QList<ManagedObjectPtr> records;
    for (const auto &piece : old) {
        // Parts without a row have nothing to delete. merged may itself be one of the parts; its
        // row is updated and must not end up among the deletions.
        if (!piece || piece->storeID().isNull() || piece->storeID() == merged->storeID())
            continue;
        if (auto record = context()->existingObjectWithID(piece->storeID()))
            records.append(record);
    }
    return storeInPlaceOf(merged, records);
}

bool QXStepDataManager::storeInPlaceOf(const QXStepObjectPtr &merged, const QList<ManagedObjectPtr> &records)
{
    // The merged piece and the deletion of its parts go in one save.
    auto record = recordForPiece(merged);
    if (!record)
        return false;
    writeStepObject(*merged, record);
    // Split into two saves, a failure in between would leave either the merged piece beside its
    // parts, counting their steps twice, or neither of them.
    markDeleted(records);
    if (!save())
        return false;
    merged->setStoreID(record->objectID());
    cacheObject(merged, record);
    return true;
}

bool QXStepDataManager::replaceStepDataOfDay(qint64 daysSince, const Predicate &extra, const QXStepObjectPtr &merged)
{
    if (!merged || !context())
        return false;
    auto lock = lockStore();
    const auto rows = rowsOfDay(daysSince, extra);
    // A failed fetch stops the merge: going on would store the merged piece while the day's parts
    // stay in the store, and the day would be counted double.
    if (!rows)
        return false;
    QList<ManagedObjectPtr> records;
    for (const auto &row : *rows)
        if (merged->storeID().isNull() || row->objectID() != merged->storeID())
            records.append(row);
    return storeInPlaceOf(merged, records);
}

std::optional<QVariantMap> QXStepDataManager::fetchStepInfoSumValueFrom(const QDateTime &from, const QDateTime &to)
{
    if (!from.isValid() || !to.isValid())
        return std::nullopt;
    auto request = fetchRequestWithEntityName(kEntity);
    if (!request)
        return std::nullopt;
    auto lock = lockStore();
    QList<FetchRequest::Property> properties;
    for (const char *key : {"totalMileage", "caloriesExhausted", "stepCount"})
        properties.append(sumExpressionDescriptionForKeyPath(QString::fromLatin1(key)));
    properties.append(expressionDescriptionOfFuction(QStringLiteral("count:"), QStringLiteral("stepCount")));
    request->setPredicate(between(from, to));
    request->setResultType(FetchRequest::ResultType::Dictionaries);
    request->setPropertiesToFetch(properties);
    QString error;
    const auto rows = context()->executeDictionaryRequest(*request, &error);
    if (!rows) {
        qCWarning(lcStepStore).noquote() << QStringLiteral("error:%1").arg(error);
        return std::nullopt;
    }
    if (rows->isEmpty())
        return std::nullopt;
    return rows->first();
}

// The offset counts units back from now: 0 is the current one, and with a day index of 100 today,
// offset 1 asks for 99. nullopt stands alike for a refused unit, a failed query and a period
// without pieces; of these only the failed query is logged.
std::optional<QVariantMap> QXStepDataManager::stepInfoSumValueOffset(qint64 offset, int unit)
{
    const QStringList groupKeys = groupKeysOfUnit(unit);
    auto request = fetchRequestWithEntityName(kEntity);
    if (groupKeys.isEmpty() || !request)
        return std::nullopt;
    auto lock = lockStore();
    const QString indexKey = indexKeyOfUnit(unit);
    QList<FetchRequest::Property> properties;
    for (const QString &key : groupKeys)
        properties.append(key);
    for (const char *key : {"totalMileage", "caloriesExhausted", "stepCount", "totalTime"})
        properties.append(sumExpressionDescriptionForKeyPath(QString::fromLatin1(key)));
    properties.append(expressionDescriptionOfFuction(QStringLiteral("count:"), indexKey));
    const qint64 index = DateUtility::unitIndexSince2010WithType(platform::Clock::now(), unit) - offset;
    // A previous user's pieces not yet uploaded stay in the store; they are not this user's.
    request->setPredicate(Predicate::equal(indexKey, index) && ownedBy(SportAccount::loggedInUserId()));
    setUpFetch(*request, properties, QStringLiteral("endTime"), false);
    request->setPropertiesToGroupBy(groupKeys);
    QString error;
    const auto rows = context()->executeDictionaryRequest(*request, &error);
    if (!rows) {
        qCWarning(lcStepStore).noquote() << QStringLiteral("error:%1").arg(error);
        return std::nullopt;
    }
    if (rows->isEmpty())
        return std::nullopt;
    return rows->first();
}

// Units without pieces are absent from the result, so neighbours in the list need not be
// neighbouring days. No owner condition is added: an empty extra sums the rows of all accounts,
// and a caller after one user's figures has to put that condition into extra.
QList<QVariantMap> QXStepDataManager::stepMilesAndCaloriesSumValueBasedOnUnit(int unit, StoreRange range,
                                                                              const Predicate &extra)
{
    const QStringList groupKeys = groupKeysOfUnit(unit);
    auto request = fetchRequestWithEntityName(kEntity);
    if (groupKeys.isEmpty() || !request)
        return {};
    auto lock = lockStore();
    QList<FetchRequest::Property> properties;
    for (const QString &key : groupKeys)
        properties.append(key);
    for (const char *key : {"totalMileage", "caloriesExhausted", "stepCount", "totalTime", "pauseTime"})
        properties.append(sumExpressionDescriptionForKeyPath(QString::fromLatin1(key)));
    properties.append(expressionDescriptionOfFuction(QStringLiteral("count:"), indexKeyOfUnit(unit)));
    if (!extra.isEmpty())
        request->setPredicate(extra);
    setUpFetch(*request, properties, QStringLiteral("endTime"), true);
    request->setPropertiesToGroupBy(groupKeys);
    request->setFetchOffset(range.location);
    request->setFetchLimit(range.length);
    QString error;
    const auto rows = context()->executeDictionaryRequest(*request, &error);
    if (!rows) {
        qCWarning(lcStepStore).noquote() << QStringLiteral("error:%1").arg(error);
        return {};
    }
    return *rows;
}

qint64 QXStepDataManager::earlistSportsUnitValueOfType(qint32 unit)
{
    const QString indexKey = indexKeyOfUnit(unit);
    auto request = fetchRequestWithEntityName(kEntity);
    if (indexKey.isEmpty() || !request)
        return kNoUnit;
    const auto count = context()->countForFetchRequest(*request);
    if (!count || *count == 0)
        return kNoUnit;
    const auto least = minVlueForKeyPath(indexKey, kEntity);
    return least ? qint64(qint32(*least)) : kNoUnit;
}

quint64 QXStepDataManager::numberOfSportsUnitByType(qint32 unit, const QDateTime &date)
{
    const qint64 earliest = earlistSportsUnitValueOfType(unit);
    if (earliest == kNoUnit)
        return 0;
    // Both ends count: an earliest index of 100 and a date index of 103 give 4 units, empty ones
    // between them included. A date index of 98 gives -1, which would wrap to a huge number when
    // made unsigned, hence the 0.
    const qint64 count = DateUtility::unitIndexSince2010WithType(date, unit) - earliest + 1;
    return count < 0 ? 0 : quint64(count);
}

QXStepObjectPtr QXStepDataManager::edgeStepInfo(bool latest)
{
    auto request = fetchRequestWithEntityName(kEntity);
    if (!request)
        return nullptr;
    // Pieces without steps are passed over, so the result is the first or last piece in which
    // steps were counted.
    request->setPredicate(Predicate::compare(QStringLiteral("stepCount"), Predicate::Op::Greater, qint64(0)));
    request->setSortDescriptors({{QStringLiteral("endTime"), !latest}});
    request->setFetchLimit(1);
    QString error;
    const auto rows = context()->executeFetchRequest(*request, &error);
    if (!rows) {
        qCWarning(lcStepStore).noquote() << QStringLiteral("error:%1").arg(error);
        return nullptr;
    }
    return rows->isEmpty() ? nullptr : stepObjectFromRecord(rows->first());
}

QXStepObjectPtr QXStepDataManager::lastStepInfo() { return edgeStepInfo(true); }

QXStepObjectPtr QXStepDataManager::firstStepInfo()
{
    auto lock = lockStore();
    return edgeStepInfo(false);
}

// An empty list means that nothing lies in the span, nullopt that a date was invalid or the query
// failed. Deletion relies on the difference: deleteStepDataBegin succeeds on the first and fails
// on the second.
std::optional<QList<ManagedObjectPtr>> QXStepDataManager::fetchStepInfosFrom(const QDateTime &from, const QDateTime &to)
{
    if (!from.isValid() || !to.isValid())
        return std::nullopt;
    auto request = fetchRequestWithEntityName(kEntity);
    if (!request)
        return std::nullopt;
    auto lock = lockStore();
    request->setPredicate(between(from, to));
    request->setSortDescriptors({{QStringLiteral("endTime"), true}});
    QString error;
    auto rows = context()->executeFetchRequest(*request, &error);
    if (!rows)
        qCWarning(lcStepStore).noquote() << QStringLiteral("error:%1").arg(error);
    return rows;
}

std::optional<QList<QXStepObjectPtr>> QXStepDataManager::fetchStepObjectsFrom(const QDateTime &from, const QDateTime &to)
{
    const auto rows = fetchStepInfosFrom(from, to);
    // Here the two cases fold into one: no pieces and a failed query both give nullopt, so a
    // caller never gets an empty list.
    if (!rows || rows->isEmpty())
        return std::nullopt;
    QList<QXStepObjectPtr> pieces;
    for (const auto &row : *rows)
        pieces.append(stepObjectFromRecord(row));
    return pieces;
}

// Gives the pieces that still have no server id, newest first, of this owner or of none. Left out
// are rows marked with kReservedServerId, rows without steps and rows that start at or before the
// epoch.
QList<QXStepObjectPtr> QXStepDataManager::allNeedBackStepInfo(qint64 ownerId)
{
    auto request = fetchRequestWithEntityName(kEntity);
    if (!request)
        return {};
    auto lock = lockStore();
    const QString serverId = QStringLiteral("serverId");
    request->setPredicate(Predicate::compare(serverId, Predicate::Op::LessOrEqual, qint64(0))
                          && Predicate::compare(serverId, Predicate::Op::NotEqual, kReservedServerId)
                          && Predicate::compare(QStringLiteral("stepCount"), Predicate::Op::Greater, qint64(0))
                          && Predicate::compare(QStringLiteral("startTime"), Predicate::Op::Greater,
                                                QDateTime::fromSecsSinceEpoch(0, Qt::UTC))
                          && ownedBy(ownerId));
    request->setSortDescriptors({{QStringLiteral("endTime"), false}});
    QString error;
    const auto rows = context()->executeFetchRequest(*request, &error);
    if (!rows) {
        qCWarning(lcStepStore).noquote() << QStringLiteral("error:%1").arg(error);
        return {};
    }
    QList<QXStepObjectPtr> pieces;
    for (const auto &row : *rows) {
        auto piece = stepObjectFromRecord(row);
        // "endTime > startTime" compares two columns, which the predicate layer does not.
        if (piece->endTime() > piece->startTime())
            pieces.append(piece);
    }
    return pieces;
}

quint64 QXStepDataManager::countByServerid(qint64 serverId)
{
    auto request = fetchRequestWithEntityName(kEntity);
    if (!request)
        return 0;
    auto lock = lockStore();
    request->setPredicate(Predicate::equal(QStringLiteral("serverId"), serverId));
    const auto count = context()->countForFetchRequest(*request);
    // A failed count also gives 0, so 0 does not prove that the piece is absent.
    return count ? quint64(*count) : 0;
}

// Only marks: nothing leaves the store until the caller saves, which lets storeInPlaceOf join the
// deletion with a write. The cache entry goes first, while the record is not yet deleted.
void QXStepDataManager::markDeleted(const QList<ManagedObjectPtr> &records)
{
    for (const auto &record : records) {
        removeChaceForManagedObject(record);
        context()->deleteObject(record);
    }
}

bool QXStepDataManager::deleteRecords(const QList<ManagedObjectPtr> &records)
{
    markDeleted(records);
    return records.isEmpty() ? true : save();
}

bool QXStepDataManager::deleteStepDataBegin(const QDateTime &begin, const QDateTime &end)
{
    // fetchStepInfosFrom calls lockStore() again while this lock is held, so the lock has to allow
    // nesting on one thread. Held out here, it keeps other lock holders from changing the rows
    // between fetch and deletion.
    auto lock = lockStore();
    const auto rows = fetchStepInfosFrom(begin, end);
    return rows && deleteRecords(*rows);
}

bool QXStepDataManager::deleteStepDatas(const QList<QXStepObjectPtr> &pieces)
{
    if (!context())
        return false;
    auto lock = lockStore();
    QList<ManagedObjectPtr> records;
    for (const auto &piece : pieces) {
        if (!piece || piece->storeID().isNull())
            continue;
        if (auto record = context()->existingObjectWithID(piece->storeID()))
            records.append(record);
    }
    return deleteRecords(records);
}

// Deletes every row with that id. Called with 0 it would take the pieces saved without a server
// id, among them those waiting for upload.
bool QXStepDataManager::deleteStepDataByServerId(qint64 serverId)
{
    auto request = fetchRequestWithEntityName(kEntity);
    if (!request)
        return false;
    auto lock = lockStore();
    request->setPredicate(Predicate::equal(QStringLiteral("serverId"), serverId));
    QString error;
    const auto rows = context()->executeFetchRequest(*request, &error);
    if (!rows) {
        qCWarning(lcStepStore).noquote() << QStringLiteral("error:%1").arg(error);
        return false;
    }
    return deleteRecords(*rows);
}

// Takes no lock itself; replaceStepDataOfDay and deleteStepDataOfDay hold it across this fetch and
// the change that follows. The day is the one the piece ended on, so a piece across midnight is
// found under the later day.
std::optional<QList<ManagedObjectPtr>> QXStepDataManager::rowsOfDay(qint64 daysSince, const Predicate &extra)
{
    auto request = fetchRequestWithEntityName(kEntity);
    if (!request)
        return std::nullopt;
    Predicate predicate = Predicate::equal(QStringLiteral("daysSince"), daysSince);
    if (!extra.isEmpty())
        predicate = predicate && extra;
    request->setPredicate(predicate);
    QString error;
    auto rows = context()->executeFetchRequest(*request, &error);
    if (!rows)
        qCWarning(lcStepStore).noquote() << QStringLiteral("error:%1").arg(error);
    return rows;
}

bool QXStepDataManager::deleteStepDataOfDay(qint64 daysSince, const Predicate &extra)
{
    auto lock = lockStore();
    const auto rows = rowsOfDay(daysSince, extra);
    return rows && deleteRecords(*rows);
}

bool QXStepDataManager::deleteAllBackupStepData()
{
    if (!context())
        return false;
    auto lock = lockStore();
    // The exact opposite of the id condition in allNeedBackStepInfo. The two have to change
    // together, or pieces still to be uploaded would be deleted.
    const Predicate uploaded =
        Predicate::compare(QStringLiteral("serverId"), Predicate::Op::Greater, qint64(0))
        || Predicate::equal(QStringLiteral("serverId"), kReservedServerId);
    qint64 offset = 0;
    bool deletedAny = false;
    // Deletions stay pending until the save after the loop, so the loop needs counts and fetches
    // that leave marked rows out. With 120 uploaded and 30 unsent rows, batches of 50, 50 and 20
    // put the offset at 0, 0 and 30, and the 30 rows that remain end it.
    while (true) {
        auto all = fetchRequestWithEntityName(kEntity);
        const qint64 rows = all ? context()->countForFetchRequest(*all).value_or(0) : 0;
        if (offset >= rows)
            break;
        auto request = fetchRequestWithEntityName(kEntity);
        request->setPredicate(uploaded);
        request->setFetchOffset(offset);
        request->setFetchLimit(kDeleteBatch);
        QString error;
        const auto batch = context()->executeFetchRequest(*request, &error);
        if (!batch) {
            qCWarning(lcStepStore).noquote() << QStringLiteral("error:%1").arg(error);
            // Nothing half done: the batches marked so far are forgotten.
            context()->rollback();
            return false;
        }
        for (const auto &record : *batch) {
            removeChaceForManagedObject(record);
            context()->deleteObject(record);
            deletedAny = true;
        }
        // A full batch leaves the offset alone, because the rows behind it move up into the freed
        // places. A short one adds its shortfall, 30 for a batch of 20, and an empty one adds 50,
        // until the offset reaches the count of remaining rows.
        offset = offset + kDeleteBatch - batch->size();
    }
    if (!deletedAny)
        return true;
    if (!save())
        return false;
    // Sent only after the save, so a view that reloads on it no longer finds the deleted rows.
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("isNeedRefreshSportViewsNotification"), nullptr);
    return true;
}
