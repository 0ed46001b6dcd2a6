/*
 * Opens the two object stores on demand, gives each manager a context on one of them and runs
 * fetches, aggregates and saves through it. Entity declarations sit in a registry that feeds a
 * store when it opens; the open stores and the cache of model objects are process-wide, each under
 * its own mutex. A manager first gets its context, then fetches and changes records, then saves;
 * the save either reports the stored removals or drops the cached models of the records it rolled
 * back. Fetches on a store that is not open come back empty.
 */
#include "Core/DataBase/DataBaseManager.h"

#include "Platform/Foundation/ApplicationLifecycle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>

#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcDataBase, "pendari.database")

using platform::AttributeDescription;
using platform::AttributeType;
using platform::EntityDescription;
using platform::FetchRequest;
using platform::ManagedObjectPtr;
using platform::Predicate;
using platform::StoreContextPtr;
using platform::StorePtr;

namespace {

// Declarations are code, not state: they outlive the per-test resets of the stores.
struct ModelRegistry
{
    QMutex mutex;
    QHash<qint32, QList<EntityDescription>> entities;
};

// The registry is created on first use and not deleted, so declarations stay reachable even while
// other statics are being destroyed at exit.
ModelRegistry &models()
{
    static ModelRegistry *registry = [] {
        auto *r = new ModelRegistry;
        r->entities[DataBaseManager::SharedStore].append(EntityDescription{
            QString::fromLatin1(KRDirectory::kEntityName),
            {
                {QStringLiteral("name"), AttributeType::String, {}, false},
                {QStringLiteral("tableName"), AttributeType::String, {}, true},
                {QStringLiteral("parentDirectoryUrl"), AttributeType::String, {}, true},
                {QStringLiteral("isTopDirectory"), AttributeType::Boolean, false, false},
            }});
        return r;
    }();
    return *registry;
}

// A model object with its type erased. The type is kept beside it because a cast back from void is
// only valid to the type that was put in.
struct CachedObject
{
    std::type_index type;
    std::shared_ptr<void> object;
};

// The process-wide state of the stores: the two open stores and the object cache.
struct DataBaseState
{
    QMutex mutex;
    // Indexed by slot(): 0 is the user's store, 1 the shared one. toldUnavailable uses the same
    // index.
    StorePtr stores[2];
    // Separate from mutex, so a cache lookup does not wait while a store is being opened.
    QMutex cacheMutex;
    QHash<QString, QHash<QString, CachedObject>> cache; // entity → object id → model object
    platform::ObserverToken memoryObserver = 0;
    // A store that cannot open is told once, not at every manager made while it stays shut.
    bool toldUnavailable[2] = {false, false};

    DataBaseState()
    {
        memoryObserver = platform::NotificationCenter::defaultCenter().addObserver(
            platform::UIApplicationDidReceiveMemoryWarningNotification, nullptr,
            [](const platform::Notification &) { DataBaseManager::pruneObjectCache(); });
    }
    // The observer goes with the state; otherwise each reset of the state would leave one more
    // callback registered.
    ~DataBaseState() { platform::NotificationCenter::defaultCenter().removeObserver(memoryObserver); }
};

DataBaseState &state() { return platform::Shared<DataBaseState>::instance(); }

// Every type other than SharedStore lands in slot 0, just as storeFileNameWithType gives every
// other type the user's file. The two have to agree.
int slot(qint32 type) { return type == DataBaseManager::SharedStore ? 1 : 0; }

} // namespace

QList<EntityDescription> DataBaseManager::managedObjectModelWithType(qint32 type)
{
    ModelRegistry &r = models();
    QMutexLocker lock(&r.mutex);
    return r.entities.value(slot(type));
}

// Records the entity for later openings first, then tells a store that is already open. In this
// order a store opening at the same moment cannot miss it: it either reads the entity from the
// registry or is found in its slot afterwards. The registry lock is released before the state lock
// is taken, because persistentStoreCoordinatorWithType nests them the other way round and holding
// both here could deadlock.
void DataBaseManager::declareEntity(qint32 type, const EntityDescription &entity)
{
    {
        ModelRegistry &r = models();
        QMutexLocker lock(&r.mutex);
        QList<EntityDescription> &list = r.entities[slot(type)];
        auto it = std::find_if(list.begin(), list.end(), [&](const EntityDescription &e) { return e.name == entity.name; });
        // Declaring a name again replaces the earlier description in place, so the list holds one
        // entry per name.
        if (it != list.end())
            *it = entity;
        else
            list.append(entity);
    }
    StorePtr open;
    {
        DataBaseState &s = state();
        QMutexLocker lock(&s.mutex);
        open = s.stores[slot(type)];
    }
    QString error;
    if (open && !open->declareEntity(entity, &error))
        qCWarning(lcDataBase).noquote() << error;
}

QString DataBaseManager::storeFileNameWithType(qint32 type)
{
    return type == SharedStore ? QStringLiteral("vexaAssistantDataModel.sqlite") : QStringLiteral("TrevanoUserDataTest.sqlite");
}

// Returns the remembered store of the slot or opens it, all under the state lock, so two threads
// asking at once share one store. The remembered store is not compared with the current folder:
// after a change of user, clearUserDataCache must run before the next call here.
StorePtr DataBaseManager::persistentStoreCoordinatorWithType(qint32 type)
{
    const QString folder = type == SharedStore ? gDocumentDirectory() : gUserDirectory();
    DataBaseState &s = state();
    QMutexLocker lock(&s.mutex);
    StorePtr &remembered = s.stores[slot(type)];
    if (folder.isEmpty()) {
        remembered.reset();
        // exchange returns the old flag and sets it, so the warning appears on the first failure
        // only. A successful open below clears the flag, and a later failure is logged again.
        if (!std::exchange(s.toldUnavailable[slot(type)], true))
            qCWarning(lcDataBase).noquote() << storeFileNameWithType(type) << "has no folder yet; its data cannot be read or saved";
        return nullptr;
    }
    if (remembered)
        return remembered;
    const QString path = QDir(folder).filePath(storeFileNameWithType(type));
    QString error;
    StorePtr store = platform::Store::open(path, managedObjectModelWithType(type), &error);
    if (!store) {
        if (!std::exchange(s.toldUnavailable[slot(type)], true))
            qCCritical(lcDataBase).noquote() << QStringLiteral("Unresolved error %1, %2").arg(error, path)
                                             << "- its data cannot be read or saved until it opens";
        return nullptr;
    }
    qCInfo(lcDataBase).noquote() << QStringLiteral("******%1").arg(path);
    s.toldUnavailable[slot(type)] = false;
    remembered = store;
    return store;
}

StoreContextPtr DataBaseManager::managedObjectContextWithType(qint32 type)
{
    return platform::StoreContext::create(persistentStoreCoordinatorWithType(type));
}

// Empties the slot only. A manager that already has a context keeps it, and with it the store it
// was made for.
void DataBaseManager::clearUserDataCache()
{
    DataBaseState &s = state();
    QMutexLocker lock(&s.mutex);
    s.stores[slot(UserStore)].reset();
}

// The context is taken as given and init is not called, so the manager's store type plays no part
// unless the context is null.
std::shared_ptr<DataBaseManager> DataBaseManager::managerWithContext(const StoreContextPtr &context)
{
    auto created = std::make_shared<DataBaseManager>();
    created->initWithContext(context);
    return created;
}

// Runs after construction, not in the constructor, because persistentStoreType is virtual and a
// base constructor would not reach the subclass's answer.
bool DataBaseManager::init()
{
    if (context())
        return true;
    const bool userStore = persistentStoreType() == UserStore;
    m_context = platform::StoreContext::unavailable(userStore ? QStringLiteral("the user's store is not open")
                                                              : QStringLiteral("the shared store is not open"));
    return false;
}

StoreContextPtr DataBaseManager::context()
{
    // Made on first use, which also covers a manager that was constructed directly without init.
    if (!m_context)
        m_context = managedObjectContextWithType(persistentStoreType());
    return m_context;
}

StorePtr DataBaseManager::persistentStoreCoordinator() const
{
    return m_context ? m_context->store() : nullptr;
}

// Looks only at a context that already exists and does not create one. A manager that has not yet
// called init or context() therefore gets the empty lock, which excludes nobody.
std::unique_lock<std::recursive_mutex> DataBaseManager::lockStore() const
{
    if (StorePtr store = persistentStoreCoordinator())
        return std::unique_lock<std::recursive_mutex>(store->lock());
    return {};
}

std::optional<FetchRequest> DataBaseManager::fetchRequestWithEntityName(const QString &entityName)
{
    const StoreContextPtr c = context();
    if (!c || !c->isAvailable() || !c->store()->entity(entityName))
        return std::nullopt;
    return FetchRequest(entityName);
}

// Asks the store for the count and falls back to adding up pages when that fails. No value means
// the number is unknown, which callers must keep apart from a count of 0.
std::optional<qint64> DataBaseManager::countOrPage(const FetchRequest &request)
{
    if (!isStoreAvailable())
        return std::nullopt;
    QString error;
    if (auto count = m_context->countForFetchRequest(request, &error))
        return count;
    qCWarning(lcDataBase).noquote() << QStringLiteral("exceoption occured:%1").arg(error);
    // Counted by reading pages of 50 instead.
    FetchRequest paged = request;
    qint64 total = 0;
    // A page shorter than 50 ends the loop: 120 records are read as 50, 50 and 20, while 100
    // records need a third, empty page to show the end.
    for (qint64 offset = 0;; offset += 50) {
        paged.setFetchOffset(offset);
        paged.setFetchLimit(50);
        const auto page = m_context->executeFetchRequest(paged);
        if (!page)
            return std::nullopt;
        total += page->size();
        if (page->size() < 50)
            return total;
    }
}

QList<ManagedObjectPtr> DataBaseManager::resultWithFetchRequest(FetchRequest request, StoreRange range,
                                                                 const QString &sortKey, bool reverse)
{
    if (!context())
        return {};
    // Paging left in the caller's request is cleared first, since the count below has to cover all
    // matches for the location to be measured from their end.
    request.setFetchOffset(0);
    request.setFetchLimit(0);
    if (!sortKey.isEmpty()) {
        auto sorts = request.sortDescriptors();
        sorts.append({sortKey, !reverse});
        request.setSortDescriptors(sorts);
    }
    const qint64 location = std::max<qint64>(range.location, 0);
    const qint64 length = std::max<qint64>(range.length, 0);
    qint64 offset = location;
    qint64 pageLength = length;
    if (!reverse) {
        const auto total = countOrPage(request);
        if (!total)
            return {};
        // With 100 matches, location 0 and length 20 start at 80 and give the last 20. Location 90
        // and length 20 leave fromEnd 10 and start -10, so the page becomes offset 0 with 10
        // records. Location 120 lies past the oldest record and gives length 0.
        const qint64 fromEnd = *total - location;
        const qint64 start = fromEnd - length;
        if (start >= 0) {
            offset = start;
        } else {
            offset = 0;
            pageLength = std::max<qint64>(fromEnd, 0);
        }
    }
    // Has to return here: a limit of 0 was used above to lift the limit, so passing it on would
    // not ask for an empty page.
    if (pageLength == 0)
        return {};
    request.setFetchOffset(offset);
    request.setFetchLimit(pageLength);
    // The count has already checked this on the forward path; the reverse path skips the count and
    // needs its own check.
    if (!isStoreAvailable())
        return {};
    QString error;
    auto page = m_context->executeFetchRequest(request, &error);
    if (!page) {
        qCWarning(lcDataBase).noquote() << error;
        return {};
    }
    // With a sort key the descending sort has already put the page in order, and turning it again
    // would undo that.
    if (reverse && sortKey.isEmpty())
        std::reverse(page->begin(), page->end());
    return *page;
}

// Keeps the first record and marks the others deleted, so the order of the results decides which
// duplicate survives. The deletions stay pending until the manager saves.
ManagedObjectPtr DataBaseManager::filtOutOnlyEntityInResultList(const QList<ManagedObjectPtr> &results)
{
    if (results.isEmpty())
        return nullptr;
    if (m_context) {
        for (qsizetype i = 1; i < results.size(); ++i)
            m_context->deleteObject(results[i]);
    }
    return results.first();
}

bool DataBaseManager::save()
{
    if (!context() || !isStoreAvailable()) {
        m_removedItems.clear();
        return false; // a store that cannot open was told once, when it failed
    }
    QString error;
    QList<ManagedObjectPtr> rolledBack;
    // The list is emptied before the save, so a refused save cannot report its items later, and a
    // save made from within dataItemsRemoved does not see them a second time.
    const QList<ManagedObjectPtr> removedItems = std::exchange(m_removedItems, {});
    if (m_context->save(&error, &rolledBack)) {
        if (!removedItems.isEmpty())
            dataItemsRemoved(removedItems);
        return true;
    }
    qCWarning(lcDataBase).noquote() << error;
    // Models built from what was refused must not be handed out again: the next lookup
    // builds them from the records, which now say what is stored.
    for (const ManagedObjectPtr &record : std::as_const(rolledBack))
        removeChaceForManagedObject(record);
    return false;
}

// ---- object cache

void DataBaseManager::cacheAny(std::shared_ptr<void> object, std::type_index type, const ManagedObjectPtr &record)
{
    // An unsaved record's id is a number of its context only, and it changes at the save:
    // such a record's model is not shared.
    if (!object || !record || record->objectID().isNull() || record->objectID().isTemporaryID())
        return;
    DataBaseState &s = state();
    QMutexLocker lock(&s.cacheMutex);
    // A second object for the same record replaces the first in the cache; holders of the first
    // keep their own copy.
    s.cache[record->entityName()].insert(record->objectID().uriRepresentation(), CachedObject{type, std::move(object)});
}

std::shared_ptr<void> DataBaseManager::cachedAny(std::type_index type, const ManagedObjectPtr &record)
{
    if (!record || record->objectID().isTemporaryID())
        return nullptr;
    DataBaseState &s = state();
    QMutexLocker lock(&s.cacheMutex);
    const auto byClass = s.cache.constFind(record->entityName());
    if (byClass == s.cache.constEnd())
        return nullptr;
    const auto it = byClass->constFind(record->objectID().uriRepresentation());
    // An object cached under another type counts as a miss, because cachedObjectForManagedObject
    // casts whatever comes back to T without a further check.
    if (it == byClass->constEnd() || it->type != type)
        return nullptr;
    return it->object;
}

void DataBaseManager::removeChaceForManagedObject(const ManagedObjectPtr &record)
{
    if (!record)
        return;
    DataBaseState &s = state();
    QMutexLocker lock(&s.cacheMutex);
    if (auto byClass = s.cache.find(record->entityName()); byClass != s.cache.end())
        byClass->remove(record->objectID().uriRepresentation());
}

void DataBaseManager::pruneObjectCache()
{
    DataBaseState &s = state();
    QMutexLocker lock(&s.cacheMutex);
    // A use count of 1 is the cache's own reference; an object also held by a screen has at least
    // 2 and stays. The lock keeps lookups from handing out a new reference between the test and
    // the removal.
    for (auto &byClass : s.cache)
        byClass.removeIf([](const auto &entry) { return entry.value().object.use_count() <= 1; });
}

// ---- aggregates

platform::ExpressionDescription DataBaseManager::expressionDescriptionOfFuction(const QString &function, const QString &keyPath)
{
    // Accepts the function with or without its colon: "max:" on "timeStamp" gives function "max"
    // with the result named "timeStamp". That name is the key under which callers find the value
    // in a row.
    QString name = function;
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    platform::ExpressionDescription e;
    e.function = name;
    e.keyPath = keyPath;
    e.name = name == QLatin1String("count") ? QStringLiteral("count") : keyPath;
    e.resultType = AttributeType::Integer;
    return e;
}

platform::ExpressionDescription DataBaseManager::sumExpressionDescriptionForKeyPath(const QString &keyPath)
{
    return expressionDescriptionOfFuction(QStringLiteral("sum:"), keyPath);
}

std::optional<qint64> DataBaseManager::edgeValueWithFuction(const QString &function, const QString &keyPath,
                                                            const QString &entity, const Predicate &predicate)
{
    auto request = fetchRequestWithEntityName(entity);
    if (!request)
        return std::nullopt;
    const auto expression = expressionDescriptionOfFuction(function, keyPath);
    request->setPredicate(predicate);
    request->setResultType(FetchRequest::ResultType::Dictionaries);
    request->setPropertiesToFetch({expression});
    QString error;
    const auto rows = m_context->executeDictionaryRequest(*request, &error);
    if (!rows) {
        qCWarning(lcDataBase).noquote() << error;
        return std::nullopt;
    }
    // No row or no value gives nothing rather than 0, so a caller can tell an empty table from a
    // real edge of 0.
    if (rows->isEmpty() || !rows->first().contains(expression.name))
        return std::nullopt;
    return rows->first().value(expression.name).toLongLong();
}

std::optional<qint64> DataBaseManager::maxVlueForKeyPath(const QString &keyPath, const QString &entity, const Predicate &predicate)
{
    return edgeValueWithFuction(QStringLiteral("max:"), keyPath, entity, predicate);
}

std::optional<qint64> DataBaseManager::minVlueForKeyPath(const QString &keyPath, const QString &entity, const Predicate &predicate)
{
    return edgeValueWithFuction(QStringLiteral("min:"), keyPath, entity, predicate);
}

// A default-constructed QDateTime is invalid, which is how a caller leaves an end open.
std::optional<Predicate> DataBaseManager::predicateBetweenDate(const QDateTime &from, const QDateTime &to)
{
    const QString key = QStringLiteral("timeStamp");
    if (from.isValid() && to.isValid())
        return Predicate::compare(key, Predicate::Op::GreaterOrEqual, from) && Predicate::compare(key, Predicate::Op::LessOrEqual, to);
    if (from.isValid())
        return Predicate::compare(key, Predicate::Op::GreaterOrEqual, from);
    if (to.isValid())
        return Predicate::compare(key, Predicate::Op::LessOrEqual, to);
    return std::nullopt;
}

qint64 DataBaseManager::sumValueForKeyPath(const QString &keyPath, const QString &entity, const QDateTime &from,
                                           const QDateTime &to)
{
    auto request = fetchRequestWithEntityName(entity);
    if (!request)
        return 0;
    const auto expression = sumExpressionDescriptionForKeyPath(keyPath);
    // With both ends open the default predicate stands in, and no date condition is set. A failed
    // fetch and an empty one both come out as 0.
    request->setPredicate(predicateBetweenDate(from, to).value_or(Predicate()));
    setUpFetch(*request, {expression}, QString(), false);
    QString error;
    const auto rows = m_context->executeDictionaryRequest(*request, &error);
    if (!rows) {
        qCWarning(lcDataBase).noquote() << QStringLiteral("error:%1").arg(error);
        return 0;
    }
    return rows->isEmpty() ? 0 : rows->first().value(expression.name).toLongLong();
}

QList<QVariantMap> DataBaseManager::sumValueForKeyPathes(const QStringList &keyPaths, int level, const QString &entity,
                                                         StoreRange range)
{
    auto request = fetchRequestWithEntityName(entity);
    if (!request)
        return {};
    static const QStringList kFields{QStringLiteral("year"), QStringLiteral("month"), QStringLiteral("weekth"),
                                     QStringLiteral("date"), QStringLiteral("hour")};
    // Level 0 keeps all 5 fields, level 2 keeps year, month and weekth, and level 4 only year. The
    // clamp treats 7 as 4 and -1 as 0, so at least one field remains to group by.
    const QStringList fields = kFields.mid(0, 5 - std::clamp(level, 0, 4));
    QList<FetchRequest::Property> properties;
    // The grouping fields are fetched along with the sums, so that a row also says which period it
    // belongs to.
    for (const QString &field : fields)
        properties.append(field);
    for (const QString &keyPath : keyPaths)
        properties.append(sumExpressionDescriptionForKeyPath(keyPath));
    setUpFetch(*request, properties, QStringLiteral("timeStamp"), false);
    request->setPropertiesToGroupBy(fields);
    request->setFetchOffset(range.location);
    request->setFetchLimit(range.length);
    QString error;
    const auto rows = m_context->executeDictionaryRequest(*request, &error);
    if (!rows) {
        qCWarning(lcDataBase).noquote() << QStringLiteral("error:%1").arg(error);
        return {};
    }
    return *rows;
}

void DataBaseManager::setUpFetch(FetchRequest &request, const QList<FetchRequest::Property> &properties,
                                 const QString &sortKey, bool reverse)
{
    request.setReturnsDistinctResults(true);
    request.setPropertiesToFetch(properties);
    request.setResultType(FetchRequest::ResultType::Dictionaries);
    request.setFetchBatchSize(20);
    // An empty key leaves the sort order already in the request untouched; any other key replaces
    // it entirely.
    if (!sortKey.isEmpty())
        request.setSortDescriptors({{sortKey, !reverse}});
}
