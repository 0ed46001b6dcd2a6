#pragma once

#include "Map/Services/Terrain/TerrainDownloadProvider.h"
#include "Map/Services/Terrain/TerrainDownloadQueue.h"
#include "Map/Services/Terrain/TerrainNetworkWatch.h"

#include <QList>
#include <QString>

#include <memory>

namespace platform { template <class T> class Shared; }

inline const QString kDidAddShoudongRoadProviderNotification = QStringLiteral("didAddShoudongRoadProviderNotification");
inline const QString kDidFinishRoadProviderNotification = QStringLiteral("didFinishRoadProviderNotification");
inline const QString kDidFailedShoudongRoadProviderNotification = QStringLiteral("didFailedShoudongRoadProviderNotification");
// An area download moved on; the provider is the queue's own record, with its progress and status.
inline const QString kCurrentShoudongRoadProviderProgressDidChangedNotification =
    QStringLiteral("currentShoudongRoadProviderProgressDidChangedNotification");
struct CurrentShoudongRoadProviderProgressDidChangeNote
{
    static const QString &name() { return kCurrentShoudongRoadProviderProgressDidChangedNotification; }
    TerrainDownloadProviderPtr provider;
};
// A single block the map asked for: queued, stored or failed.
inline const QString kDidAddRoadCacheProviderNotification = QStringLiteral("didAddRoadCacheProviderNotification");
struct DidAddRoadCacheProviderNote
{
    static const QString &name() { return kDidAddRoadCacheProviderNotification; }
    qint64 roadID = 0;
};
inline const QString kDidFinishRoadCacheProviderNotification = QStringLiteral("didFinishRoadCacheProviderNotification");
struct DidFinishRoadCacheProviderNote
{
    static const QString &name() { return kDidFinishRoadCacheProviderNotification; }
    qint64 roadID = 0;
};
inline const QString kDidFailedRoadCacheNotification = QStringLiteral("didFailedRoadCacheNotification");
struct DidFailedRoadCacheNote
{
    static const QString &name() { return kDidFailedRoadCacheNotification; }
    qint64 roadID = 0;
};

// Told about single blocks: status 1 while one downloads (progress 0..1), 6 once stored.
class RoadNetworkDownloadMangerDelegate
{
public:
    virtual ~RoadNetworkDownloadMangerDelegate() = default;
    virtual void roadNetworkDownloadManger(qint64 roadID, qint64 downloadStatus, double progress) = 0;
};

// The queue of road-network packages: one block at a time, single blocks for the map ahead
// of area downloads. Each package is a passworded zip unpacked beside itself; a package that
// does not unpack fails its block.
class RoadNetworkDownloadManger : public TerrainDownloadQueue
{
public:
    enum Status : qint64 { Queued = 0, Loading = 1, Paused = 2, Cancelled = 3, Failed = 4, PreEmpted = 5, Finished = 6 };
    static inline const QString kPasswordKey = QStringLiteral("kRoadNetworkPackagePassword");
    // Unpacked packages larger than this are refused.
    static constexpr qint64 kMaxUnpackedBytes = qint64(1) << 30;

    static RoadNetworkDownloadManger &sharedInstance();
    ~RoadNetworkDownloadManger() override;

    // The one password of every package: the user default when set, else the shipped value.
    static QByteArray packagePassword();
    // Unpacks a package into its folder; false when it cannot be opened or a member is refused.
    static bool unpackPackage(const QString &zipPath, QString *error = nullptr);

    void addDownloadProvider(const RoadDownloadProviderPtr &provider);
    void restoreUnfinishedProviders();
    // The user deleted an area download: the loading one stops, a waiting one leaves the
    // queue; the done blocks no other area holds are deleted. The caller removes the record
    // afterwards.
    void removeCurrentDownloadingProvider(const RoadDownloadProviderPtr &provider);
    // Takes a waiting area download out of the queue (same object or same record).
    void removeQueuedProvider(const RoadDownloadProviderPtr &provider);
    // status < 0: ask the monitor now.
    void setAllTaskStartOrPausedWith(int status = -1);

    // Every screen that queued something hears the progress, not only the last one. Held
    // weakly: a delegate that is gone is dropped; adding one twice keeps one entry.
    void addDelegate(const std::shared_ptr<RoadNetworkDownloadMangerDelegate> &delegate);
    void removeDelegate(const RoadNetworkDownloadMangerDelegate *delegate);
    QList<RoadDownloadProviderPtr> downloadQueque() const;
    qint64 cacheProviderNum() const;

private:
    friend class platform::Shared<RoadNetworkDownloadManger>;
    RoadNetworkDownloadManger();

    std::shared_ptr<TerrainDownloadProviderDataManager> providerStore() const override;
    std::shared_ptr<TerrainBlockDataManager> blockCatalogue() const override;

    void startNextProvider();
    void downloadRoadDataWithProvider(const RoadDownloadProviderPtr &provider);
    void dowloadRoadFileWithFileID(qint64 roadID, const RoadDownloadProviderPtr &provider);
    void blockStored(qint64 roadID, const RoadDownloadProviderPtr &provider);
    void blockFailed(qint64 roadID, const RoadDownloadProviderPtr &provider);
    void refreshAlreadyDownFileIDsAndProgress(qint64 roadID, const RoadDownloadProviderPtr &provider);
    void removeRoadFileWithroadIDs(const QList<qint64> &roadIDs);
    void tellDelegate(qint64 roadID, qint64 status, double progress);

    QList<RoadDownloadProviderPtr> m_downloadQueque;
    qint64 m_cacheProviderNum = 0;
    QList<const TerrainDownloadProvider *> m_inTransfer; // one transfer chain per provider
    QList<std::weak_ptr<RoadNetworkDownloadMangerDelegate>> m_delegates;
    std::unique_ptr<TerrainNetworkWatch<RoadNetworkDownloadManger>> m_networkWatch;
};
