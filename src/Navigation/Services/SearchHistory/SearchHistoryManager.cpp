/*
 * Joins the keyword and city histories behind one object and stamps new entries with the current
 * time. Constructing a manager runs the one-time seed import, which already goes through the
 * lazily created city store. The seed path is shared by all managers, so it has to be set before
 * the manager that imports is constructed.
 */
#include "Navigation/Services/SearchHistory/SearchHistoryManager.h"

#include "Base/Dates/DateUtility.h"
#include "Core/Setting/SettingManager.h"

#include <QFile>
#include <QJsonDocument>

namespace {

// A function-local static, so the path is initialised on first use, whichever of setSeedPath and
// the import comes first.
QString &seedPath()
{
    static QString path = QString::fromLatin1(SearchHistoryManager::kDefaultSeedPath);
    return path;
}

} // namespace

void SearchHistoryManager::setSeedPath(const QString &path)
{
    seedPath() = path.isEmpty() ? QString::fromLatin1(kDefaultSeedPath) : path;
}

SearchHistoryManager::SearchHistoryManager()
{
    importSeedIfNeeded();
}

void SearchHistoryManager::importSeedIfNeeded()
{
    auto &settings = SettingManager::defaultManager();
    if (settings.hasImported())
        return;
    // Marked first: a missing resource or an interrupted import is not retried.
    settings.setHasImported(true);
    QFile file(seedPath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // Unreadable JSON gives a null document, which is no array either, so it ends here without
    // importing anything.
    if (!document.isArray())
        return;
    // Each row is inserted and saved on its own, with the update time from the file, under the
    // owner current at that moment.
    for (const QVariant &row : document.array().toVariantList())
        cityCoreData().insertItem(SearchCityModel::initWithDictionary(row.toMap()));
}

// Created on first use and owned by the manager; the reference must not outlive it.
SearchCityCoreData &SearchHistoryManager::cityCoreData()
{
    if (!m_cityCoreData)
        m_cityCoreData = std::make_unique<SearchCityCoreData>();
    return *m_cityCoreData;
}

SearchKeywordCoreData &SearchHistoryManager::keywordCityCoreData()
{
    if (!m_keywordCoreData)
        m_keywordCoreData = std::make_unique<SearchKeywordCoreData>();
    return *m_keywordCoreData;
}

std::optional<QStringList> SearchHistoryManager::keywordItems()
{
    return keywordCityCoreData().allItems();
}

void SearchHistoryManager::addKeyword(const QString &keyword)
{
    keywordCityCoreData().insertItem(keyword, DateUtility::currentTimeStamp());
}

void SearchHistoryManager::clearKeywords()
{
    keywordCityCoreData().clearAllItems();
}

std::optional<QList<SearchCityModelPtr>> SearchHistoryManager::newestCityItems(quint64 count)
{
    return cityCoreData().newestItems(count);
}

// The current time makes the city the newest entry, so searching a known city again moves it to
// the front.
void SearchHistoryManager::insertCity(quint64 cityId, const QString &areaName)
{
    cityCoreData().insertItem(cityId, areaName, DateUtility::currentTimeStamp());
}

// Static and built on temporary stores, so sign-out needs no manager and does not trigger the seed
// import.
void SearchHistoryManager::clearHistoriesOfEveryOwner()
{
    SearchKeywordCoreData().clearItemsOfEveryOwner();
    SearchCityCoreData().clearItemsOfEveryOwner();
}
