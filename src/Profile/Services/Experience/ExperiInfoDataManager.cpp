#include "Profile/Services/Experience/ExperiInfoDataManager.h"

#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcExperienceStore, "pendari.profile.experience.store")

using platform::AttributeType;
using platform::FetchRequest;
using platform::ManagedObjectPtr;
using platform::Predicate;

namespace experience_rows {

const QString kEntity = QString::fromLatin1(ExperiInfoDataManager::kEntityName);
const QString kType = QStringLiteral("type");
const QString kTime = QStringLiteral("time");
const QString kValue = QStringLiteral("value");
const QString kSubType = QStringLiteral("subType");
const QString kIsUpload = QStringLiteral("isUpload");
const QString kTargetId = QStringLiteral("targetId");
const QString kUserId = QStringLiteral("userId");
// Set when the server answered an upload of the record with an error: such a record may go
// with the week's purge, while one only a failed connection held back waits to be sent.
const QString kRefused = QStringLiteral("refused");

void writeRecord(const ManagedObjectPtr &row, const ExperiInfo &record)
{
    row->setValue(kType, record.type);
    row->setValue(kTime, record.time);
    row->setValue(kValue, record.value);
    row->setValue(kSubType, record.subType);
    row->setValue(kIsUpload, record.isUpload);
    row->setValue(kTargetId, record.targetId);
    row->setValue(kUserId, record.userId);
}

// start < time <= end, as every window of the experience rules.
Predicate inWindow(const QDateTime &start, const QDateTime &end)
{
    return Predicate::compare(kTime, Predicate::Op::Greater, start)
           && Predicate::compare(kTime, Predicate::Op::LessOrEqual, end);
}

} // namespace experience_rows

using namespace experience_rows;

ExperiInfoDataManager::ExperiInfoDataManager()
{
    declareEntity();
}

void ExperiInfoDataManager::declareEntity()
{
    static std::once_flag once;
    std::call_once(once, [] {
        DataBaseManager::declareEntity(UserStore, {kEntity,
                                                   {{kType, AttributeType::Integer, 0, true},
                                                    {kTime, AttributeType::Date, {}, true},
                                                    {kValue, AttributeType::Integer, 0, false},
                                                    {kSubType, AttributeType::Integer, 0, false},
                                                    {kIsUpload, AttributeType::Boolean, false, true},
                                                    {kTargetId, AttributeType::Integer, 0, false},
                                                    {kUserId, AttributeType::Integer, 0, true},
                                                    {kRefused, AttributeType::Boolean, false, false}}});
    });
}

FetchRequest ExperiInfoDataManager::fetchRequest() const
{
    return FetchRequest(kEntity);
}

qint64 ExperiInfoDataManager::countMatching(const Predicate &predicate)
{
    if (!context())
        return 0;
    FetchRequest request = fetchRequest();
    request.setPredicate(predicate);
    QString error;
    const std::optional<qint64> count = context()->countForFetchRequest(request, &error);
    if (!count) {
        qCWarning(lcExperienceStore).noquote() << error;
        return 0;
    }
    return *count;
}

qint64 ExperiInfoDataManager::sumValueForType(qint64 type, qint64 subType, const QDateTime &start,
                                              const QDateTime &end, qint64 userId)
{
    return sumValueForType(type, subType, 0, start, end, userId);
}

qint64 ExperiInfoDataManager::sumValueForType(qint64 type, qint64 subType, qint64 targetId, const QDateTime &start,
                                              const QDateTime &end, qint64 userId)
{
    Predicate predicate = Predicate::equal(kType, type);
    if (subType >= 0)
        predicate = predicate && Predicate::equal(kSubType, subType);
    if (targetId != 0)
        predicate = predicate && Predicate::equal(kTargetId, targetId);
    predicate = predicate && inWindow(start, end) && Predicate::equal(kUserId, userId);
    if (countMatching(predicate) == 0)
        return 0;
    FetchRequest request = fetchRequest();
    request.setPredicate(predicate);
    const platform::ExpressionDescription sum = sumExpressionDescriptionForKeyPath(kValue);
    setUpFetch(request, {sum}, QString(), false);
    QString error;
    const auto rows = context()->executeDictionaryRequest(request, &error);
    if (!rows) {
        qCWarning(lcExperienceStore).noquote() << error;
        return 0;
    }
    return rows->isEmpty() ? 0 : rows->first().value(sum.name).toLongLong();
}

qint64 ExperiInfoDataManager::countOfExpForType(qint64 type, const QDateTime &start, const QDateTime &end,
                                                qint64 userId)
{
    return countMatching(Predicate::equal(kType, type) && inWindow(start, end) && Predicate::equal(kUserId, userId));
}

QList<ExperiInfoPtr> ExperiInfoDataManager::unUploadExpsWithUserId(qint64 userId)
{
    if (!context())
        return {};
    FetchRequest request = fetchRequest();
    // A record the server refused on its own is set aside: sent again it would only take the
    // records beside it down with it.
    request.setPredicate(Predicate::equal(kIsUpload, false) && Predicate::equal(kRefused, false)
                         && Predicate::equal(kUserId, userId));
    QString error;
    const auto rows = context()->executeFetchRequest(request, &error);
    if (!rows) {
        qCWarning(lcExperienceStore).noquote() << error;
        return {};
    }
    QList<ExperiInfoPtr> records;
    for (const ManagedObjectPtr &row : *rows)
        records.append(expInfo(row));
    return records;
}

ManagedObjectPtr ExperiInfoDataManager::dbExpInfoWithExpInfo(const ExperiInfoPtr &record, bool createIfNotExist)
{
    if (!record || !context())
        return nullptr;
    if (!record->storeID.isNull()) {
        if (ManagedObjectPtr row = context()->existingObjectWithID(record->storeID); row && !row->isDeleted())
            return row;
    }
    return createIfNotExist ? context()->insertNewObject(kEntity) : nullptr;
}

ExperiInfoPtr ExperiInfoDataManager::expInfo(const ManagedObjectPtr &row)
{
    if (!row)
        return nullptr;
    if (auto kept = std::static_pointer_cast<ExperiInfo>(row->modelObject()))
        return kept;
    auto record = std::make_shared<ExperiInfo>();
    record->type = row->value(kType).toLongLong();
    record->time = row->value(kTime).toDateTime();
    record->value = row->value(kValue).toLongLong();
    record->subType = row->value(kSubType).toLongLong();
    record->isUpload = row->value(kIsUpload).toBool();
    record->targetId = row->value(kTargetId).toLongLong();
    record->userId = row->value(kUserId).toLongLong();
    record->storeID = row->objectID();
    row->setModelObject(record);
    return record;
}

bool ExperiInfoDataManager::saveExp(const ExperiInfoPtr &record)
{
    if (!record)
        return false;
    const auto lock = lockStore();
    const ManagedObjectPtr row = dbExpInfoWithExpInfo(record, true);
    if (!row)
        return false;
    writeRecord(row, *record);
    row->setModelObject(record);
    if (!save())
        return false;
    record->storeID = row->objectID();
    return true;
}

ExperiInfoPtr ExperiInfoDataManager::grant(const ExperiInfo &record, const GrantRule &rule)
{
    if (!rule)
        return nullptr;
    // The total and the save under one lock: a second grant waits and sees this one.
    const auto lock = lockStore();
    const std::optional<qint64> value = rule(*this);
    if (!value)
        return nullptr;
    auto granted = std::make_shared<ExperiInfo>(record);
    granted->value = *value;
    granted->storeID = {};
    return saveExp(granted) ? granted : nullptr;
}

bool ExperiInfoDataManager::updateRows(const QList<ExperiInfoPtr> &records, const QString &key)
{
    const auto lock = lockStore();
    bool changed = false;
    for (const ExperiInfoPtr &record : records) {
        const ManagedObjectPtr row = dbExpInfoWithExpInfo(record, false);
        if (!row)
            continue;
        row->setValue(key, true);
        changed = true;
    }
    return !changed || save();
}

bool ExperiInfoDataManager::markUploaded(const QList<ExperiInfoPtr> &records)
{
    if (!updateRows(records, kIsUpload))
        return false;
    // Only once the store says so: a refused write leaves them waiting, in memory too.
    for (const ExperiInfoPtr &record : records)
        if (record)
            record->isUpload = true;
    return true;
}

bool ExperiInfoDataManager::markRefused(const QList<ExperiInfoPtr> &records)
{
    return updateRows(records, kRefused);
}

bool ExperiInfoDataManager::removeExp(const ExperiInfoPtr &record)
{
    if (!record || record->storeID.isNull())
        return true;
    return removeExps({record});
}

bool ExperiInfoDataManager::removeExps(const QList<ExperiInfoPtr> &records)
{
    const auto lock = lockStore();
    bool changed = false;
    for (const ExperiInfoPtr &record : records) {
        if (!record || record->storeID.isNull())
            continue;
        if (const ManagedObjectPtr row = dbExpInfoWithExpInfo(record, false)) {
            context()->deleteObject(row);
            changed = true;
        }
    }
    return !changed || save();
}

bool ExperiInfoDataManager::removeExpsBeforeSomeTime(const QDateTime &date)
{
    if (!context())
        return false;
    const auto lock = lockStore();
    FetchRequest request = fetchRequest();
    request.setPredicate(Predicate::compare(kTime, Predicate::Op::Less, date)
                         && (Predicate::equal(kIsUpload, true) || Predicate::equal(kRefused, true)));
    QString error;
    const auto rows = context()->executeFetchRequest(request, &error);
    if (!rows) {
        qCWarning(lcExperienceStore).noquote() << error;
        return false;
    }
    for (const ManagedObjectPtr &row : *rows)
        context()->deleteObject(row);
    return save();
}
