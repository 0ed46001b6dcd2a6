#pragma once

#include "Core/DataBase/KRDirectory.h"
#include "Platform/Store/FetchRequest.h"
#include "Platform/Store/StoreContext.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <mutex>
#include <optional>
#include <typeindex>

// A page of a fetch: location and length.
struct StoreRange
{
    qint64 location = 0;
    qint64 length = 0;
};

// Base of every manager of the two object stores: the shared store of the device (type 1,
// Documents/vexaAssistantDataModel.sqlite) and the store of the current user (type 0,
// <user folder>/TrevanoUserDataTest.sqlite). Each manager has its own context; managers that
// run on several threads hold the store's re-entrant lock around fetch-change-save.
class DataBaseManager
{
public:
    enum StoreType : qint32 { UserStore = 0, SharedStore = 1 };

    // A new manager of the receiving class, never null. When its store cannot be opened the
    // failure is logged once and the manager holds nothing: its fetches find nothing and its
    // saves fail, so a screen shows its empty state instead of crashing. The next manager
    // tries to open the store again.
    template <class T = DataBaseManager>
    static std::shared_ptr<T> manager()
    {
        auto created = std::make_shared<T>();
        created->init();
        return created;
    }
    static std::shared_ptr<DataBaseManager> managerWithContext(const platform::StoreContextPtr &context);

    // The entities of a store; owners declare theirs before (or after) the store opens.
    static QList<platform::EntityDescription> managedObjectModelWithType(qint32 type);
    static void declareEntity(qint32 type, const platform::EntityDescription &entity);
    static platform::StorePtr persistentStoreCoordinatorWithType(qint32 type);
    static platform::StoreContextPtr managedObjectContextWithType(qint32 type);
    // Forgets the per-user store: the next per-user manager opens the then current user's.
    static void clearUserDataCache();
    static QString storeFileNameWithType(qint32 type);

    DataBaseManager() = default;
    virtual ~DataBaseManager() = default;

    // False, with a context that fails every call, when the store cannot be opened.
    bool init();
    bool isStoreAvailable() const { return m_context && m_context->isAvailable(); }
    void initWithContext(const platform::StoreContextPtr &context) { m_context = context; }

    virtual qint32 persistentStoreType() const { return SharedStore; }
    platform::StoreContextPtr context();
    platform::StorePtr persistentStoreCoordinator() const;
    // The store lock (re-entrant); a no-op lock when the manager has no store.
    std::unique_lock<std::recursive_mutex> lockStore() const;

    std::optional<platform::FetchRequest> fetchRequestWithEntityName(const QString &entityName);
    // One page. Without reverse the location counts back from the end of the ascending order
    // and the page comes oldest first; with reverse it counts from the start of the
    // descending order (or, without a key, of store order, and the page is reversed).
    QList<platform::ManagedObjectPtr> resultWithFetchRequest(platform::FetchRequest request, StoreRange range,
                                                             const QString &sortKey, bool reverse);
    platform::ManagedObjectPtr filtOutOnlyEntityInResultList(const QList<platform::ManagedObjectPtr> &results);
    // Writes the manager's pending changes. A refusal rolls every one of them back (the records
    // say what is stored again, and their cached models are dropped), so nothing refused rides
    // along with a later save.
    [[nodiscard]] bool save();

    // The model object built from a record, shared process-wide by the record's id.
    template <class T>
    static void cacheObject(const std::shared_ptr<T> &object, const platform::ManagedObjectPtr &record)
    {
        cacheAny(std::static_pointer_cast<void>(object), std::type_index(typeid(T)), record);
    }
    template <class T>
    static std::shared_ptr<T> cachedObjectForManagedObject(const platform::ManagedObjectPtr &record)
    {
        return std::static_pointer_cast<T>(cachedAny(std::type_index(typeid(T)), record));
    }
    static void removeChaceForManagedObject(const platform::ManagedObjectPtr &record);
    // Drops the cached objects nobody else holds (done on memory warnings).
    static void pruneObjectCache();

    static platform::ExpressionDescription expressionDescriptionOfFuction(const QString &function, const QString &keyPath);
    static platform::ExpressionDescription sumExpressionDescriptionForKeyPath(const QString &keyPath);
    std::optional<qint64> maxVlueForKeyPath(const QString &keyPath, const QString &entity,
                                            const platform::Predicate &predicate = {});
    std::optional<qint64> minVlueForKeyPath(const QString &keyPath, const QString &entity,
                                            const platform::Predicate &predicate = {});
    std::optional<qint64> edgeValueWithFuction(const QString &function, const QString &keyPath, const QString &entity,
                                               const platform::Predicate &predicate);
    // "timeStamp" within [from, to]; either end may be open; nothing when both are.
    static std::optional<platform::Predicate> predicateBetweenDate(const QDateTime &from, const QDateTime &to);
    qint64 sumValueForKeyPath(const QString &keyPath, const QString &entity, const QDateTime &from, const QDateTime &to);
    // Level 0 groups by year, month, weekth, date and hour; each level up drops the last.
    QList<QVariantMap> sumValueForKeyPathes(const QStringList &keyPaths, int level, const QString &entity, StoreRange range);
    static void setUpFetch(platform::FetchRequest &request, const QList<platform::FetchRequest::Property> &properties,
                           const QString &sortKey, bool reverse);

    // ---- folder tree
    KRDirectoryPtr topDirectoryForTable(const QString &tableName);
    // Null when the store refused the new folder.
    [[nodiscard]] KRDirectoryPtr createTopDirectoryForTalbe(const QString &tableName, const QString &name);
    KRDirectoryPtr directoryFromUrl(const QString &url);
    KRDirectoryPtr directoryFromDbDirectory(const platform::ManagedObjectPtr &record);
    platform::ManagedObjectPtr dbDirectoryFromDirectory(const KRDirectoryPtr &directory);
    QList<KRDirectoryPtr> directoriesFromDbDirectories(const QList<platform::ManagedObjectPtr> &records);
    QList<KRDirectoryPtr> subDirectoriesInDirectory(const KRDirectoryPtr &directory, StoreRange range);
    QList<DirectoryItem> loadItemsInDirectory(const KRDirectoryPtr &directory, const QString &tableName, StoreRange range,
                                              const QString &dataItemsSortKey, bool reverse);
    [[nodiscard]] KRDirectoryPtr createDirectoryWithName(const QString &name, const KRDirectoryPtr &parent,
                                                         bool allowDuplicatedName);
    KRDirectoryPtr directoryForName(const QString &name, const KRDirectoryPtr &parent);
    // False when the store refused; the folder keeps its name then, stored and in memory.
    [[nodiscard]] bool renameDirectory(const KRDirectoryPtr &directory, const QString &newName);
    // A folder is never moved into itself or below itself: that would cut it off the tree.
    // Whether candidate is folder itself or lies below it, by the stored parents.
    bool directoryIsSameOrBelow(const KRDirectoryPtr &folder, const KRDirectoryPtr &candidate);
    // False when the store refused (or the target is gone); nothing moved then, stored or in
    // the items' models.
    [[nodiscard]] bool moveItems(const QList<DirectoryItem> &items, const KRDirectoryPtr &target);
    // False when the store refused; nothing of the folder is left pending then, and
    // dataItemsRemoved is told only of stored removals.
    [[nodiscard]] bool removeDirectory(const KRDirectoryPtr &directory);
    [[nodiscard]] bool removeItemsInDirectory(const KRDirectoryPtr &directory);
    // Without saveContext these only mark the records deleted (true); the caller's save answers.
    [[nodiscard]] bool removeDirectory(const platform::ManagedObjectPtr &record, bool saveContext);
    [[nodiscard]] bool removeItemsInDirectory(const platform::ManagedObjectPtr &record, bool saveContext);
    KRDirectoryPtr parentDirectoryForItem(const DirectoryItem &item);
    quint64 numberOfSubDirectoriesInDirectory(const KRDirectoryPtr &directory);
    quint64 numberOfItemsInDirectory(const KRDirectoryPtr &directory, bool includeDirectories, bool includeSubDirectoryItems);
    virtual platform::Predicate predicateForDataItemsAtDirectory(const KRDirectoryPtr &directory);
    virtual platform::ManagedObjectPtr dataBaseModelForData(const DirectoryItem &item);
    // Removes one item of a folder that is being emptied; subclasses also remove what the
    // record owns outside the store (files) or keep a record that serves other roles.
    virtual void removeDataItem(const platform::ManagedObjectPtr &record);
    // The items of emptied folders whose deletion is stored: what they owned outside the store
    // (files) may go now, and not before (FileReferenceRegistry::removeIfUnnamed).
    virtual void dataItemsRemoved(const QList<platform::ManagedObjectPtr> &records);

private:
    static void cacheAny(std::shared_ptr<void> object, std::type_index type, const platform::ManagedObjectPtr &record);
    static std::shared_ptr<void> cachedAny(std::type_index type, const platform::ManagedObjectPtr &record);
    std::optional<qint64> countOrPage(const platform::FetchRequest &request);
    KRDirectoryPtr insertDirectory(const QString &name, const QString &tableName, const QString &parentUrl, bool top);
    bool isSameOrBelow(const QString &folderUrl, const QString &candidateUrl);

    platform::StoreContextPtr m_context;
    QList<platform::ManagedObjectPtr> m_removedItems; // marked deleted, not yet stored
};
