#pragma once

#include "Navigation/Services/SearchHistory/SearchHistoryStore.h"

#include <QString>
#include <QStringList>

#include <optional>

// The keywords of the track searches ("SearchKeywords" of the shared store), one record per
// keyword compared exactly, and per owner (the logged-in user, see SearchHistoryOwner): every
// operation sees the current owner's records only. Queries answer newest first, nothing when
// empty; an owner keeps the newest kMaxItemsPerOwner keywords.
class SearchKeywordCoreData : public SearchHistoryStore
{
public:
    SearchKeywordCoreData();

    static constexpr const char *kEntityName = "SearchKeywords";
    static void declareEntity();

    void insertItem(const QString &keyword, qint64 updateTime);
    void updateTime(qint64 updateTime, const QString &keyword);
    void deleteItem(const QString &keyword);
    std::optional<QStringList> allItems();
    std::optional<QStringList> itemsLessThanTime(qint64 time, quint64 size);
    void clearAllItems();
    // Every owner's keywords, done at sign-out.
    void clearItemsOfEveryOwner();

private:
    std::optional<QStringList> keywords(const platform::Predicate &predicate, quint64 limit);
};
