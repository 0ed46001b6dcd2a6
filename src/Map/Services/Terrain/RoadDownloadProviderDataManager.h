/*
 * Gives the general download store its road-network entity and the named queries the road code
 * uses. One table holds two kinds of record, told apart by cacheData: single blocks kept as cache,
 * and the areas of the download list. Nearly all queries combine that flag with a status filter
 * and leave the work to the base class.
 */
#pragma once

#include "Map/Services/Terrain/TerrainDownloadProviderDataManager.h"

// The stored road-network downloads (entity "DBRoadDownloadProvider"); finished is status 6.
class RoadDownloadProviderDataManager : public TerrainDownloadProviderDataManager
{
public:
    static constexpr qint64 kFinished = 6;

    RoadDownloadProviderDataManager()
        : TerrainDownloadProviderDataManager({QStringLiteral("DBRoadDownloadProvider"), QStringLiteral("roadIDArray"),
                                              QStringLiteral("alreadyDownRoadIDs")})
    {
    }
    static std::shared_ptr<RoadDownloadProviderDataManager> manager()
    {
        return DataBaseManager::manager<RoadDownloadProviderDataManager>();
    }

    static platform::Predicate isCache(bool cache) { return platform::Predicate::equal(QStringLiteral("cacheData"), cache); }
    // Has no status condition, so it also matches a cache record that is not finished; callers add
    // statusIs where that matters.
    static platform::Predicate cacheOf(qint64 id)
    {
        return isCache(true) && platform::Predicate::equal(QStringLiteral("cacheFileID"), id);
    }

    bool saveRoadDownloadProvider(const RoadDownloadProviderPtr &p) { return saveDownloadProvider(p); }
    bool updataRoadDownloadProvider(const RoadDownloadProviderPtr &p) { return updateDownloadProvider(p); }
    bool removeRoadDownloadInfo(const RoadDownloadProviderPtr &p) { return removeDownloadInfo(p); }
    // The empty predicate does not look at cacheData, so this is not limited to the download list.
    bool removeAllDownloadProvider() { return removeProviderWithPredicate({}); }
    bool removeAllCacheProvider() { return removeProviderWithPredicate(isCache(true)); }
    std::optional<QList<RoadDownloadProviderPtr>> getAddedDownloadListProvidersWithRange(StoreRange r) { return getProvidersWithRange(r, isCache(false)); }
    std::optional<QList<RoadDownloadProviderPtr>> getUnfinishedDownloadListProvidersInRange(StoreRange r) { return getProvidersWithRange(r, isCache(false) && statusBelow(kFinished)); }
    std::optional<QList<RoadDownloadProviderPtr>> roadFinishedDownloadListDataInRange(StoreRange r) { return getProvidersWithRange(r, isCache(false) && statusIs(kFinished)); }
    std::optional<QList<RoadDownloadProviderPtr>> roadCacheDataInRange(StoreRange r) { return getProvidersWithRange(r, isCache(true)); }
    std::optional<QList<RoadDownloadProviderPtr>> roadFinishedCacheDataInRange(StoreRange r) { return getProvidersWithRange(r, isCache(true) && statusIs(kFinished)); }
    qint64 countOfDownloadProvider() { return countWithPredicate(isCache(false)); }
    qint64 countOfUnFinishedDownloadProvider() { return countWithPredicate(isCache(false) && statusBelow(kFinished)); }
    // Counts finished cache records only, while countOfDownloadProvider counts areas in any
    // status.
    qint64 countOfCacheProvider() { return countWithPredicate(isCache(true) && statusIs(kFinished)); }
    // Adds up the finished blocks of each area, so a block that two areas have finished counts
    // twice.
    qint64 countOfAreaNumOfShoudongDownload()
    {
        qint64 sum = 0;
        for (const auto &p : allProviders(isCache(false)))
            sum += p->haveDownNum;
        return sum;
    }
    bool cacheDataExistWithFileID(qint64 id) { return countWithPredicate(cacheOf(id) && statusIs(kFinished)) > 0; }
    // Answers the record in whatever status it is; cacheDataExistWithFileID is the test for a
    // finished one.
    RoadDownloadProviderPtr cacheDataWithFileID(qint64 id)
    {
        const auto newest = getProvidersWithRange({0, 1}, cacheOf(id));
        // first() needs a list with an entry, so this relies on getProvidersWithRange giving no
        // value when nothing matches. The two lookups by status below rely on the same.
        return newest ? newest->first() : nullptr;
    }
    bool downLoadDataExistFileID(qint64 id) { return occurrencesOfDoneID(id, isCache(false)) > 0; }
    // The done lists of the areas are searched: an id found in two of them gives 2 and answers
    // true, an id found in one gives false.
    bool existInMultipleProviderWithRoadID(qint64 id) { return occurrencesOfDoneID(id, isCache(false)) > 1; }
    RoadDownloadProviderPtr downloadingProvider()
    {
        const auto newest = getProvidersWithRange({0, 1}, isCache(false) && statusIs(1));
        return newest ? newest->first() : nullptr;
    }
    RoadDownloadProviderPtr cacheDownloadingProvider()
    {
        const auto newest = getProvidersWithRange({0, 1}, isCache(true) && statusIs(1));
        return newest ? newest->first() : nullptr;
    }
    RoadDownloadProviderPtr roadDownloadProviderWithStoreID(const QString &id) { return providerWithStoreID(id); }
};
