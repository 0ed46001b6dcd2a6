#pragma once

#include "Navigation/Services/SearchHistory/SearchCityCoreData.h"
#include "Navigation/Services/SearchHistory/SearchKeywordCoreData.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The histories of the global search: keywords and searched cities of the logged-in user (or
// of nobody logged in), each bounded, kept in the shared store and cleared at sign-out. The
// first manager of an installation seeds the cities from the "SearchArea" resource.
class SearchHistoryManager
{
public:
    static constexpr const char *kDefaultSeedPath = ":/navigation/plist/SearchArea.json";

    SearchHistoryManager();

    std::optional<QStringList> keywordItems();
    void addKeyword(const QString &keyword);
    void clearKeywords();
    std::optional<QList<SearchCityModelPtr>> newestCityItems(quint64 count);
    void insertCity(quint64 cityId, const QString &areaName);

    // Every owner's keywords and cities; sign-out leaves no search of any account behind.
    static void clearHistoriesOfEveryOwner();

    SearchCityCoreData &cityCoreData();
    SearchKeywordCoreData &keywordCityCoreData();

    // Tests seed from their own file; empty restores the bundled one.
    static void setSeedPath(const QString &path);

private:
    void importSeedIfNeeded();

    std::unique_ptr<SearchCityCoreData> m_cityCoreData;
    std::unique_ptr<SearchKeywordCoreData> m_keywordCoreData;
};
