#include "Outings/Services/EventProxy/SignForOthersRecordCoreData.h"

#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcSignForOthersStore, "pendari.outing.signforothers.store")

using platform::AttributeType;
using platform::column;
using platform::ManagedObjectPtr;
using platform::Predicate;

namespace {

const QString kRecordEntity = QString::fromLatin1(SignForOthersRecordCoreData::kEntityName);
const QString kRecordIdKey = QStringLiteral("recordId");
const QString kTimeKey = QStringLiteral("time");
// Write order: keeps rows of one moment apart in the newest-first order.
const QString kSerialKey = QStringLiteral("serial");

void writeRecordRow(const ManagedObjectPtr &row, const SignForOthersRecordModel &record)
{
    row->setValue(kRecordIdKey, record.recordId);
    row->setValue(QStringLiteral("creatorId"), record.creatorId);
    row->setValue(QStringLiteral("displayName"), record.displayName);
    row->setValue(QStringLiteral("content"), record.content);
    row->setValue(kTimeKey, record.time.isValid() ? QVariant(record.time.toUTC()) : QVariant());
    row->setValue(QStringLiteral("hasUploaded"), record.hasUploaded);
    row->setValue(QStringLiteral("targetUserId"), record.targetUserId);
    // Null, not empty: "not set" must survive the round trip.
    row->setValue(QStringLiteral("phoneNumberStr"), record.phoneNumberStr.isEmpty() ? QVariant() : QVariant(record.phoneNumberStr));
    row->setValue(QStringLiteral("personalIdStr"), record.personalIdStr.isEmpty() ? QVariant() : QVariant(record.personalIdStr));
    row->setValue(QStringLiteral("groupId"), record.groupId);
    row->setValue(QStringLiteral("pointId"), record.pointId);
    row->setValue(QStringLiteral("activityID"), record.activityID);
}

} // namespace

void SignForOthersRecordCoreData::declareEntity()
{
    static std::once_flag once;
    std::call_once(once, [] {
        using T = AttributeType;
        DataBaseManager::declareEntity(
            SharedStore,
            {kRecordEntity,
             {column("recordId", T::String, true), column("creatorId", T::Integer), column("displayName", T::String),
              column("content", T::String), column("time", T::Date, true), column("hasUploaded", T::Boolean, true),
              column("targetUserId", T::Integer), column("phoneNumberStr", T::String),
              column("personalIdStr", T::String), column("groupId", T::Integer), column("pointId", T::Integer),
              column("activityID", T::Integer, true), column("serial", T::Integer)}});
    });
}

SignForOthersRecordCoreData::SignForOthersRecordCoreData() { declareEntity(); }

bool SignForOthersRecordCoreData::insertItem(const SignForOthersRecordModelPtr &record)
{
    if (!record || !context() || !isStoreAvailable())
        return false;
    if (record->recordId.isEmpty())
        record->recordId = SignForOthersRecordModel::makeRecordId();
    auto request = fetchRequestWithEntityName(kRecordEntity);
    if (!request)
        return false;
    request->setPredicate(Predicate::equal(kRecordIdKey, record->recordId));
    QString error;
    const auto found = context()->executeFetchRequest(*request, &error);
    if (!found) {
        qCWarning(lcSignForOthersStore).noquote() << "record lookup failed:" << error;
        return false;
    }
    ManagedObjectPtr row = found->isEmpty() ? nullptr : found->constLast();
    if (!row) {
        const qint64 serial = maxVlueForKeyPath(kSerialKey, kRecordEntity).value_or(0) + 1;
        row = context()->insertNewObject(kRecordEntity);
        if (!row)
            return false;
        row->setValue(kSerialKey, serial);
    }
    writeRecordRow(row, *record);
    return saveChanged();
}

bool SignForOthersRecordCoreData::saveItems(const QList<SignForOthersRecordModelPtr> &records)
{
    bool all = true;
    for (const SignForOthersRecordModelPtr &record : records)
        all = insertItem(record) && all;
    return all;
}

bool SignForOthersRecordCoreData::markUploaded(const QString &recordId)
{
    if (recordId.isEmpty() || !context() || !isStoreAvailable())
        return false;
    auto request = fetchRequestWithEntityName(kRecordEntity);
    if (!request)
        return false;
    request->setPredicate(Predicate::equal(kRecordIdKey, recordId));
    const auto found = context()->executeFetchRequest(*request);
    if (!found || found->isEmpty())
        return false;
    for (const ManagedObjectPtr &row : *found)
        row->setValue(QStringLiteral("hasUploaded"), true);
    return saveChanged();
}

bool SignForOthersRecordCoreData::deleteItem(const QString &recordId)
{
    if (recordId.isEmpty() || !context() || !isStoreAvailable())
        return false;
    auto request = fetchRequestWithEntityName(kRecordEntity);
    if (!request)
        return false;
    request->setPredicate(Predicate::equal(kRecordIdKey, recordId));
    const auto found = context()->executeFetchRequest(*request);
    if (!found || found->isEmpty())
        return false;
    for (const ManagedObjectPtr &row : *found)
        context()->deleteObject(row);
    return saveChanged();
}

bool SignForOthersRecordCoreData::clearAllItems()
{
    if (!context() || !isStoreAvailable())
        return false;
    auto request = fetchRequestWithEntityName(kRecordEntity);
    if (!request)
        return false;
    const auto found = context()->executeFetchRequest(*request);
    if (!found || found->isEmpty())
        return false;
    for (const ManagedObjectPtr &row : *found)
        context()->deleteObject(row);
    return saveChanged();
}

QList<SignForOthersRecordModelPtr> SignForOthersRecordCoreData::allNoUploadItems()
{
    return fetch(Predicate::equal(QStringLiteral("hasUploaded"), false), {});
}

QList<SignForOthersRecordModelPtr> SignForOthersRecordCoreData::noUploadItemsOfCreator(qint64 creatorId)
{
    if (creatorId == 0)
        return {};
    return fetch(Predicate::equal(QStringLiteral("hasUploaded"), false) &&
                     Predicate::equal(QStringLiteral("creatorId"), creatorId),
                 {});
}

QList<SignForOthersRecordModelPtr> SignForOthersRecordCoreData::itemsForActivityID(qint64 activityId, StoreRange range)
{
    return fetch(activityId != 0 ? Predicate::equal(QStringLiteral("activityID"), activityId) : Predicate(), range);
}

QList<SignForOthersRecordModelPtr> SignForOthersRecordCoreData::fetch(const Predicate &predicate, StoreRange range)
{
    if (!context() || !isStoreAvailable())
        return {};
    auto request = fetchRequestWithEntityName(kRecordEntity);
    if (!request)
        return {};
    request->setPredicate(predicate);
    // Newest first; rows of one moment by write order, the later first.
    request->setSortDescriptors({{kTimeKey, false}, {kSerialKey, false}});
    if (range.location != 0 || range.length != 0) {
        request->setFetchOffset(range.location);
        request->setFetchLimit(range.length);
    }
    QString error;
    const auto rows = context()->executeFetchRequest(*request, &error);
    if (!rows) {
        qCWarning(lcSignForOthersStore).noquote() << "records fetch failed:" << error;
        return {};
    }
    QList<SignForOthersRecordModelPtr> records;
    records.reserve(rows->size());
    for (const ManagedObjectPtr &row : *rows)
        records.append(getSignRecordModelWithManagedObject(row));
    return records;
}

SignForOthersRecordModelPtr SignForOthersRecordCoreData::getSignRecordModelWithManagedObject(const ManagedObjectPtr &row)
{
    if (!row)
        return nullptr;
    auto record = std::make_shared<SignForOthersRecordModel>();
    record->recordId = row->value(kRecordIdKey).toString();
    record->creatorId = row->value(QStringLiteral("creatorId")).toLongLong();
    record->displayName = row->value(QStringLiteral("displayName")).toString();
    record->content = row->value(QStringLiteral("content")).toString();
    const QVariant time = row->value(kTimeKey);
    record->time = time.isNull() ? QDateTime() : time.toDateTime().toUTC();
    record->hasUploaded = row->value(QStringLiteral("hasUploaded")).toBool();
    record->targetUserId = row->value(QStringLiteral("targetUserId")).toLongLong();
    record->phoneNumberStr = row->value(QStringLiteral("phoneNumberStr")).toString();
    record->personalIdStr = row->value(QStringLiteral("personalIdStr")).toString();
    record->groupId = row->value(QStringLiteral("groupId")).toLongLong();
    record->pointId = row->value(QStringLiteral("pointId")).toLongLong();
    record->activityID = row->value(QStringLiteral("activityID")).toLongLong();
    return record;
}

bool SignForOthersRecordCoreData::saveChanged()
{
    if (!context() || !isStoreAvailable())
        return false;
    QString error;
    if (context()->save(&error))
        return true;
    // The changes stay in this context and go with its next successful save.
    qCWarning(lcSignForOthersStore).noquote() << "Unresolved error" << error;
    return false;
}
