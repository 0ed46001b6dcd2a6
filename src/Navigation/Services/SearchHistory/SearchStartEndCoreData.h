#pragma once

#include "Navigation/Services/SearchHistory/SearchHistoryStore.h"
#include "Navigation/Services/SearchHistory/SearchStartEndModel.h"

#include <QList>
#include <QStringList>

// The places used in start and end searches ("SearchStartEnd" of the shared store), one
// record per place name and per owner (the logged-in user): every operation sees only the
// current owner's places. Queries answer newest first and an empty list when there is none;
// an owner keeps the newest SearchHistoryOwner::kMaxItemsPerOwner places.
class SearchStartEndCoreData : public SearchHistoryStore
{
public:
    SearchStartEndCoreData();

    static constexpr const char *kEntityName = "SearchStartEnd";
    static void declareEntity();

    // Updates the record of the same name or inserts one; the stored time is updateTime.
    void insertItem(const SearchStartEndModel &item, qint64 updateTime);
    void deleteItem(const QString &name);
    void updateTime(qint64 updateTime, const QString &name);
    QStringList itemsLessThanTime(qint64 time, quint64 size);
    QList<SearchStartEndModel> allItems();
    void clearAllItems();
};
