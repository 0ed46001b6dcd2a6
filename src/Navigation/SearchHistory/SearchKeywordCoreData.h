#pragma once

#include "Platform/Store/StoreContext.h"

#include <QString>
#include <QStringList>

#include <optional>

// The keywords of the track searches ("SearchKeywords" of the shared store), one record per
// keyword compared exactly. Queries answer newest first, nothing when empty.
class SearchKeywordCoreData
{
public:
    static constexpr const char *kEntityName = "SearchKeywords";
    static void declareEntity();

    void insertItem(const QString &keyword, qint64 updateTime);
    void updateTime(qint64 updateTime, const QString &keyword);
    void deleteItem(const QString &keyword);
    std::optional<QStringList> allItems();
    std::optional<QStringList> itemsLessThanTime(qint64 time, quint64 size);
    void clearAllItems();
    bool saveChanged();

    platform::StoreContextPtr managedObjectContext();

private:
    std::optional<QStringList> keywords(const platform::Predicate &predicate, quint64 limit);
    platform::StoreContextPtr m_context;
};
