/*
 * Keeps the switches of navigation trips in the shared store, with an in-memory list of records in
 * front of it. saveTripOptions is the entry that ties the parts together: it fills the list if
 * empty, looks the record up by number, and then either adds it or copies the new values into the
 * cached one and writes them out. Lookups by number consult the list alone, so the list has to be
 * loaded before they can find stored records. List and store context live in one shared instance,
 * and the context is opened on first use.
 */
#include "Navigation/Services/Records/KDTrackNavigation.h"

#include "Core/DataBase/DataBaseManager.h"
#include "Platform/Foundation/Shared.h"

#include <tuple>
#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcTrackNavigation, "pendari.navigation.records")

using platform::AttributeType;
using platform::FetchRequest;
using platform::ManagedObjectPtr;

namespace {

const QString kEntity = QString::fromLatin1(KDTrackNavigation::kEntityName);
const QString kNumberId = QStringLiteral("numberId");
const QString kReverse = QStringLiteral("reverseNavigation");
const QString kDeviateWarning = QStringLiteral("openDeviateWarning");
const QString kMarkPointSound = QStringLiteral("openMarkPointSound");

// Rows written before the trip kept its own switches have no value: both were on then.
bool storedSwitch(const QVariant &value)
{
    // writeRecord stores 1 or 0, so only an explicit 0 reads as off; a missing or null value reads
    // as on.
    return !value.isValid() || value.isNull() || value.toLongLong() != 0;
}

// Sets the values on the row only; the caller must save the context afterwards.
void writeRecord(const ManagedObjectPtr &row, const TrackNavigationData &data)
{
    row->setValue(kNumberId, data.numberId());
    row->setValue(kReverse, data.reverseNavigation());
    row->setValue(kDeviateWarning, data.openDeviateWarning() ? 1 : 0);
    row->setValue(kMarkPointSound, data.openMarkPointSound() ? 1 : 0);
}

// Process-wide, but reset with the other shared instances so each test starts empty.
struct TrackNavigationCache
{
    // These are the very objects handed to callers, so changing a returned record changes the
    // cache as well.
    QList<TrackNavigationDataPtr> records;
    platform::StoreContextPtr context; // one context for the run, as every store owner keeps
};

// The entity is declared before the context is opened. A context that could not be obtained stays
// null, so the next call tries again, and the same path reopens it after addTrackNavigationData
// has reset it.
platform::StoreContextPtr sharedContext()
{
    TrackNavigationCache &cache = platform::Shared<TrackNavigationCache>::instance();
    if (!cache.context) {
        KDTrackNavigation::declareEntity();
        cache.context = DataBaseManager::managedObjectContextWithType(DataBaseManager::SharedStore);
    }
    return cache.context;
}

} // namespace

void KDTrackNavigation::declareEntity()
{
    // The flag lasts for the whole process, so resetting the shared cache does not declare the
    // entity a second time.
    static std::once_flag once;
    std::call_once(once, [] {
        DataBaseManager::declareEntity(DataBaseManager::SharedStore,
                                       {kEntity,
                                        {{kNumberId, AttributeType::Integer, {}, true},
                                         {kReverse, AttributeType::Integer, {}, false},
                                         {kDeviateWarning, AttributeType::Integer, {}, false},
                                         {QStringLiteral("deviateDistance"), AttributeType::Double, {}, false},
                                         {kMarkPointSound, AttributeType::Integer, {}, false},
                                         {QStringLiteral("distanceArray"), AttributeType::Binary, {}, false},
                                         {QStringLiteral("typeArray"), AttributeType::Binary, {}, false}}});
    });
}

FetchRequest KDTrackNavigation::getFetchRequest()
{
    return FetchRequest(kEntity);
}

// Returns a reference, so appending to it changes the cache itself.
QList<TrackNavigationDataPtr> &KDTrackNavigation::getCacheArr()
{
    return platform::Shared<TrackNavigationCache>::instance().records;
}

// Appends without clearing, so call it only on an empty cache; a second call would list each
// stored record twice. A failed read leaves the cache as it was.
void KDTrackNavigation::loadDBData()
{
    if (const auto rows = getTrackNavigationDataInDB({}))
        getCacheArr().append(*rows);
}

// Nullopt means that the store could not be opened or read; an empty list means that nothing
// matched. The records are fresh objects and are not put into the cache here.
std::optional<QList<TrackNavigationDataPtr>> KDTrackNavigation::getTrackNavigationDataInDB(const platform::Predicate &predicate)
{
    const auto context = sharedContext();
    if (!context)
        return std::nullopt;
    FetchRequest request = getFetchRequest();
    request.setPredicate(predicate);
    request.setSortDescriptors({{kNumberId, false}});
    QString error;
    const auto rows = context->executeFetchRequest(request, &error);
    if (!rows) {
        qCWarning(lcTrackNavigation).noquote() << QStringLiteral("e=%1").arg(error);
        return std::nullopt;
    }
    QList<TrackNavigationDataPtr> records;
    for (const ManagedObjectPtr &row : *rows) {
        auto record = std::make_shared<TrackNavigationData>();
        record->setNumberId(qint32(row->value(kNumberId).toLongLong()));
        record->setReverseNavigation(qint32(row->value(kReverse).toLongLong()));
        record->setOpenDeviateWarning(storedSwitch(row->value(kDeviateWarning)));
        record->setOpenMarkPointSound(storedSwitch(row->value(kMarkPointSound)));
        records.append(record);
    }
    return records;
}

// Whether the number is new is decided from the cache, not the store, so stored records must have
// been loaded first, as saveTripOptions does.
bool KDTrackNavigation::addTrackNavigationData(const TrackNavigationDataPtr &data)
{
    if (!data)
        return false;
    if (getTrackNavigationByID(data->numberId()))
        return updateTrackNavigationData(data);
    const auto context = sharedContext();
    ManagedObjectPtr row = context ? context->insertNewObject(kEntity) : nullptr;
    // Covers both a missing context and a refused insert.
    if (!row) {
        qCWarning(lcTrackNavigation).noquote() << QStringLiteral("失败了！");
        return false;
    }
    writeRecord(row, *data);
    if (!context->save()) {
        qCWarning(lcTrackNavigation).noquote() << QStringLiteral("失败了！");
        // The next save starts from the stored rows, not from this failed insert.
        platform::Shared<TrackNavigationCache>::instance().context.reset();
        return false;
    }
    // Cached only after the save succeeded, so a record the store refused is not found by a later
    // lookup.
    getCacheArr().append(data);
    return true;
}

// Does not touch the cache; saveTripOptions brings the cached record up to date before calling it.
bool KDTrackNavigation::updateTrackNavigationData(const TrackNavigationDataPtr &data)
{
    if (!data)
        return false;
    const auto context = sharedContext();
    if (!context)
        return false;
    QString error;
    const auto rows = context->executeFetchRequest(getFetchRequest(), &error);
    if (!rows) {
        qCWarning(lcTrackNavigation).noquote() << QStringLiteral("e=%1").arg(error);
        return false;
    }
    bool stored = true;
    for (const ManagedObjectPtr &row : *rows) {
        writeRecord(row, *data);
        if (!context->save(&error)) {
            qCWarning(lcTrackNavigation).noquote() << QStringLiteral("e=%1").arg(error);
            stored = false;
        }
    }
    return stored;
}

// Returns the cached object itself, or null when the number is not in memory, even if the store
// might hold it.
TrackNavigationDataPtr KDTrackNavigation::getTrackNavigationByID(qint32 numberId)
{
    for (const TrackNavigationDataPtr &record : getCacheArr()) {
        if (record->numberId() == numberId)
            return record;
    }
    return nullptr;
}

// Continue with the returned pointer, not the argument: for a number already cached it is the
// cached object, for a new one it is the data passed in. Null input returns null.
TrackNavigationDataPtr KDTrackNavigation::saveTripOptions(const TrackNavigationDataPtr &data)
{
    if (!data)
        return nullptr;
    // An empty list may mean not yet loaded, a failed load or an empty store; reading again is
    // harmless in each case.
    if (getCacheArr().isEmpty())
        loadDBData();
    // The trip runs on the returned options; unstored, only a resumed trip starts from the
    // ones stored before.
    TrackNavigationDataPtr cached = getTrackNavigationByID(data->numberId());
    if (!cached) {
        std::ignore = addTrackNavigationData(data);
        return data;
    }
    // Copying into the existing object keeps earlier holders of that pointer current. If number 5
    // is cached with the deviation warning on and arrives with it off, the cached object turns off
    // and is returned.
    if (cached != data)
        *cached = *data;
    std::ignore = updateTrackNavigationData(cached);
    return cached;
}
