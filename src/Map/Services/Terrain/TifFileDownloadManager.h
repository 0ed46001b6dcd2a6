#pragma once

#include "Map/Services/Terrain/TerrainDownloadProvider.h"
#include "Map/Services/Terrain/TerrainDownloadQueue.h"
#include "Map/Services/Terrain/TerrainNetworkWatch.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>

namespace platform { template <class T> class Shared; }

// A single tile the map asked for: queued, converting, converted or failed.
inline const QString kDidAddContourTaskNotification = QStringLiteral("didAddContourTaskNotification");
struct DidAddContourTaskNote
{
    static const QString &name() { return kDidAddContourTaskNotification; }
    qint64 tifID = 0;
};
inline const QString kDidParsingContourTaskNotification = QStringLiteral("didParsingContourTaskNotification");
struct DidParsingContourTaskNote
{
    static const QString &name() { return kDidParsingContourTaskNotification; }
    qint64 tifID = 0;
};
inline const QString kDidFinishContourTaskNotification = QStringLiteral("didFinishContourTaskNotification");
struct DidFinishContourTaskNote
{
    static const QString &name() { return kDidFinishContourTaskNotification; }
    qint64 tifID = 0;
};
inline const QString kDidFailedContourTaskNotification = QStringLiteral("didFailedContourTaskNotification");
struct DidFailedContourTaskNote
{
    static const QString &name() { return kDidFailedContourTaskNotification; }
    qint64 tifID = 0;
};

inline const QString kDidAddContourProviderNotification = QStringLiteral("didAddContourProviderNotification");
// An area download moved on; the provider is the queue's own record, with its progress and status.
inline const QString kCurrentProviderProgressDidChangedNotification = QStringLiteral("CurrentProviderProgressDidChangedNotification");
struct CurrentProviderProgressDidChangeNote
{
    static const QString &name() { return kCurrentProviderProgressDidChangedNotification; }
    TerrainDownloadProviderPtr provider;
};
inline const QString kDidBeginParseContourProviderNotification = QStringLiteral("didBeginParseContourProviderNotification");
struct DidBeginParseContourProviderNote
{
    static const QString &name() { return kDidBeginParseContourProviderNotification; }
    TerrainDownloadProviderPtr provider;
};
inline const QString kDidEndParseContourProviderNotification = QStringLiteral("didEndParseContourProviderNotification");
struct DidEndParseContourProviderNote
{
    static const QString &name() { return kDidEndParseContourProviderNotification; }
    TerrainDownloadProviderPtr provider;
};
inline const QString kDidFinishContourProviderNotification = QStringLiteral("didFinishContourProviderNotification");
struct DidFinishContourProviderNote
{
    static const QString &name() { return kDidFinishContourProviderNotification; }
    TerrainDownloadProviderPtr provider;
};
inline const QString kDidFailedContourProviderNotification = QStringLiteral("didFailedContourProviderNotification");
struct DidFailedContourProviderNote
{
    static const QString &name() { return kDidFailedContourProviderNotification; }
    TerrainDownloadProviderPtr provider;
};

// Told about single tiles: status 1 while it downloads (progress 0..1), 3 once converted.
class TifFileDownloadManagerDelegate
{
public:
    virtual ~TifFileDownloadManagerDelegate() = default;
    virtual void tifFileDownloadManager(qint64 tifID, qint64 downloadStatus, double progress) = 0;
};

// The queue that fetches elevation tiles and turns each into contour shapefiles, one tile at
// a time: single tiles the map asks for go first, area downloads follow, obey the Wi-Fi-only
// setting and survive restarts through their stored records. Notifications go out on the
// main thread.
class TifFileDownloadManager : public TerrainDownloadQueue
{
public:
    enum Status : qint64 {
        Queued = 0, Downloading = 1, Paused = 2, Deleted = 3, Failed = 4, Interrupted = 5, Converting = 6, Finished = 7,
    };

    static TifFileDownloadManager &sharedInstance();
    ~TifFileDownloadManager() override;

    void addDownloadTask(qint64 tifID);
    void addDownloadProvider(const ContourDownloadProviderPtr &provider);
    QList<qint64> allTaskTifIDArray() const;
    void restoreUnfinishedProviders();
    // The user deleted an area download: the running one stops, a waiting one leaves the
    // queue; the done tiles no other area holds are deleted. The caller removes the record
    // afterwards.
    void removeCurrentProviderFromTaskCurrentProvider(const ContourDownloadProviderPtr &provider);
    // Takes a waiting area download out of the queue (same object or same record).
    void removeQueuedProvider(const ContourDownloadProviderPtr &provider);
    void removeTifAndShapfileWithTifIDs(const QList<qint64> &tifIDs);
    // status < 0: ask the monitor now.
    void setAllTaskStartOrPausedWith(int status = -1);

    // Every screen that queued something hears the progress, not only the last one. Held
    // weakly: a delegate that is gone is dropped; adding one twice keeps one entry.
    void addDelegate(const std::shared_ptr<TifFileDownloadManagerDelegate> &delegate);
    void removeDelegate(const TifFileDownloadManagerDelegate *delegate);
    int taskNum() const;
    int queueLength() const;
    ContourDownloadProviderPtr currentProvider() const;

private:
    friend class platform::Shared<TifFileDownloadManager>;
    TifFileDownloadManager();

    struct Item
    {
        qint64 tifID = 0;                    // a single tile
        ContourDownloadProviderPtr provider; // an area download
    };

    std::shared_ptr<TerrainDownloadProviderDataManager> providerStore() const override;
    std::shared_ptr<TerrainBlockDataManager> blockCatalogue() const override;

    void startNextTask();
    void downloadAndParseCurrentContourProvider();
    void downloadAndParseContourWithTifID(qint64 tifID, bool partOfArea, const ContourDownloadProviderPtr &provider);
    void countTileAsDone(const ContourDownloadProviderPtr &provider, qint64 tifID);
    void areaTileFailed(const ContourDownloadProviderPtr &provider);
    void singleTileEnded(qint64 tifID, bool converted);
    void tellDelegate(qint64 tifID, qint64 status, double progress);

    QList<Item> m_downloadQueque;
    ContourDownloadProviderPtr m_currentProvider;
    int m_taskNum = 0;
    QSet<const TerrainDownloadProvider *> m_areaTileInFlight;
    QList<std::weak_ptr<TifFileDownloadManagerDelegate>> m_delegates;
    std::unique_ptr<TerrainNetworkWatch<TifFileDownloadManager>> m_networkWatch;
};
