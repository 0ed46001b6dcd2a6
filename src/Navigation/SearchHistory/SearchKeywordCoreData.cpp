/*
 * Keeps the searched keywords of the current owner as records in the shared store, each with the
 * time of its last search. Both insertItem() and updateTime() end in the same update-or-insert,
 * while the two public queries share keywords(), which adds the owner condition, order and limit.
 * The context is fetched on first use, after the entity is declared, and every change is followed
 * by saveChanged(). A query gives the same empty answer for no match, a failed fetch and no
 * context.
 */
#include "Navigation/SearchHistory/SearchKeywordCoreData.h"

#include "Navigation/SearchHistory/SearchHistoryOwner.h"

#include "Core/DataBase/DataBaseManager.h"

#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcSearchHistory, "pendari.navigation.searchhistory")

using platform::AttributeType;
using platform::FetchRequest;
using platform::ManagedObjectPtr;
using platform::Predicate;

namespace {
const QString kEntity = QString::fromLatin1(SearchKeywordCoreData::kEntityName);
const QString kKeyword = QStringLiteral("keyword");
const QString kUpdateTime = QStringLiteral("updateTime");
const QString kUserId = QStringLiteral("userId");
} // namespace

void SearchKeywordCoreData::declareEntity()
{
    // The flag is shared by all objects of the class, so the declaration runs once even when
    // several threads arrive together; later arrivals wait until it is done.
    static std::once_flag once;
    std::call_once(once, [] {
        DataBaseManager::declareEntity(DataBaseManager::SharedStore,
                                       {kEntity,
                                        {{kKeyword, AttributeType::String, {}, true},
                                         {kUpdateTime, AttributeType::Integer, {}, false},
                                         {kUserId, AttributeType::Integer, {}, true}}});
    });
}

platform::StoreContextPtr SearchKeywordCoreData::managedObjectContext()
{
    // Each object holds its own pointer to the context and asks again on the next call if it got
    // null.
    if (!m_context) {
        declareEntity();
        m_context = DataBaseManager::managedObjectContextWithType(DataBaseManager::SharedStore);
    }
    return m_context;
}

bool SearchKeywordCoreData::saveChanged()
{
    const auto context = managedObjectContext();
    if (!context)
        return false;
    QString error;
    if (context->save(&error))
        return true;
    // noquote() keeps the logged text free of the quotation marks that Qt's debug stream puts
    // around a QString.
    qCWarning(lcSearchHistory).noquote() << QStringLiteral("Unresolved error %1, %2").arg(error, error);
    return false;
}

void SearchKeywordCoreData::insertItem(const QString &keyword, qint64 updateTime)
{
    const auto context = managedObjectContext();
    if (!context)
        return;
    FetchRequest request(kEntity);
    request.setPredicate(SearchHistoryOwner::ownRecords() && Predicate::equal(kKeyword, keyword));
    const auto rows = context->executeFetchRequest(request);
    // A keyword already stored for this owner gets its record back with a new time, which moves it
    // to the front of the newest-first queries instead of listing it twice.
    ManagedObjectPtr row = rows && !rows->isEmpty() ? rows->last() : context->insertNewObject(kEntity);
    if (!row)
        return;
    row->setValue(kKeyword, keyword);
    row->setValue(kUpdateTime, updateTime);
    row->setValue(kUserId, SearchHistoryOwner::currentOwnerId());
    // Must follow the three setValue() calls, since the trim works by age and owner, and precede
    // saveChanged(), so that the dropped records go out in the same save.
    SearchHistoryOwner::dropOldestBeyondLimit(managedObjectContext(), kEntity);
    saveChanged();
}


void SearchKeywordCoreData::updateTime(qint64 updateTime, const QString &keyword)
{
    // Unlike the city history, a keyword that is not stored yet is added here rather than ignored.
    insertItem(keyword, updateTime);
}

void SearchKeywordCoreData::deleteItem(const QString &keyword)
{
    const auto context = managedObjectContext();
    if (!context)
        return;
    FetchRequest request(kEntity);
    request.setPredicate(SearchHistoryOwner::ownRecords() && Predicate::equal(kKeyword, keyword));
    const auto rows = context->executeFetchRequest(request);
    // Returning early avoids a save when nothing was deleted.
    if (!rows || rows->isEmpty())
        return;
    for (const ManagedObjectPtr &row : *rows)
        context->deleteObject(row);
    saveChanged();
}

std::optional<QStringList> SearchKeywordCoreData::keywords(const Predicate &predicate, quint64 limit)
{
    const auto context = managedObjectContext();
    if (!context)
        return std::nullopt;
    FetchRequest request(kEntity);
    // The owner condition is added here, so callers pass just their own condition, or an empty one
    // for the whole history.
    request.setPredicate(SearchHistoryOwner::ownRecords() && predicate);
    request.setSortDescriptors({{kUpdateTime, false}});
    request.setFetchLimit(qint64(limit));
    const auto rows = context->executeFetchRequest(request);
    if (!rows || rows->isEmpty())
        return std::nullopt;
    QStringList list;
    for (const ManagedObjectPtr &row : *rows)
        list << row->value(kKeyword).toString();
    return list;
}

std::optional<QStringList> SearchKeywordCoreData::allItems()
{
    // The limit of 0 stands for no limit.
    return keywords({}, 0);
}

std::optional<QStringList> SearchKeywordCoreData::itemsLessThanTime(qint64 time, quint64 size)
{
    // Has to be caught before keywords(), where 0 would mean everything instead of nothing.
    if (size == 0)
        return std::nullopt;
    // The comparison is strict, which suits paging: with times 30, 20 and 10, passing 20 gives the
    // keyword of time 10 and does not repeat that of 20. Keywords sharing the boundary time are
    // left out together.
    return keywords(Predicate::compare(kUpdateTime, Predicate::Op::Less, time), size);
}

void SearchKeywordCoreData::clearAllItems()
{
    clearItems(SearchHistoryOwner::ownRecords());
}

void SearchKeywordCoreData::clearItemsOfEveryOwner()
{
    clearItems({});
}

void SearchKeywordCoreData::clearItems(const Predicate &predicate)
{
    // The predicate is used as given, so the caller decides whether other owners' records are
    // included.
    const auto context = managedObjectContext();
    if (!context)
        return;
    FetchRequest request(kEntity);
    request.setPredicate(predicate);
    const auto rows = context->executeFetchRequest(request);
    if (!rows || rows->isEmpty())
        return;
    for (const ManagedObjectPtr &row : *rows)
        context->deleteObject(row);
    saveChanged();
}
