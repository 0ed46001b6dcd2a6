/*
 * Carries the fetch, write and delete steps that the histories share, each working on one context
 * opened on first use. A write runs in two halves: recordToWrite supplies the row, the subclass
 * sets its own fields, and finishWrite stamps, trims and saves. Subclasses supply the entity name,
 * its declaration and the error report as plain values, so the constructor opens nothing.
 */
#include "Navigation/Services/SearchHistory/SearchHistoryStore.h"

#include "Navigation/Services/SearchHistory/SearchHistoryOwner.h"

#include "Core/DataBase/DataBaseManager.h"

#include <utility>

using platform::AttributeType;
using platform::FetchRequest;
using platform::ManagedObjectPtr;
using platform::Predicate;

const QString SearchHistoryStore::kUpdateTime = QStringLiteral("updateTime");
const QString SearchHistoryStore::kUserId = QStringLiteral("userId");

SearchHistoryStore::SearchHistoryStore(QString entity, DeclareEntity declare, ReportSaveError reportSaveError)
    : m_entity(std::move(entity))
    , m_declare(declare)
    , m_reportSaveError(reportSaveError)
{
}

// Takes the attributes by value because it appends the two shared ones, on which the owner filter
// and the newest-first sort depend.
void SearchHistoryStore::declareHistoryEntity(const QString &entity,
                                              QList<platform::AttributeDescription> attributes)
{
    attributes.append({kUpdateTime, AttributeType::Integer, {}, false});
    attributes.append({kUserId, AttributeType::Integer, {}, true});
    DataBaseManager::declareEntity(DataBaseManager::SharedStore, {entity, attributes});
}

// The entity is declared before the context is requested, so that the store knows it when opened.
// A null context is not remembered: the next call tries again, which is why the declare function
// has to bear repeated calls.
platform::StoreContextPtr SearchHistoryStore::managedObjectContext()
{
    if (!m_context) {
        m_declare();
        m_context = DataBaseManager::managedObjectContextWithType(DataBaseManager::SharedStore);
    }
    return m_context;
}

// False means either no store, which is not reported, or a failed save, which goes to the
// subclass's report function.
bool SearchHistoryStore::saveChanged()
{
    const auto context = managedObjectContext();
    if (!context)
        return false;
    QString error;
    if (context->save(&error))
        return true;
    m_reportSaveError(error);
    return false;
}

std::optional<QList<ManagedObjectPtr>> SearchHistoryStore::records(const Predicate &predicate)
{
    const auto context = managedObjectContext();
    if (!context)
        return std::nullopt;
    FetchRequest request(m_entity);
    request.setPredicate(predicate);
    return context->executeFetchRequest(request);
}

std::optional<QList<ManagedObjectPtr>> SearchHistoryStore::newestRecords(const Predicate &predicate, qint64 limit)
{
    const auto context = managedObjectContext();
    if (!context)
        return std::nullopt;
    FetchRequest request(m_entity);
    request.setPredicate(predicate);
    request.setSortDescriptors({{kUpdateTime, false}});
    request.setFetchLimit(limit);
    return context->executeFetchRequest(request);
}

// Adds the owner filter itself, so match should name just the entry. A new row comes back without
// fields: the caller must set its own and then call finishWrite, which adds the owner and time.
ManagedObjectPtr SearchHistoryStore::recordToWrite(const Predicate &match)
{
    const auto context = managedObjectContext();
    if (!context)
        return nullptr;
    const auto rows = records(SearchHistoryOwner::ownRecords() && match);
    return rows && !rows->isEmpty() ? rows->last() : context->insertNewObject(m_entity);
}

// The stamps come before the trim, which filters on the owner and sorts by the time. Trimming
// before the save lets one save cover both the written row and the deletions.
void SearchHistoryStore::finishWrite(const ManagedObjectPtr &row, qint64 updateTime)
{
    row->setValue(kUpdateTime, updateTime);
    row->setValue(kUserId, SearchHistoryOwner::currentOwnerId());
    SearchHistoryOwner::dropOldestBeyondLimit(managedObjectContext(), m_entity);
    saveChanged();
}

// Does not add the owner filter; the caller's predicate must contain it. With no match it returns
// without creating a record or saving.
void SearchHistoryStore::setUpdateTime(const Predicate &predicate, qint64 updateTime)
{
    const auto rows = records(predicate);
    if (!rows || rows->isEmpty())
        return;
    for (const ManagedObjectPtr &row : *rows)
        row->setValue(kUpdateTime, updateTime);
    saveChanged();
}

// Deletes whatever the predicate matches, with no owner filter of its own, which is what lets the
// sign-out cleanup pass an empty one. The rows are fetched first, and a single save follows all
// deletions.
void SearchHistoryStore::deleteRecords(const Predicate &predicate)
{
    const auto rows = records(predicate);
    if (!rows || rows->isEmpty())
        return;
    const auto context = managedObjectContext();
    for (const ManagedObjectPtr &row : *rows)
        context->deleteObject(row);
    saveChanged();
}
