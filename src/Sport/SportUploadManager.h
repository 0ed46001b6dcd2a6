#pragma once

#include "Core/Network/HQHTTPRequestOperationManager.h"
#include "Core/Network/KRError.h"
#include "Tracks/Model/KorvaTrackInfo.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <memory>
#include <mutex>
#include <optional>

class SportUploadManager;

// Told of each sport upload; every call comes on the main thread.
class SportUploadManagerDelegate
{
public:
    virtual ~SportUploadManagerDelegate() = default;
    virtual void willStartTask(SportUploadManager &, const KorvaTrackInfoPtr &) {}
    virtual void didFinishedTask(SportUploadManager &, const KorvaTrackInfoPtr &) {}
    virtual void didFailTask(SportUploadManager &, const KorvaTrackInfoPtr &, const std::optional<KRError> &) {}
};

// Uploads local sport records one at a time, first in first out, as zipped sport KML posted to
// "uploadSportRecord", and binds the sport id the server returns to the record. Success needs
// "errCode" 0 and the id; anything else leaves the record as it was for a later run. Records
// may be queued from any thread.
class SportUploadManager : public QObject
{
    Q_OBJECT
public:
    static SportUploadManager &sharedInstance();
    SportUploadManager();
    ~SportUploadManager() override;

    void uploadSportData(const KorvaTrackInfoPtr &record);
    // The running or queued record stored under the row id.
    KorvaTrackInfoPtr taskWithLocalTrackId(const QString &storeId) const;
    // Empties the queue and cancels the running upload, which then ends as a failure.
    void cancelAllTasks();
    KorvaTrackInfoPtr nextTask();
    void startTask(const KorvaTrackInfoPtr &record);
    void startNextTask();

    KorvaTrackInfoPtr currentTask() const;
    int pendingCount() const;

    // A QObject implementing SportUploadManagerDelegate, held weakly.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // Blocks until the files in writing are done (tests and shutdown).
    void waitForOperationQueue() { m_operationQueue.waitForDone(); }

private:
    void writeAndSend(const KorvaTrackInfoPtr &record, qint64 uid, const QString &userName);
    void send(const KorvaTrackInfoPtr &record, const QString &zipPath);
    void fail(const KorvaTrackInfoPtr &record, const std::optional<KRError> &error);
    void finished(const KorvaTrackInfoPtr &record);
    HQHTTPRequestOperationManager &kmlOperationManager();
    SportUploadManagerDelegate *delegate() const;

    mutable std::recursive_mutex m_mutex;
    QList<KorvaTrackInfoPtr> m_pendingTaskArray;
    KorvaTrackInfoPtr m_currentTask;
    QThreadPool m_operationQueue;
    QPointer<HQHTTPRequestOperationManager> m_kmlOperationManager;
    QString m_managerBaseUrl;
    std::weak_ptr<HQHTTPRequestOperation> m_kmlRequest;
    QPointer<QObject> m_delegate;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
