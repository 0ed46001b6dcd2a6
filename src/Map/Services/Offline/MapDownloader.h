#pragma once

#include "Map/Services/Offline/MapDownloadTaskProvider.h"
#include "Map/Services/Offline/MapDownloaderDelegate.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>

#include <atomic>
#include <memory>

namespace platform { template <class T> class Shared; }

class HttpDownloadTask;
namespace platform { class TransportPool; }
class QThreadPool;

inline const QString kMapDownloaderAddTask = QStringLiteral("mapDownloaderAddTask");
inline const QString kMapDownloaderDidFinishedTask = QStringLiteral("mapDownloaderDidFinishedTask");
inline const QString kMapDownloaderDidDeletedTask = QStringLiteral("mapDownloaderDidDeletedTask");

// The one queue through which every offline map task downloads its tiles: one tile at a time,
// the tiles of one task until it is finished, paused or failed, then the next runnable task.
// Tasks are archived under Documents/download and restored on first use. The queue's state
// lives on the main thread; adding and deleting may come from any thread.
class MapDownloader
{
public:
    static constexpr int kMaxRetries = 151;        // a tile fails its task on the failure after the last retry
    static constexpr double kFirstRetryDelay = 0.2; // seconds, doubled per retry of the same tile
    static constexpr double kMaxRetryDelay = 30;
    static constexpr double kTileTimeout = 60;     // seconds without data
    static constexpr double kTileDeadline = 120;   // seconds a tile may take in all
    static constexpr double kDefaultTileSize = 45000;

    static MapDownloader &sharedInstance();
    ~MapDownloader();

    static QString downloadTaskFolder();
    static QString fileNameForProvider(const MapDownloadTaskProvider &provider);
    // Mean bytes per tile of the source's finished tasks; 45000 when none is known.
    static double sizeOfTileWithMapSource(const KRMapSource &source);

    QList<MapDownloadTaskProviderPtr> providers() const;
    MapDownloadTaskPtr currentTask() const;
    // The consecutive failures of a tile task so far; 0 once it succeeded or failed its task.
    int retryCountOfTask(qint64 taskId) const;
    MapDownloadTaskProviderPtr currentProvider() const;
    void setDelegate(MapDownloaderDelegate *delegate) { m_delegate = delegate; }
    MapDownloaderDelegate *delegate() const { return m_delegate; }

    // Stores the task's archive first, then queues it: false, with nothing queued and the user
    // told, when the archive could not be written (a task downloaded unstored would be gone at
    // the next launch, and its tiles with nobody to delete them).
    [[nodiscard]] bool addDownloadTaskProvider(const MapDownloadTaskProviderPtr &provider);
    void start();
    void startProvider(const MapDownloadTaskProviderPtr &provider);
    void pauseProvider(const MapDownloadTaskProviderPtr &provider);
    void pauseAllProviderByApp(bool byApp);
    void pauseAllProvider() { pauseAllProviderByApp(false); }
    void resumeDownloadPausedByApp();
    void cancelProvider(const MapDownloadTaskProviderPtr &provider);
    // Removes the task, its archive and the tile files no other task of the source has fetched.
    void deleteProvider(const MapDownloadTaskProviderPtr &provider);
    bool hasUnFinishedTask() const;
    bool isReachableViaWiFi() const;

    // The archive of a state change, queued behind the earlier ones; a folder that cannot be
    // made is told (once until a save goes through), a refused write logged: the next change
    // writes the whole task again.
    void updateProviderOnDisk(const MapDownloadTaskProviderPtr &provider);
    void removeProviderFromDisk(const MapDownloadTaskProviderPtr &provider);
    void resetTileSize();
    // status < 0: ask the monitor now.
    void setAllTaskStartOrPausedWith(int status = -1);

    // Blocks until every queued archive write has run (tests and shutdown).
    void waitForArchives();

private:
    friend class platform::Shared<MapDownloader>;
    MapDownloader();

    void restoreTasksFromDisk();
    // Makes the archive folder, telling the user when it cannot be made.
    bool makeArchiveFolder();
    static void tellNotStored(const QString &message);
    MapDownloadTaskPtr getNextTask();
    void startTask(const MapDownloadTaskPtr &task);
    void taskDownloadSuccessHandler(const MapDownloadTaskPtr &task);
    void taskFailedHandler(const MapDownloadTaskPtr &task, int httpStatus, const QString &error);
    // Stops the tile in flight (its request or its pending retry) and clears currentTask.
    void stopInFlight();
    platform::TransportPool &sessionManager();
    bool wifiOnlyForbids() const;
    int networkStatus() const;

    mutable QRecursiveMutex m_mutex;
    QList<MapDownloadTaskProviderPtr> m_providers;
    MapDownloadTaskPtr m_currentTask;
    std::weak_ptr<MapDownloadTaskProvider> m_lastProvider;
    QHash<qint64, int> m_retryCountDictionary;
    MapDownloaderDelegate *m_delegate = nullptr;
    std::unique_ptr<QObject> m_context; // owns the session and the requests; lives on the main thread
    QPointer<HttpDownloadTask> m_request;
    quint64 m_retryPerform = 0;
    std::unique_ptr<QThreadPool> m_archiveQueue;
    quint64 m_settingObserver = 0;
    quint64 m_reachabilityObserver = 0;
    std::atomic<bool> m_folderFailureTold{false};
};
