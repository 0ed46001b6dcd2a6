// The folder tree: folders of every table live in "DBDirectory" of the shared store.

#include "Core/DataBase/DataBaseManager.h"

#include <QLoggingCategory>
#include <QSet>

#include <tuple>

// Keeps a tree of folders per table, in which folders and data records alike point at their parent
// through the parent's URL, so a listing is a query on that URL and not a walk over child lists.
// Callers hold KRDirectory models; these are resolved to stored records, changed there and saved,
// and the model is updated after a successful save. Changes run under lockStore(), which nests
// because the mutating methods call one another while holding it. m_context may be used only once
// context() has been found non-null. Removal recurses with saving switched off, so one save at the
// outermost call covers a whole subtree.
Q_DECLARE_LOGGING_CATEGORY(lcDataBase)

using platform::FetchRequest;
using platform::ManagedObjectPtr;
using platform::ObjectId;
using platform::Predicate;

namespace {

const QString kDirectory = QString::fromLatin1(KRDirectory::kEntityName);
const QString kParent = QStringLiteral("parentDirectoryUrl");
constexpr qint64 kRemovalPage = 30;

Predicate childrenOf(const KRDirectoryPtr &directory)
{
    return Predicate::equal(kParent, directory->representUrl());
}

} // namespace

// Looks for an existing model before building one: first the cache, then the model linked to the
// record, then fromRecord. The order matters because two models of one folder would drift apart, a
// rename reaching just one of them. The entity check must come first, since the static cast of the
// linked model relies on it. Null or foreign records give null.
KRDirectoryPtr DataBaseManager::directoryFromDbDirectory(const ManagedObjectPtr &record)
{
    if (!record || record->entityName() != kDirectory)
        return nullptr;
    if (KRDirectoryPtr cached = cachedObjectForManagedObject<KRDirectory>(record))
        return cached;
    if (auto linked = std::static_pointer_cast<KRDirectory>(record->modelObject()))
        return linked;
    return KRDirectory::fromRecord(record);
}

QList<KRDirectoryPtr> DataBaseManager::directoriesFromDbDirectories(const QList<ManagedObjectPtr> &records)
{
    QList<KRDirectoryPtr> directories;
    // Records that yield no folder are dropped, so the result can be shorter than the input but
    // holds no null.
    for (const ManagedObjectPtr &record : records) {
        if (KRDirectoryPtr directory = directoryFromDbDirectory(record))
            directories.append(directory);
    }
    return directories;
}

// Goes from model to record through the URL alone, so a folder whose record has since been deleted
// is looked up afresh in the store. The entity check keeps the URL of some other table's record
// from being taken for a folder.
ManagedObjectPtr DataBaseManager::dbDirectoryFromDirectory(const KRDirectoryPtr &directory)
{
    if (!directory || !context())
        return nullptr;
    const ObjectId id = ObjectId::fromUriRepresentation(directory->representUrl());
    if (id.isNull() || id.entityName() != kDirectory)
        return nullptr;
    return m_context->existingObjectWithID(id);
}

KRDirectoryPtr DataBaseManager::directoryFromUrl(const QString &url)
{
    if (url.isEmpty() || !context())
        return nullptr;
    const ObjectId id = ObjectId::fromUriRepresentation(url);
    if (id.isNull() || id.entityName() != kDirectory)
        return nullptr;
    return directoryFromDbDirectory(m_context->existingObjectWithID(id));
}

// The top folder is found by its null parent and table name; the isTopDirectory flag is not
// consulted. At most one record is read.
KRDirectoryPtr DataBaseManager::topDirectoryForTable(const QString &tableName)
{
    auto request = fetchRequestWithEntityName(kDirectory);
    if (!request)
        return nullptr;
    request->setPredicate(Predicate::equal(QStringLiteral("tableName"), tableName) && Predicate::isNull(kParent));
    const auto page = resultWithFetchRequest(*request, {0, 1}, QString(), false);
    return page.isEmpty() ? nullptr : directoryFromDbDirectory(page.first());
}

// Writes and saves the record before any model exists, and returns null if the save is refused.
// Name clashes and the parent's existence are not checked here; that is up to the callers.
KRDirectoryPtr DataBaseManager::insertDirectory(const QString &name, const QString &tableName, const QString &parentUrl,
                                                bool top)
{
    auto lock = lockStore();
    if (!context())
        return nullptr;
    ManagedObjectPtr record = m_context->insertNewObject(kDirectory);
    if (!record)
        return nullptr;
    // A missing parent is stored as null, not as an empty string, because topDirectoryForTable
    // searches with isNull.
    record->setValue(kParent, parentUrl.isEmpty() ? QVariant() : QVariant(parentUrl));
    record->setValue(QStringLiteral("tableName"), tableName);
    record->setValue(QStringLiteral("name"), name);
    record->setValue(QStringLiteral("isTopDirectory"), top);
    // A folder's identity is the id of its saved record, so an unsaved folder is no folder.
    if (!save())
        return nullptr; // the refused record is forgotten with the rest of the save
    // Building the model after the save lets it pick up the permanent id as its representUrl; a
    // temporary id would leave that empty, and childrenOf would have no URL to match on.
    KRDirectoryPtr directory = KRDirectory::fromRecord(record);
    cacheObject(directory, record);
    return directory;
}

KRDirectoryPtr DataBaseManager::createTopDirectoryForTalbe(const QString &tableName, const QString &name)
{
    // The lock spans both the search and the insert, so two callers cannot each find no top folder
    // and both create one. An existing top folder gives null, not that folder.
    auto lock = lockStore();
    if (topDirectoryForTable(tableName))
        return nullptr;
    return insertDirectory(name, tableName, QString(), true);
}

KRDirectoryPtr DataBaseManager::createDirectoryWithName(const QString &name, const KRDirectoryPtr &parent,
                                                        bool allowDuplicatedName)
{
    if (!parent || parent->representUrl().isEmpty() || !context())
        return nullptr;
    // The name check and the insert share one lock, otherwise two callers could both count zero
    // and add the same name. Names need to differ just among direct children of the parent:
    // "Trips" may exist again one level down.
    auto lock = lockStore();
    if (!allowDuplicatedName) {
        FetchRequest request(kDirectory);
        request.setPredicate(childrenOf(parent) && Predicate::equal(QStringLiteral("name"), name));
        // A count that failed refuses the folder just as a duplicate does, since uniqueness could
        // not be established.
        const auto count = m_context->countForFetchRequest(request);
        if (!count || *count > 0)
            return nullptr;
    }
    return insertDirectory(name, parent->tableName(), parent->representUrl(), false);
}

KRDirectoryPtr DataBaseManager::directoryForName(const QString &name, const KRDirectoryPtr &parent)
{
    if (!parent || !context())
        return nullptr;
    FetchRequest request(kDirectory);
    request.setPredicate(childrenOf(parent) && Predicate::equal(QStringLiteral("name"), name));
    request.setFetchLimit(1);
    const auto found = m_context->executeFetchRequest(request);
    if (!found || found->isEmpty())
        return nullptr;
    return directoryFromDbDirectory(found->first());
}

bool DataBaseManager::renameDirectory(const KRDirectoryPtr &directory, const QString &newName)
{
    auto lock = lockStore();
    const ManagedObjectPtr record = dbDirectoryFromDirectory(directory);
    if (!record)
        return false;
    record->setValue(QStringLiteral("name"), newName);
    // The model keeps its old name when the save fails, so it does not show a name the store
    // refused.
    if (!save())
        return false;
    directory->setName(newName);
    return true;
}

QList<KRDirectoryPtr> DataBaseManager::subDirectoriesInDirectory(const KRDirectoryPtr &directory, StoreRange range)
{
    if (!directory)
        return {};
    auto request = fetchRequestWithEntityName(kDirectory);
    if (!request)
        return {};
    request->setPredicate(childrenOf(directory));
    return directoriesFromDbDirectories(resultWithFetchRequest(*request, range, QString(), false));
}

// Treats folders and data records as one list, folders first, and cuts the requested range out of
// it. The folder query gets the range unchanged; what it leaves unfilled is taken from the data
// records. A null directory gives an empty list.
QList<DirectoryItem> DataBaseManager::loadItemsInDirectory(const KRDirectoryPtr &directory, const QString &tableName,
                                                           StoreRange range, const QString &dataItemsSortKey, bool reverse)
{
    if (!directory)
        return {};
    auto folders = fetchRequestWithEntityName(kDirectory);
    if (!folders)
        return {};
    folders->setPredicate(childrenOf(directory));
    const QList<KRDirectoryPtr> folderPage =
        directoriesFromDbDirectories(resultWithFetchRequest(*folders, range, dataItemsSortKey, reverse));
    QList<DirectoryItem> items;
    for (const KRDirectoryPtr &folder : folderPage)
        items.append(std::static_pointer_cast<DatabaseDirectoryItemProtocol>(folder));
    // A page filled by folders alone needs no data records, which also spares the count query.
    if (folderPage.size() == range.length)
        return items;

    // Folders come first: items start where the folders of the whole listing end.
    const qint64 folderCount = qint64(numberOfSubDirectoriesInDirectory(directory));
    StoreRange itemRange;
    // With 5 folders, range {0, 20} yields 5 folders and then items {0, 15}. Range {20, 20} starts
    // past the folders, so it becomes items {15, 20}. Location 5 is already past the last folder
    // and gives items {0, 20}.
    if (range.location < folderCount)
        itemRange = {0, range.length - folderPage.size()};
    else
        itemRange = {range.location - folderCount, range.length};
    auto records = fetchRequestWithEntityName(tableName);
    if (!records)
        return items;
    records->setPredicate(predicateForDataItemsAtDirectory(directory));
    for (const ManagedObjectPtr &record : resultWithFetchRequest(*records, itemRange, QString(), true))
        items.append(record);
    return items;
}

// Climbs from the candidate to its ancestors by parent URL until it meets the folder or runs out
// of parents. For folder A holding B, asking whether B is below A compares B, then its parent A,
// and answers true. The seen set ends the climb if the stored parents form a loop. Callers must
// have checked context() first.
bool DataBaseManager::isSameOrBelow(const QString &folderUrl, const QString &candidateUrl)
{
    QSet<QString> seen;
    QString url = candidateUrl;
    while (!url.isEmpty() && !seen.contains(url)) {
        if (url == folderUrl)
            return true;
        seen.insert(url);
        const ManagedObjectPtr record = m_context->existingObjectWithID(ObjectId::fromUriRepresentation(url));
        if (!record)
            return false;
        url = record->value(kParent).toString();
    }
    return false;
}

bool DataBaseManager::directoryIsSameOrBelow(const KRDirectoryPtr &folder, const KRDirectoryPtr &candidate)
{
    if (!folder || !candidate || !context())
        return false;
    return isSameOrBelow(folder->representUrl(), candidate->representUrl());
}

// Changes the parent of each item's record, saves once, then updates the models. Items without a
// record and folders that would land inside themselves are skipped without failing the call, so
// true means that the save succeeded, not that every item moved.
bool DataBaseManager::moveItems(const QList<DirectoryItem> &items, const KRDirectoryPtr &target)
{
    if (!target || target->representUrl().isEmpty() || !context())
        return false;
    auto lock = lockStore();
    // Checked under the lock, because filing items under the URL of a deleted folder would leave
    // them out of every folder listing.
    if (!dbDirectoryFromDirectory(target)) {
        qCWarning(lcDataBase).noquote() << "not moving into a folder that no longer exists" << target->representUrl();
        return false;
    }
    QList<std::shared_ptr<DatabaseDirectoryItemProtocol>> moved;
    for (const DirectoryItem &item : items) {
        const ManagedObjectPtr record = dataBaseModelForData(item);
        if (!record)
            continue;
        // Without this test a folder could become its own ancestor, and its whole branch would no
        // longer be reachable from the top folder.
        if (record->entityName() == kDirectory && isSameOrBelow(record->objectID().uriRepresentation(), target->representUrl())) {
            qCWarning(lcDataBase).noquote() << "not moving folder" << record->value(QStringLiteral("name")).toString()
                                            << "into itself or its own sub-folder";
            continue;
        }
        record->setValue(kParent, target->representUrl());
        if (const auto *model = std::get_if<std::shared_ptr<DatabaseDirectoryItemProtocol>>(&item); model && *model)
            moved.append(*model);
    }
    // The models follow only a move that is stored.
    if (!save())
        return false;
    for (const auto &model : std::as_const(moved))
        model->setParentDirectoryUrl(target->representUrl());
    return true;
}

// Empties a folder but leaves its own record in place. Data records go first, then sub-folders
// through removeDirectory, which calls back here for each level. With saveContext false the
// deletions are only marked and the caller must save. For a top folder this also takes the table's
// records that have no parent.
bool DataBaseManager::removeItemsInDirectory(const ManagedObjectPtr &record, bool saveContext)
{
    auto lock = lockStore();
    const KRDirectoryPtr directory = directoryFromDbDirectory(record);
    if (!directory || !context())
        return false;
    if (auto items = fetchRequestWithEntityName(directory->tableName())) {
        items->setPredicate(predicateForDataItemsAtDirectory(directory));
        // Deleted records stop matching, so each pass reads the next ones.
        for (;;) {
            // The range stays at 0 because deleted records drop out of the result; advancing it
            // would skip records. With 65 items the passes read 30, 30 and 5, and the short page
            // ends the loop. With exactly 60, a third, empty page ends it.
            const auto page = resultWithFetchRequest(*items, {0, kRemovalPage}, QString(), false);
            for (const ManagedObjectPtr &item : page) {
                removeDataItem(item);
                m_removedItems.append(item);
            }
            if (page.size() < kRemovalPage)
                break;
        }
    }
    if (auto folders = fetchRequestWithEntityName(kDirectory)) {
        folders->setPredicate(childrenOf(directory));
        for (;;) {
            const auto page = resultWithFetchRequest(*folders, {0, kRemovalPage}, QString(), false);
            for (const ManagedObjectPtr &folder : page)
                std::ignore = removeDirectory(folder, false); // only marks; the save below answers
            if (page.size() < kRemovalPage)
                break;
        }
    }
    return !saveContext || save();
}

bool DataBaseManager::removeDirectory(const ManagedObjectPtr &record, bool saveContext)
{
    if (!record || !context())
        return false;
    auto lock = lockStore();
    // The contents must go while the record still exists, as the folder's URL and table name are
    // read from it to find them.
    std::ignore = removeItemsInDirectory(record, false); // only marks; the save below answers
    m_context->deleteObject(record);
    removeChaceForManagedObject(record);
    return !saveContext || save();
}

bool DataBaseManager::removeDirectory(const KRDirectoryPtr &directory)
{
    const ManagedObjectPtr record = dbDirectoryFromDirectory(directory);
    if (!record || !context())
        return false;
    auto lock = lockStore();
    return removeDirectory(record, true);
}

bool DataBaseManager::removeItemsInDirectory(const KRDirectoryPtr &directory)
{
    return removeItemsInDirectory(dbDirectoryFromDirectory(directory), true);
}

void DataBaseManager::dataItemsRemoved(const QList<ManagedObjectPtr> &)
{
}

KRDirectoryPtr DataBaseManager::parentDirectoryForItem(const DirectoryItem &item)
{
    const ManagedObjectPtr record = dataBaseModelForData(item);
    if (!record)
        return nullptr;
    // A record without a parent counts as lying in its table's top folder. This holds for a top
    // folder too: asking for its parent leads to the top folder of its table and not to null, so a
    // climb that uses this method needs its own stop.
    const QString parent = record->value(kParent).toString();
    if (!parent.isEmpty())
        return directoryFromUrl(parent);
    // A data record's entity name is its table, whereas every folder shares one entity and has to
    // name its table in a field.
    const QString table = record->entityName() == kDirectory ? record->value(QStringLiteral("tableName")).toString()
                                                             : record->entityName();
    return topDirectoryForTable(table);
}

quint64 DataBaseManager::numberOfSubDirectoriesInDirectory(const KRDirectoryPtr &directory)
{
    if (!directory || !context())
        return 0;
    FetchRequest request(kDirectory);
    request.setPredicate(childrenOf(directory));
    return quint64(m_context->countForFetchRequest(request).value_or(0));
}

// Counts data records directly inside, then optionally the sub-folders themselves and the contents
// of the levels below. With 3 items and 2 sub-folders of 4 items each, the result is 3 with both
// flags off, 11 with only includeSubDirectoryItems, and 13 with both. A count that fails adds 0.
quint64 DataBaseManager::numberOfItemsInDirectory(const KRDirectoryPtr &directory, bool includeDirectories,
                                                  bool includeSubDirectoryItems)
{
    if (!directory || !context())
        return 0;
    quint64 total = 0;
    if (auto items = fetchRequestWithEntityName(directory->tableName())) {
        items->setPredicate(predicateForDataItemsAtDirectory(directory));
        total += quint64(m_context->countForFetchRequest(*items).value_or(0));
    }
    if (includeDirectories)
        total += numberOfSubDirectoriesInDirectory(directory);
    if (includeSubDirectoryItems) {
        auto folders = fetchRequestWithEntityName(kDirectory);
        if (!folders)
            return total;
        folders->setPredicate(childrenOf(directory));
        // Nothing is deleted here, so the offset has to advance by a page each time, unlike in the
        // removal loops.
        for (qint64 offset = 0;; offset += kRemovalPage) {
            const auto page = resultWithFetchRequest(*folders, {offset, kRemovalPage}, QString(), false);
            for (const KRDirectoryPtr &sub : directoriesFromDbDirectories(page))
                total += numberOfItemsInDirectory(sub, includeDirectories, true);
            if (page.size() < kRemovalPage)
                break;
        }
    }
    return total;
}

// A top folder also claims records with a null parent, so records never filed anywhere still show
// up in it. The directory is dereferenced unchecked and must not be null.
Predicate DataBaseManager::predicateForDataItemsAtDirectory(const KRDirectoryPtr &directory)
{
    if (directory->isTopDirectory())
        return childrenOf(directory) || Predicate::isNull(kParent);
    return childrenOf(directory);
}

// Deletes and uncaches without saving; the caller saves.
void DataBaseManager::removeDataItem(const ManagedObjectPtr &record)
{
    m_context->deleteObject(record);
    removeChaceForManagedObject(record);
}

// A stored record is passed through as it is, null included. Of the model objects just KRDirectory
// can be resolved, by its URL; others give null, which callers treat as nothing to act on.
ManagedObjectPtr DataBaseManager::dataBaseModelForData(const DirectoryItem &item)
{
    if (const auto *record = std::get_if<ManagedObjectPtr>(&item))
        return *record;
    const auto &model = std::get<std::shared_ptr<DatabaseDirectoryItemProtocol>>(item);
    if (auto directory = std::dynamic_pointer_cast<KRDirectory>(model))
        return dbDirectoryFromDirectory(directory);
    return nullptr;
}
