#pragma once

#include "Core/Files/BasicFileTransferManager.h"
#include "Core/Network/HQHTTPRequestOperationManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/KRError.h"
#include "Tracks/Services/Backup/TrackUploadTask.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <optional>

// Posted when a track's upload has succeeded.
inline const QString kUploadTrackSuccessNote = QStringLiteral("uploadTrackSuccess");

class TrackUploadManager;

class TrackUploadManagerDelegate
{
public:
    virtual ~TrackUploadManagerDelegate() = default;
    virtual void didAddTask(TrackUploadManager &, const TrackUploadTaskPtr &) {}
    virtual void willStartTask(TrackUploadManager &, const TrackUploadTaskPtr &) {}
    virtual void progressChanged(TrackUploadManager &, const TrackUploadTaskPtr &, float) {}
    virtual void didFinishedTask(TrackUploadManager &, const TrackUploadTaskPtr &) {}
    virtual void didFailTask(TrackUploadManager &, const TrackUploadTaskPtr &, const std::optional<KRError> &) {}
    virtual void didDeleteTask(TrackUploadManager &, const TrackUploadTaskPtr &) {}
};

// A second queue of track uploads, one task per track, kept as files in Documents/upload with
// the extension "upload2" so that an unfinished task survives a restart. The local track
// lists ask it whether a track has a task; tasks run only when added or started.
class TrackUploadManager : public QObject, public BasicFileTransferManager
{
    Q_OBJECT
public:
    static TrackUploadManager &sharedInstance();
    TrackUploadManager();
    ~TrackUploadManager() override;

    QString taskFileFolder() const override;
    QString taskFileExtension() const override { return QStringLiteral("upload2"); }

    TrackUploadTaskPtr taskWithLocalTrackId(const QString &storeId) const;
    TrackUploadTaskPtr currentTask() const { return m_currentTask; }
    QList<TrackUploadTaskPtr> uploadTasks() const;
    // A QObject implementing TrackUploadManagerDelegate, held weakly.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void addTask(const TrackUploadTaskPtr &task);
    void start();
    void startTask(const TrackUploadTaskPtr &task);
    void startNextTask();
    void pauseTask(const TrackUploadTaskPtr &task);
    void pauseAllTasks();
    void cancelTask(const TrackUploadTaskPtr &task);
    void cancelAllTasks();
    void resumeAutoBackupTasks();
    void pauseAllAutoBackupTasks();
    void cancelAllAutoBackupTasks();

protected:
    FileTransferTaskPtr makeTask() const override { return std::make_shared<TrackUploadTask>(); }

private:
    void fileUploaded(const TrackUploadTaskPtr &task, int index, qint64 fileId);
    void uploadKmlOfTask(const TrackUploadTaskPtr &task);
    void sendKmlUnlessArrived(const TrackUploadTaskPtr &task, const QString &zipPath);
    void sendKml(const TrackUploadTaskPtr &task, const QString &zipPath);
    void finishTask(const TrackUploadTaskPtr &task, qint64 trackId);
    // Held tasks wait, kept on disk, until start() finds their owner logged in.
    void holdTask(const TrackUploadTaskPtr &task);
    static bool ownerIsLoggedIn(const TrackUploadTaskPtr &task);
    void failTask(const TrackUploadTaskPtr &task, const std::optional<KRError> &error);
    // Writes the task's file; one that cannot be written waits in m_unsavedTasks.
    void saveTask(const TrackUploadTaskPtr &task);
    void saveUnsavedTasks();
    void dropTaskFile(const TrackUploadTaskPtr &task);
    TrackUploadManagerDelegate *delegate() const;
    static TrackUploadTaskPtr asUpload(const FileTransferTaskPtr &task);

    TrackUploadTaskPtr m_currentTask;
    QList<TrackUploadTaskPtr> m_unsavedTasks;
    QMap<int, UploadFileInfo> m_fileOperationDictionary;
    std::unique_ptr<HttpClientEngine> m_httpClient;
    QPointer<HQHTTPRequestOperationManager> m_kmlOperationManager;
    std::weak_ptr<HQHTTPRequestOperation> m_kmlRequest;
    QThreadPool m_operationQueue;
    QPointer<QObject> m_delegate;
    qint64 m_startTime = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
