/*
 * Sends tracks to the server one at a time: the attachment files first, then the track itself as a
 * zipped KML. A task waits in the inherited list until startNextTask takes it out and makes it
 * m_currentTask; each way an upload ends or is interrupted leads back to startNextTask. The zip is
 * built on a worker thread, and the result returns to the main thread, where the queue's state is
 * changed. Callbacks check m_alive and m_currentTask before acting, because a task may be held,
 * paused or cancelled while its transfer is still under way. Before a KML is posted the server is
 * asked whether it already has the track, so an earlier post with a lost answer does not make a
 * second copy.
 */
#include "Tracks/Services/Backup/TrackUploadManager.h"

#include "Core/Files/KorvaFileInfo.h"
#include "Core/Network/HQHTTPRequestOperationManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/NetworkSession.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/ApplicationLifecycle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Backup/BackupLogging.h"
#include "Tracks/Services/Backup/TrackBackUpManager.h"
#include "Tracks/Services/Backup/UploadedTrackLookup.h"
#include "Tracks/Services/FileFormats/RouteCreateKml.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

using platform::Dispatch;

TrackUploadManager &TrackUploadManager::sharedInstance()
{
    return platform::Shared<TrackUploadManager>::instance();
}

TrackUploadManager::TrackUploadManager()
{
    // The first use may come from a worker thread. A QObject can be moved only from the thread it
    // lives in, which inside the constructor is the current one.
    if (QCoreApplication::instance() && thread() != QCoreApplication::instance()->thread())
        moveToThread(QCoreApplication::instance()->thread());
    // One worker thread, so KML files are built one after another.
    m_operationQueue.setMaxThreadCount(1);
    restoreTasksFromDisk();
    // An upload goes only under its owner's login: it waits through a logout and goes on at
    // the owner's next login.
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    // Holding the current task is enough to stop the whole queue: holdTask starts the next one,
    // startTask finds its owner logged out and holds it too, and so on until no runnable task is
    // left.
    center.addObserver(this, kDidFinishSignOutBusinessHandleNote, nullptr, [this](const platform::Notification &) {
        if (m_currentTask && !ownerIsLoggedIn(m_currentTask))
            holdTask(m_currentTask);
    });
    center.addObserver(this, kDidFinishLogBusinessHandleNote, nullptr, [this](const platform::Notification &) { start(); });
    // The last chance to write what could not be written before the process may end.
    const auto saveLeftovers = [this](const platform::Notification &) { saveUnsavedTasks(); };
    center.addObserver(this, platform::UIApplicationDidEnterBackgroundNotification, nullptr, saveLeftovers);
    center.addObserver(this, platform::UIApplicationWillTerminateNotification, nullptr, saveLeftovers);
}

// Writes the task's file and treats a success as a sign that earlier failed writes can be tried
// again.
void TrackUploadManager::saveTask(const TrackUploadTaskPtr &task)
{
    if (!task)
        return;
    if (!updateTaskOnDisk(task)) {
        // Without its file the task would be gone at the next launch: it stays in memory and
        // is written again at the next change of a task or when the application leaves.
        if (!m_unsavedTasks.contains(task))
            m_unsavedTasks.append(task);
        qCWarning(lcTrackBackup) << "an upload task could not be written;" << m_unsavedTasks.size() << "wait to be written";
        return;
    }
    // Taken off the list before the retry below, which would otherwise write the same task twice.
    m_unsavedTasks.removeAll(task);
    saveUnsavedTasks(); // the folder takes files again
}

void TrackUploadManager::saveUnsavedTasks()
{
    // The list is emptied first, so tasks that fail again are appended to a fresh list and not to
    // the one being walked.
    const QList<TrackUploadTaskPtr> waiting = std::exchange(m_unsavedTasks, {});
    for (const TrackUploadTaskPtr &task : waiting) {
        // The current task is not in tasks(), since startTask takes it out, so both places are
        // checked. A task found in neither is dropped without being written.
        const bool wanted = task == m_currentTask || tasks().contains(task);
        if (wanted && !updateTaskOnDisk(task))
            m_unsavedTasks.append(task);
    }
    if (!m_unsavedTasks.isEmpty())
        qCWarning(lcTrackBackup) << m_unsavedTasks.size() << "upload tasks are still not written";
}

void TrackUploadManager::dropTaskFile(const TrackUploadTaskPtr &task)
{
    // Forgetting the pending write comes with removing the file; a later retry could otherwise
    // bring the file back and the task with it.
    m_unsavedTasks.removeAll(task);
    removeTaskFromDisk(task);
}

// With user 9 logged in, a task of owner 9 or owner 0 may go and one of owner 7 may not. A user id
// of 0 means nobody is logged in, and then no task may go, not even one without an owner.
bool TrackUploadManager::ownerIsLoggedIn(const TrackUploadTaskPtr &task)
{
    const qint64 uid = NetworkSession::current().currentUserId();
    return uid != 0 && task && (task->owner == uid || task->owner == 0);
}

// Sets a task aside until start() releases it. For the current task it also stops the transfers
// and moves the queue on.
void TrackUploadManager::holdTask(const TrackUploadTaskPtr &task)
{
    if (!task)
        return;
    // The state changes before the transfers are cancelled, so a file answer caused by the
    // cancelling finds the task no longer running and fileUploaded ignores it.
    task->setState(TrackUploadTask::kStateHeld);
    saveTask(task);
    if (task != m_currentTask)
        return;
    if (m_httpClient)
        m_httpClient->cancelAllUploadOperation();
    if (auto request = m_kmlRequest.lock())
        request->cancel();
    // Back at the front, so it is the first to go once released. startNextTask passes over held
    // tasks, so it is not picked up again at once.
    mutableTasks().prepend(task);
    startNextTask();
}

TrackUploadManager::~TrackUploadManager()
{
    // Expires the weak pointers held by the callbacks first: those that still arrive find them
    // empty and do not touch this object. Then the worker is waited for and the request cancelled.
    m_alive.reset();
    m_operationQueue.waitForDone();
    if (auto request = m_kmlRequest.lock())
        request->cancel();
    delete m_kmlOperationManager.data();
}

QString TrackUploadManager::taskFileFolder() const
{
    return LocalFileManager::documentDirectory() + QStringLiteral("/upload");
}

TrackUploadTaskPtr TrackUploadManager::asUpload(const FileTransferTaskPtr &task)
{
    return std::dynamic_pointer_cast<TrackUploadTask>(task);
}

// Null when there is no delegate or it does not implement the interface, so callers test the
// result before using it.
TrackUploadManagerDelegate *TrackUploadManager::delegate() const
{
    return dynamic_cast<TrackUploadManagerDelegate *>(m_delegate.data());
}

// Returns a separate list without the current task. Callers can change the queue while walking it,
// but must handle m_currentTask themselves.
QList<TrackUploadTaskPtr> TrackUploadManager::uploadTasks() const
{
    QList<TrackUploadTaskPtr> list;
    for (const FileTransferTaskPtr &task : tasks())
        if (TrackUploadTaskPtr upload = asUpload(task))
            list.append(upload);
    return list;
}

TrackUploadTaskPtr TrackUploadManager::taskWithLocalTrackId(const QString &storeId) const
{
    // An empty id matches nothing, so addTask does not take two tasks without a local id for
    // duplicates.
    if (storeId.isEmpty())
        return nullptr;
    if (m_currentTask && m_currentTask->trackLocalId == storeId)
        return m_currentTask;
    for (const TrackUploadTaskPtr &task : uploadTasks())
        if (task->trackLocalId == storeId)
            return task;
    return nullptr;
}

// Ignores a null task and a second task for a track already queued or being sent. The task is
// saved before the delegate hears of it, and starts at once if the queue is idle.
void TrackUploadManager::addTask(const TrackUploadTaskPtr &task)
{
    if (!task || taskWithLocalTrackId(task->trackLocalId))
        return;
    mutableTasks().append(task);
    saveTask(task);
    if (TrackUploadManagerDelegate *listener = delegate())
        listener->didAddTask(*this, task);
    if (!m_currentTask)
        startNextTask();
}

void TrackUploadManager::startNextTask()
{
    // Cleared first, because startTask refuses a task while a different one is current.
    m_currentTask.reset();
    QList<FileTransferTaskPtr> &list = mutableTasks();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const quint64 state = list.at(i)->state();
        // A task in the list can already be marked running: start() gives that state to a held
        // task that had made progress. Held, paused, failed and cancelled tasks are passed over.
        if (state == FileTransferTask::kStateWaiting || state == TrackUploadTask::kStateRunning) {
            const TrackUploadTaskPtr next = asUpload(list.takeAt(i));
            if (next)
                startTask(next);
            return;
        }
    }
}

void TrackUploadManager::start()
{
    // Releases held tasks only; paused ones stay paused. A task held with some progress becomes
    // running and one with progress 0 becomes waiting, and startNextTask accepts either.
    for (const TrackUploadTaskPtr &task : uploadTasks())
        if (task->state() == TrackUploadTask::kStateHeld)
            task->setState(task->progress() != 0 ? TrackUploadTask::kStateRunning : FileTransferTask::kStateWaiting);
    if (!m_currentTask)
        startNextTask();
}

void TrackUploadManager::startTask(const TrackUploadTaskPtr &task)
{
    if (!task || (m_currentTask && m_currentTask != task))
        return;
    if (!m_httpClient)
        m_httpClient = std::make_unique<HttpClientEngine>();
    // Made current and taken out of the list before the owner check, so that holdTask treats it as
    // the current task, puts it back at the front and goes on to the next.
    m_currentTask = task;
    mutableTasks().removeAll(task);
    if (!ownerIsLoggedIn(task)) {
        holdTask(task);
        return;
    }
    // A task without an owner is claimed by the logged-in user here and from then on goes only
    // under that login. finishTask later writes this owner into the track.
    if (task->owner == 0)
        task->owner = NetworkSession::current().currentUserId();
    if (TrackUploadManagerDelegate *listener = delegate())
        listener->willStartTask(*this, task);
    m_fileOperationDictionary.clear();
    m_startTime = platform::Clock::now().toSecsSinceEpoch();
    task->setState(TrackUploadTask::kStateRunning);
    saveTask(task);
    if (task->withAttachment) {
        // The key is the file's position in pendingFileList, and files missing from disk are
        // skipped without failing the task. With three pending files and the second one gone, the
        // keys are 0 and 2. The entries are copies, so a later change to the pending list does not
        // shift them.
        for (int index = 0; index < task->pendingFileList.size(); ++index)
            if (QFile::exists(task->pendingFileList.at(index).filePath()))
                m_fileOperationDictionary.insert(index, task->pendingFileList.at(index));
    }
    if (m_fileOperationDictionary.isEmpty()) {
        // Nothing left to send first (or the files went away): the track itself goes now.
        uploadKmlOfTask(task);
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    // Every file is handed to the client here. Each carries its key, by which fileUploaded finds
    // the entry again.
    for (auto it = m_fileOperationDictionary.cbegin(); it != m_fileOperationDictionary.cend(); ++it) {
        const int index = it.key();
        m_httpClient->uploadFile(
            it.value().filePath(), it.value().fileType, index,
            [this, alive, task, index](qint64 fileId) {
                if (alive.lock())
                    fileUploaded(task, index, fileId);
            },
            [this, alive, task](qint64 sent, qint64) {
                if (!alive.lock() || task != m_currentTask)
                    return;
                if (TrackUploadManagerDelegate *listener = delegate())
                    listener->progressChanged(*this, task, task->progressWithFileBytes(sent));
            });
    }
}

// Handles the answer for one file, where an id of 0 means the transfer failed. One failed file
// cancels the others and fails the whole task.
void TrackUploadManager::fileUploaded(const TrackUploadTaskPtr &task, int index, qint64 fileId)
{
    if (task != m_currentTask || task->state() != TrackUploadTask::kStateRunning)
        return; // a failed, paused or cancelled task's other transfers change nothing
    // Taking the entry out is what counts the files down; the KML follows when the dictionary is
    // empty.
    const UploadFileInfo file = m_fileOperationDictionary.take(index);
    if (fileId == 0) {
        qCInfo(lcTrackBackup).noquote() << QStringLiteral("Used Time:%1").arg(platform::Clock::now().toSecsSinceEpoch() - m_startTime);
        m_httpClient->cancelAllUploadOperation();
        failTask(task, std::nullopt);
        return;
    }
    auto store = TrackDataManager::manager();
    const TrackMarkListPtr marks = store && task->trackDetail ? store->placeMarksForTrack(task->trackDetail) : nullptr;
    if (marks) {
        for (const TrackPointDataPtr &mark : *marks) {
            // The file's tag is the point number of the mark it belongs to; marks with another
            // number or without a file are passed over.
            if (mark->pointNum() != file.tag || !mark->fileInfo())
                continue;
            if (!TrackBackUpManager::adoptUploadedFile(mark, task->trackDetail, fileId)) {
                // The mark could not take the id: it stays pending, the task fails as one.
                m_httpClient->cancelAllUploadOperation();
                failTask(task, std::nullopt);
                return;
            }
            break;
        }
    }
    // Recorded as sent and saved only after the mark has had its chance to take the id, so a task
    // is not stored as further along than its marks.
    task->didFinishUploadingFile(file);
    saveTask(task);
    if (TrackUploadManagerDelegate *listener = delegate())
        listener->progressChanged(*this, task, task->progress());
    if (m_fileOperationDictionary.isEmpty())
        uploadKmlOfTask(task);
}

// Builds the zip on the worker and returns to the main thread with its path. An empty path stands
// for a failure at any step: no store, a track not read whole, or a KML or zip that could not be
// made.
void TrackUploadManager::uploadKmlOfTask(const TrackUploadTaskPtr &task)
{
    const KorvaTrackInfoPtr info = task->trackDetail;
    if (!info) {
        failTask(task, std::nullopt); // its track was deleted
        return;
    }
    // Read here on the main thread, so the worker does not have to look into the task while it may
    // be changing.
    const bool withFiles = task->withAttachment;
    std::weak_ptr<bool> alive = m_alive;
    m_operationQueue.start([this, alive, task, info, withFiles] {
        auto store = TrackDataManager::manager();
        // Only a track read whole goes up: the server's copy would take the part for the track.
        const KorvaTrackDataPtr data = store ? store->wholeTrackDataForTrack(info) : nullptr;
        const QString kmlPath = LocalFileManager::newTemporaryFileUrlWithPrefix(QStringLiteral("upload")) + QStringLiteral(".kml");
        const bool written = data && RouteCreateKml::createKMLFromData(data, kmlPath, withFiles, true);
        const QString zipPath = written ? LocalFileManager::createZipFileFromKmlAtPath(kmlPath) : QString();
        // The plain KML is only a step towards the zip and is removed whether or not the zip was
        // made.
        QFile::remove(kmlPath);
        Dispatch::asyncOnMain([this, alive, task, zipPath] {
            if (!alive.lock())
                return;
            if (zipPath.isEmpty()) {
                qCWarning(lcTrackBackup) << "Track Upload Failed.";
                failTask(task, std::nullopt); // the queue moves on to the next track
                return;
            }
            // The task may have been paused or cancelled, or its owner logged out, while the zip
            // was being built. The zip is thrown away, as a restarted task builds a new one.
            if (task != m_currentTask || !ownerIsLoggedIn(task)) {
                QFile::remove(zipPath);
                if (task == m_currentTask)
                    holdTask(task);
                return;
            }
            sendKmlUnlessArrived(task, zipPath);
        });
    });
}

// Three outcomes: a found id finishes the task without posting, a definite "not there" leads to
// sendKml, and an unknown answer fails the task. The zip survives only on the way to sendKml,
// which takes over removing it.
void TrackUploadManager::sendKmlUnlessArrived(const TrackUploadTaskPtr &task, const QString &zipPath)
{
    std::weak_ptr<bool> alive = m_alive;
    UploadedTrackLookup::find(task->trackDetail, [this, alive, task, zipPath](const UploadedTrackLookup::Answer &answer) {
        if (!alive.lock() || task != m_currentTask || task->state() != TrackUploadTask::kStateRunning) {
            QFile::remove(zipPath);
            return;
        }
        if (answer.trackId) {
            QFile::remove(zipPath);
            finishTask(task, *answer.trackId);
            return;
        }
        if (!answer.known) {
            QFile::remove(zipPath);
            failTask(task, std::nullopt); // posting blind might make a second copy
            return;
        }
        sendKml(task, zipPath);
    });
}

// Reached from the lookup as well as from the reply to a post. The track's record must be stored
// with the new id before the task counts as finished; trackDetail must not be null.
void TrackUploadManager::finishTask(const TrackUploadTaskPtr &task, qint64 trackId)
{
    const KorvaTrackInfoPtr info = task->trackDetail;
    // The old values are kept because info is the shared track object: if saving fails, all three
    // fields must go back or memory would claim a backup the store does not know.
    const qint64 creater = info->createrId(), oldId = info->trackId();
    const qint8 oldState = info->trackBackUpMarkStatus();
    // Sent under the owner's login, whoever is logged in now.
    info->setCreaterId(task->owner);
    info->setTrackId(trackId);
    info->setTrackBackUpMarkStatus(2);
    const auto store = TrackDataManager::manager();
    if (!store || !store->saveTrackRecord(info)) {
        // The server has the track but the row does not say so: the post stays marked sent, so
        // the next backup looks it up instead of posting it again.
        info->setCreaterId(creater);
        info->setTrackId(oldId);
        info->setTrackBackUpMarkStatus(oldState);
        qCWarning(lcTrackBackup) << "the backed-up track's server id was not stored";
        failTask(task, KRError(-1, KRLocalizedString(QStringLiteral("保存失败"))));
        return;
    }
    // Only with the server's id stored: from now on the row itself tells it was sent.
    UploadedTrackLookup::postAnswered(info);
    task->trackRemoteId = trackId;
    task->didFinishUploadingKML();
    task->setState(TrackUploadTask::kStateFinished);
    // Without its file the finished task is not restored and sent again at the next launch.
    dropTaskFile(task);
    if (TrackUploadManagerDelegate *listener = delegate()) {
        listener->progressChanged(*this, task, task->progress());
        listener->didFinishedTask(*this, task);
    }
    platform::NotificationCenter::defaultCenter().post(kUploadTrackSuccessNote);
    qCInfo(lcTrackBackup) << "上传 kml 成功";
    startNextTask();
}

void TrackUploadManager::sendKml(const TrackUploadTaskPtr &task, const QString &zipPath)
{
    if (task != m_currentTask) {
        QFile::remove(zipPath);
        return;
    }
    QFile zip(zipPath);
    const QByteArray bytes = zip.open(QIODevice::ReadOnly) ? zip.readAll() : QByteArray();
    zip.close();
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    parameters.insert(QStringLiteral("cmdVer"), QStringLiteral("2"));
    parameters.insert(QStringLiteral("trackId"), task->trackDetail->trackId());
    HttpResponseSerializer serializer;
    serializer.acceptableContentTypes = {QStringLiteral("text/plain"), QStringLiteral("text/html"),
                                         QStringLiteral("text/json")};
    // A manager left from the previous post is deleted before a new one is made; deleting null is
    // harmless on the first post.
    delete m_kmlOperationManager.data();
    m_kmlOperationManager = new HQHTTPRequestOperationManager(QUrl(ServerEnvironment::baseUrl()), 1, serializer, this);
    HttpClientEngine::applyUploadClocks(*m_kmlOperationManager);
    std::weak_ptr<bool> alive = m_alive;
    // The post is marked before the request leaves, so if the process ends during the transfer a
    // later backup still knows to look the track up. If the mark cannot be made, nothing is
    // posted.
    if (!UploadedTrackLookup::postSent(task->trackDetail)) {
        QFile::remove(zipPath);
        failTask(task, std::nullopt);
        return;
    }
    const HttpOperationPtr request = m_kmlOperationManager->POST(
        QStringLiteral("uptrack"), parameters, bytes, QStringLiteral("Filedata"), QFileInfo(zipPath).fileName(),
        QStringLiteral("application/octet-stream"),
        [this, alive, task, zipPath](HQHTTPRequestOperation &operation, const QVariant &response) {
            // Removed before any check, so the zip does not stay behind when the task is no longer
            // current or this object is gone.
            QFile::remove(zipPath);
            if (!alive.lock() || task != m_currentTask)
                return;
            // The reply as the engine resolved it off the main thread, never parsed again here.
            if (response.typeId() != QMetaType::QVariantMap) {
                // Cut or unreadable: the server may have the track, so the post stays unsettled.
                failTask(task, KRError(operation.statusCode(), QString()));
                return;
            }
            const QVariantMap reply = response.toMap();
            const qint64 code = reply.value(QStringLiteral("errCode")).toLongLong();
            // The id may come as a number or as digits.
            const qint64 trackId = reply.value(QStringLiteral("trackId")).toLongLong();
            // A missing errCode reads as 0 and would look like success, so its presence is tested
            // separately. For example, errCode 0 with trackId "815" finishes the task with 815,
            // while errCode 0 without a trackId gives id 0 and fails.
            if (!reply.contains(QStringLiteral("errCode")) || code != 0 || trackId <= 0) {
                qCInfo(lcTrackBackup).noquote() << "上传 kml 错误: errMsg:" << reply.value(QStringLiteral("errMsg")).toString();
                // A refusal made nothing on the server: a later post needs no lookup. An accepted
                // post without its id may have made the track, so that one stays marked sent.
                if (!reply.contains(QStringLiteral("errCode")) || code != 0)
                    UploadedTrackLookup::postAnswered(task->trackDetail);
                dropTaskFile(task);
                failTask(task, KRError(code, reply.value(QStringLiteral("errMsg")).toString()));
                return;
            }
            finishTask(task, trackId);
        },
        [this, alive, task, zipPath](HQHTTPRequestOperation &operation, const QString &error) {
            QFile::remove(zipPath);
            if (!alive.lock() || task != m_currentTask)
                return;
            qCInfo(lcTrackBackup) << "上传失败";
            // A logout can end the request as well. That is no failure of the upload, so the task
            // is held for the owner's next login instead of being failed.
            if (!ownerIsLoggedIn(task)) {
                holdTask(task); // ended by the owner's logout
                return;
            }
            failTask(task, KRError(operation.statusCode(), error));
        });
    if (request)
        request->setUploadProgressBlock([this, alive, task](qint64 sent, qint64 expected) {
            if (!alive.lock() || task != m_currentTask)
                return;
            if (TrackUploadManagerDelegate *listener = delegate())
                listener->progressChanged(*this, task, task->progressWithKmlBytes(sent, expected));
        });
    // Holding, pausing, cancelling and the destructor reach the running request through this weak
    // reference; once the request is gone they find nothing to cancel.
    m_kmlRequest = request;
}

// Ends a task for good: its file goes, and a current task, already out of the list, is not put
// back. The error is empty when the cause was not a server reply, a broken request or a failed
// save of the track.
void TrackUploadManager::failTask(const TrackUploadTaskPtr &task, const std::optional<KRError> &error)
{
    task->setState(FileTransferTask::kStateFailed);
    dropTaskFile(task);
    if (TrackUploadManagerDelegate *listener = delegate())
        listener->didFailTask(*this, task, error);
    // If another task is current, its upload is still going on and the queue must not be moved.
    if (task == m_currentTask)
        startNextTask();
}

// Unlike a held task, a paused one is not released by start(), so a login does not set it going
// again.
void TrackUploadManager::pauseTask(const TrackUploadTaskPtr &task)
{
    if (!task)
        return;
    task->setState(TrackUploadTask::kStatePaused);
    saveTask(task);
    if (task == m_currentTask) {
        // The transfers stop too, so a paused task's late answers change nothing.
        if (m_httpClient)
            m_httpClient->cancelAllUploadOperation();
        if (auto request = m_kmlRequest.lock())
            request->cancel();
        // The current task is outside the list and would be lost without being put back; its
        // paused state keeps startNextTask from choosing it.
        mutableTasks().prepend(task);
        startNextTask();
    }
}

void TrackUploadManager::pauseAllTasks()
{
    // The queued tasks are held before the current one is paused, because pauseTask starts the
    // next runnable task and would otherwise set one of them going.
    for (const TrackUploadTaskPtr &task : uploadTasks())
        if (task->state() == FileTransferTask::kStateWaiting || task->state() == TrackUploadTask::kStateRunning)
            task->setState(TrackUploadTask::kStateHeld);
    if (m_currentTask)
        pauseTask(m_currentTask);
}

// Works for a queued task as well as the current one. Only the current one has transfers to stop,
// and only its end moves the queue on.
void TrackUploadManager::cancelTask(const TrackUploadTaskPtr &task)
{
    if (!task)
        return;
    const bool current = task == m_currentTask;
    if (current) {
        if (m_httpClient)
            m_httpClient->cancelAllUploadOperation();
        if (auto request = m_kmlRequest.lock())
            request->cancel();
    }
    task->setState(TrackUploadTask::kStateCancelled);
    dropTaskFile(task);
    if (TrackUploadManagerDelegate *listener = delegate())
        listener->didDeleteTask(*this, task);
    if (current)
        startNextTask();
}

void TrackUploadManager::cancelAllTasks()
{
    // Queued tasks go first: cancelling the current one starts the next runnable task, and by then
    // none is left.
    for (const TrackUploadTaskPtr &task : uploadTasks())
        cancelTask(task);
    if (m_currentTask)
        cancelTask(m_currentTask);
}

void TrackUploadManager::resumeAutoBackupTasks()
{
    for (const TrackUploadTaskPtr &task : uploadTasks())
        if (task->isAutoTask)
            task->setState(FileTransferTask::kStateWaiting);
    if (!m_currentTask)
        startNextTask();
}

void TrackUploadManager::pauseAllAutoBackupTasks()
{
    for (const TrackUploadTaskPtr &task : uploadTasks())
        if (task->isAutoTask
            && (task->state() == FileTransferTask::kStateWaiting || task->state() == TrackUploadTask::kStateRunning))
            task->setState(TrackUploadTask::kStateHeld);
    // A current task that is not automatic goes on undisturbed. Pausing an automatic one lets the
    // queue continue with a runnable task of the other kind.
    if (m_currentTask && m_currentTask->isAutoTask)
        pauseTask(m_currentTask);
}

void TrackUploadManager::cancelAllAutoBackupTasks()
{
    // The same order as in cancelAllTasks: with the queued automatic tasks cancelled first, ending
    // the current one can only start a task that is not automatic.
    for (const TrackUploadTaskPtr &task : uploadTasks())
        if (task->isAutoTask)
            cancelTask(task);
    if (m_currentTask && m_currentTask->isAutoTask)
        cancelTask(m_currentTask);
}
