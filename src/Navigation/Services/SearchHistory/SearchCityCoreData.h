#pragma once

#include "Navigation/Services/SearchHistory/SearchCityModel.h"

#include "Navigation/Services/SearchHistory/SearchHistoryStore.h"

#include <QList>

#include <optional>

// The cities of the track searches ("SearchCityModel" of the shared store), one record per
// area id and owner (the logged-in user, see SearchHistoryOwner): every operation sees the
// current owner's records only. Queries answer newest first, nothing when empty; an owner
// keeps the newest kMaxItemsPerOwner cities.
class SearchCityCoreData : public SearchHistoryStore
{
public:
    SearchCityCoreData();

    static constexpr const char *kEntityName = "SearchCityModel";
    static void declareEntity();

    void insertItem(const SearchCityModelPtr &city);
    void insertItem(quint64 cityId, const QString &areaName, qint64 updateTime);
    // Only touches existing records.
    void updateTime(qint64 updateTime, quint64 cityId);
    void deleteItem(quint64 cityId);
    std::optional<QList<SearchCityModelPtr>> newestItems(quint64 count);
    void clearAllItems();
    // Every owner's cities, done at sign-out.
    void clearItemsOfEveryOwner();
};
