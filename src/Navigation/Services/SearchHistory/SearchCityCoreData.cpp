/*
 * Maps searched cities to records of the shared store and back. Writes find or create the row
 * through the base class, fill in id and name, and leave stamping, trimming and saving to
 * finishWrite. Reads and deletes combine the owner's predicate with the city's, except for the
 * sign-out cleanup, which uses no filter.
 */
#include "Navigation/Services/SearchHistory/SearchCityCoreData.h"

#include "Navigation/Services/SearchHistory/SearchHistoryOwner.h"

#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcSearchCity, "pendari.navigation.searchhistory")

using platform::AttributeType;
using platform::ManagedObjectPtr;
using platform::Predicate;

namespace {
const QString kEntity = QString::fromLatin1(SearchCityCoreData::kEntityName);
const QString kCityId = QStringLiteral("cityId");
const QString kCityName = QStringLiteral("cityName");

void reportSaveError(const QString &error)
{
    qCWarning(lcSearchCity).noquote() << QStringLiteral("Unresolved error %1, %2").arg(error, error);
}

// The store holds signed integers, so the id is cast the same way here, when written and, in
// reverse, when read; the three must stay alike for lookups to match.
Predicate cityMatches(quint64 cityId)
{
    return Predicate::equal(kCityId, qint64(cityId));
}
} // namespace

SearchCityCoreData::SearchCityCoreData()
    : SearchHistoryStore(kEntity, &SearchCityCoreData::declareEntity, &reportSaveError)
{
}

// Reached through the base class before the store is opened. Several instances may exist, and
// call_once keeps the entity from being declared once for each.
void SearchCityCoreData::declareEntity()
{
    static std::once_flag once;
    std::call_once(once, [] {
        declareHistoryEntity(kEntity, {{kCityId, AttributeType::Integer, {}, true},
                                       {kCityName, AttributeType::String, {}, false}});
    });
}

void SearchCityCoreData::insertItem(const SearchCityModelPtr &city)
{
    if (city)
        insertItem(city->cityId(), city->cityName(), city->updateTime());
}

// A city the owner already has is rewritten with the new name and time rather than added twice.
// Without a store nothing is written.
void SearchCityCoreData::insertItem(quint64 cityId, const QString &areaName, qint64 updateTime)
{
    const ManagedObjectPtr row = recordToWrite(cityMatches(cityId));
    if (!row)
        return;
    row->setValue(kCityId, qint64(cityId));
    row->setValue(kCityName, areaName);
    finishWrite(row, updateTime);
}

void SearchCityCoreData::updateTime(qint64 updateTime, quint64 cityId)
{
    setUpdateTime(SearchHistoryOwner::ownRecords() && cityMatches(cityId), updateTime);
}

void SearchCityCoreData::deleteItem(quint64 cityId)
{
    deleteRecords(SearchHistoryOwner::ownRecords() && cityMatches(cityId));
}

std::optional<QList<SearchCityModelPtr>> SearchCityCoreData::newestItems(quint64 count)
{
    // Must be caught here, because newestRecords takes a limit of 0 as "all".
    if (count == 0)
        return std::nullopt;
    const auto rows = newestRecords(SearchHistoryOwner::ownRecords(), qint64(count));
    if (!rows || rows->isEmpty())
        return std::nullopt;
    QList<SearchCityModelPtr> cities;
    for (const ManagedObjectPtr &row : *rows) {
        auto city = std::make_shared<SearchCityModel>();
        city->setCityId(quint64(row->value(kCityId).toLongLong()));
        city->setCityName(row->value(kCityName).toString());
        city->setUpdateTime(row->value(kUpdateTime).toLongLong());
        cities.append(city);
    }
    return cities;
}

void SearchCityCoreData::clearAllItems()
{
    deleteRecords(SearchHistoryOwner::ownRecords());
}

// The empty predicate matches records of every owner, including those without a userId, which
// ownRecords would miss.
void SearchCityCoreData::clearItemsOfEveryOwner()
{
    deleteRecords({});
}
