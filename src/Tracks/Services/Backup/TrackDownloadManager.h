#pragma once

#include "Core/Network/HttpDownloadTask.h"
#include "Tracks/Services/Backup/DownloadTrackTaskInfo.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <mutex>

class TrackDownloadManager;

// What observers of the download queue hear; every call comes on the main thread.
class TrackDownloadManagerDelegate
{
public:
    virtual ~TrackDownloadManagerDelegate() = default;
    virtual void didAddDownloadTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &) {}
    virtual void didRemoveDownloadTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &) {}
    virtual void didUpdateStatusForTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &) {}
    // The task finished (status 3) or failed (status 4); message is the reason of a failure.
    virtual void didFinishDownloadForTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &,
                                          const QString &message) {}
    virtual void didUpdateProgress(TrackDownloadManager &, float, const DownloadTrackTaskInfoPtr &) {}
};

// Brings cloud tracks into the local store, one transfer at a time in the order they were
// added: the zipped KML first ("downtrack2"), then the mark-point attachments when wanted. The
// task list lives in Documents/generatedFiles/"TrackDownloadTasks.arc"; a failed or paused task
// is resumed where it stopped. Only the archive's "kml" entry is read, within a size cap.
class TrackDownloadManager : public QObject
{
    Q_OBJECT
public:
    using ByteProgress = std::function<void(qint64 received, qint64 expected)>;
    using LoadCompletion = std::function<void(const KorvaTrackDataPtr &data, const QString &message)>;

    // The largest KML document a download may inflate to; 64 MiB unless set.
    static qint64 maxKmlBytes();
    static void setMaxKmlBytes(qint64 bytes);

    static TrackDownloadManager &sharedInstance();
    TrackDownloadManager();
    ~TrackDownloadManager() override;

    DownloadTrackTaskInfoPtr addDownloadForTrackInfo(const KorvaTrackInfoPtr &info, bool withAttachmentFiles,
                                                     const QString &directory = {});
    // replacesStoreId: a stored record the downloaded track takes the place of, once stored.
    DownloadTrackTaskInfoPtr addDownloadTrackData(const KorvaTrackDataPtr &data, bool withAttachmentFiles,
                                                  const QString &directory = {}, const QString &replacesStoreId = {});
    void removeDownloadForTaskOfTrack(qint64 trackId);
    void stopDownloadForTaskOfTrack(qint64 trackId);
    void startDownloadForTaskOfTrack(qint64 trackId);
    bool isTrackInDownloadQueue(qint64 trackId);
    QList<DownloadTrackTaskInfoPtr> allTasks();
    // A QObject implementing TrackDownloadManagerDelegate, held weakly; gone ones are dropped.
    void addDownloadTaskDelegate(QObject *observer);
    void restoreUnfinishedTasks();
    void resumeTasksFromBackground();
    void startNextTask();

    // Fetches and reads a cloud track without storing it; the completion runs on the main
    // thread once, unless the transfer is cancelled.
    static void loadTrackDataWithTrackID(qint64 trackId, ByteProgress progress, LoadCompletion completion,
                                         QPointer<HttpDownloadTask> *sessionTask = nullptr);

    static DownloadTrackTaskInfoPtr taskForTrackOfID(qint64 trackId);
    static QList<DownloadTrackTaskInfoPtr> downloadingTasks();
    static void saveTasksToDisk();
    static QString taskArchivePath();

private:
    QList<DownloadTrackTaskInfoPtr> &tasks();
    void readTasksFromDisk();
    bool putInQueueForTask(const DownloadTrackTaskInfoPtr &task);
    void startDownloadForTask(const DownloadTrackTaskInfoPtr &task);
    void downloadUnfinishedAttachmentsForTask(const DownloadTrackTaskInfoPtr &task);
    void attachmentFinished(const DownloadTrackTaskInfoPtr &task, const KorvaFileInfoPtr &file, const QString &path);
    // Empty when the track was stored; otherwise the reason, and the task stays (failed).
    QString finishDownloadTaskAndSaveTrackData(const DownloadTrackTaskInfoPtr &task);
    static void replaceStoredRecordOfTask(const DownloadTrackTaskInfo &task, const KorvaTrackInfoPtr &stored);
    void notifyAdd(const DownloadTrackTaskInfoPtr &task, bool add);
    void notifyStatus(const DownloadTrackTaskInfoPtr &task, const QString &message);
    void notifyProgress(qint64 received, qint64 expected, const DownloadTrackTaskInfoPtr &task);
    void deliver(const std::function<void(TrackDownloadManagerDelegate &)> &call);
    DownloadTrackTaskInfoPtr findTask(qint64 trackId);

    std::recursive_mutex m_listMutex;
    bool m_listRead = false;
    QList<DownloadTrackTaskInfoPtr> m_tasks;
    std::mutex m_observerMutex;
    QList<QPointer<QObject>> m_observers;
};
