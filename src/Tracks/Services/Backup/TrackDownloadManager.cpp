/*
 * Queues track downloads, runs them one after another and stores the results. A task first fetches
 * the track's archive, whose KML becomes track data, then its attachments one file at a time, and
 * is saved through TrackDataManager; a task that already has track data goes straight to the
 * attachments. When a task ends, fails or is paused, startNextTask picks the next waiting one. The
 * task list is read from disk on first use, guarded by m_listMutex and written back after changes.
 * Listeners hear of additions and status changes through the main queue.
 */
#include "Tracks/Services/Backup/TrackDownloadManager.h"

#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/MutableDictionaryHttp.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/ApplicationLifecycle.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/Zip.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Backup/BackupLogging.h"
#include "Tracks/Services/Backup/TrackExperienceHooks.h"
#include "Tracks/Services/FileFormats/RouteParser.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QCoreApplication>
#include <QDir>
#include <atomic>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

Q_LOGGING_CATEGORY(lcTrackDownload, "pendari.tracks.download")

using platform::Dispatch;

namespace {

constexpr qint8 kSourceDownloaded = 3;
// The default is 64 << 20 = 67108864 bytes. It is atomic because archives are read on a background
// queue while the limit can be set from another thread.
std::atomic<qint64> gMaxKmlBytes{qint64(64) << 20};
constexpr qint8 kBackedUp = 2;
// Shown when the fetched track could not be written to the store.
const QString kNotStoredMessage = QStringLiteral("轨迹保存失败");

// The reason a reply that is not a zip archive gives.
QString messageForBody(const QString &zipPath)
{
    QFile file(zipPath);
    // The body is compared whole, so a reply that merely begins with 602 gets the general message,
    // as does a file that cannot be opened and so reads as empty.
    const QByteArray body = file.open(QIODevice::ReadOnly) ? file.read(16) : QByteArray();
    if (body == "602")
        return QStringLiteral("该轨迹已被删除");
    if (body == "603")
        return QStringLiteral("该轨迹已被设置为私有");
    return QStringLiteral("获取轨迹信息失败");
}

// Reads the "kml" entry of a downloaded archive; the archive is deleted whatever the outcome.
std::pair<KorvaTrackDataPtr, QString> readArchive(const QString &zipPath, qint64 trackId)
{
    QString error;
    const std::optional<QByteArray> kml =
        platform::Zip::readEntry(zipPath, QStringLiteral("kml"), {}, TrackDownloadManager::maxKmlBytes(), &error);
    if (!kml) {
        // This must run before the file is removed. A reply that lists as a zip but yields no
        // entry is damaged or over the size limit; one that does not may hold a short code, which
        // messageForBody turns into words.
        const bool isArchive = platform::Zip::list(zipPath).has_value();
        const QString message = isArchive ? QStringLiteral("轨迹数据错误") : messageForBody(zipPath);
        QFile::remove(zipPath);
        qCInfo(lcTrackDownload).noquote() << "track" << trackId << "archive refused:" << error;
        return {nullptr, message};
    }
    // The entry is in memory by now, so the archive can go before parsing, and a parse failure
    // leaves no file behind.
    QFile::remove(zipPath);
    QString parseError;
    KorvaTrackDataPtr data = RouteParser::loadRouteFromFileData(*kml, &parseError);
    if (!data || !data->trackInfo()) {
        qCInfo(lcTrackDownload).noquote() << "track" << trackId << "holds no readable KML:" << parseError;
        return {nullptr, QStringLiteral("轨迹数据错误")};
    }
    const KorvaTrackInfoPtr info = data->trackInfo();
    info->setTrackBackUpMarkStatus(kBackedUp);
    // An id found in the KML is kept; only a missing one, read as 0, is replaced by the id that
    // was asked for.
    if (info->trackId() == 0)
        info->setTrackId(trackId);
    return {data, QString()};
}

} // namespace

qint64 TrackDownloadManager::maxKmlBytes() { return gMaxKmlBytes; }
void TrackDownloadManager::setMaxKmlBytes(qint64 bytes) { gMaxKmlBytes = bytes; }

TrackDownloadManager &TrackDownloadManager::sharedInstance()
{
    return platform::Shared<TrackDownloadManager>::instance();
}

TrackDownloadManager::TrackDownloadManager()
{
    // The first call of sharedInstance may come from a worker thread. Qt lets an object be moved
    // only from the thread it lives in, which during construction is this one.
    if (QCoreApplication::instance() && thread() != QCoreApplication::instance()->thread())
        moveToThread(QCoreApplication::instance()->thread());
    QPointer<TrackDownloadManager> self(this);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::UIApplicationDidBecomeActiveNotification, nullptr, [self](const platform::Notification &) {
            // The notification may arrive on another thread, so the work moves to the main one.
            // The QPointer is tested there because the manager may be gone by the time the call
            // runs.
            Dispatch::runOnMain([self] {
                if (self)
                    self->resumeTasksFromBackground();
            });
        });
}

TrackDownloadManager::~TrackDownloadManager()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // Uses m_tasks and not tasks(), so destruction does not read the list from disk just to find
    // nothing to cancel.
    for (const DownloadTrackTaskInfoPtr &task : std::as_const(m_tasks))
        task->cancelTransfer();
}

QString TrackDownloadManager::taskArchivePath()
{
    const QString folder = QDir(LocalFileManager::documentDirectory()).filePath(QStringLiteral("generatedFiles"));
    return QDir(folder).filePath(QStringLiteral("TrackDownloadTasks.arc"));
}

QList<DownloadTrackTaskInfoPtr> &TrackDownloadManager::tasks()
{
    // The mutex has to be recursive, since readTasksFromDisk takes it again. It is released on
    // return while the caller gets a reference to the live list, so callers hold m_listMutex
    // themselves for as long as they use that reference.
    std::lock_guard lock(m_listMutex);
    if (!m_listRead)
        readTasksFromDisk();
    return m_tasks;
}

void TrackDownloadManager::readTasksFromDisk()
{
    std::lock_guard lock(m_listMutex);
    // Set before the early return, so a missing archive counts as an empty list that has been
    // read. Otherwise the next tasks() call would read again, and the clear below would throw away
    // tasks added since.
    m_listRead = true;
    m_tasks.clear();
    const std::optional<QVariant> archive = platform::KeyedArchiver::unarchiveObjectWithFile(taskArchivePath());
    if (!archive)
        return;
    bool dropped = false;
    for (const QVariant &entry : archive->toList()) {
        if (DownloadTrackTaskInfoPtr task = DownloadTrackTaskInfo::decode(entry.toMap()))
            m_tasks.append(task);
        else
            dropped = true;
    }
    // Entries that no longer decode are written out of the file at once, so they are not met again
    // at the next start.
    if (dropped)
        saveTasksToDisk();
}

void TrackDownloadManager::saveTasksToDisk()
{
    TrackDownloadManager &manager = sharedInstance();
    std::lock_guard lock(manager.m_listMutex);
    // Works on m_tasks as it stands, so the list must have been read before: an unread list looks
    // empty, and an empty list deletes the file.
    if (manager.m_tasks.isEmpty()) {
        QFile::remove(taskArchivePath());
        return;
    }
    QVariantList list;
    for (const DownloadTrackTaskInfoPtr &task : std::as_const(manager.m_tasks))
        list.append(task->encode());
    QDir().mkpath(QFileInfo(taskArchivePath()).absolutePath());
    QString error;
    if (!platform::KeyedArchiver::archiveRootObject(list, taskArchivePath(), &error))
        qCWarning(lcTrackDownload).noquote() << "the download list was not saved:" << error;
}

DownloadTrackTaskInfoPtr TrackDownloadManager::findTask(qint64 trackId)
{
    std::lock_guard lock(m_listMutex);
    // The first match is enough, because putInQueueForTask refuses a second task with the same
    // track id.
    for (const DownloadTrackTaskInfoPtr &task : tasks())
        if (task->trackId() == trackId)
            return task;
    return nullptr;
}

DownloadTrackTaskInfoPtr TrackDownloadManager::taskForTrackOfID(qint64 trackId)
{
    return sharedInstance().findTask(trackId);
}

QList<DownloadTrackTaskInfoPtr> TrackDownloadManager::downloadingTasks()
{
    TrackDownloadManager &manager = sharedInstance();
    std::lock_guard lock(manager.m_listMutex);
    QList<DownloadTrackTaskInfoPtr> running;
    for (const DownloadTrackTaskInfoPtr &task : manager.tasks())
        if (task->taskStatus() == DownloadTrackTaskInfo::Downloading)
            running.append(task);
    return running;
}

QList<DownloadTrackTaskInfoPtr> TrackDownloadManager::allTasks()
{
    std::lock_guard lock(m_listMutex);
    return tasks();
}

bool TrackDownloadManager::isTrackInDownloadQueue(qint64 trackId)
{
    return findTask(trackId) != nullptr;
}

void TrackDownloadManager::addDownloadTaskDelegate(QObject *observer)
{
    std::lock_guard lock(m_observerMutex);
    // The pointer is weak, so the list does not keep an observer alive. An object added twice is
    // told twice, and one that does not implement TrackDownloadManagerDelegate is passed over in
    // deliver.
    m_observers.append(QPointer<QObject>(observer));
}

DownloadTrackTaskInfoPtr TrackDownloadManager::addDownloadForTrackInfo(const KorvaTrackInfoPtr &info,
                                                                       bool withAttachmentFiles, const QString &directory)
{
    if (!info || info->trackId() <= 0)
        return nullptr;
    DownloadTrackTaskInfoPtr task = DownloadTrackTaskInfo::initWithTrackInfo(info, withAttachmentFiles);
    task->setDownloadToDirectoryUrl(directory);
    // A null result also covers a track that is already queued; callers can tell the cases apart
    // with isTrackInDownloadQueue.
    return putInQueueForTask(task) ? task : nullptr;
}

DownloadTrackTaskInfoPtr TrackDownloadManager::addDownloadTrackData(const KorvaTrackDataPtr &data,
                                                                    bool withAttachmentFiles, const QString &directory,
                                                                    const QString &replacesStoreId)
{
    if (!data || !data->trackInfo() || data->trackInfo()->trackId() <= 0)
        return nullptr;
    if (isTrackInDownloadQueue(data->trackInfo()->trackId()))
        return nullptr; // its archives belong to the task already queued
    // The task starts with its track data, so startDownloadForTask skips the archive and goes on
    // to the attachments. The store id to replace is carried along and used only after the new
    // copy has been saved.
    DownloadTrackTaskInfoPtr task = DownloadTrackTaskInfo::initWithTrackData(data, withAttachmentFiles);
    task->setDownloadToDirectoryUrl(directory);
    task->setReplacesStoreId(replacesStoreId);
    return putInQueueForTask(task) ? task : nullptr;
}

bool TrackDownloadManager::putInQueueForTask(const DownloadTrackTaskInfoPtr &task)
{
    // One lock covers the duplicate check and the append, so two threads cannot both queue the
    // same track.
    std::lock_guard lock(m_listMutex);
    if (!task || isTrackInDownloadQueue(task->trackId()))
        return false;
    // The task must be in the list before it starts. One with track data and no files to fetch is
    // finished inside startDownloadForTask, and finishDownloadTaskAndSaveTrackData stores only
    // tasks it finds in the list.
    tasks().append(task);
    if (downloadingTasks().isEmpty())
        startDownloadForTask(task);
    saveTasksToDisk();
    notifyAdd(task, true);
    return true;
}

void TrackDownloadManager::startDownloadForTask(const DownloadTrackTaskInfoPtr &task)
{
    // This is also the path of a retry: a task that failed on an attachment or on saving still has
    // its track data and does not load the archive again.
    if (task->hasTrackData()) {
        downloadUnfinishedAttachmentsForTask(task);
        return;
    }
    task->setTaskStatus(DownloadTrackTaskInfo::Downloading);
    notifyStatus(task, {});
    QPointer<TrackDownloadManager> self(this);
    // The completion needs to know which transfer it belongs to, but that is known only after the
    // load has been started. The shared holder is filled by loadTrackDataWithTrackID and compared
    // later, so if the task was paused and restarted, the answer of the first transfer differs
    // from the current one and is dropped.
    auto transfer = std::make_shared<QPointer<HttpDownloadTask>>();
    loadTrackDataWithTrackID(
        task->trackId(),
        [self, task](qint64 received, qint64 expected) {
            if (self)
                self->notifyProgress(received, expected, task);
        },
        [self, task, transfer](const KorvaTrackDataPtr &data, const QString &message) {
            if (!self || task->downloadTask() != *transfer || task->taskStatus() != DownloadTrackTaskInfo::Downloading)
                return; // paused, removed or restarted meanwhile
            task->setDownloadTask(nullptr);
            if (data) {
                task->setTrackData(data);
                if (task->needDownloadAttachement() && !task->pendingFiles().isEmpty()) {
                    self->downloadUnfinishedAttachmentsForTask(task);
                } else {
                    // The argument is evaluated first, so the track is stored and the status
                    // settled before the report is made. The text is empty on success and holds
                    // the reason when the store refused the track.
                    self->notifyStatus(task, self->finishDownloadTaskAndSaveTrackData(task));
                    self->startNextTask();
                }
            } else {
                // A failed task stays in the list for a later retry, but it no longer counts as
                // downloading, so the next waiting task can start.
                task->setTaskStatus(DownloadTrackTaskInfo::Failed);
                saveTasksToDisk();
                self->notifyStatus(task, message);
                self->startNextTask();
            }
            saveTasksToDisk();
        },
        transfer.get());
    task->setDownloadTask(*transfer);
}

void TrackDownloadManager::downloadUnfinishedAttachmentsForTask(const DownloadTrackTaskInfoPtr &task)
{
    // A task that wants no attachments gets an empty list and so goes directly to the finishing
    // branch below.
    QList<KorvaFileInfoPtr> pending = task->needDownloadAttachement() ? task->pendingFiles() : QList<KorvaFileInfoPtr>();
    // A file already on the device (an earlier download of the same mark) is not fetched again.
    while (!pending.isEmpty()
           && QFile::exists(LocalFileManager::pathForFile(pending.first()->fileID(), pending.first()->fileType(), 0))) {
        // Both the task's record and the local copy are advanced. With files A, B and C pending
        // and A and B on the device, the loop ticks off A and B, and C is fetched. Only the front
        // is tested, so a present file further back is noticed when its turn comes.
        task->finishDownloadForFile(pending.first());
        pending.removeFirst();
    }
    if (pending.isEmpty()) {
        const QString failure = finishDownloadTaskAndSaveTrackData(task);
        saveTasksToDisk();
        notifyStatus(task, failure);
        startNextTask();
        return;
    }
    // This method runs once per file; the test keeps listeners from being told of the same status
    // again for each one.
    if (task->taskStatus() != DownloadTrackTaskInfo::Downloading) {
        task->setTaskStatus(DownloadTrackTaskInfo::Downloading);
        notifyStatus(task, {});
    }
    const KorvaFileInfoPtr file = pending.first();
    QPointer<TrackDownloadManager> self(this);
    auto transfer = std::make_shared<QPointer<HttpDownloadTask>>();
    // The engine may answer before downloadFileOfID returns. Handling that answer inside the
    // callback could start the next file and record its transfer, which the setDownloadTask at the
    // end would then overwrite with this older one. So an early path is only noted and dealt with
    // after the call.
    auto started = std::make_shared<bool>(false);
    auto answeredAtOnce = std::make_shared<std::optional<QString>>();
    *transfer = HttpClientEngine::shareClientEngine().downloadFileOfID(
        file->fileID(), file->fileType(), 0,
        [self, task](qint64, int, qint64 done, qint64 total) {
            if (self)
                self->notifyProgress(done, total, task);
        },
        [self, task, file, transfer, started, answeredAtOnce](qint64, int, const QString &path) {
            if (!*started) {
                *answeredAtOnce = path; // no transfer was made; handled below
                return;
            }
            if (!self || task->downloadTask() != *transfer || task->taskStatus() != DownloadTrackTaskInfo::Downloading)
                return; // a paused or removed task's late answer
            task->setDownloadTask(nullptr);
            self->attachmentFinished(task, file, path);
        },
        DownloadCap::fileOfType(file->fileType()));
    *started = true;
    if (*answeredAtOnce) {
        // Refused before any transfer (no place for the file): the task must not wait forever.
        attachmentFinished(task, file, **answeredAtOnce);
        return;
    }
    task->setDownloadTask(*transfer);
}

void TrackDownloadManager::attachmentFinished(const DownloadTrackTaskInfoPtr &task, const KorvaFileInfoPtr &file,
                                              const QString &path)
{
    // An empty path means the file was not fetched. After a success the method above runs again
    // with one file fewer, so the two call each other until nothing is pending. After a failure
    // the files already ticked off stay so, and a retry goes on from the one that failed.
    if (!path.isEmpty()) {
        task->finishDownloadForFile(file);
        downloadUnfinishedAttachmentsForTask(task);
        return;
    }
    task->setTaskStatus(DownloadTrackTaskInfo::Failed);
    saveTasksToDisk();
    notifyStatus(task, {});
    startNextTask();
}

QString TrackDownloadManager::finishDownloadTaskAndSaveTrackData(const DownloadTrackTaskInfoPtr &given)
{
    std::lock_guard lock(m_listMutex);
    // The caller's object is preferred; if the list holds another object for the same track, that
    // one is finished instead.
    DownloadTrackTaskInfoPtr task = tasks().contains(given) ? given : findTask(given->trackId());
    if (!task) {
        qCWarning(lcTrackDownload).noquote()
            << QStringLiteral("出错！！ task with TrackId %1 NOT FOUND IN lTrackDownloadTaskQueue ").arg(given->trackId());
        return {};
    }
    task->setTaskStatus(DownloadTrackTaskInfo::Finished);
    const KorvaTrackDataPtr data = task->trackData();
    if (!data) {
        task->setTaskStatus(DownloadTrackTaskInfo::Downloading);
        saveTasksToDisk();
        return {};
    }
    const KorvaTrackInfoPtr info = data->trackInfo();
    // These fields are set before the save so that the stored record carries them. The two ids are
    // filled in from the task only where the KML gave none.
    info->setSourceType(kSourceDownloaded);
    info->setTrackBackUpMarkStatus(kBackedUp);
    if (info->trackId() == 0)
        info->setTrackId(task->trackId());
    if (info->createrId() == 0)
        info->setCreaterId(task->createId());
    info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    auto store = TrackDataManager::manager();
    bool saved = false;
    if (store) {
        const QString folderUrl = task->downloadToDirectoryUrl();
        const KRDirectoryPtr folder = folderUrl.isEmpty() ? nullptr : store->directoryFromUrl(folderUrl);
        // Without a folder, because none was chosen or the lookup gave null, the track is saved
        // through the overload that takes no folder. With no store at all, saved stays false and
        // the task fails.
        saved = folder ? store->saveTrackData(data, folder) : store->saveTrackData(data);
    }
    if (!saved) {
        // The task and what it fetched stay, so a retry stores the track without fetching it again.
        qCWarning(lcTrackDownload).noquote() << "the downloaded track" << task->trackId() << "was not stored";
        task->setTaskStatus(DownloadTrackTaskInfo::Failed);
        saveTasksToDisk();
        return kNotStoredMessage;
    }
    // The task leaves the queue only after the save has succeeded. The list is written before the
    // old record is removed, so a finished download is not found in the file again if the program
    // ends in between.
    tasks().removeAll(task);
    task->finishTask();
    saveTasksToDisk();
    replaceStoredRecordOfTask(*task, info);
    TrackExperienceHooks::trackDownloaded(task->trackId());
    return {};
}

void TrackDownloadManager::replaceStoredRecordOfTask(const DownloadTrackTaskInfo &task, const KorvaTrackInfoPtr &stored)
{
    // Only now that the new copy is stored does the old one go: a failed or cancelled download
    // never leaves the user with neither.
    const QString replaced = task.replacesStoreId();
    auto store = TrackDataManager::manager();
    // If the save landed in the very record that was to be replaced, removing it would delete the
    // new copy, so equal store ids end here.
    if (replaced.isEmpty() || !store || (stored && stored->storeID() == replaced))
        return;
    const KorvaTrackInfoPtr old = store->trackFromURIRepresentation(replaced);
    // A failed removal is only logged: the new track is already stored, and the user then has both
    // copies.
    if (old && !store->removeTrack(old, KorvaTrackInfo::StoreMarkTrack))
        qCWarning(lcTrackDownload).noquote() << "the copy the download of" << task.trackId() << "replaces was kept";
}

void TrackDownloadManager::startNextTask()
{
    if (!downloadingTasks().isEmpty())
        return;
    // allTasks returns a copy, so starting a task may change the queue during the loop. Only
    // waiting tasks are taken; failed ones need startDownloadForTaskOfTrack. One start is enough,
    // since a task that ends at once calls this method itself.
    for (const DownloadTrackTaskInfoPtr &task : allTasks()) {
        if (task->taskStatus() == DownloadTrackTaskInfo::Waiting) {
            startDownloadForTask(task);
            return;
        }
    }
}

void TrackDownloadManager::stopDownloadForTaskOfTrack(qint64 trackId)
{
    const DownloadTrackTaskInfoPtr task = findTask(trackId);
    if (!task)
        return;
    // Read before pauseTask changes it. Only pausing the running task frees the place for another;
    // pausing a waiting one must not start anything.
    const qint32 was = task->taskStatus();
    task->pauseTask();
    saveTasksToDisk();
    notifyStatus(task, {});
    if (was == DownloadTrackTaskInfo::Downloading)
        startNextTask();
}

void TrackDownloadManager::startDownloadForTaskOfTrack(qint64 trackId)
{
    const DownloadTrackTaskInfoPtr task = findTask(trackId);
    if (!task || task->taskStatus() == DownloadTrackTaskInfo::Downloading)
        return;
    const QList<DownloadTrackTaskInfoPtr> running = downloadingTasks();
    // A start asked for by track id goes ahead of the queue: if A is downloading and B is started,
    // A is paused and B takes its place without waiting for A to end.
    if (!running.isEmpty()) {
        running.first()->pauseTask();
        notifyStatus(running.first(), {});
    }
    startDownloadForTask(task);
}

void TrackDownloadManager::removeDownloadForTaskOfTrack(qint64 trackId)
{
    const DownloadTrackTaskInfoPtr task = findTask(trackId);
    if (!task)
        return;
    qint32 was = 0;
    {
        std::lock_guard lock(m_listMutex);
        was = task->taskStatus();
        tasks().removeAll(task);
        task->finishTask();
        // The task object may outlive its place in the queue, held by callbacks or screens. Any
        // status but Downloading makes a late transfer answer return early, and Waiting also keeps
        // a pending status report from announcing an end.
        task->setTaskStatus(DownloadTrackTaskInfo::Waiting);
        saveTasksToDisk();
    }
    notifyAdd(task, false);
    // Called after the lock is released and the task has left the list, so it cannot be picked
    // again.
    if (was == DownloadTrackTaskInfo::Downloading)
        startNextTask();
}

void TrackDownloadManager::restoreUnfinishedTasks()
{
    if (!Dispatch::isMainThread()) {
        QPointer<TrackDownloadManager> self(this);
        Dispatch::runOnMain([self] {
            if (self)
                self->restoreUnfinishedTasks();
        });
        return;
    }
    if (!downloadingTasks().isEmpty())
        return;
    // Only the first waiting task is started here; the others follow through startNextTask as each
    // one ends.
    for (const DownloadTrackTaskInfoPtr &task : allTasks()) {
        if (task->taskStatus() == DownloadTrackTaskInfo::Waiting) {
            startDownloadForTask(task);
            return;
        }
    }
}

void TrackDownloadManager::resumeTasksFromBackground()
{
    QList<DownloadTrackTaskInfoPtr> list;
    {
        std::lock_guard lock(m_listMutex);
        // If the list has not been read, nothing was started in this run, so coming to the
        // foreground does not cause a disk read.
        if (!m_listRead)
            return;
        list = m_tasks;
    }
    for (const DownloadTrackTaskInfoPtr &task : std::as_const(list)) {
        if (task->taskStatus() != DownloadTrackTaskInfo::Downloading || task->downloadTask())
            continue; // a live transfer goes on by itself
        qCInfo(lcTrackDownload).noquote() << "Can Not resum download for track" << task->trackId();
        // The transfer is gone although the task still counts as downloading. It starts over with
        // the archive or, when the track data is already there, with the files still pending.
        startDownloadForTask(task);
    }
}

// ---- loading one track

void TrackDownloadManager::loadTrackDataWithTrackID(qint64 trackId, ByteProgress progress, LoadCompletion completion,
                                                    QPointer<HttpDownloadTask> *sessionTask)
{
    QVariantMap parameters;
    MutableDictionaryHttp::addPublicParameters(parameters);
    MutableDictionaryHttp::addAuthParameters(parameters);
    parameters.insert(QStringLiteral("trackId"), QString::number(trackId));
    parameters.insert(QStringLiteral("remark"), QStringLiteral("1"));
    parameters.insert(QStringLiteral("cmdVer"), QStringLiteral("2"));
    const QUrl url(QStringLiteral("%1%2?%3").arg(ServerEnvironment::baseUrl(), QStringLiteral("downtrack2"),
                                                 HttpClientEngine::queryStringFromParameters(parameters)));
    if (!url.isValid() || url.scheme().isEmpty()) {
        qCWarning(lcTrackDownload) << "the track download address is not valid";
        // The failure is posted and not called directly, so this function returns before the
        // completion runs, as with a real transfer.
        Dispatch::asyncOnMain([completion] {
            if (completion)
                completion(nullptr, QStringLiteral("加载轨迹失败,请检查网络连接设置"));
        });
        return;
    }
    // A path of its own per load, so a screen's load and the queue's never share a file.
    const QString zipPath = LocalFileManager::newTemporaryFileUrlWithPrefix(QStringLiteral("trakckID%1").arg(trackId));
    QFile::remove(zipPath);
    const QPointer<HttpDownloadTask> task = HttpClientEngine::shareClientEngine().downloadFileFromUrl(
        url.toString(QUrl::FullyEncoded), zipPath, std::move(progress), [zipPath, trackId, completion](bool success) {
            if (!success) {
                QFile::remove(zipPath);
                if (completion)
                    completion(nullptr, QStringLiteral("加载轨迹失败,请检查网络连接设置"));
                return;
            }
            // Unzipping and parsing run on a background queue to keep the main thread free, and
            // the result comes back on the main thread. From here readArchive deletes the file; a
            // failed transfer deletes it in the branch above.
            Dispatch::async(platform::QueuePriority::Default, [zipPath, trackId, completion] {
                const std::pair<KorvaTrackDataPtr, QString> result = readArchive(zipPath, trackId);
                Dispatch::asyncOnMain([result, completion] {
                    if (completion)
                        completion(result.first, result.second);
                });
            });
        },
        DownloadCap::trackArchive());
    // Filled only once the transfer has been requested and left untouched when the address was not
    // valid. The pointer is not kept, so it has to stay valid only until this call returns.
    if (sessionTask)
        *sessionTask = task;
}

// ---- reports

void TrackDownloadManager::deliver(const std::function<void(TrackDownloadManagerDelegate &)> &call)
{
    QList<QPointer<QObject>> observers;
    {
        std::lock_guard lock(m_observerMutex);
        m_observers.removeIf([](const QPointer<QObject> &observer) { return observer.isNull(); });
        // The calls go to a copy with the mutex released, so a listener may add another observer.
        // Each weak pointer is read just before its call: if one listener destroys another, the
        // cast of the null pointer gives null and that one is skipped.
        observers = m_observers;
    }
    for (const QPointer<QObject> &observer : std::as_const(observers))
        if (auto *listener = dynamic_cast<TrackDownloadManagerDelegate *>(observer.data()))
            call(*listener);
}

void TrackDownloadManager::notifyAdd(const DownloadTrackTaskInfoPtr &task, bool add)
{
    QPointer<TrackDownloadManager> self(this);
    // Posting to the main queue matters here: putInQueueForTask calls this with m_listMutex held,
    // and listeners run later, outside that call.
    Dispatch::asyncOnMain([self, task, add] {
        if (!self)
            return;
        self->deliver([&](TrackDownloadManagerDelegate &listener) {
            if (add)
                listener.didAddDownloadTask(*self, task);
            else
                listener.didRemoveDownloadTask(*self, task);
        });
    });
}

void TrackDownloadManager::notifyStatus(const DownloadTrackTaskInfoPtr &task, const QString &message)
{
    QPointer<TrackDownloadManager> self(this);
    Dispatch::asyncOnMain([self, task, message] {
        if (!self)
            return;
        self->deliver([&](TrackDownloadManagerDelegate &listener) {
            listener.didUpdateStatusForTask(*self, task);
            // The status at delivery counts, not the one when the report was made.
            const qint32 status = task->taskStatus();
            if (status == DownloadTrackTaskInfo::Finished || status == DownloadTrackTaskInfo::Failed)
                listener.didFinishDownloadForTask(*self, task, message);
        });
    });
}

void TrackDownloadManager::notifyProgress(qint64 received, qint64 expected, const DownloadTrackTaskInfoPtr &task)
{
    // At least 1, so a task that reports no files does not divide by zero.
    const quint64 total = std::max<quint64>(1, task->totalFilesToDownload());
    // Finished files count whole and the current one by its share. With 4 files, 1 done and 50 of
    // 100 bytes received, this is 1/4 + 50/(4 * 100) = 0.375. An unknown size, 0 or less, adds
    // nothing until the file is complete, and the cap below holds if more bytes arrive than were
    // expected.
    const float progress = float(task->downloadedFilesCount()) / float(total)
                           + (expected > 0 ? float(received) / float(total * quint64(expected)) : 0.0f);
    task->setProgress(std::min(progress, 1.0f));
    // Unlike the other reports this one is delivered directly, on the thread that brought the
    // bytes.
    deliver([&](TrackDownloadManagerDelegate &listener) { listener.didUpdateProgress(*this, task->progress(), task); });
}
