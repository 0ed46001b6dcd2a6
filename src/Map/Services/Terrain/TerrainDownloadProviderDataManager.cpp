/*
 * Turns terrain downloads into store records and back, for whichever entity and id-list attributes
 * the names give. A provider's storeID links it to its record: saving sets it, reading restores it
 * and a successful removal clears it. Reading goes through an object cache, so a change to a
 * fetched provider is seen by others who fetched the same record, even before it is written.
 * Methods that reach the context check that it exists, then hold the store lock from the lookup to
 * the save or the last read.
 */
#include "Map/Services/Terrain/TerrainDownloadProviderDataManager.h"

#include "Platform/Foundation/KeyedArchiver.h"

#include <limits>

using platform::AttributeType;
using platform::ManagedObjectPtr;
using platform::Predicate;

namespace {
// The order of the ids has to survive storing, because haveDownNum serves as an index into the
// block list.
QByteArray archiveIds(const QList<qint64> &ids)
{
    QVariantList list;
    for (qint64 id : ids)
        list.append(id);
    return platform::KeyedArchiver::archivedData(list);
}

// Data that cannot be unarchived gives an empty list, the same as a stored empty one.
QList<qint64> unarchiveIds(const QVariant &data)
{
    QList<qint64> ids;
    if (const auto list = platform::KeyedArchiver::unarchive(data.toByteArray())) {
        for (const QVariant &id : list->toList())
            ids.append(id.toLongLong());
    }
    return ids;
}
} // namespace

TerrainDownloadProviderDataManager::TerrainDownloadProviderDataManager(Names names)
    : m_names(std::move(names))
{
    // A field survives a restart only if it is declared here, set in write() and restored in
    // read() under the same key, so a new one has to be added in all three places.
    QList<platform::AttributeDescription> attributes{
        {m_names.ids, AttributeType::Binary, {}, false},
        {m_names.doneIds, AttributeType::Binary, {}, false},
        {QStringLiteral("pointArray"), AttributeType::Binary, {}, false},
        {QStringLiteral("name"), AttributeType::String, {}, false},
        {QStringLiteral("address"), AttributeType::String, {}, false},
        {QStringLiteral("dTime"), AttributeType::Date, {}, true},
        {QStringLiteral("progress"), AttributeType::Double, 0.0, false},
        {QStringLiteral("cacheData"), AttributeType::Boolean, false, false},
    };
    for (const char *key : {"totalNum", "haveDownNum", "status", "totalSize", "alreadyDownSize", "cacheFileID"})
        attributes.append({QLatin1String(key), AttributeType::Integer, 0, false});
    for (const char *key : {"maxLat", "minLat", "maxLon", "minLon", "areaMaxLat", "areaMinLat", "areaMaxLon", "areaMinLon"})
        attributes.append({QLatin1String(key), AttributeType::Double, 0.0, false});
    declareEntity(SharedStore, {m_names.entity, attributes});
}

// The bound itself is excluded: for contour downloads statusBelow(2) matches queued (0) and
// downloading (1), but not paused (2).
Predicate TerrainDownloadProviderDataManager::statusBelow(qint64 status)
{
    return Predicate::compare(QStringLiteral("status"), Predicate::Op::Less, status);
}

Predicate TerrainDownloadProviderDataManager::statusIs(qint64 status)
{
    return Predicate::equal(QStringLiteral("status"), status);
}

// Only fills the record; the caller has to hold the store lock and call save() afterwards. The
// storeID is left out because it is derived from the record.
void TerrainDownloadProviderDataManager::write(const ManagedObjectPtr &record, const TerrainDownloadProvider &p)
{
    record->setValue(m_names.ids, archiveIds(p.blockIDArray));
    record->setValue(m_names.doneIds, archiveIds(p.alreadyDownIDs));
    // An empty polygon is not written, so a record that already has one keeps it through later
    // updates.
    if (!p.pointArray.isEmpty())
        record->setValue(QStringLiteral("pointArray"), platform::KeyedArchiver::archivedData(p.pointArray));
    record->setValue(QStringLiteral("name"), p.name);
    record->setValue(QStringLiteral("address"), p.address);
    record->setValue(QStringLiteral("dTime"), p.dTime);
    // Going through float rounds to single precision: 0.1 is stored as about 0.1000000015, so a
    // reloaded progress may differ slightly from the one saved.
    record->setValue(QStringLiteral("progress"), double(float(p.progress)));
    record->setValue(QStringLiteral("cacheData"), p.cacheData);
    record->setValue(QStringLiteral("totalNum"), p.totalNum);
    record->setValue(QStringLiteral("haveDownNum"), p.haveDownNum);
    record->setValue(QStringLiteral("status"), p.status);
    record->setValue(QStringLiteral("totalSize"), p.totalSize);
    record->setValue(QStringLiteral("alreadyDownSize"), p.alreadyDownSize);
    record->setValue(QStringLiteral("cacheFileID"), p.cacheFileID);
    record->setValue(QStringLiteral("maxLat"), p.maxLat);
    record->setValue(QStringLiteral("minLat"), p.minLat);
    record->setValue(QStringLiteral("maxLon"), p.maxLon);
    record->setValue(QStringLiteral("minLon"), p.minLon);
    record->setValue(QStringLiteral("areaMaxLat"), p.areaMaxLat);
    record->setValue(QStringLiteral("areaMinLat"), p.areaMinLat);
    record->setValue(QStringLiteral("areaMaxLon"), p.areaMaxLon);
    record->setValue(QStringLiteral("areaMinLon"), p.areaMinLon);
}

// Builds a provider from the record's values only when the cache has none. A cached one comes back
// as it stands, and the record's values are not consulted.
TerrainDownloadProviderPtr TerrainDownloadProviderDataManager::read(const ManagedObjectPtr &record) const
{
    // One object per record for the whole process: the queue and the lists share it.
    if (auto cached = cachedObjectForManagedObject<TerrainDownloadProvider>(record))
        return cached;
    auto p = std::make_shared<TerrainDownloadProvider>();
    p->blockIDArray = unarchiveIds(record->value(m_names.ids));
    p->alreadyDownIDs = unarchiveIds(record->value(m_names.doneIds));
    if (const auto points = platform::KeyedArchiver::unarchive(record->value(QStringLiteral("pointArray")).toByteArray()))
        p->pointArray = points->toList();
    p->name = record->value(QStringLiteral("name")).toString();
    p->address = record->value(QStringLiteral("address")).toString();
    p->dTime = record->value(QStringLiteral("dTime")).toDateTime();
    p->progress = record->value(QStringLiteral("progress")).toDouble();
    p->cacheData = record->value(QStringLiteral("cacheData")).toBool();
    p->totalNum = record->value(QStringLiteral("totalNum")).toLongLong();
    p->haveDownNum = record->value(QStringLiteral("haveDownNum")).toLongLong();
    p->status = record->value(QStringLiteral("status")).toLongLong();
    p->totalSize = record->value(QStringLiteral("totalSize")).toLongLong();
    p->alreadyDownSize = record->value(QStringLiteral("alreadyDownSize")).toLongLong();
    p->cacheFileID = record->value(QStringLiteral("cacheFileID")).toLongLong();
    p->maxLat = record->value(QStringLiteral("maxLat")).toDouble();
    p->minLat = record->value(QStringLiteral("minLat")).toDouble();
    p->maxLon = record->value(QStringLiteral("maxLon")).toDouble();
    p->minLon = record->value(QStringLiteral("minLon")).toDouble();
    p->areaMaxLat = record->value(QStringLiteral("areaMaxLat")).toDouble();
    p->areaMinLat = record->value(QStringLiteral("areaMinLat")).toDouble();
    p->areaMaxLon = record->value(QStringLiteral("areaMaxLon")).toDouble();
    p->areaMinLon = record->value(QStringLiteral("areaMinLon")).toDouble();
    // Taken from the record itself, not from an attribute, so that recordOf() can find the same
    // record for later updates and removals.
    p->storeID = record->objectID().uriRepresentation();
    cacheObject(p, record);
    return p;
}

// Null when the provider has no storeID, which is so before its first save and after its removal,
// or when no record is found for the id. Uses context() unchecked, so callers must test it first.
ManagedObjectPtr TerrainDownloadProviderDataManager::recordOf(const TerrainDownloadProvider &provider)
{
    if (provider.storeID.isEmpty())
        return nullptr;
    return context()->existingObjectWithID(platform::ObjectId::fromUriRepresentation(provider.storeID));
}

// Updates the provider's record, or inserts a new one when none is found. A download removed
// earlier is therefore stored again by this call, unlike with updateDownloadProvider().
bool TerrainDownloadProviderDataManager::saveDownloadProvider(const TerrainDownloadProviderPtr &provider)
{
    if (!provider || provider->blockIDArray.isEmpty() || !context())
        return false;
    auto lock = lockStore();
    ManagedObjectPtr record = recordOf(*provider);
    if (!record)
        record = context()->insertNewObject(m_names.entity);
    if (!record)
        return false;
    write(record, *provider);
    const bool saved = save();
    // Only a successful save links provider and record; after a failed one storeID keeps its
    // earlier value.
    if (saved) {
        provider->storeID = record->objectID().uriRepresentation();
        cacheObject(provider, record);
    }
    return saved;
}

// Never inserts, so a progress update that arrives after the download was removed answers false
// and does not bring the record back.
bool TerrainDownloadProviderDataManager::updateDownloadProvider(const TerrainDownloadProviderPtr &provider)
{
    if (!provider || provider->blockIDArray.isEmpty() || !context())
        return false;
    auto lock = lockStore();
    ManagedObjectPtr record = recordOf(*provider);
    if (!record)
        return false;
    write(record, *provider);
    return save();
}

// A provider without a record counts as removed already: its id is cleared and the answer is true.
// A null provider or a closed store answers false.
bool TerrainDownloadProviderDataManager::removeDownloadInfo(const TerrainDownloadProviderPtr &provider)
{
    if (!provider || !context())
        return false;
    auto lock = lockStore();
    if (ManagedObjectPtr record = recordOf(*provider)) {
        // The cache entry has to go along with the record, or a lookup could still give out the
        // provider of a deleted one.
        removeChaceForManagedObject(record);
        context()->deleteObject(record);
        if (!save())
            return false;
    }
    provider->storeID.clear();
    return true;
}

// Deletes all matching records with a single save. Finding no match is not a failure: the loop
// does nothing and the answer is that of save(). A failed fetch answers false before anything is
// deleted.
bool TerrainDownloadProviderDataManager::removeProviderWithPredicate(const Predicate &predicate)
{
    if (!context())
        return false;
    auto lock = lockStore();
    platform::FetchRequest request(m_names.entity);
    request.setPredicate(predicate);
    const auto found = context()->executeFetchRequest(request);
    if (!found)
        return false;
    // Cached providers may be in use elsewhere and need their ids cleared later. They are gathered
    // here because they cannot be looked up once their cache entries are gone.
    QList<TerrainDownloadProviderPtr> cachedProviders;
    for (const ManagedObjectPtr &record : *found) {
        if (auto cached = cachedObjectForManagedObject<TerrainDownloadProvider>(record))
            cachedProviders.append(cached);
        removeChaceForManagedObject(record);
        context()->deleteObject(record);
    }
    if (!save())
        return false;
    // Cleared only after the save went through, so after a failure each provider still names its
    // record.
    for (const TerrainDownloadProviderPtr &cached : std::as_const(cachedProviders))
        cached->storeID.clear();
    return true;
}

// A closed store or a failed count also answers 0, so zero alone does not prove that nothing
// matches.
qint64 TerrainDownloadProviderDataManager::countWithPredicate(const Predicate &predicate)
{
    if (!context())
        return 0;
    auto lock = lockStore();
    platform::FetchRequest request(m_names.entity);
    request.setPredicate(predicate);
    return context()->countForFetchRequest(request).value_or(0);
}

// No value stands both for a closed store and for no match; a list that is returned holds at least
// one provider.
std::optional<QList<TerrainDownloadProviderPtr>>
TerrainDownloadProviderDataManager::getProvidersWithRange(StoreRange range, const Predicate &predicate)
{
    if (!context())
        return std::nullopt;
    auto lock = lockStore();
    platform::FetchRequest request(m_names.entity);
    request.setPredicate(predicate);
    const auto records = resultWithFetchRequest(request, range, QStringLiteral("dTime"), false);
    if (records.isEmpty())
        return std::nullopt;
    QList<TerrainDownloadProviderPtr> providers;
    for (const ManagedObjectPtr &record : records)
        providers.append(read(record));
    return providers;
}

QList<TerrainDownloadProviderPtr> TerrainDownloadProviderDataManager::allProviders(const Predicate &predicate)
{
    // Half the largest qint64 is far beyond any real number of records, and can even be doubled
    // without overflowing.
    return getProvidersWithRange({0, std::numeric_limits<qint64>::max() / 2}, predicate)
        .value_or(QList<TerrainDownloadProviderPtr>());
}

// Null for an empty id, a closed store or a record that is no longer there.
TerrainDownloadProviderPtr TerrainDownloadProviderDataManager::providerWithStoreID(const QString &storeID)
{
    if (storeID.isEmpty() || !context())
        return nullptr;
    auto lock = lockStore();
    ManagedObjectPtr record = context()->existingObjectWithID(platform::ObjectId::fromUriRepresentation(storeID));
    return record ? read(record) : nullptr;
}

// Loads each matching provider and counts in its done list, since the ids are stored as archived
// bytes and not as separate values. Done lists {7, 8}, {7} and {9} give 2 for block 7; a block
// listed twice in one download counts twice. Cached providers count with their current lists,
// saved or not.
qint64 TerrainDownloadProviderDataManager::occurrencesOfDoneID(qint64 blockId, const Predicate &predicate)
{
    qint64 count = 0;
    for (const auto &provider : allProviders(predicate))
        count += provider->alreadyDownIDs.count(blockId);
    return count;
}
