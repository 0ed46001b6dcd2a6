#pragma once

#include "Map/Services/Offline/MapDownloadTask.h"
#include "Map/Services/Offline/MapTileEnumerator.h"
#include "Map/Services/Sources/KRMapSource.h"
#include "Map/Services/Tiles/KRMapTile.h"
#include "Platform/Map/MapGeometry.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>

class MapDownloadTaskProvider;
using MapDownloadTaskProviderPtr = std::shared_ptr<MapDownloadTaskProvider>;

// One offline map task: a tile source, zoom levels and an area or a track. It hands the
// download queue one tile at a time, keeps the counts the screens show and is archived so
// that it continues where it stopped after a restart.
class MapDownloadTaskProvider : public std::enable_shared_from_this<MapDownloadTaskProvider>
{
public:
    enum State : quint64 {
        Waiting = 0,
        Downloading = 1,
        PausedByUser = 2,
        Cancelled = 3,
        Deleted = 4,
        Failed = 5,
        Finished = 6,
        PausedByApp = 7,
    };

    static inline const QString kLastIdKey = QStringLiteral("MapDownloadTaskProviderLastID");

    MapDownloadTaskProvider(); // takes a new id
    virtual ~MapDownloadTaskProvider();

    // The next task id, stored at once; the first of a device is 1.
    static qint64 getNewID();
    // "<uuid>/<z>/<x>/<y>.png" below Documents; empty when the id cannot be a folder name.
    static QString relativeFilePathForTile(const KRMapTile &tile, const KRMapSource &source);
    static QString fullFilePathForTile(const KRMapTile &tile, const KRMapSource &source);
    static QString mapDataFolderForMapType(const KRMapSource &source) { return source.uuid(); }

    qint64 ID() const { return m_id; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QDateTime createdDate() const { return m_createdDate; }
    void setCreatedDate(const QDateTime &date) { m_createdDate = date; }
    float progress() const { return m_progress; }
    MapDownloadTaskPtr currentTask() const { return m_currentTask; }
    quint64 state() const { return m_state; }
    // Posts the state note and saves the provider when the value changes.
    void setState(quint64 state);
    QList<int> zoomLevels() const { return m_zoomLevels; }
    void setZoomLevels(const QList<int> &levels) { m_zoomLevels = levels; }
    quint64 totalTiles() const { return m_totalTiles.load(); }
    void setTotalTiles(quint64 total) { m_totalTiles.store(total); }
    quint64 downloadedTilesCount() const { return m_downloadedTilesCount; }
    void setDownloadedTilesCount(quint64 count);
    quint64 downloadFileSize() const { return m_downloadFileSize; }
    void setDownloadFileSize(quint64 size) { m_downloadFileSize = size; }
    KRMapSourcePtr mapType() const { return m_mapType; }
    void setMapType(const KRMapSourcePtr &source) { m_mapType = source; }

    bool isRunnable() const { return m_state == Waiting || m_state == Downloading; }

    // Told after every call of setState, also when the value stays the same.
    using StateObserver = std::function<void(const MapDownloadTaskProvider &)>;
    quint64 addStateObserver(StateObserver observer);
    void removeStateObserver(quint64 token);

    virtual std::unique_ptr<MapTileEnumerator> allTilesEnumerator() const { return nullptr; }
    virtual MapDownloadTaskPtr nextTask() { return nullptr; }
    virtual bool containsTile(const KRMapTile &tile) const { return false; }
    virtual platform::MapRect mapRect() const;
    virtual bool isTileDownload(const KRMapTile &tile) const { return false; }

    // From the queue: one tile stored, or the tile failed and comes back next.
    void mapDownloadTaskSuccess(const MapDownloadTask &task);
    void mapDownloadTaskFailed(const MapDownloadTask &task);

    // The archive records the kind so that a restored task is of the kind it was.
    QVariantMap encode() const;
    static MapDownloadTaskProviderPtr decode(const QVariantMap &archive);

protected:
    struct FromArchive {};
    explicit MapDownloadTaskProvider(FromArchive) {}

    virtual QString kind() const { return QStringLiteral("base"); }
    virtual void encodeKind(QVariantMap &archive) const {}
    virtual void decodeKind(const QVariantMap &archive) {}

    // The interrupted tile when it is to be fetched again, else nothing.
    MapDownloadTaskPtr takeResumedTask();
    // A task for the tile, or nothing when its file is there already (then counted as done,
    // with its size when addSize is set). Nothing either without a usable source.
    MapDownloadTaskPtr taskForTile(const KRMapTile &tile, bool addSize, bool logSkip);
    void attachCurrentTask(const MapDownloadTaskPtr &task);

    bool m_resumeFromCurrentTask = false;

private:
    void decodeBase(const QVariantMap &archive);

    qint64 m_id = 0;
    QString m_name;
    QDateTime m_createdDate;
    float m_progress = 0;
    MapDownloadTaskPtr m_currentTask;
    quint64 m_state = Waiting;
    QList<int> m_zoomLevels;
    std::atomic<quint64> m_totalTiles{0};
    quint64 m_downloadedTilesCount = 0;
    quint64 m_downloadFileSize = 0;
    KRMapSourcePtr m_mapType;
    QList<QPair<quint64, StateObserver>> m_stateObservers;
    quint64 m_nextObserver = 1;
};
