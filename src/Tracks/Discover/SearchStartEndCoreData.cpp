/*
 * Keeps the history of start and end places searched for, as rows in the shared store. Each query
 * is limited to the current owner's records through SearchHistoryOwner, so several users can share
 * one store without seeing each other's entries. The store context is opened on first use and kept
 * in m_context, and the entity has to be declared before that. Methods that change rows do so in
 * the context first and then write everything with one saveChanged(). When no context can be had,
 * they return quietly with nothing done or an empty result.
 */
#include "Tracks/Discover/SearchStartEndCoreData.h"

#include "Core/DataBase/DataBaseManager.h"
#include "Navigation/SearchHistory/SearchHistoryOwner.h"

#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcStartEndHistory, "pendari.tracks.startendhistory")

using platform::AttributeType;
using platform::FetchRequest;
using platform::ManagedObjectPtr;
using platform::Predicate;

namespace {
const QString kEntity = QString::fromLatin1(SearchStartEndCoreData::kEntityName);
const QString kName = QStringLiteral("name");
const QString kAddress = QStringLiteral("address");
const QString kLatitude = QStringLiteral("latitude");
const QString kLongitude = QStringLiteral("longitude");
const QString kUpdateTime = QStringLiteral("updateTime");
const QString kUserId = QStringLiteral("userId");

// A name identifies a row only together with its owner: the same place saved by two users is two
// rows, and a change by one leaves the other's alone.
Predicate named(const QString &name)
{
    return SearchHistoryOwner::ownRecords() && Predicate::equal(kName, name);
}
} // namespace

// The once flag is static, so the entity is declared a single time per process however many
// instances exist or threads call.
void SearchStartEndCoreData::declareEntity()
{
    static std::once_flag once;
    std::call_once(once, [] {
        DataBaseManager::declareEntity(DataBaseManager::SharedStore,
                                       {kEntity,
                                        {{kName, AttributeType::String, {}, true},
                                         {kAddress, AttributeType::String, {}, false},
                                         {kLatitude, AttributeType::Double, {}, false},
                                         {kLongitude, AttributeType::Double, {}, false},
                                         {kUpdateTime, AttributeType::Integer, {}, false},
                                         {kUserId, AttributeType::Integer, {}, true}}});
    });
}

// A context that could not be opened leaves m_context null, so the next call tries again. Callers
// must check the result for null.
platform::StoreContextPtr SearchStartEndCoreData::managedObjectContext()
{
    if (!m_context) {
        declareEntity();
        m_context = DataBaseManager::managedObjectContextWithType(DataBaseManager::SharedStore);
    }
    return m_context;
}

// Returns false both without a context and when the save fails; only the second case is logged.
bool SearchStartEndCoreData::saveChanged()
{
    const auto context = managedObjectContext();
    if (!context)
        return false;
    QString error;
    if (context->save(&error))
        return true;
    qCWarning(lcStartEndHistory).noquote() << "history not saved:" << error;
    return false;
}

// Works as insert or update: a row of this owner with the same name is reused and overwritten, so
// searching for a place again refreshes its address, position and time. An empty name is refused,
// since the name is the key.
void SearchStartEndCoreData::insertItem(const SearchStartEndModel &item, qint64 updateTime)
{
    const auto context = managedObjectContext();
    if (!context || item.name.isEmpty())
        return;
    FetchRequest request(kEntity);
    request.setPredicate(named(item.name));
    const auto rows = context->executeFetchRequest(request);
    // A failed fetch and an empty result are treated alike, and both lead to a new row.
    ManagedObjectPtr row = rows && !rows->isEmpty() ? rows->last() : context->insertNewObject(kEntity);
    if (!row)
        return;
    row->setValue(kName, item.name);
    row->setValue(kAddress, item.address);
    row->setValue(kLatitude, item.coordinate.latitude);
    row->setValue(kLongitude, item.coordinate.longitude);
    row->setValue(kUpdateTime, updateTime);
    row->setValue(kUserId, SearchHistoryOwner::currentOwnerId());
    // Trimming comes after the new row is filled in, so that its time and owner are set, and
    // before the save, so that the insertion and the removals are written together.
    SearchHistoryOwner::dropOldestBeyondLimit(context, kEntity);
    saveChanged();
}

void SearchStartEndCoreData::deleteItem(const QString &name)
{
    const auto context = managedObjectContext();
    if (!context)
        return;
    FetchRequest request(kEntity);
    request.setPredicate(named(name));
    const auto rows = context->executeFetchRequest(request);
    if (!rows || rows->isEmpty())
        return;
    // Deletes every match, so duplicates of a name go too. With no match the method has already
    // returned and nothing is saved.
    for (const ManagedObjectPtr &row : *rows)
        context->deleteObject(row);
    saveChanged();
}

// Moves an entry within the history, which is sorted by this time, without touching its other
// values. An unknown name changes nothing.
void SearchStartEndCoreData::updateTime(qint64 updateTime, const QString &name)
{
    const auto context = managedObjectContext();
    if (!context)
        return;
    FetchRequest request(kEntity);
    request.setPredicate(named(name));
    const auto rows = context->executeFetchRequest(request);
    if (!rows || rows->isEmpty())
        return;
    for (const ManagedObjectPtr &row : *rows)
        row->setValue(kUpdateTime, updateTime);
    saveChanged();
}

// Gives names newest first, strictly older than the given time, which suits paging. With rows at
// times 30, 20 and 10, a call with time 30 and size 2 returns those of 20 and 10; the row at 30
// itself is left out.
QStringList SearchStartEndCoreData::itemsLessThanTime(qint64 time, quint64 size)
{
    const auto context = managedObjectContext();
    if (!context || size == 0)
        return {};
    FetchRequest request(kEntity);
    request.setPredicate(SearchHistoryOwner::ownRecords() && Predicate::compare(kUpdateTime, Predicate::Op::Less, time));
    request.setSortDescriptors({{kUpdateTime, false}});
    request.setFetchLimit(qint64(size));
    QStringList names;
    if (const auto rows = context->executeFetchRequest(request))
        for (const ManagedObjectPtr &row : *rows)
            names << row->value(kName).toString();
    return names;
}

// Returns the owner's whole history, newest first. A failed fetch gives the same empty list as an
// empty history.
QList<SearchStartEndModel> SearchStartEndCoreData::allItems()
{
    const auto context = managedObjectContext();
    if (!context)
        return {};
    FetchRequest request(kEntity);
    request.setPredicate(SearchHistoryOwner::ownRecords());
    request.setSortDescriptors({{kUpdateTime, false}});
    QList<SearchStartEndModel> items;
    if (const auto rows = context->executeFetchRequest(request))
        for (const ManagedObjectPtr &row : *rows)
            items.append({row->value(kName).toString(), row->value(kAddress).toString(),
                          {row->value(kLatitude).toDouble(), row->value(kLongitude).toDouble()},
                          row->value(kUpdateTime).toLongLong()});
    return items;
}

// Removes the current owner's rows only; those of other owners stay in the store.
void SearchStartEndCoreData::clearAllItems()
{
    const auto context = managedObjectContext();
    if (!context)
        return;
    FetchRequest request(kEntity);
    request.setPredicate(SearchHistoryOwner::ownRecords());
    const auto rows = context->executeFetchRequest(request);
    if (!rows || rows->isEmpty())
        return;
    for (const ManagedObjectPtr &row : *rows)
        context->deleteObject(row);
    saveChanged();
}
