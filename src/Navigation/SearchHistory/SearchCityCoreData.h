#pragma once

#include "Navigation/SearchHistory/SearchCityModel.h"

#include "Platform/Store/StoreContext.h"

#include <QList>

#include <optional>

// The cities of the track searches ("SearchCityModel" of the shared store), one record per
// area id. Queries answer newest first, nothing when empty.
class SearchCityCoreData
{
public:
    static constexpr const char *kEntityName = "SearchCityModel";
    static void declareEntity();

    void insertItem(const SearchCityModelPtr &city);
    void insertItem(quint64 cityId, const QString &areaName, qint64 updateTime);
    // Only touches existing records.
    void updateTime(qint64 updateTime, quint64 cityId);
    void deleteItem(quint64 cityId);
    std::optional<QList<SearchCityModelPtr>> newestItems(quint64 count);
    void clearAllItems();
    bool saveChanged();

    platform::StoreContextPtr managedObjectContext();

private:
    std::optional<QList<platform::ManagedObjectPtr>> recordsOfCity(quint64 cityId);
    platform::StoreContextPtr m_context;
};
