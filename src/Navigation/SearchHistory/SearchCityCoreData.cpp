/*
 * Keeps the searched cities of the current owner as records in the shared store. A write looks up
 * the owner's record through recordsOfCity(), changes, adds or deletes it and ends in
 * saveChanged(); a read copies records into new SearchCityModel objects. Everything goes through
 * one context per object, obtained on first use, and the entity has to be declared before that
 * context is requested. Without a context, writes do nothing and queries answer nothing.
 */
#include "Navigation/SearchHistory/SearchCityCoreData.h"

#include "Navigation/SearchHistory/SearchHistoryOwner.h"

#include "Core/DataBase/DataBaseManager.h"

#include <QLoggingCategory>

#include <mutex>

// SearchKeywordCoreData.cpp uses the same category string under another variable name, so one
// logging rule switches both.
Q_LOGGING_CATEGORY(lcSearchCity, "pendari.navigation.searchhistory")

using platform::AttributeType;
using platform::FetchRequest;
using platform::ManagedObjectPtr;
using platform::Predicate;

namespace {
// These strings are built during static initialisation, so static initialisers in other source
// files must not call into this class.
const QString kEntity = QString::fromLatin1(SearchCityCoreData::kEntityName);
const QString kCityId = QStringLiteral("cityId");
const QString kCityName = QStringLiteral("cityName");
const QString kUpdateTime = QStringLiteral("updateTime");
const QString kUserId = QStringLiteral("userId");
} // namespace

void SearchCityCoreData::declareEntity()
{
    static std::once_flag once;
    std::call_once(once, [] {
        DataBaseManager::declareEntity(DataBaseManager::SharedStore,
                                       {kEntity,
                                        {{kCityId, AttributeType::Integer, {}, true},
                                         {kCityName, AttributeType::String, {}, false},
                                         {kUpdateTime, AttributeType::Integer, {}, false},
                                         {kUserId, AttributeType::Integer, {}, true}}});
    });
}

platform::StoreContextPtr SearchCityCoreData::managedObjectContext()
{
    // A null result is not remembered: the next call tries again. call_once lets every object take
    // this path while the entity is declared a single time.
    if (!m_context) {
        declareEntity();
        m_context = DataBaseManager::managedObjectContextWithType(DataBaseManager::SharedStore);
    }
    return m_context;
}

bool SearchCityCoreData::saveChanged()
{
    const auto context = managedObjectContext();
    if (!context)
        return false;
    QString error;
    if (context->save(&error))
        return true;
    // The two-argument arg() fills both places in one pass, so a "%2" inside the error text stays
    // as it is. The methods here ignore the returned false, which leaves this log line as the
    // trace of a failed save.
    qCWarning(lcSearchCity).noquote() << QStringLiteral("Unresolved error %1, %2").arg(error, error);
    return false;
}

std::optional<QList<ManagedObjectPtr>> SearchCityCoreData::recordsOfCity(quint64 cityId)
{
    const auto context = managedObjectContext();
    if (!context)
        return std::nullopt;
    FetchRequest request(kEntity);
    // The owner condition keeps two accounts that searched the same city on separate records.
    request.setPredicate(SearchHistoryOwner::ownRecords() && Predicate::equal(kCityId, qint64(cityId)));
    return context->executeFetchRequest(request);
}

void SearchCityCoreData::insertItem(const SearchCityModelPtr &city)
{
    if (city)
        insertItem(city->cityId(), city->cityName(), city->updateTime());
}

void SearchCityCoreData::insertItem(quint64 cityId, const QString &areaName, qint64 updateTime)
{
    const auto context = managedObjectContext();
    if (!context)
        return;
    const auto rows = recordsOfCity(cityId);
    // Reusing the found record makes this an update for a known city: searching city 7 twice
    // leaves one record with the later name and time.
    ManagedObjectPtr row = rows && !rows->isEmpty() ? rows->last() : context->insertNewObject(kEntity);
    if (!row)
        return;
    row->setValue(kCityId, qint64(cityId));
    row->setValue(kCityName, areaName);
    row->setValue(kUpdateTime, updateTime);
    row->setValue(kUserId, SearchHistoryOwner::currentOwnerId());
    // Trimming comes after the values are set, so the new record already has its time and owner,
    // and before the save, so one save writes both changes.
    SearchHistoryOwner::dropOldestBeyondLimit(managedObjectContext(), kEntity);
    saveChanged();
}


void SearchCityCoreData::updateTime(qint64 updateTime, quint64 cityId)
{
    const auto rows = recordsOfCity(cityId);
    // Covers a failed fetch as well as an unknown city; neither creates a record.
    if (!rows || rows->isEmpty())
        return;
    for (const ManagedObjectPtr &row : *rows)
        row->setValue(kUpdateTime, updateTime);
    saveChanged();
}

void SearchCityCoreData::deleteItem(quint64 cityId)
{
    const auto rows = recordsOfCity(cityId);
    if (!rows || rows->isEmpty())
        return;
    for (const ManagedObjectPtr &row : *rows)
        managedObjectContext()->deleteObject(row);
    saveChanged();
}

std::optional<QList<SearchCityModelPtr>> SearchCityCoreData::newestItems(quint64 count)
{
    const auto context = managedObjectContext();
    // A count of 0 is answered here and never reaches the fetch limit, where SearchKeywordCoreData
    // passes 0 to get everything.
    if (!context || count == 0)
        return std::nullopt;
    FetchRequest request(kEntity);
    request.setPredicate(SearchHistoryOwner::ownRecords());
    request.setSortDescriptors({{kUpdateTime, false}});
    request.setFetchLimit(qint64(count));
    const auto rows = context->executeFetchRequest(request);
    if (!rows || rows->isEmpty())
        return std::nullopt;
    QList<SearchCityModelPtr> cities;
    for (const ManagedObjectPtr &row : *rows) {
        auto city = std::make_shared<SearchCityModel>();
        // Undoes the signed cast made in insertItem(): an id of 2^63 or more is stored as a
        // negative number and comes back unchanged.
        city->setCityId(quint64(row->value(kCityId).toLongLong()));
        city->setCityName(row->value(kCityName).toString());
        city->setUpdateTime(row->value(kUpdateTime).toLongLong());
        cities.append(city);
    }
    return cities;
}

void SearchCityCoreData::clearAllItems()
{
    clearItems(SearchHistoryOwner::ownRecords());
}

void SearchCityCoreData::clearItemsOfEveryOwner()
{
    // The empty predicate carries no owner condition, so this also removes the histories of other
    // accounts and of the logged-out state.
    clearItems({});
}

void SearchCityCoreData::clearItems(const Predicate &predicate)
{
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
