/*
 * Works through one queue of road-network downloads and unpacks each package that arrives.
 * Providers with cacheData set are single blocks and stand ahead of the areas; m_cacheProviderNum
 * counts them. startNextProvider sets the head going, downloadRoadDataWithProvider picks its next
 * missing block, and blockStored or blockFailed decides what follows. m_isDownloading tells
 * whether the head is being worked on, m_inTransfer which providers still wait for a block.
 * m_mutex guards this state and has to be recursive, as these methods call one another while
 * holding it.
 */
#include "Map/Services/Terrain/RoadNetworkDownloadManger.h"

#include "Map/Services/Terrain/RoadDownloadProviderDataManager.h"
#include "Map/Services/Terrain/RoadNetworkConfigDataManager.h"
#include "Map/Services/Terrain/ShapefileDataManager.h"
#include "Map/Services/Terrain/TerrainFileFetcher.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Zip.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRoadQueue, "pendari.terrain.roadqueue")

using platform::Dispatch;

namespace {
QByteArray shippedPassword()
{
    QFile file(QStringLiteral(":/terrain/RoadPackage.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("packagePassword")).toString().toUtf8();
}
} // namespace

RoadNetworkDownloadManger &RoadNetworkDownloadManger::sharedInstance()
{
    return platform::Shared<RoadNetworkDownloadManger>::instance();
}

RoadNetworkDownloadManger::RoadNetworkDownloadManger() : m_networkWatch(std::make_unique<TerrainNetworkWatch<RoadNetworkDownloadManger>>())
{
}

RoadNetworkDownloadManger::~RoadNetworkDownloadManger() = default;

std::shared_ptr<TerrainDownloadProviderDataManager> RoadNetworkDownloadManger::providerStore() const
{
    return RoadDownloadProviderDataManager::manager();
}

std::shared_ptr<TerrainBlockDataManager> RoadNetworkDownloadManger::blockCatalogue() const
{
    return RoadNetworkConfigDataManager::manager();
}

// A password set in the user defaults wins; an empty or missing one falls back to the one in the
// application's resources.
QByteArray RoadNetworkDownloadManger::packagePassword()
{
    const QString configured = platform::UserDefaults::standardUserDefaults().stringForKey(kPasswordKey);
    return configured.isEmpty() ? shippedPassword() : configured.toUtf8();
}

bool RoadNetworkDownloadManger::unpackPackage(const QString &zipPath, QString *error)
{
    if (!zipPath.endsWith(QStringLiteral(".zip"))) {
        if (error)
            *error = QStringLiteral("not a package path");
        return false;
    }
    // The package unpacks beside itself into a folder of the same name: "a/12.zip" goes to "a/12".
    // The suffix check above is what makes cutting four characters correct.
    const QString folder = zipPath.left(zipPath.size() - 4);
    platform::ZipExtractOptions options;
    options.password = packagePassword();
    options.maxTotalBytes = kMaxUnpackedBytes;
    // The same limit as for the whole package, so one entry may use up all of it.
    options.maxEntryBytes = kMaxUnpackedBytes;
    const platform::ZipExtractResult result = platform::Zip::extract(zipPath, folder, options);
    if (!result.ok && error)
        *error = result.error;
    return result.ok;
}

void RoadNetworkDownloadManger::addDelegate(const std::shared_ptr<RoadNetworkDownloadMangerDelegate> &delegate)
{
    if (!delegate)
        return;
    QMutexLocker lock(&m_mutex);
    // Adding a delegate twice must not make it hear everything twice.
    for (const std::weak_ptr<RoadNetworkDownloadMangerDelegate> &held : std::as_const(m_delegates)) {
        if (held.lock() == delegate)
            return;
    }
    m_delegates.append(delegate);
}

void RoadNetworkDownloadManger::removeDelegate(const RoadNetworkDownloadMangerDelegate *delegate)
{
    QMutexLocker lock(&m_mutex);
    m_delegates.removeIf([delegate](const std::weak_ptr<RoadNetworkDownloadMangerDelegate> &held) {
        const auto alive = held.lock();
        // Entries whose delegate has died are cleared out on the way.
        return !alive || alive.get() == delegate;
    });
}

QList<RoadDownloadProviderPtr> RoadNetworkDownloadManger::downloadQueque() const
{
    QMutexLocker lock(&m_mutex);
    // The list is a copy, but its providers are the live objects that the queue goes on changing.
    return m_downloadQueque;
}

qint64 RoadNetworkDownloadManger::cacheProviderNum() const
{
    QMutexLocker lock(&m_mutex);
    return m_cacheProviderNum;
}

void RoadNetworkDownloadManger::tellDelegate(qint64 roadID, qint64 status, double progress)
{
    // Taken under the lock, told outside it: a delegate may queue more work in its callback.
    QList<std::shared_ptr<RoadNetworkDownloadMangerDelegate>> delegates;
    {
        QMutexLocker lock(&m_mutex);
        m_delegates.removeIf([](const std::weak_ptr<RoadNetworkDownloadMangerDelegate> &held) { return held.expired(); });
        for (const std::weak_ptr<RoadNetworkDownloadMangerDelegate> &held : std::as_const(m_delegates)) {
            // The strong pointers keep each delegate alive until its callback has returned.
            if (auto alive = held.lock())
                delegates.append(std::move(alive));
        }
    }
    for (const auto &delegate : delegates)
        delegate->roadNetworkDownloadManger(roadID, status, progress);
}

void RoadNetworkDownloadManger::addDownloadProvider(const RoadDownloadProviderPtr &provider)
{
    if (!provider)
        return;
    Dispatch::async(platform::QueuePriority::Default, [this, provider] {
        QMutexLocker lock(&m_mutex);
        storeAsQueued(provider);
        if (provider->cacheData) {
            // The first cache block pushes in front of an area that may be running. Clearing
            // m_isDownloading lets the check at the end start the new block at once, while the
            // area's block under way is left to arrive.
            if (m_cacheProviderNum == 0) {
                m_isDownloading = false;
                if (!m_downloadQueque.isEmpty()) {
                    m_downloadQueque.first()->status = PreEmpted;
                    updateStored(m_downloadQueque.first());
                }
            }
            // Behind the cache blocks already waiting and ahead of the areas: with areas A and B
            // queued, C1 goes to index 0 and C2 to index 1, giving C1, C2, A, B. The count is
            // raised only after the insertion, as it is the index.
            m_downloadQueque.insert(std::min<qint64>(m_cacheProviderNum, m_downloadQueque.size()), provider);
            post(DidAddRoadCacheProviderNote{provider->cacheFileID});
            ++m_cacheProviderNum;
        } else {
            post(kDidAddShoudongRoadProviderNotification);
            m_downloadQueque.append(provider);
        }
        if (!m_isDownloading)
            startNextProvider();
    });
}

void RoadNetworkDownloadManger::startNextProvider()
{
    QMutexLocker lock(&m_mutex);
    if (m_downloadQueque.isEmpty())
        return;
    RoadDownloadProviderPtr head = m_downloadQueque.first();
    m_isDownloading = true;
    head->status = Loading;
    updateStored(head);
    if (head->cacheData) {
        lock.unlock();
        tellDelegate(head->cacheFileID, Loading, 0.0);
        lock.relock();
    }
    // A pre-empted area can be the head again before its block has come back. Its status is
    // Loading by now, so blockStored will carry on with it; fetching here would load the same
    // block twice.
    if (m_inTransfer.contains(head.get()))
        return; // its block under way continues it when it arrives
    downloadRoadDataWithProvider(head);
}

void RoadNetworkDownloadManger::refreshAlreadyDownFileIDsAndProgress(qint64 roadID, const RoadDownloadProviderPtr &provider)
{
    // haveDownNum is also the index of the next block in downloadRoadDataWithProvider, so counting
    // a block twice would skip another one.
    if (provider->alreadyDownIDs.contains(roadID))
        return; // every block is counted once
    provider->alreadyDownIDs.append(roadID);
    ++provider->haveDownNum;
    refreshAlreadyDownSizeAndProgress(*provider);
}

// Fetches at most one block per call and is called again by blockStored when that block is there.
// With blocks 11, 12 and 13, where 11 is cached and 12 belongs to another area, the loop counts
// the first two without a transfer and fetches 13. The next call finds 3 of 3 done and finishes
// the area.
void RoadNetworkDownloadManger::downloadRoadDataWithProvider(const RoadDownloadProviderPtr &provider)
{
    QMutexLocker lock(&m_mutex);
    auto store = RoadDownloadProviderDataManager::manager();
    while (provider->haveDownNum < provider->totalNum) {
        if (provider->cacheData) {
            if (!provider->blockIDArray.isEmpty())
                dowloadRoadFileWithFileID(provider->blockIDArray.first(), provider);
            return;
        }
        // Guards the at() below when totalNum is larger than the list; the area then counts as
        // finished.
        if (provider->haveDownNum >= provider->blockIDArray.size())
            break;
        const qint64 id = provider->blockIDArray.at(provider->haveDownNum);
        if (store && store->cacheDataExistWithFileID(id)) {
            // The block was fetched for the map before: the area takes it over.
            if (auto cached = store->cacheDataWithFileID(id))
                store->removeRoadDownloadInfo(cached);
        } else if (!(store && store->downLoadDataExistFileID(id))) {
            dowloadRoadFileWithFileID(id, provider);
            return;
        }
        refreshAlreadyDownFileIDsAndProgress(id, provider);
        updateStored(provider);
    }
    provider->status = Finished;
    updateStored(provider);
    post(kDidFinishRoadProviderNotification);
    // Cleared before the next start, because startNextProvider returns early on an empty queue and
    // would leave the flag set.
    m_isDownloading = false;
    m_downloadQueque.removeAll(provider);
    if (provider->cacheData)
        m_cacheProviderNum = std::max<qint64>(0, m_cacheProviderNum - 1);
    startNextProvider();
}

void RoadNetworkDownloadManger::dowloadRoadFileWithFileID(qint64 roadID, const RoadDownloadProviderPtr &provider)
{
    {
        QMutexLocker lock(&m_mutex);
        // A plain pointer is enough, since the callbacks below hold the provider until the block
        // has come back.
        m_inTransfer.append(provider.get());
    }
    auto progress = [this, provider](qint64 received, qint64 expected) {
        if (provider->cacheData) {
            // An unknown size arrives as 0 or less and is reported as 0 rather than divided by.
            tellDelegate(provider->cacheFileID, Loading, expected > 0 ? double(received) / double(expected) : 0);
            return;
        }
        QMutexLocker lock(&m_mutex);
        // A deleted area must not be written to the store again by late progress.
        if (provider->status == Cancelled)
            return;
        refreshAlreadyDownSizeAndProgress(*provider);
        if (provider->totalSize > 0)
            provider->progress = std::max(provider->progress,
                                          double(received + provider->alreadyDownSize) / double(provider->totalSize));
        updateStored(provider);
        post(CurrentShoudongRoadProviderProgressDidChangeNote{provider});
    };
    auto completion = [this, roadID, provider](const QString &path) {
        // An empty path is how the fetcher reports that the block did not come.
        if (path.isEmpty()) {
            blockFailed(roadID, provider);
            return;
        }
        // Unpacking reads the whole package: off the thread that delivered it.
        Dispatch::async(platform::QueuePriority::Default, [this, roadID, provider, path] {
            QString error;
            if (unpackPackage(path, &error)) {
                blockStored(roadID, provider);
            } else {
                qCWarning(lcRoadQueue).noquote() << "road package" << roadID << "did not unpack:" << error;
                // A failed extraction may leave part of the block on disk, so its files go before
                // the failure is handled.
                ShapefileDataManager::removeRoadFileWithRoadID(roadID);
                blockFailed(roadID, provider);
            }
        });
    };
    TerrainFileFetcher::fetch(roadID, LocalFileManager::RoadNetworkPackage, progress, completion);
}

void RoadNetworkDownloadManger::blockStored(qint64 roadID, const RoadDownloadProviderPtr &provider)
{
    QMutexLocker lock(&m_mutex);
    // Has to come before anything that starts the queue, or startNextProvider would still take
    // this provider for one in transfer.
    m_inTransfer.removeOne(provider.get());
    if (provider->cacheData) {
        provider->status = Finished;
        updateStored(provider);
        lock.unlock();
        tellDelegate(provider->cacheFileID, Finished, 1.0);
        lock.relock();
        m_isDownloading = false;
        if (m_downloadQueque.removeOne(provider))
            m_cacheProviderNum = std::max<qint64>(0, m_cacheProviderNum - 1);
        post(DidFinishRoadCacheProviderNote{provider->cacheFileID});
        post(kDidFinishRoadProviderNotification);
        startNextProvider();
        return;
    }
    // Also done for a pre-empted area, so that it does not fetch this block again when its turn
    // comes back.
    refreshAlreadyDownFileIDsAndProgress(roadID, provider);
    updateStored(provider);
    if (provider->status == Cancelled) {
        // The files of the earlier blocks went when the area was deleted; only this late one is
        // left to remove.
        removeRoadFileWithroadIDs({roadID});
        return;
    }
    if (provider->status == PreEmpted)
        return; // resumed when it is the head again
    if (!m_downloadQueque.isEmpty() && m_downloadQueque.first() == provider)
        downloadRoadDataWithProvider(provider);
}

// A cache block that fails leaves the queue, while an area stays in it to be tried again.
void RoadNetworkDownloadManger::blockFailed(qint64 roadID, const RoadDownloadProviderPtr &provider)
{
    QMutexLocker lock(&m_mutex);
    m_inTransfer.removeOne(provider.get());
    if (provider->status == Cancelled)
        return;
    provider->status = Failed;
    updateStored(provider);
    if (provider->cacheData) {
        if (m_downloadQueque.removeOne(provider))
            m_cacheProviderNum = std::max<qint64>(0, m_cacheProviderNum - 1);
        post(DidFailedRoadCacheNote{roadID});
        m_isDownloading = false;
        startNextProvider(); // the queue moves on
        return;
    }
    post(kDidFailedShoudongRoadProviderNotification);
    // When a cache block has taken the head, m_isDownloading speaks for that block and must not be
    // cleared here.
    if (m_downloadQueque.isEmpty() || m_downloadQueque.first() != provider)
        return;
    m_isDownloading = false;
    // A queue of A, B becomes B, A and B starts. A lone area stays at the head without running
    // until something starts the queue again, such as setAllTaskStartOrPausedWith.
    if (m_downloadQueque.size() > 1) {
        // The failed area waits behind the others for the next start.
        m_downloadQueque.removeFirst();
        m_downloadQueque.append(provider);
        startNextProvider();
    }
}

void RoadNetworkDownloadManger::setAllTaskStartOrPausedWith(int status)
{
    const bool usable = networkAllowsAreas(status);
    QMutexLocker lock(&m_mutex);
    // Only starts a waiting area; a transfer under way and a cache block at the head are left
    // alone.
    if (usable && !m_isDownloading && !m_downloadQueque.isEmpty() && !m_downloadQueque.first()->cacheData)
        startNextProvider();
}

void RoadNetworkDownloadManger::restoreUnfinishedProviders()
{
    {
        QMutexLocker lock(&m_mutex);
        // Areas already queued must not be added a second time from the store, so a filled queue
        // is only nudged.
        if (!m_downloadQueque.isEmpty()) {
            setAllTaskStartOrPausedWith(-1);
            return;
        }
    }
    for (const auto &provider : storedProviders(RoadDownloadProviderDataManager::isCache(false)
                                                && RoadDownloadProviderDataManager::statusBelow(Finished)))
        addDownloadProvider(provider);
}

void RoadNetworkDownloadManger::removeCurrentDownloadingProvider(const RoadDownloadProviderPtr &provider)
{
    QMutexLocker lock(&m_mutex);
    if (!provider || m_downloadQueque.isEmpty())
        return;
    RoadDownloadProviderPtr head = m_downloadQueque.first();
    // Compared by store id because the caller may hold another object for the same record.
    if (provider->storeID.isEmpty() || provider->storeID != head->storeID || head->status != Loading) {
        // The user deleted an area that waits (or stalled): it must not be downloaded later.
        removeQueuedProvider(provider);
        return;
    }
    provider->status = Cancelled;
    // Both objects are marked: the transfer's callbacks look at the queue's own, the caller sees
    // the other.
    head->status = Cancelled;
    updateStored(provider);
    removeRoadFileWithroadIDs(provider->alreadyDownIDs);
    m_isDownloading = false;
    m_downloadQueque.removeFirst();
    startNextProvider();
}

void RoadNetworkDownloadManger::removeQueuedProvider(const RoadDownloadProviderPtr &provider)
{
    QMutexLocker lock(&m_mutex);
    if (!provider || provider->cacheData)
        return;
    // The list screens may hold another object read from the same record.
    const auto same = [&](const RoadDownloadProviderPtr &queued) {
        return queued == provider || (!provider->storeID.isEmpty() && queued->storeID == provider->storeID);
    };
    const bool running = m_isDownloading && !m_downloadQueque.isEmpty() && same(m_downloadQueque.first());
    if (running)
        return; // the running one stops through removeCurrentDownloadingProvider
    bool removed = false;
    // Runs backwards so that removing an entry does not shift those still to be checked.
    for (qsizetype i = m_downloadQueque.size() - 1; i >= 0; --i) {
        const RoadDownloadProviderPtr queued = m_downloadQueque.at(i);
        if (queued->cacheData || !same(queued))
            continue;
        // A block of it still in transfer is dropped when it arrives.
        queued->status = Cancelled;
        provider->status = Cancelled;
        removeRoadFileWithroadIDs(queued->alreadyDownIDs);
        m_downloadQueque.removeAt(i);
        removed = true;
    }
    // Matters when the removed area was a stalled head: the next one can start now, if the network
    // allows areas.
    if (removed && !m_isDownloading && !m_downloadQueque.isEmpty() && networkAllowsAreas(-1))
        startNextProvider();
}

// Gets the finished blocks of an area being deleted, or from blockStored the single block that
// arrived after the deletion.
void RoadNetworkDownloadManger::removeRoadFileWithroadIDs(const QList<qint64> &roadIDs)
{
    // Single blocks fetched for the map do not hold a block for an area.
    removeFilesOfBlocksHeldOnce(roadIDs, RoadDownloadProviderDataManager::isCache(false),
                                &ShapefileDataManager::removeRoadFileWithRoadID);
}
