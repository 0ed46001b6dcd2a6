/*
 * Holds the steps both queues share around a download: storing it, working out its progress and
 * dropping block files. Each step asks the subclass for the store or catalogue afresh and handles
 * null, since either can go away between calls. Only isDownloading() takes the mutex here; the
 * other methods leave locking to their callers.
 */
#include "Map/Services/Terrain/TerrainDownloadQueue.h"

#include "Base/Network/InternetReachability.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Terrain/TerrainBlockDataManager.h"
#include "Map/Services/Terrain/TerrainDownloadProviderDataManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"

bool TerrainDownloadQueue::isDownloading() const
{
    QMutexLocker lock(&m_mutex);
    return m_isDownloading;
}

void TerrainDownloadQueue::post(const QString &name)
{
    // The name is captured by value because the block may run after the caller has returned.
    platform::Dispatch::asyncOnMain([name] { platform::NotificationCenter::defaultCenter().post(name); });
}

bool TerrainDownloadQueue::networkAllowsAreas(int status)
{
    if (status < 0)
        status = InternetReachability().currentReachabilityStatus();
    if (status == InternetReachability::NotReachable)
        return false;
    // On a reachable network other than Wi-Fi the setting decides: on gives false, off gives true.
    return status == InternetReachability::ReachableViaWiFi || !SettingManager::defaultManager().downloadInWifiOnly();
}

void TerrainDownloadQueue::storeAsQueued(const TerrainDownloadProviderPtr &provider)
{
    // Stamped before saving because lists are ordered by dTime: a download queued again moves to
    // the newest end.
    provider->dTime = platform::Clock::now();
    provider->status = kQueued;
    if (auto store = providerStore())
        store->saveDownloadProvider(provider);
}

void TerrainDownloadQueue::updateStored(const TerrainDownloadProviderPtr &provider)
{
    if (auto store = providerStore())
        store->updateDownloadProvider(provider);
}

QList<TerrainDownloadProviderPtr> TerrainDownloadQueue::storedProviders(const platform::Predicate &which) const
{
    auto store = providerStore();
    return store ? store->allProviders(which) : QList<TerrainDownloadProviderPtr>();
}

// Goes by sizes, not by block counts: 50 done out of 200 gives 0.25, and a zero total gives 0
// without dividing. Only the object changes; storing it is up to the caller.
void TerrainDownloadQueue::refreshAlreadyDownSizeAndProgress(TerrainDownloadProvider &provider)
{
    auto catalogue = blockCatalogue();
    provider.alreadyDownSize = catalogue ? catalogue->sizeOfIds(provider.alreadyDownIDs) : 0;
    provider.progress = provider.totalSize > 0 ? double(provider.alreadyDownSize) / double(provider.totalSize) : 0;
}

void TerrainDownloadQueue::removeFilesOfBlocksHeldOnce(const QList<qint64> &ids, const platform::Predicate &holders,
                                                       const std::function<void(qint64)> &removeFiles)
{
    auto store = providerStore();
    for (qint64 id : ids) {
        // This needs the dropped download to be still stored. With its record already gone, a
        // block held by one other download would count 1 and lose its files.
        if (store && store->occurrencesOfDoneID(id, holders) > 1)
            continue;
        removeFiles(id);
    }
}
