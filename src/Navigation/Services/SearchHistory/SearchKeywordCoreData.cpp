/*
 * Keeps searched keywords as records of the shared store, identified by their text within one
 * owner. Writes go through the base class's find, stamp, trim and save steps. The list queries
 * meet in keywords(), which adds the owner filter and turns rows into strings, newest first.
 */
#include "Navigation/Services/SearchHistory/SearchKeywordCoreData.h"

#include "Navigation/Services/SearchHistory/SearchHistoryOwner.h"

#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcSearchHistory, "pendari.navigation.searchhistory")

using platform::AttributeType;
using platform::ManagedObjectPtr;
using platform::Predicate;

namespace {
const QString kEntity = QString::fromLatin1(SearchKeywordCoreData::kEntityName);
const QString kKeyword = QStringLiteral("keyword");

void reportSaveError(const QString &error)
{
    qCWarning(lcSearchHistory).noquote() << QStringLiteral("Unresolved error %1, %2").arg(error, error);
}
} // namespace

SearchKeywordCoreData::SearchKeywordCoreData()
    : SearchHistoryStore(kEntity, &SearchKeywordCoreData::declareEntity, &reportSaveError)
{
}

// Runs once per process however many instances open the store.
void SearchKeywordCoreData::declareEntity()
{
    static std::once_flag once;
    std::call_once(once, [] { declareHistoryEntity(kEntity, {{kKeyword, AttributeType::String, {}, true}}); });
}

// A repeated keyword reuses its row and gets the new time, so it moves to the front instead of
// appearing twice.
void SearchKeywordCoreData::insertItem(const QString &keyword, qint64 updateTime)
{
    const ManagedObjectPtr row = recordToWrite(Predicate::equal(kKeyword, keyword));
    if (!row)
        return;
    row->setValue(kKeyword, keyword);
    finishWrite(row, updateTime);
}

// Goes through insertItem, so unlike its city counterpart it creates the keyword when the owner
// does not have it.
void SearchKeywordCoreData::updateTime(qint64 updateTime, const QString &keyword)
{
    insertItem(keyword, updateTime);
}

void SearchKeywordCoreData::deleteItem(const QString &keyword)
{
    deleteRecords(SearchHistoryOwner::ownRecords() && Predicate::equal(kKeyword, keyword));
}

// A limit of 0 means no limit. No match and no store both give nothing, so callers cannot tell
// them apart.
std::optional<QStringList> SearchKeywordCoreData::keywords(const Predicate &predicate, quint64 limit)
{
    const auto rows = newestRecords(SearchHistoryOwner::ownRecords() && predicate, qint64(limit));
    if (!rows || rows->isEmpty())
        return std::nullopt;
    QStringList list;
    for (const ManagedObjectPtr &row : *rows)
        list << row->value(kKeyword).toString();
    return list;
}

std::optional<QStringList> SearchKeywordCoreData::allItems()
{
    return keywords({}, 0);
}

// Serves paging: pass the time of the last entry shown to get the next older ones. The comparison
// is strict, so with times 30, 20 and 10, asking below 20 returns only the entry at 10.
std::optional<QStringList> SearchKeywordCoreData::itemsLessThanTime(qint64 time, quint64 size)
{
    // Without this check a size of 0 would reach keywords() as "no limit" and return everything
    // older.
    if (size == 0)
        return std::nullopt;
    return keywords(Predicate::compare(kUpdateTime, Predicate::Op::Less, time), size);
}

void SearchKeywordCoreData::clearAllItems()
{
    deleteRecords(SearchHistoryOwner::ownRecords());
}

// Filters by no owner, so records of other accounts and those without an owner go too.
void SearchKeywordCoreData::clearItemsOfEveryOwner()
{
    deleteRecords({});
}
