#pragma once

#include "Core/Network/HQHTTPRequestOperationManager.h"
#include "Core/Network/KRError.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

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
//
// Each upload belongs to the user logged in when it was queued and goes up only under that
// login: one whose user logs out before it is sent waits, untouched, for that user's next
// login, and is sent under no other. The waiting uploads are kept across launches.
//
// A new record whose post went unanswered may be on the server already: before it is posted
// again, the user's records there that no local record holds are read, newest first, and one
// with the same start time and figures is bound instead.
class SportUploadManager : public QObject
{
    Q_OBJECT
public:
    static SportUploadManager &sharedInstance();
    SportUploadManager();
    ~SportUploadManager() override;

    void uploadSportData(const KorvaTrackInfoPtr &record);
    // The running or queued record stored under the row id.
    // The running, queued or waiting record stored under the row id.
    KorvaTrackInfoPtr taskWithLocalTrackId(const QString &storeId) const;
    // Empties the queue and cancels the running upload, which then ends as a failure.
    void cancelAllTasks();
    KorvaTrackInfoPtr nextTask();
    void startTask(const KorvaTrackInfoPtr &record);
    void startNextTask();
    // Puts the uploads waiting for the logged-in user back at the head of the queue.
    void resumeWaitingTasks();

    KorvaTrackInfoPtr currentTask() const;
    int pendingCount() const;
    // Uploads held back until their user logs in again.
    int waitingCount() const;

    // A QObject implementing SportUploadManagerDelegate, held weakly.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // Blocks until the files in writing are done (tests and shutdown).
    void waitForOperationQueue() { m_operationQueue.waitForDone(); }

    // Whether a record read from the server is the local one: its start time and length.
    static bool isSameRecord(const KorvaTrackInfo &local, const KorvaTrackInfo &server);

private:
    struct Task
    {
        KorvaTrackInfoPtr record;
        qint64 owner = 0; // the user logged in when it was queued; 0 for nobody
    };

    void writeAndSend(const KorvaTrackInfoPtr &record, qint64 owner, const QString &userName);
    void send(const KorvaTrackInfoPtr &record, qint64 owner, const QString &zipPath);
    void post(const KorvaTrackInfoPtr &record, qint64 owner, const QString &zipPath);
    // Stores the server's id on the record and only then forgets its post; tells the delegate
    // either way. False when the store refused, the record then as it was.
    [[nodiscard]] bool bind(const KorvaTrackInfoPtr &record, qint64 owner, qint64 sportId);
    // The waiting uploads of earlier launches, read once; and writing the list back.
    void loadWaitingTasks();
    void storeWaitingTasks() const;
    // Holds the record back for its owner's next login and moves on to the next upload.
    void wait(const KorvaTrackInfoPtr &record, qint64 owner);
    // Moves the waiting uploads of the user to the head of the queue; whether any moved.
    bool requeueWaitingOf(qint64 uid);
    void fail(const KorvaTrackInfoPtr &record, const std::optional<KRError> &error);
    void finished(const KorvaTrackInfoPtr &record);
    HQHTTPRequestOperationManager &kmlOperationManager();
    SportUploadManagerDelegate *delegate() const;

    mutable std::recursive_mutex m_mutex;
    QList<Task> m_pendingTaskArray;
    QList<Task> m_waitingTasks;
    bool m_waitingLoaded = false;
    KorvaTrackInfoPtr m_currentTask;
    qint64 m_currentOwner = 0;
    bool m_currentCancelled = false; // cancelled while its files were being written
    QThreadPool m_operationQueue;
    QPointer<HQHTTPRequestOperationManager> m_kmlOperationManager;
    QString m_managerBaseUrl;
    std::weak_ptr<HQHTTPRequestOperation> m_kmlRequest;
    QPointer<QObject> m_delegate;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
