/*
 * Stores the places of start and end searches and turns the records back into models. Writing
 * finds or makes a record through recordToWrite, fills its fields and ends with finishWrite. The
 * other operations hand the base store a predicate that begins with the current owner's records. A
 * failed save goes to the log and not back to the caller.
 */
#include "Navigation/Services/SearchHistory/SearchStartEndCoreData.h"

#include "Navigation/Services/SearchHistory/SearchHistoryOwner.h"

#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcStartEndHistory, "pendari.tracks.startendhistory")

using platform::AttributeType;
using platform::ManagedObjectPtr;
using platform::Predicate;

namespace {
const QString kEntity = QString::fromLatin1(SearchStartEndCoreData::kEntityName);
const QString kName = QStringLiteral("name");
const QString kAddress = QStringLiteral("address");
const QString kLatitude = QStringLiteral("latitude");
const QString kLongitude = QStringLiteral("longitude");

void reportSaveError(const QString &error)
{
    qCWarning(lcStartEndHistory).noquote() << "history not saved:" << error;
}

// Joins the name with the owner condition, so deleting or re-timing "Home" leaves another owner's
// "Home" alone.
Predicate named(const QString &name)
{
    return SearchHistoryOwner::ownRecords() && Predicate::equal(kName, name);
}
} // namespace

SearchStartEndCoreData::SearchStartEndCoreData()
    : SearchHistoryStore(kEntity, &SearchStartEndCoreData::declareEntity, &reportSaveError)
{
}

void SearchStartEndCoreData::declareEntity()
{
    // Several stores may be constructed, but the entity is declared once per process.
    static std::once_flag once;
    std::call_once(once, [] {
        declareHistoryEntity(kEntity, {{kName, AttributeType::String, {}, true},
                                       {kAddress, AttributeType::String, {}, false},
                                       {kLatitude, AttributeType::Double, {}, false},
                                       {kLongitude, AttributeType::Double, {}, false}});
    });
}

void SearchStartEndCoreData::insertItem(const SearchStartEndModel &item, qint64 updateTime)
{
    // The name is the key recordToWrite searches by, so all unnamed places would end up sharing
    // one record.
    if (item.name.isEmpty())
        return;
    const ManagedObjectPtr row = recordToWrite(Predicate::equal(kName, item.name));
    if (!row)
        return;
    row->setValue(kName, item.name);
    row->setValue(kAddress, item.address);
    row->setValue(kLatitude, item.coordinate.latitude);
    row->setValue(kLongitude, item.coordinate.longitude);
    finishWrite(row, updateTime);
}

void SearchStartEndCoreData::deleteItem(const QString &name)
{
    deleteRecords(named(name));
}

void SearchStartEndCoreData::updateTime(qint64 updateTime, const QString &name)
{
    setUpdateTime(named(name), updateTime);
}

QStringList SearchStartEndCoreData::itemsLessThanTime(qint64 time, quint64 size)
{
    // Has to return here: a limit of 0 passed to newestRecords means no limit, as allItems() uses
    // it.
    if (size == 0)
        return {};
    QStringList names;
    // The comparison is strict, so a caller paging with the time of its last entry does not get
    // that entry again.
    const auto rows = newestRecords(
        SearchHistoryOwner::ownRecords() && Predicate::compare(kUpdateTime, Predicate::Op::Less, time), qint64(size));
    if (rows)
        for (const ManagedObjectPtr &row : *rows)
            names << row->value(kName).toString();
    return names;
}

QList<SearchStartEndModel> SearchStartEndCoreData::allItems()
{
    QList<SearchStartEndModel> items;
    // The braces follow the field order of SearchStartEndModel, latitude before longitude;
    // reordering the struct would mix up the values.
    if (const auto rows = newestRecords(SearchHistoryOwner::ownRecords(), 0))
        for (const ManagedObjectPtr &row : *rows)
            items.append({row->value(kName).toString(), row->value(kAddress).toString(),
                          {row->value(kLatitude).toDouble(), row->value(kLongitude).toDouble()},
                          row->value(kUpdateTime).toLongLong()});
    return items;
}

void SearchStartEndCoreData::clearAllItems()
{
    deleteRecords(SearchHistoryOwner::ownRecords());
}
