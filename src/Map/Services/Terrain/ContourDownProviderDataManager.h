/*
 * Binds the generic terrain download store to one entity and turns its predicate calls into named
 * queries on contour downloads. Saving, updating and removing go straight to the base class, while
 * the listings and counts differ in the status condition they pass, with an empty predicate where
 * status plays no part. The sums at the end load the finished downloads through allProviders() and
 * add up their fields in memory.
 */
#pragma once

#include "Map/Services/Terrain/TerrainDownloadProviderDataManager.h"

// The stored contour area downloads (entity "DBContourDownProvider"); finished is status 7.
class ContourDownProviderDataManager : public TerrainDownloadProviderDataManager
{
public:
    static constexpr qint64 kFinished = 7;

    ContourDownProviderDataManager()
        : TerrainDownloadProviderDataManager({QStringLiteral("DBContourDownProvider"), QStringLiteral("tifIDArray"),
                                              QStringLiteral("alreadyDownTifIDs")})
    {
    }
    static std::shared_ptr<ContourDownProviderDataManager> manager()
    {
        return DataBaseManager::manager<ContourDownProviderDataManager>();
    }

    bool saveContourDownloadProvider(const ContourDownloadProviderPtr &p) { return saveDownloadProvider(p); }
    bool updataContourDownloadProvider(const ContourDownloadProviderPtr &p) { return updateDownloadProvider(p); }
    bool removeContourDownloadInfo(const ContourDownloadProviderPtr &p) { return removeDownloadInfo(p); }
    bool removeAllDownloadProvider() { return removeProviderWithPredicate({}); }
    qint64 countOfContourDownloadProvider() { return countWithPredicate({}); }
    qint64 countOfUnFinishedContourDownloadProvider() { return countWithPredicate(statusBelow(kFinished)); }
    std::optional<QList<ContourDownloadProviderPtr>> getAddedDownloadListProvidersWithRange(StoreRange r) { return getProvidersWithRange(r, {}); }
    std::optional<QList<ContourDownloadProviderPtr>> getStatusFinishedProvidesWithRange(StoreRange r) { return getProvidersWithRange(r, statusIs(kFinished)); }
    std::optional<QList<ContourDownloadProviderPtr>> getUnFinishedProvidersWithRange(StoreRange r) { return getProvidersWithRange(r, statusBelow(kFinished)); }
    // One occurrence is enough here, while the next query needs at least two: a tile counted once
    // exists in the list but isn't shared between downloads.
    bool existTifIDInDownloadListWithTifID(qint64 id) { return occurrencesOfDoneID(id) > 0; }
    bool existInMultipleProviderWithTifID(qint64 id) { return occurrencesOfDoneID(id) > 1; }
    bool existTifAndShapfileWithTifID(qint64 id) { return occurrencesOfDoneID(id, statusIs(kFinished)) > 0; }
    // Only finished downloads count, so blocks already fetched by a running download are left out.
    qint64 getAreaBlockNum()
    {
        qint64 sum = 0;
        for (const auto &p : allProviders(statusIs(kFinished)))
            sum += p->haveDownNum;
        return sum;
    }
    qint64 totalSize()
    {
        qint64 sum = 0;
        for (const auto &p : allProviders(statusIs(kFinished)))
            sum += p->totalSize;
        return sum;
    }
    // Joins the lists in turn without removing repeats: finished downloads with blocks [3, 5] and
    // [5, 8] give [3, 5, 5, 8].
    QList<qint64> allTifIDArray()
    {
        QList<qint64> ids;
        for (const auto &p : allProviders(statusIs(kFinished)))
            ids += p->blockIDArray;
        return ids;
    }
};
