/*
 * Stores elevation tiles converted on their own and hands the records out as plain
 * ContourRegionFileInfo values. The methods that touch the store first check for a context, then
 * hold the store lock while they fetch, change and save. The list methods without a lock of their
 * own build on getContourRegionFileInfosWithRange(), and infoFromRecord() turns managed objects
 * into values that can be used after the lock is released. The total size comes from the separate
 * tile catalogue.
 */
#include "Map/Services/Terrain/ContourRegionFileInfoDataManager.h"

#include "Map/Services/Terrain/ContourConfigDataManager.h"

#include <limits>

using platform::AttributeType;
using platform::ManagedObjectPtr;
using platform::Predicate;

ContourRegionFileInfoDataManager::ContourRegionFileInfoDataManager()
{
    declareEntity(SharedStore, {kEntity,
                                {{QStringLiteral("tifID"), AttributeType::Integer, 0, true},
                                 {QStringLiteral("updateDate"), AttributeType::Date, {}, false},
                                 {QStringLiteral("status"), AttributeType::Integer, 0, false},
                                 {QStringLiteral("address"), AttributeType::String, {}, false}}});
}

// The storeID comes from the record's object identity rather than from an attribute. A status that
// can't be read as a number becomes 0, not the struct's default kConverted.
ContourRegionFileInfo ContourRegionFileInfoDataManager::infoFromRecord(const ManagedObjectPtr &record)
{
    ContourRegionFileInfo info;
    info.tifID = record->value(QStringLiteral("tifID")).toLongLong();
    info.updateDate = record->value(QStringLiteral("updateDate")).toDateTime();
    info.status = record->value(QStringLiteral("status")).toInt();
    info.address = record->value(QStringLiteral("address")).toString();
    info.storeID = record->objectID().uriRepresentation();
    return info;
}

// A missing context or a failed count gives 0, the same as an empty store.
qint64 ContourRegionFileInfoDataManager::countOfContourRegionFileInfo()
{
    if (!context())
        return 0;
    auto lock = lockStore();
    return context()->countForFetchRequest(platform::FetchRequest(kEntity)).value_or(0);
}

std::optional<QList<ContourRegionFileInfo>> ContourRegionFileInfoDataManager::allContourRegionFileInfo()
{
    // Half the largest qint64 serves as a length without limit and leaves room for adding an
    // offset without overflow.
    return getContourRegionFileInfosWithRange({0, std::numeric_limits<qint64>::max() / 2});
}

QList<qint64> ContourRegionFileInfoDataManager::allTifIDArray()
{
    QList<qint64> ids;
    for (const auto &info : allContourRegionFileInfo().value_or(QList<ContourRegionFileInfo>()))
        ids.append(info.tifID);
    return ids;
}

// Looks for a row by tile ID first, then by storeID, and inserts one only if both fail. If an info
// stored for tile 7 now says 8, and there is no row for 8, the storeID finds the old row and its
// tile ID becomes 8.
bool ContourRegionFileInfoDataManager::saveContourRegionFileInfo(ContourRegionFileInfo &info)
{
    if (!context())
        return false;
    auto lock = lockStore();
    platform::FetchRequest request(kEntity);
    request.setPredicate(Predicate::equal(QStringLiteral("tifID"), info.tifID));
    request.setFetchLimit(1);
    ManagedObjectPtr record;
    if (const auto found = context()->executeFetchRequest(request); found && !found->isEmpty())
        record = found->first();
    if (!record && !info.storeID.isEmpty())
        record = context()->existingObjectWithID(platform::ObjectId::fromUriRepresentation(info.storeID));
    if (!record)
        record = context()->insertNewObject(kEntity);
    if (!record)
        return false;
    record->setValue(QStringLiteral("tifID"), info.tifID);
    record->setValue(QStringLiteral("updateDate"), info.updateDate);
    record->setValue(QStringLiteral("status"), info.status);
    record->setValue(QStringLiteral("address"), info.address);
    const bool saved = save();
    // Written back so that a later save of the same info can find this record by identity.
    info.storeID = record->objectID().uriRepresentation();
    return saved;
}

bool ContourRegionFileInfoDataManager::removeRegionFileInfoWithTifId(qint64 tifID)
{
    // 0 is the tile ID of an info that was never given one, so it is refused before reaching the
    // store.
    if (tifID == 0 || !context())
        return false;
    auto lock = lockStore();
    platform::FetchRequest request(kEntity);
    request.setPredicate(Predicate::equal(QStringLiteral("tifID"), tifID));
    // There is no fetch limit, so every row found with this ID goes. When none match, the result
    // is still that of save().
    if (const auto found = context()->executeFetchRequest(request)) {
        for (const ManagedObjectPtr &record : *found)
            context()->deleteObject(record);
    }
    return save();
}

bool ContourRegionFileInfoDataManager::removeAllRegionFileInfo()
{
    if (!context())
        return false;
    auto lock = lockStore();
    if (const auto found = context()->executeFetchRequest(platform::FetchRequest(kEntity))) {
        for (const ManagedObjectPtr &record : *found)
            context()->deleteObject(record);
    }
    return save();
}

std::optional<ContourRegionFileInfo> ContourRegionFileInfoDataManager::regionFileInfoWithTifID(qint64 tifID)
{
    if (!context())
        return std::nullopt;
    auto lock = lockStore();
    platform::FetchRequest request(kEntity);
    request.setPredicate(Predicate::equal(QStringLiteral("tifID"), tifID));
    request.setFetchLimit(1);
    const auto found = context()->executeFetchRequest(request);
    if (!found || found->isEmpty())
        return std::nullopt;
    return infoFromRecord(found->first());
}

std::optional<QList<ContourRegionFileInfo>> ContourRegionFileInfoDataManager::getContourRegionFileInfosWithRange(StoreRange range)
{
    return getContourRegionFileInfosWithRange(range, {});
}

qint64 ContourRegionFileInfoDataManager::countOfContourRegionFileInfoWithPredicate(const Predicate &predicate)
{
    if (!context())
        return 0;
    auto lock = lockStore();
    platform::FetchRequest request(kEntity);
    request.setPredicate(predicate);
    return context()->countForFetchRequest(request).value_or(0);
}

Predicate ContourRegionFileInfoDataManager::searchPredicate(const QString &text)
{
    return Predicate::compare(QStringLiteral("address"), Predicate::Op::Contains, text)
           || Predicate::compare(QStringLiteral("tifID"), Predicate::Op::Contains, text);
}

// Returns nullopt both without a context and when the range holds no records, so callers never get
// an empty list.
std::optional<QList<ContourRegionFileInfo>> ContourRegionFileInfoDataManager::getContourRegionFileInfosWithRange(
    StoreRange range, const Predicate &predicate)
{
    if (!context())
        return std::nullopt;
    auto lock = lockStore();
    platform::FetchRequest request(kEntity);
    request.setPredicate(predicate);
    const auto records = resultWithFetchRequest(request, range, QStringLiteral("updateDate"), false);
    if (records.isEmpty())
        return std::nullopt;
    QList<ContourRegionFileInfo> infos;
    for (const ManagedObjectPtr &record : records)
        infos.append(infoFromRecord(record));
    return infos;
}

qint64 ContourRegionFileInfoDataManager::totalSize()
{
    // The lock taken for reading the IDs is released before the catalogue is asked. Without a
    // catalogue the size is 0.
    const QList<qint64> ids = allTifIDArray();
    auto catalogue = ContourConfigDataManager::manager();
    return catalogue ? catalogue->sizeOfTifIDArray(ids) : 0;
}
