#pragma once

#include "Map/Services/Terrain/TerrainDownloadProvider.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Store/Predicate.h"

#include <QList>
#include <QRecursiveMutex>
#include <QString>

#include <functional>
#include <memory>

class TerrainBlockDataManager;
class TerrainDownloadProviderDataManager;

// What the contour and the road-network queues do alike with their downloads: one lock over
// the queue and its downloading flag, the stored record of each download, progress by the
// catalogue sizes of the blocks done, the network rule for area downloads and the clean-up
// of done blocks. How each queue orders and fetches its blocks stays with the queue.
class TerrainDownloadQueue
{
public:
    virtual ~TerrainDownloadQueue() = default;
    TerrainDownloadQueue(const TerrainDownloadQueue &) = delete;
    TerrainDownloadQueue &operator=(const TerrainDownloadQueue &) = delete;

    bool isDownloading() const;

protected:
    // Both queues number their statuses from queued.
    static constexpr qint64 kQueued = 0;

    TerrainDownloadQueue() = default;

    // Where the queue keeps its downloads and finds the sizes of its blocks; either may be
    // gone while the database is closed.
    virtual std::shared_ptr<TerrainDownloadProviderDataManager> providerStore() const = 0;
    virtual std::shared_ptr<TerrainBlockDataManager> blockCatalogue() const = 0;

    // Notifications go out on the main thread, whichever thread the queue runs on.
    static void post(const QString &name);
    template <platform::NoteType Note>
    static void post(const Note &note)
    {
        platform::Dispatch::asyncOnMain([note] { platform::NotificationCenter::defaultCenter().post(note); });
    }
    // Area downloads need a network, and Wi-Fi while the Wi-Fi-only setting is on.
    // status < 0: ask the monitor now.
    static bool networkAllowsAreas(int status);

    // A new download: stamped now, queued and stored.
    void storeAsQueued(const TerrainDownloadProviderPtr &provider);
    void updateStored(const TerrainDownloadProviderPtr &provider);
    // The stored downloads that match, oldest first; none while the store is closed.
    QList<TerrainDownloadProviderPtr> storedProviders(const platform::Predicate &which) const;
    void refreshAlreadyDownSizeAndProgress(TerrainDownloadProvider &provider);
    // A done block's files stay while more than one stored download of `holders` has it:
    // the one being dropped still counts.
    void removeFilesOfBlocksHeldOnce(const QList<qint64> &ids, const platform::Predicate &holders,
                                     const std::function<void(qint64)> &removeFiles);

    mutable QRecursiveMutex m_mutex;
    bool m_isDownloading = false;
};
