#pragma once

#include "Core/Network/HttpDownloadTask.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <mutex>

namespace platform { class TransportPool; }
class SportDownloadManager;

class SportDownloadManagerDelegate
{
public:
    virtual ~SportDownloadManagerDelegate() = default;
    // A record was downloaded, unpacked and read; on the main thread.
    virtual void didDownloadTrack(SportDownloadManager *manager, const KorvaTrackDataPtr &track) {}
    // The download, the unpacking or the reading failed: on the main thread for transfers,
    // on the unpacking queue otherwise.
    virtual void didFailSportId(SportDownloadManager *manager, qint64 sportId) {}
};

// Fetches sport records kept on the server: each arrives as a zip archive holding the record
// as the KML entry "kml", which is unpacked into its own folder under the import folder, read,
// given calories when the file has none, and handed to the delegate. Nothing is stored here.
class SportDownloadManager : public QObject
{
public:
    // How a track file is read; the program's KML reader unless replaced.
    using TrackReader = std::function<KorvaTrackDataPtr(const QString &path)>;

    SportDownloadManager();
    ~SportDownloadManager() override;

    void setDelegate(const std::weak_ptr<SportDownloadManagerDelegate> &delegate) { m_delegate = delegate; }
    std::shared_ptr<SportDownloadManagerDelegate> delegate() const { return m_delegate.lock(); }
    void setTrackReader(TrackReader reader) { m_reader = std::move(reader); }

    // Starts one download unless one for the id runs; returns at once, from any thread.
    void downloadSportDataWithId(qint64 sportId);
    // Every running download ends as a failure.
    void cancelAllTask();
    QList<QPointer<HttpDownloadTask>> tasks() const;
    bool isDownloading(qint64 sportId) const;

    // Runs on the unpacking queue.
    void trackFileDownloadToPath(const QString &path, qint64 sportId);

    static QString archivePathForSportId(qint64 sportId);
    static QString unpackFolderForSportId(qint64 sportId);
    // Blocks until every archive handed to the unpacking queue was read (tests and shutdown).
    void waitForOperationQueue() { m_operationQueue.waitForDone(); }

private:
    void startDownload(qint64 sportId);
    void transferEnded(qint64 sportId, bool success, const QString &error);
    void reportFailure(qint64 sportId);

    platform::TransportPool *m_sessionManager; // a transport that stalls is set aside
    QThreadPool m_operationQueue;
    std::weak_ptr<SportDownloadManagerDelegate> m_delegate;
    TrackReader m_reader;
    mutable std::mutex m_mutex;
    QHash<qint64, QPointer<HttpDownloadTask>> m_tasks; // a running download, by its sport id
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
