/*
 * Runs one ordered list of elevation downloads in which single tiles stand at the front and area
 * downloads behind them. startNextTask starts the head; a fetched file is converted on a
 * dispatched task, and the end of a tile either continues its area or moves the list on. An area
 * works through its tiles one by one and gives way when a single tile is asked for. The list, the
 * current area and the counters are shared between threads under m_mutex, which methods take again
 * while their callers hold it, so it has to be recursive.
 */
#include "Map/Services/Terrain/TifFileDownloadManager.h"

#include "Map/Services/Terrain/ContourConfigDataManager.h"
#include "Map/Services/Terrain/ContourDownProviderDataManager.h"
#include "Map/Services/Terrain/ContourRegionFileInfoDataManager.h"
#include "Map/Services/Terrain/ShapefileDataManager.h"
#include "Map/Services/Terrain/TerrainFileFetcher.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"
#include "Core/Files/LocalFileManager.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcContourQueue, "pendari.terrain.contourqueue")

using platform::Dispatch;

TifFileDownloadManager &TifFileDownloadManager::sharedInstance()
{
    return platform::Shared<TifFileDownloadManager>::instance();
}

TifFileDownloadManager::TifFileDownloadManager() : m_networkWatch(std::make_unique<TerrainNetworkWatch<TifFileDownloadManager>>())
{
}

TifFileDownloadManager::~TifFileDownloadManager() = default;

std::shared_ptr<TerrainDownloadProviderDataManager> TifFileDownloadManager::providerStore() const
{
    return ContourDownProviderDataManager::manager();
}

std::shared_ptr<TerrainBlockDataManager> TifFileDownloadManager::blockCatalogue() const
{
    return ContourConfigDataManager::manager();
}

void TifFileDownloadManager::addDelegate(const std::shared_ptr<TifFileDownloadManagerDelegate> &delegate)
{
    if (!delegate)
        return;
    QMutexLocker lock(&m_mutex);
    for (const std::weak_ptr<TifFileDownloadManagerDelegate> &held : std::as_const(m_delegates)) {
        // An expired entry locks to null and cannot match, because a null delegate was turned away
        // above.
        if (held.lock() == delegate)
            return;
    }
    m_delegates.append(delegate);
}

void TifFileDownloadManager::removeDelegate(const TifFileDownloadManagerDelegate *delegate)
{
    QMutexLocker lock(&m_mutex);
    m_delegates.removeIf([delegate](const std::weak_ptr<TifFileDownloadManagerDelegate> &held) {
        const auto alive = held.lock();
        // Entries whose delegate is already gone leave along with the requested one.
        return !alive || alive.get() == delegate;
    });
}

int TifFileDownloadManager::taskNum() const
{
    QMutexLocker lock(&m_mutex);
    return m_taskNum;
}

int TifFileDownloadManager::queueLength() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_downloadQueque.size());
}

ContourDownloadProviderPtr TifFileDownloadManager::currentProvider() const
{
    QMutexLocker lock(&m_mutex);
    return m_currentProvider;
}

QList<qint64> TifFileDownloadManager::allTaskTifIDArray() const
{
    QMutexLocker lock(&m_mutex);
    QList<qint64> ids;
    for (const Item &item : m_downloadQueque) {
        // An area item carries tifID 0, which is no tile to report.
        if (!item.provider)
            ids.append(item.tifID);
    }
    return ids;
}

void TifFileDownloadManager::tellDelegate(qint64 tifID, qint64 status, double progress)
{
    // Taken under the lock, told outside it: a delegate may queue more work in its callback.
    QList<std::shared_ptr<TifFileDownloadManagerDelegate>> delegates;
    {
        QMutexLocker lock(&m_mutex);
        m_delegates.removeIf([](const std::weak_ptr<TifFileDownloadManagerDelegate> &held) { return held.expired(); });
        for (const std::weak_ptr<TifFileDownloadManagerDelegate> &held : std::as_const(m_delegates)) {
            if (auto alive = held.lock())
                delegates.append(std::move(alive));
        }
    }
    for (const auto &delegate : delegates)
        delegate->tifFileDownloadManager(tifID, status, progress);
}

void TifFileDownloadManager::addDownloadTask(qint64 tifID)
{
    // The caller returns before the tile is in the list; the duplicate check therefore has to
    // happen in here, under the lock.
    Dispatch::async(platform::QueuePriority::Default, [this, tifID] {
        QMutexLocker lock(&m_mutex);
        // Screens check before they ask, but two asking at once would both pass the check.
        for (const Item &item : std::as_const(m_downloadQueque)) {
            if (!item.provider && item.tifID == tifID)
                return;
        }
        // With no single tile queued, whatever runs is an area. Clearing m_isDownloading lets
        // startNextTask below begin the tile at once, and the Interrupted status stops the area
        // from fetching another tile when its current one ends.
        if (m_taskNum == 0 && m_currentProvider) {
            // The running area gives way; its tile in flight is still counted.
            m_isDownloading = false;
            m_currentProvider->status = Interrupted;
            updateStored(m_currentProvider);
        } else if (m_taskNum == 0) {
            m_isDownloading = false;
        }
        // Single tiles fill the positions below m_taskNum. With tiles A and B before area P the
        // count is 2, so C goes in at index 2, giving A, B, C, P and a count of 3.
        m_downloadQueque.insert(m_taskNum, Item{tifID, nullptr});
        post(DidAddContourTaskNote{tifID});
        ++m_taskNum;
        if (!m_isDownloading)
            startNextTask();
    });
}

void TifFileDownloadManager::addDownloadProvider(const ContourDownloadProviderPtr &provider)
{
    if (!provider)
        return;
    Dispatch::async(platform::QueuePriority::Default, [this, provider] {
        QMutexLocker lock(&m_mutex);
        storeAsQueued(provider);
        post(kDidAddContourProviderNotification);
        // Areas go to the end, so they run in the order they were added, after the single tiles.
        m_downloadQueque.append(Item{0, provider});
        if (!m_isDownloading)
            startNextTask();
    });
}

void TifFileDownloadManager::startNextTask()
{
    QMutexLocker lock(&m_mutex);
    if (m_downloadQueque.isEmpty())
        return;
    // Copied, because the list may change once the lock is released. The item itself stays in the
    // list while it runs, so allTaskTifIDArray still names a loading tile; it is removed when the
    // work ends.
    const Item head = m_downloadQueque.first();
    m_isDownloading = true;
    if (head.provider) {
        m_currentProvider = head.provider;
        // This also brings an interrupted or failed area back to work, from the position kept in
        // haveDownNum.
        head.provider->status = Downloading;
        updateStored(head.provider);
        downloadAndParseCurrentContourProvider();
    } else {
        lock.unlock();
        tellDelegate(head.tifID, 1, 0);
        downloadAndParseContourWithTifID(head.tifID, false, nullptr);
    }
}

void TifFileDownloadManager::countTileAsDone(const ContourDownloadProviderPtr &provider, qint64 tifID)
{
    // Counted once, however the tile arrived.
    if (provider->alreadyDownIDs.contains(tifID))
        return;
    // haveDownNum is the position of the next tile in blockIDArray and moves only when that very
    // tile is done. With tiles 7, 8, 9 and position 1, tile 8 moves it to 2, while tile 9 would
    // only join alreadyDownIDs. The size check keeps the lookup inside the list.
    if (provider->haveDownNum < provider->blockIDArray.size() && provider->blockIDArray.at(provider->haveDownNum) == tifID)
        ++provider->haveDownNum;
    provider->alreadyDownIDs.append(tifID);
    refreshAlreadyDownSizeAndProgress(*provider);
    updateStored(provider);
}

void TifFileDownloadManager::downloadAndParseCurrentContourProvider()
{
    QMutexLocker lock(&m_mutex);
    // This copy keeps the area alive after m_currentProvider is reset below, where the removal
    // from the list still compares against it.
    ContourDownloadProviderPtr provider = m_currentProvider;
    if (!provider)
        return;
    // Asked before each tile, so an area stops between tiles when the network no longer suits the
    // setting.
    if (!networkAllowsAreas(-1)) {
        m_isDownloading = false; // waits for a network or setting change
        return;
    }
    if (m_areaTileInFlight.contains(provider.get()))
        return; // its tile under way continues the loop when it is done
    auto regions = ContourRegionFileInfoDataManager::manager();
    auto areas = ContourDownProviderDataManager::manager();
    // Tiles already on the device are counted without a fetch. The first one that is not leaves
    // the loop, and its completion calls this method again.
    while (provider->haveDownNum < provider->totalNum && provider->haveDownNum < provider->blockIDArray.size()) {
        const qint64 id = provider->blockIDArray.at(provider->haveDownNum);
        if (regions && regions->regionFileInfoWithTifID(id)) {
            regions->removeRegionFileInfoWithTifId(id); // the tile now belongs to the area
            countTileAsDone(provider, id);
        } else if (areas && areas->existTifIDInDownloadListWithTifID(id) && ShapefileDataManager::existShapfileWithID(id)) {
            // Being listed is not enough: without its shapefile the tile is fetched again.
            countTileAsDone(provider, id);
        } else {
            downloadAndParseContourWithTifID(id, true, provider);
            return;
        }
    }
    // The record is stored as finished before the notes are posted.
    provider->status = Finished;
    updateStored(provider);
    post(DidFinishContourProviderNote{provider});
    post(kSaveContourNotification);
    m_currentProvider.reset();
    m_isDownloading = false;
    m_downloadQueque.removeIf([&](const Item &item) { return item.provider == provider; });
    // This may enter the same method again for the next area, so the finished one has to be off
    // the list by now.
    startNextTask();
}

void TifFileDownloadManager::downloadAndParseContourWithTifID(qint64 tifID, bool partOfArea,
                                                              const ContourDownloadProviderPtr &provider)
{
    if (partOfArea) {
        QMutexLocker lock(&m_mutex);
        // The raw pointer works as a key because the callbacks below share ownership of the area.
        // Each way a tile can end removes it again.
        m_areaTileInFlight.insert(provider.get());
    }
    auto progress = [this, tifID, partOfArea, provider](qint64 received, qint64 expected) {
        if (!partOfArea) {
            // An unknown size is reported as progress 0 and avoids a division by zero.
            tellDelegate(tifID, 1, expected > 0 ? double(received) / double(expected) : 0);
            return;
        }
        QMutexLocker lock(&m_mutex);
        if (provider->status == Deleted)
            return;
        refreshAlreadyDownSizeAndProgress(*provider);
        // The bytes of the tile under way are added to the size already done: with 1000 in total,
        // 400 done and 100 received, the progress is 0.5.
        if (provider->totalSize > 0)
            provider->progress = double(received + provider->alreadyDownSize) / double(provider->totalSize);
        updateStored(provider);
        post(CurrentProviderProgressDidChangeNote{provider});
    };
    auto completion = [this, tifID, partOfArea, provider](const QString &path) {
        // An empty path is how the fetch reports failure.
        if (path.isEmpty()) {
            if (partOfArea)
                areaTileFailed(provider);
            else
                singleTileEnded(tifID, false);
            return;
        }
        if (partOfArea) {
            QMutexLocker lock(&m_mutex);
            // Only a downloading area changes to Converting. One that was interrupted or deleted
            // during the fetch keeps that status, which the steps after the conversion rely on.
            if (provider->status == Downloading) {
                provider->status = Converting;
                updateStored(provider);
                post(DidBeginParseContourProviderNote{provider});
            }
        } else {
            post(DidParsingContourTaskNote{tifID});
        }
        Dispatch::async(platform::QueuePriority::Default, [this, path, tifID, partOfArea, provider] {
            // Converted before the lock is taken, so the queue can be asked and added to
            // meanwhile.
            const bool converted = ShapefileDataManager::saveDataFromTifFileAtPath(path, tifID, partOfArea);
            if (!partOfArea) {
                singleTileEnded(tifID, converted);
                return;
            }
            QMutexLocker lock(&m_mutex);
            // The status may have changed during the conversion; an interruption or deletion must
            // not be overwritten.
            if (provider->status == Converting) {
                provider->status = Downloading;
                updateStored(provider);
                post(DidEndParseContourProviderNote{provider});
            }
            if (!converted) {
                // A tile without contours is not done: the area stays incomplete and fetches
                // the tile again on its next start.
                qCWarning(lcContourQueue) << "area tile" << tifID << "did not convert";
                areaTileFailed(provider);
                return;
            }
            // Removed before the area continues, since downloadAndParseCurrentContourProvider
            // returns at once while the entry is present.
            m_areaTileInFlight.remove(provider.get());
            if (provider->status == Deleted)
                return; // its files stay; nothing more is counted for a dropped area
            countTileAsDone(provider, tifID);
            // An interrupted area waits for startNextTask to take it up again, and one that is no
            // longer current must not drive the queue.
            if (provider->status != Interrupted && m_currentProvider == provider)
                downloadAndParseCurrentContourProvider();
        });
    };
    TerrainFileFetcher::fetch(tifID, LocalFileManager::ElevationTile, progress, completion);
}

void TifFileDownloadManager::areaTileFailed(const ContourDownloadProviderPtr &provider)
{
    QMutexLocker lock(&m_mutex);
    m_areaTileInFlight.remove(provider.get());
    if (provider->status == Deleted)
        return;
    // Read before the status is overwritten with Failed, as the decision below depends on it.
    const bool interrupted = provider->status == Interrupted;
    provider->status = Failed;
    updateStored(provider);
    post(DidFailedContourProviderNote{provider});
    // While single tiles run the queue is theirs; the area is tried again after them.
    if (m_currentProvider != provider || interrupted)
        return;
    // The failed area waits behind the rest of the queue for the next start.
    m_currentProvider.reset();
    m_isDownloading = false;
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_downloadQueque.size(); ++i) {
        if (m_downloadQueque[i].provider == provider)
            at = i;
    }
    // An area that is alone stays in the list without a new attempt here. A later network or
    // setting change, or newly queued work, starts it.
    if (at >= 0 && m_downloadQueque.size() > 1) {
        m_downloadQueque.move(at, m_downloadQueque.size() - 1);
        startNextTask();
    }
}

void TifFileDownloadManager::singleTileEnded(qint64 tifID, bool converted)
{
    // Delegates hear of success only; a failure goes out as a note.
    if (converted)
        tellDelegate(tifID, 3, 1.0);
    QMutexLocker lock(&m_mutex);
    if (converted)
        post(DidFinishContourTaskNote{tifID});
    else
        post(DidFailedContourTaskNote{tifID});
    m_isDownloading = false;
    // The check keeps an area from being dropped here. m_taskNum falls together with the removal,
    // or the next single tile would be inserted behind an area.
    if (!m_downloadQueque.isEmpty() && !m_downloadQueque.first().provider) {
        m_downloadQueque.removeFirst();
        --m_taskNum;
    }
    startNextTask(); // the queue moves on after a failure too
}

void TifFileDownloadManager::setAllTaskStartOrPausedWith(int status)
{
    QMutexLocker lock(&m_mutex);
    // Nothing is stopped here: a running area notices a lost network itself before its next tile.
    if (!networkAllowsAreas(status) || m_downloadQueque.isEmpty())
        return;
    const Item &head = m_downloadQueque.first();
    // Only an area can be waiting for the network, as single tiles start without asking. An area
    // already at work is left alone.
    if (head.provider && !m_areaTileInFlight.contains(head.provider.get()) && !m_isDownloading)
        startNextTask();
}

void TifFileDownloadManager::restoreUnfinishedProviders()
{
    {
        QMutexLocker lock(&m_mutex);
        // A filled list means the queue is in use, and adding the stored areas again would list
        // them twice.
        if (!m_downloadQueque.isEmpty()) {
            setAllTaskStartOrPausedWith(-1);
            return;
        }
    }
    // Finished is the highest status value, so areas left Interrupted or Converting when the
    // application ended lie below it too.
    for (const auto &provider : storedProviders(ContourDownProviderDataManager::statusBelow(Finished)))
        addDownloadProvider(provider);
}

void TifFileDownloadManager::removeCurrentProviderFromTaskCurrentProvider(const ContourDownloadProviderPtr &provider)
{
    QMutexLocker lock(&m_mutex);
    if (!provider)
        return;
    // Compared by record, because the caller may hold another object read from the same one.
    if (!m_currentProvider || provider->storeID != m_currentProvider->storeID) {
        // The user deleted an area that waits: it must not be downloaded later.
        removeQueuedProvider(provider);
        return;
    }
    ContourDownloadProviderPtr current = m_currentProvider;
    // The callbacks of a tile under way test this object, so the mark makes them drop their
    // result; the caller's object may be a different one and is marked as well.
    current->status = Deleted;
    provider->status = Deleted;
    removeTifAndShapfileWithTifIDs(current->alreadyDownIDs);
    m_isDownloading = false;
    m_currentProvider.reset();
    m_downloadQueque.removeIf([&](const Item &item) { return item.provider == current; });
    startNextTask();
}

void TifFileDownloadManager::removeQueuedProvider(const ContourDownloadProviderPtr &provider)
{
    QMutexLocker lock(&m_mutex);
    if (!provider || provider == m_currentProvider)
        return;
    // The list screens may hold another object read from the same record.
    const auto same = [&](const Item &item) {
        // Without the check for an empty ID, two areas that have no record yet would count as the
        // same.
        return item.provider
            && (item.provider == provider || (!provider->storeID.isEmpty() && item.provider->storeID == provider->storeID));
    };
    // Marking and file removal come first, while the items are still in the list; the entries are
    // taken out in a second pass.
    for (const Item &item : std::as_const(m_downloadQueque)) {
        if (!same(item) || item.provider == m_currentProvider)
            continue;
        item.provider->status = Deleted;
        provider->status = Deleted;
        removeTifAndShapfileWithTifIDs(item.provider->alreadyDownIDs);
    }
    m_downloadQueque.removeIf([&](const Item &item) { return same(item) && item.provider != m_currentProvider; });
}

void TifFileDownloadManager::removeTifAndShapfileWithTifIDs(const QList<qint64> &tifIDs)
{
    // Every stored area, finished or not, holds the tiles it has done.
    removeFilesOfBlocksHeldOnce(tifIDs, {}, &ShapefileDataManager::removeTifRelatedFileWith);
}
