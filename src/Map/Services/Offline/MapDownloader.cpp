/*
 * Runs the offline download queue, one tile at a time. start asks getNextTask for a tile of the
 * first runnable provider, startTask fetches it on the main thread, and the success and failure
 * handlers go on with the next tile, schedule a retry or close the provider. m_currentTask marks
 * the slot as taken, and handlers compare against it to notice that their tile was stopped
 * meanwhile. m_mutex guards the shared state and has to be recursive, since these methods call one
 * another while holding it. Archives are saved in the background on a single-threaded pool.
 */
#include "Map/Services/Offline/MapDownloader.h"

#include "Base/Lifecycle/KeepScreenWake.h"
#include "Base/Lifecycle/ServiceAlerts.h"
#include "Platform/Foundation/Localization.h"
#include "Base/Network/InternetReachability.h"
#include "Core/Network/HttpDownloadTask.h"
#include "Platform/Network/TransportPool.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/LocalFileManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QThreadPool>

#include <cmath>

Q_LOGGING_CATEGORY(lcMapDownloader, "pendari.offline.queue")

using platform::Dispatch;
using platform::NotificationCenter;
using State = MapDownloadTaskProvider::State;

namespace {
QString documents()
{
    const QString folder = LocalFileManager::documentDirectory();
    // Falls back to the platform's folder when the file manager has none to offer.
    return folder.isEmpty() ? platform::Paths::documents() : folder;
}

QString tileSizeKey(const QString &uuid)
{
    return QStringLiteral("tileSizeWithMapuuid%1").arg(uuid);
}
} // namespace

MapDownloader &MapDownloader::sharedInstance()
{
    return platform::Shared<MapDownloader>::instance();
}

MapDownloader::MapDownloader()
    : m_context(std::make_unique<QObject>())
    , m_archiveQueue(std::make_unique<QThreadPool>())
{
    m_archiveQueue->setMaxThreadCount(1); // a serial queue: saves run in the order asked
    // Requests and the retry timer hang on m_context, so it must live on the main thread even when
    // the first use of the downloader comes from another one.
    if (!Dispatch::isMainThread())
        m_context->moveToThread(QCoreApplication::instance()->thread());
    // Comes before resetTileSize, which does nothing while the list is empty. No lock is taken, as
    // nobody else can reach the object yet. Restoring does not start a download by itself.
    restoreTasksFromDisk();
    m_reachabilityObserver = NotificationCenter::defaultCenter().observe<ReachabilityChangedNote>(
        [](const ReachabilityChangedNote &note) {
            const int status = int(note.status);
            // The downloader may be gone when the main thread gets to this, so the block looks it
            // up again instead of capturing this.
            Dispatch::runOnMain([status] {
                if (platform::Shared<MapDownloader>::exists())
                    MapDownloader::sharedInstance().setAllTaskStartOrPausedWith(status);
            });
        });
    m_settingObserver = SettingManager::defaultManager().addObserver(
        QStringLiteral("downloadInWifiOnly"), [](const QVariant &, const QVariant &) {
            Dispatch::runOnMain([] {
                // A negative status makes the callee ask for the current one, as a changed setting
                // says nothing about the network.
                if (platform::Shared<MapDownloader>::exists())
                    MapDownloader::sharedInstance().setAllTaskStartOrPausedWith(-1);
            });
        });
    resetTileSize();
    // The block captures this, so the destructor has to take the reason back.
    KeepScreenWake::shared().addReason(QStringLiteral("mapDownload"), [this] { return hasUnFinishedTask(); });
}

MapDownloader::~MapDownloader()
{
    KeepScreenWake::removeReasonIfRegistered(QStringLiteral("mapDownload"));
    NotificationCenter::defaultCenter().removeObserver(m_reachabilityObserver);
    // At shutdown the settings may be destroyed first; asking for the instance then would create
    // it again.
    if (platform::Shared<SettingManager>::exists())
        SettingManager::defaultManager().removeObserver(m_settingObserver);
    if (m_retryPerform)
        Dispatch::cancel(m_retryPerform);
    if (m_request)
        m_request->cancel();
    // Lets queued saves finish, so the last state of each task reaches the disk.
    m_archiveQueue->waitForDone();
}

QString MapDownloader::downloadTaskFolder()
{
    return documents() + QStringLiteral("/download");
}

QString MapDownloader::fileNameForProvider(const MapDownloadTaskProvider &provider)
{
    // Zero padding keeps name order equal to id order for ids up to 99999: 9 becomes
    // 00009.provider and sorts before 00010.provider.
    return QString::asprintf("%05lld.provider", static_cast<long long>(provider.ID()));
}

double MapDownloader::sizeOfTileWithMapSource(const KRMapSource &source)
{
    // Brings the stored averages up to date first, since tasks may have finished or been deleted
    // since the last call.
    sharedInstance().resetTileSize();
    const double size = platform::UserDefaults::standardUserDefaults().doubleForKey(tileSizeKey(source.uuid()));
    // 0 means no finished task gave an average for this source.
    return size > 0 ? size : kDefaultTileSize;
}

QList<MapDownloadTaskProviderPtr> MapDownloader::providers() const
{
    QMutexLocker lock(&m_mutex);
    // Returns a copy, so the caller can iterate without the lock while the queue changes its own
    // list.
    return m_providers;
}

MapDownloadTaskPtr MapDownloader::currentTask() const
{
    QMutexLocker lock(&m_mutex);
    return m_currentTask;
}

int MapDownloader::retryCountOfTask(qint64 taskId) const
{
    QMutexLocker lock(&m_mutex);
    // 0 for a task that has not failed or whose counter was cleared.
    return m_retryCountDictionary.value(taskId, 0);
}

MapDownloadTaskProviderPtr MapDownloader::currentProvider() const
{
    QMutexLocker lock(&m_mutex);
    // Also null when the task outlived its provider, because the task refers to it weakly.
    return m_currentTask ? m_currentTask->provider() : nullptr;
}

// ---- saving and restoring

void MapDownloader::restoreTasksFromDisk()
{
    const QDir folder(downloadTaskFolder());
    if (!folder.exists())
        return;
    // Sorted by name, so tasks come back in the order they were created.
    const QStringList names = folder.entryList({QStringLiteral("*.provider")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const auto archive = platform::KeyedArchiver::unarchiveObjectWithFile(folder.filePath(name));
        // An unreadable archive is passed over and its file left in place; the other tasks are
        // still restored.
        if (!archive)
            continue;
        if (auto provider = MapDownloadTaskProvider::decode(archive->toMap()))
            m_providers.append(provider);
        else
            qCWarning(lcMapDownloader) << "skipped an archive that does not decode:" << name;
    }
}

void MapDownloader::updateProviderOnDisk(const MapDownloadTaskProviderPtr &provider)
{
    // Saving a deleted task would bring it back at the next launch.
    if (!provider || provider->state() == State::Deleted)
        return;
    if (!makeArchiveFolder())
        return;
    const QString path = downloadTaskFolder() + u'/' + fileNameForProvider(*provider);
    const QVariantMap archive = provider->encode(); // a snapshot of this moment
    // Weak, so a waiting save does not keep a provider alive that was dropped in the meantime.
    std::weak_ptr<MapDownloadTaskProvider> weak = provider;
    m_archiveQueue->start([path, archive, weak] {
        // A task deleted after this save was asked for gets no archive again.
        if (auto alive = weak.lock(); !alive || alive->state() == State::Deleted)
            return;
        QString error;
        if (!platform::KeyedArchiver::archiveRootObject(archive, path, &error))
            qCWarning(lcMapDownloader) << "Saving Provider Failed!" << error;
    });
}

bool MapDownloader::makeArchiveFolder()
{
    if (QDir().mkpath(downloadTaskFolder())) {
        // Success rearms the message, so a later failure is told again.
        m_folderFailureTold = false;
        return true;
    }
    qCWarning(lcMapDownloader) << "the download folder could not be made";
    // Told once while it lasts: every state change of every task would ask again.
    if (!m_folderFailureTold.exchange(true))
        tellNotStored(KRLocalizedString(QStringLiteral("未能创建下载文件夹")));
    return false;
}

void MapDownloader::tellNotStored(const QString &message)
{
    ServiceAlerts::show({KRLocalizedString(QStringLiteral("发生错误")), message,
                         {{KRLocalizedString(QStringLiteral("我知道了")), ServiceAlert::Button::Role::Cancel, {}, {}}}});
}

void MapDownloader::removeProviderFromDisk(const MapDownloadTaskProviderPtr &provider)
{
    // The file name comes from the provider's id, so there is nothing to remove without one.
    if (!provider)
        return;
    const QString path = downloadTaskFolder() + u'/' + fileNameForProvider(*provider);
    // Behind every save queued before it.
    m_archiveQueue->start([path] {
        if (QFileInfo::exists(path) && !QFile::remove(path))
            qCWarning(lcMapDownloader) << "Delete File Failed" << path;
    });
}

void MapDownloader::waitForArchives()
{
    // Blocks the calling thread until queued saves and removals are done.
    m_archiveQueue->waitForDone();
}

void MapDownloader::resetTileSize()
{
    // Works on a copy of the list; with no tasks at all the stored averages stay as they are.
    const auto list = providers();
    if (list.isEmpty())
        return;
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    for (const KRMapSourcePtr &source : KRMapSourceManager::defaultManager().allMapSources()) {
        quint64 size = 0, tiles = 0;
        for (const auto &provider : list) {
            // Finished tasks alone count, because their total has been set to the number of tiles
            // really stored. Two tasks with 3,000,000 and 1,000,000 bytes over 200 tiles each give
            // 10,000 bytes a tile.
            if (provider->state() == State::Finished && provider->mapType()
                && provider->mapType()->uuid() == source->uuid()) {
                size += provider->downloadFileSize();
                tiles += provider->totalTiles();
            }
        }
        // Writing 0 also clears an average whose tasks are gone, and sizeOfTileWithMapSource then
        // uses the default.
        defaults.setDouble(size == 0 || tiles == 0 ? 0.0 : double(size) / double(tiles), tileSizeKey(source->uuid()));
    }
}

// ---- network rule

int MapDownloader::networkStatus() const
{
    return InternetReachability().currentReachabilityStatus();
}

bool MapDownloader::isReachableViaWiFi() const
{
    return networkStatus() == InternetReachability::ReachableViaWiFi;
}

bool MapDownloader::wifiOnlyForbids() const
{
    // Anything but WiFi is refused while the setting is on, being offline included.
    return !isReachableViaWiFi() && SettingManager::defaultManager().downloadInWifiOnly();
}

void MapDownloader::setAllTaskStartOrPausedWith(int status)
{
    // Negative stands for not known: the current status is read instead.
    if (status < 0)
        status = networkStatus();
    // With the setting off, tasks paused by the app resume on any status; failures are then left
    // to the retries.
    if (status != InternetReachability::ReachableViaWiFi && SettingManager::defaultManager().downloadInWifiOnly())
        pauseAllProviderByApp(true);
    else
        resumeDownloadPausedByApp();
}

// ---- the queue

bool MapDownloader::addDownloadTaskProvider(const MapDownloadTaskProviderPtr &provider)
{
    if (!provider)
        return false;
    {
        QMutexLocker lock(&m_mutex);
        // Adding a provider twice counts as success and changes nothing. The lock is dropped
        // afterwards, so writing the file does not hold up the queue.
        if (m_providers.contains(provider))
            return true;
    }
    // Stored before it is queued: what downloads must be there at the next launch.
    m_folderFailureTold = false; // a new task is told whatever was told before
    if (!makeArchiveFolder())
        return false;
    QString error;
    const QString path = downloadTaskFolder() + u'/' + fileNameForProvider(*provider);
    // Written on this thread and not through the archive queue, because the result decides whether
    // the task is accepted.
    if (!platform::KeyedArchiver::archiveRootObject(provider->encode(), path, &error)) {
        qCWarning(lcMapDownloader) << "Saving Provider Failed!" << error;
        tellNotStored(KRLocalizedString(QStringLiteral("未能保存下载任务")));
        return false;
    }
    {
        QMutexLocker lock(&m_mutex);
        // Asked again, since another thread may have added the same provider while the lock was
        // free.
        if (m_providers.contains(provider))
            return true;
        m_providers.append(provider);
    }
    if (m_delegate)
        m_delegate->didAddProvider(*this, provider);
    NotificationCenter::defaultCenter().post(kMapDownloaderAddTask);
    // Started on the main thread, where requests have to be made; the lookup covers a downloader
    // destroyed in between.
    Dispatch::runOnMain([] {
        if (platform::Shared<MapDownloader>::exists())
            MapDownloader::sharedInstance().start();
    });
    SettingManager::defaultManager().setKeepScreenWake(true);
    return true;
}

void MapDownloader::start()
{
    QMutexLocker lock(&m_mutex);
    // A taken slot means a tile is under way or waiting for its retry, so calling start again
    // changes nothing.
    if (m_currentTask)
        return;
    // Set before startTask, which may clear it again when the network rule pauses everything, and
    // which compares against it after a change of thread.
    m_currentTask = getNextTask();
    if (m_currentTask)
        startTask(m_currentTask);
    else
        qCDebug(lcMapDownloader) << "NO MORE TASK";
}

MapDownloadTaskPtr MapDownloader::getNextTask()
{
    QMutexLocker lock(&m_mutex);
    // Each pass returns or moves the chosen provider to Failed or Finished, so the same one is not
    // chosen again and the loop comes to an end.
    for (;;) {
        MapDownloadTaskProviderPtr runnable;
        for (const auto &provider : m_providers) {
            // The first runnable provider in list order wins, so earlier tasks go before later
            // ones.
            if (provider->isRunnable()) {
                runnable = provider;
                break;
            }
        }
        if (!runnable)
            return nullptr;
        if (!runnable->mapType()) {
            // Its tile source is gone: it can build neither URLs nor paths.
            qCWarning(lcMapDownloader) << "task" << runnable->ID() << "has no tile source";
            runnable->setState(State::Failed);
            continue;
        }
        // nextTask may run through many tiles that are on disk already, counting them, before it
        // returns one to fetch.
        if (auto task = runnable->nextTask()) {
            if (runnable->state() == State::Waiting)
                runnable->setState(State::Downloading);
            return task;
        }
        qCDebug(lcMapDownloader) << "NOT MORE TASK";
        // No tile left to fetch, so the provider is done and the search goes on with the next one.
        runnable->setState(State::Finished);
    }
}

platform::TransportPool &MapDownloader::sessionManager()
{
    // A transport a tile server stopped answering on is set aside for a fresh one.
    auto *pool = m_context->findChild<platform::TransportPool *>();
    // Made on first use as a child of m_context, where findChild meets it again and which also
    // destroys it.
    if (!pool)
        pool = new platform::TransportPool(DownloadCap::mapTile().bytes(), m_context.get());
    return *pool;
}

void MapDownloader::startTask(const MapDownloadTaskPtr &task)
{
    // Requests belong to the main thread. The call is repeated there, and only if the task is
    // still the current one, as it may have been paused before the block runs.
    if (!Dispatch::isMainThread()) {
        Dispatch::runOnMain([task] {
            if (platform::Shared<MapDownloader>::exists()) {
                auto &self = MapDownloader::sharedInstance();
                QMutexLocker lock(&self.m_mutex);
                if (self.m_currentTask == task)
                    self.startTask(task);
            }
        });
        return;
    }
    QMutexLocker lock(&m_mutex);
    // Asked before each tile, since the network can change between two of them. The pause also
    // empties the slot, so the queue rests until something resumes it.
    if (wifiOnlyForbids()) {
        pauseAllProviderByApp(true);
        return;
    }
    const QString path = documents() + u'/' + task->savePath();
    // The folders for source, zoom and column may not exist yet for the first tile that goes
    // there.
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto *request = new HttpDownloadTask(task->url(), path, DownloadCap::mapTile(), kTileTimeout, m_context.get());
    request->setDeadline(kTileDeadline); // however slowly its bytes come
    m_request = request;
    // Set before the request starts, so that its end is not missed. Status and error are read
    // first, while the request is sure to be alive.
    request->setCompletionBlock([this, task, request, path](bool success) {
        const int status = request->httpStatus();
        const QString error = request->errorString();
        // Deleted later and not at once, because this block is still being called by the request.
        request->deleteLater();
        QMutexLocker lock(&m_mutex);
        // Another request may have taken the slot by now, and its pointer must stay.
        if (m_request == request)
            m_request = nullptr;
        // A reported success without a file on disk is handled as a failure and retried.
        if (success && QFileInfo::exists(path))
            taskDownloadSuccessHandler(task);
        else
            taskFailedHandler(task, status, error);
    });
    request->start(sessionManager());
    if (m_delegate)
        m_delegate->willStartTask(*this, task);
}

void MapDownloader::taskDownloadSuccessHandler(const MapDownloadTaskPtr &task)
{
    // The size must be set before the provider is told, which adds it to its own sum.
    task->setFileSize(QFileInfo(documents() + u'/' + task->savePath()).size());
    auto provider = task->provider();
    if (provider) {
        provider->mapDownloadTaskSuccess(*task);
        // Saved after every tile, so a restart loses little of the progress.
        updateProviderOnDisk(provider);
    }
    m_retryCountDictionary.remove(task->taskId());
    if (m_delegate)
        m_delegate->didFinishedTask(*this, task);
    NotificationCenter::defaultCenter().post(kMapDownloaderDidFinishedTask);

    if (m_currentTask != task) {
        // Its task was paused, cancelled or deleted while the tile was under way.
        if (!m_currentTask)
            start();
        return;
    }
    // Stays with the same provider while it has tiles, even if an earlier one in the list has
    // become runnable; that one gets its turn when this provider finishes or stops.
    if (provider && provider->isRunnable()) {
        if (auto next = provider->nextTask()) {
            m_currentTask = next;
            startTask(next);
            return;
        }
        provider->setState(State::Finished);
    }
    // May be null, which frees the slot for a later start.
    m_currentTask = getNextTask();
    if (m_currentTask)
        startTask(m_currentTask);
}

void MapDownloader::taskFailedHandler(const MapDownloadTaskPtr &task, int httpStatus, const QString &error)
{
    auto provider = task->provider();
    // Comes before the checks below, so the tile is offered again whichever way this ends.
    if (provider)
        provider->mapDownloadTaskFailed(*task);
    qCWarning(lcMapDownloader).noquote() << "ERR:" << error;
    // No retry for a tile whose task was stopped meanwhile; its state is saved and the queue moves
    // on if the slot is free.
    if (m_currentTask != task || !provider || !provider->isRunnable()) {
        if (provider)
            updateProviderOnDisk(provider);
        if (!m_currentTask)
            start();
        return;
    }
    const int count = m_retryCountDictionary.value(task->taskId(), 0);
    // A client error will not go away by asking again (timeouts and rate limits aside).
    const bool permanent = httpStatus >= 400 && httpStatus < 500 && httpStatus != 408 && httpStatus != 429;
    // The count holds the retries already made, so a tile is tried once plus kMaxRetries times.
    if (count >= kMaxRetries || permanent) {
        m_retryCountDictionary.remove(task->taskId());
        // The slot is freed first, or start below would return without looking for another
        // provider.
        m_currentTask.reset();
        // Also sets the resume mark, so a task started again by the user begins with this tile.
        provider->setState(State::Failed);
        if (m_delegate)
            m_delegate->taskDidFailed(*this, task, error);
        start();
        return;
    }
    m_retryCountDictionary.insert(task->taskId(), count + 1);
    updateProviderOnDisk(provider);
    // Doubles with each failure: counts 0, 1, 2 and 3 wait 1, 2, 4 and 8 times kFirstRetryDelay,
    // up to kMaxRetryDelay. The exponent is held at 16 to keep the power small.
    const double delay = std::min(kMaxRetryDelay, kFirstRetryDelay * std::pow(2.0, std::min(count, 16)));
    // The slot stays taken while the delay runs, so no other tile starts in between. Tied to
    // m_context, which bounds the lifetime of the captured this.
    m_retryPerform = Dispatch::after(delay, [this, task] {
        QMutexLocker lock(&m_mutex);
        m_retryPerform = 0;
        if (m_currentTask != task)
            return;
        auto provider = task->provider();
        // Without this call the mark would still be set after the retry succeeds, and the provider
        // would hand out the finished tile once more.
        if (provider)
            provider->nextTask(); // consumes the resume mark: the same tile again
        startTask(task);
    }, m_context.get());
}

void MapDownloader::stopInFlight()
{
    QMutexLocker lock(&m_mutex);
    // Members are moved into locals and cleared before cancelling, so code reached from there
    // finds no request or retry left. The QPointer is null if the request has been deleted
    // already.
    QPointer<HttpDownloadTask> request = m_request;
    const quint64 perform = m_retryPerform;
    m_request = nullptr;
    m_retryPerform = 0;
    if (request) {
        request->cancel(); // a cancelled request reports nothing
        request->deleteLater();
    }
    if (perform) // a retry that still fires finds another current task and does nothing
        Dispatch::runOnMain([perform] { Dispatch::cancel(perform); });
    if (m_currentTask) {
        if (auto provider = m_currentTask->provider())
            provider->mapDownloadTaskFailed(*m_currentTask); // the same tile comes first next time
    }
    // Last, because the provider above is found through the task.
    m_currentTask.reset();
}

void MapDownloader::startProvider(const MapDownloadTaskProviderPtr &provider)
{
    QMutexLocker lock(&m_mutex);
    // With another tile under way this only makes the provider runnable, and it waits for its
    // turn. With a free slot, start picks the first runnable provider, which need not be this one.
    provider->setState(State::Downloading);
    if (!m_currentTask)
        start();
}

void MapDownloader::pauseProvider(const MapDownloadTaskProviderPtr &provider)
{
    QMutexLocker lock(&m_mutex);
    // The state changes before start is called, otherwise getNextTask would pick the paused
    // provider again.
    provider->setState(State::PausedByUser);
    auto current = currentProvider();
    // Compared by id, so a second object for the same task is recognised too; the one in the queue
    // is then paused as well.
    if (current && current->ID() == provider->ID()) {
        current->setState(State::PausedByUser);
        stopInFlight();
        start();
    }
}

void MapDownloader::pauseAllProviderByApp(bool byApp)
{
    QMutexLocker lock(&m_mutex);
    for (const auto &provider : m_providers) {
        // Tasks the user paused are not runnable and keep their state, so a later resume by the
        // app leaves them alone.
        if (provider->isRunnable())
            provider->setState(byApp ? State::PausedByApp : State::PausedByUser);
    }
    if (byApp)
        m_lastProvider = currentProvider();
    else
        m_lastProvider.reset();
    stopInFlight();
}

void MapDownloader::resumeDownloadPausedByApp()
{
    QMutexLocker lock(&m_mutex);
    // Started while the others are still paused by the app, so the interrupted task is found ahead
    // of paused ones that stand before it in the list.
    if (auto last = m_lastProvider.lock(); last && last->state() == State::PausedByApp)
        startProvider(last);
    for (const auto &provider : m_providers) {
        if (provider->state() == State::PausedByApp)
            provider->setState(State::Downloading);
    }
    // Covers the case without a remembered provider; otherwise the slot is normally taken and this
    // does nothing.
    start();
}

void MapDownloader::cancelProvider(const MapDownloadTaskProviderPtr &provider)
{
    QMutexLocker lock(&m_mutex);
    // The provider stays in the list with its tiles on disk; deleteProvider is what removes them.
    provider->setState(State::Cancelled);
    if (currentProvider() == provider) {
        stopInFlight();
        start();
    }
}

// Works in three steps: under the lock the task is marked and taken off the queue, without the
// lock its files are removed, and under the lock again it leaves the list.
void MapDownloader::deleteProvider(const MapDownloadTaskProviderPtr &provider)
{
    if (!provider)
        return;
    QList<MapDownloadTaskProviderPtr> sameSource;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_providers.contains(provider))
            return;
        // Marked first: from here on it is not runnable, and saves of it are skipped, including
        // those already queued.
        provider->setState(State::Deleted);
        if (m_delegate)
            m_delegate->willDeleteProvider(*this, provider);
        if (currentProvider() == provider) {
            stopInFlight();
            // Posted to the main thread, so the next task's search for a tile does not run inside
            // this deletion.
            Dispatch::runOnMain([] {
                if (platform::Shared<MapDownloader>::exists())
                    MapDownloader::sharedInstance().start();
            });
        }
        const QString uuid = provider->mapType() ? provider->mapType()->uuid() : QString();
        // Tasks with the same source share one tile folder, so their tiles have to be spared
        // below.
        for (const auto &other : m_providers) {
            if (other != provider && other->mapType() && other->mapType()->uuid() == uuid)
                sameSource.append(other);
        }
    }

    // Walk the task's tiles on this thread; the queue goes on meanwhile.
    if (const KRMapSourcePtr source = provider->mapType()) {
        if (auto tiles = provider->allTilesEnumerator()) {
            // At least 1, so the progress does not divide by zero.
            const double total = double(std::max<quint64>(provider->totalTiles(), 1));
            quint64 count = 0;
            while (auto tile = tiles->nextObject()) {
                ++count;
                if (!provider->isTileDownload(*tile)) {
                    // Deleted tasks are never finished, so later tiles were never fetched by it.
                    if (m_delegate)
                        m_delegate->deleteProgressChanged(*this, provider, 1.0f);
                    break;
                }
                bool needed = false;
                for (const auto &other : sameSource) {
                    // A tile another task has downloaded too stays on disk; the first such task
                    // settles it.
                    if (other->isTileDownload(*tile)) {
                        needed = true;
                        break;
                    }
                }
                if (needed) {
                    qCDebug(lcMapDownloader) << "SKIPED FILE";
                } else {
                    const QString path = MapDownloadTaskProvider::fullFilePathForTile(*tile, *source);
                    if (!path.isEmpty() && QFileInfo::exists(path) && !QFile::remove(path))
                        qCWarning(lcMapDownloader).noquote() << "remove file failed." << path;
                }
                if (m_delegate)
                    m_delegate->deleteProgressChanged(*this, provider, float(std::min(1.0, double(count) / total)));
            }
        }
    }

    bool lastOfSource = false;
    {
        QMutexLocker lock(&m_mutex);
        m_providers.removeAll(provider);
        // The list is read afresh instead of using sameSource, because tasks may have been added
        // or deleted during the walk.
        const QString uuid = provider->mapType() ? provider->mapType()->uuid() : QString();
        lastOfSource = !uuid.isEmpty();
        for (const auto &other : m_providers) {
            if (other->mapType() && other->mapType()->uuid() == uuid)
                lastOfSource = false;
        }
    }
    if (lastOfSource) {
        // The folder name is the source's id; never a path that leads elsewhere.
        const KRMapTile probe(0, 0, 0);
        // An empty path means the id cannot serve as a folder name, and the recursive removal
        // below must not run on it.
        const QString anyTile = MapDownloadTaskProvider::fullFilePathForTile(probe, *provider->mapType());
        if (!anyTile.isEmpty())
            QDir(documents() + u'/' + MapDownloadTaskProvider::mapDataFolderForMapType(*provider->mapType())).removeRecursively();
    }
    // Removed after the tiles: if the app ends during the walk, the archive still on disk brings
    // the task back, and it can be deleted again.
    removeProviderFromDisk(provider);
    if (m_delegate)
        m_delegate->didDeleteProvider(*this, provider);
    NotificationCenter::defaultCenter().post(kMapDownloaderDidDeletedTask);
}

bool MapDownloader::hasUnFinishedTask() const
{
    QMutexLocker lock(&m_mutex);
    for (const auto &provider : m_providers) {
        const quint64 s = provider->state();
        // Paused tasks count as unfinished, so the reason to keep the screen on holds for them
        // too. Failed, cancelled, deleted and finished ones do not count.
        if (s == State::Waiting || s == State::Downloading || s == State::PausedByUser || s == State::PausedByApp)
            return true;
    }
    return false;
}
