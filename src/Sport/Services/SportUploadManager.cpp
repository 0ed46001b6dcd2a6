/*
 * Uploads sport records one at a time, each as a zipped KML file, and stores the id the server
 * gives back. A record is queued with the user logged in at that moment, its owner, and goes up
 * only under that login; otherwise it waits in a saved list. Files are written on a worker thread,
 * while checks, sending and replies are handled on the main thread. Before a post the record's
 * store id is marked as unanswered, so that a lost reply leads to a search of the server instead
 * of a second copy. Finishing, failing and waiting all lead to startNextTask, which keeps the
 * queue moving.
 */
#include "Sport/Services/SportUploadManager.h"

#include "Core/Network/HQHTTPRequestOperationManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"
#include "Core/Network/RetryRecords.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Sport/Services/SportAccount.h"
#include "Sport/Services/SportAssistObject.h"
#include "Sport/Services/SportDownloadManager.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/FileFormats/RouteCreateKml.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMimeDatabase>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

Q_LOGGING_CATEGORY(lcSportUpload, "pendari.sport.upload")

using platform::Dispatch;

namespace {

// The sport id of a reply that took the record; nothing with the reason otherwise. Read from
// the reply as the engine resolved it, off the main thread.
std::optional<qint64> acceptedSportId(const QVariant &response, KRError *error)
{
    if (response.typeId() != QMetaType::QVariantMap) {
        *error = KRError(-1, QStringLiteral("not an object"));
        return std::nullopt;
    }
    const QVariantMap reply = response.toMap();
    const qint64 code = reply.value(QStringLiteral("errCode")).toLongLong();
    // The id may come as a number or as digits.
    const qint64 sportId = reply.value(QStringLiteral("sportId")).toLongLong();
    // The presence of errCode is tested because a missing one would read as 0, the code for
    // success. A reply with code 0 but no positive id is refused as well.
    if (!reply.contains(QStringLiteral("errCode")) || code != 0 || sportId <= 0) {
        *error = KRError(code, reply.value(QStringLiteral("errMsg")).toString());
        return std::nullopt;
    }
    return sportId;
}

// Marks of posts whose outcome is not known, by store id. post sets one before sending, send looks
// for it before a new attempt, and it is dropped once a reply without an id was read or the id was
// stored.
UnansweredPosts &unansweredSportPosts()
{
    static UnansweredPosts posts(QStringLiteral("sportPostsAwaitingAnswerSince"));
    return posts;
}

// Holds one map per waiting upload, with the record's "storeId" and the "owner" allowed to send
// it.
const QString kWaitingTasksKey = QStringLiteral("sportUploadsWaitingForOwner");

// Reads the user's sport records on the server that no local record holds, newest first, one
// at a time, until one is the record. Owns itself until it answers, on the main thread:
// found (its id), known absent, or unknown (a list or a download failed).
class ArrivedSportLookup : public QObject,
                           public SportAssistObjectDelegate,
                           public SportDownloadManagerDelegate,
                           public std::enable_shared_from_this<ArrivedSportLookup>
{
public:
    using Completion = std::function<void(std::optional<qint64> sportId, bool known)>;

    static void find(const KorvaTrackInfoPtr &record, qint64 uid, Completion completion)
    {
        auto lookup = std::shared_ptr<ArrivedSportLookup>(new ArrivedSportLookup(record, std::move(completion)));
        // The caller keeps no handle, so the lookup holds itself. This is in place before the
        // query starts, because the query reports to a plain pointer to the lookup.
        lookup->m_self = lookup;
        lookup->m_assist = std::make_unique<SportAssistObject>(lookup.get());
        lookup->m_assist->querySportIdListWithUserId(uid);
    }

    void querySportIdList(SportAssistObject &, const QVariant &ids, const NetworkAssistResponse &response) override
    {
        // A list that failed is answered as unknown, not as absent: absent would allow a post and
        // perhaps a second copy.
        if (!response.isSuccess() || ids.typeId() != QMetaType::QVariantList) {
            answer(std::nullopt, false);
            return;
        }
        const auto store = TrackDataManager::manager();
        for (const QVariant &value : ids.toList()) {
            const qint64 id = value.toLongLong();
            // An id that a local record already holds belongs to that record and is not
            // downloaded. With 41, 57 and 49 on the server and 49 held locally, 57 is tried first
            // and then 41.
            if (id > 0 && !(store && store->trackInfoByTrackOrSportID(id, KorvaTrackInfo::StoreMarkSport)))
                m_candidates.append(id);
        }
        std::sort(m_candidates.begin(), m_candidates.end(), std::greater<qint64>());
        m_downloader = std::make_unique<SportDownloadManager>();
        // The delegate is held weakly, so the downloader, which the lookup owns, does not keep the
        // lookup alive in turn.
        m_downloader->setDelegate(weak_from_this());
        next();
    }

    void didDownloadTrack(SportDownloadManager *, const KorvaTrackDataPtr &track) override
    {
        // The weak pointer lets a block that arrives after the lookup has gone do nothing.
        std::weak_ptr<ArrivedSportLookup> weak = weak_from_this();
        Dispatch::runOnMain([weak, track] {
            const auto self = weak.lock();
            if (!self)
                return;
            if (track && track->trackInfo() && SportUploadManager::isSameRecord(*self->m_record, *track->trackInfo())) {
                self->answer(self->m_current, true);
                return;
            }
            if (track && track->trackInfo())
                qCDebug(lcSportUpload) << "server record" << self->m_current << "is another:" << track->trackInfo()->startTime()
                                       << track->trackInfo()->totalMileage() << "against" << self->m_record->startTime()
                                       << self->m_record->totalMileage();
            self->next();
        });
    }

    // One failed download ends the whole search as unknown, since the record that could not be
    // read might be the one looked for. The failure may be reported on the unpacking queue, hence
    // the move to the main thread.
    void didFailSportId(SportDownloadManager *, qint64) override
    {
        std::weak_ptr<ArrivedSportLookup> weak = weak_from_this();
        Dispatch::runOnMain([weak] {
            if (const auto self = weak.lock())
                self->answer(std::nullopt, false);
        });
    }

private:
    ArrivedSportLookup(const KorvaTrackInfoPtr &record, Completion completion)
        : m_record(record), m_completion(std::move(completion))
    {
    }

    void next()
    {
        // Every candidate was read and none matched, so the record is known to be absent.
        if (m_candidates.isEmpty()) {
            answer(std::nullopt, true);
            return;
        }
        m_current = m_candidates.takeFirst();
        m_downloader->downloadSportDataWithId(m_current);
    }

    void answer(std::optional<qint64> sportId, bool known)
    {
        // The self reference is given up with the first answer, so a later one finds it empty and
        // is dropped.
        if (!m_self)
            return;
        if (m_completion)
            m_completion(sportId, known);
        // Released after the call that answered has returned.
        std::shared_ptr<ArrivedSportLookup> keep = std::move(m_self);
        // The answer may come from inside a callback of the lookup's own query or downloader. The
        // empty block holds the last reference until a later turn of the main thread, so neither
        // is destroyed while it is still calling.
        Dispatch::asyncOnMain([keep] {});
    }

    KorvaTrackInfoPtr m_record;
    Completion m_completion;
    std::shared_ptr<ArrivedSportLookup> m_self;
    std::unique_ptr<SportAssistObject> m_assist;
    std::unique_ptr<SportDownloadManager> m_downloader;
    QList<qint64> m_candidates;
    // The id being downloaded; it is the one reported when the track matches.
    qint64 m_current = 0;
};

// A reply was read: whatever it said, no record can have been made unseen.
bool replyWasRead(const QVariant &response)
{
    return response.typeId() == QMetaType::QVariantMap;
}

} // namespace

// Tells whether a server record is the local one, by start second and distance. A local start at
// 10:15:30.800 equals a server start at 10:15:30.
bool SportUploadManager::isSameRecord(const KorvaTrackInfo &local, const KorvaTrackInfo &server)
{
    // The server keeps whole seconds and whole metres.
    if (!local.startTime().isValid() || !server.startTime().isValid()
        || local.startTime().toSecsSinceEpoch() != server.startTime().toSecsSinceEpoch())
        return false;
    const double metres = local.totalMileage();
    // One percent is allowed, but at least one metre: 5000 m may differ by 50 m, and 40 m by 1 m
    // instead of 0.4 m.
    return std::abs(server.totalMileage() - metres) <= std::max(1.0, metres * 0.01);
}

SportUploadManager &SportUploadManager::sharedInstance()
{
    return platform::Shared<SportUploadManager>::instance();
}

SportUploadManager::SportUploadManager()
{
    // With a single thread the records' files are written one after another.
    m_operationQueue.setMaxThreadCount(1);
    // Replies and the manager's requests live on the main thread, wherever the first use was.
    if (QCoreApplication::instance() && thread() != QCoreApplication::instance()->thread())
        moveToThread(QCoreApplication::instance()->thread());
}

SportUploadManager::~SportUploadManager()
{
    // Cleared first, so blocks still queued find the manager gone. Then the writer is waited for,
    // because it uses this object, and only after that are the request and its manager ended. A
    // reply callback that still runs removes its zip and settles the mark, but goes no further.
    m_alive.reset();
    m_operationQueue.waitForDone();
    if (auto request = m_kmlRequest.lock())
        request->cancel();
    delete m_kmlOperationManager.data();
}

SportUploadManagerDelegate *SportUploadManager::delegate() const
{
    // The result is null when the object does not implement the interface, so each caller tests
    // it.
    return dynamic_cast<SportUploadManagerDelegate *>(m_delegate.data());
}

KorvaTrackInfoPtr SportUploadManager::currentTask() const
{
    std::lock_guard lock(m_mutex);
    return m_currentTask;
}

int SportUploadManager::pendingCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_pendingTaskArray.size());
}

int SportUploadManager::waitingCount() const
{
    std::lock_guard lock(m_mutex);
    // The saved list is read on first use, so the count is right even before an upload has run.
    const_cast<SportUploadManager *>(this)->loadWaitingTasks();
    return int(m_waitingTasks.size());
}

// Called with the lock held.
void SportUploadManager::loadWaitingTasks()
{
    if (m_waitingLoaded)
        return;
    // The saved list is read once; from then on m_waitingTasks is what counts, and
    // storeWaitingTasks writes it back whole.
    m_waitingLoaded = true;
    const auto store = TrackDataManager::manager();
    for (const QVariant &item : platform::UserDefaults::standardUserDefaults().arrayForKey(kWaitingTasksKey)) {
        const QVariantMap entry = item.toMap();
        const QString storeId = entry.value(QStringLiteral("storeId")).toString();
        const KorvaTrackInfoPtr record = store && !storeId.isEmpty() ? store->trackFromURIRepresentation(storeId) : nullptr;
        // A record deleted meanwhile, or already sent, no longer waits.
        if (!record || record->sportId() != 0)
            continue;
        m_waitingTasks.append({record, entry.value(QStringLiteral("owner")).toLongLong()});
    }
}

// Called with the lock held.
void SportUploadManager::storeWaitingTasks() const
{
    QVariantList list;
    for (const Task &task : m_waitingTasks)
        list.append(QVariantMap{{QStringLiteral("storeId"), task.record->storeID()}, {QStringLiteral("owner"), task.owner}});
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(list.isEmpty() ? QVariant() : QVariant(list), kWaitingTasksKey);
    defaults.synchronize();
}

void SportUploadManager::uploadSportData(const KorvaTrackInfoPtr &record)
{
    if (!record)
        return;
    bool idle = false;
    {
        std::lock_guard lock(m_mutex);
        // The owner is fixed here, so a change of login while the record queues cannot send it
        // under another account.
        m_pendingTaskArray.append({record, SportAccount::loggedInUserId()});
        idle = !m_currentTask;
    }
    if (!idle)
        return;
    std::weak_ptr<bool> alive = m_alive;
    Dispatch::runOnMain([this, alive] {
        // Tested again on the main thread: two calls may both have seen the queue idle. The first
        // starts a task, and the other's record is taken when that one ends.
        if (alive.lock() && !currentTask())
            startNextTask();
    });
}

KorvaTrackInfoPtr SportUploadManager::taskWithLocalTrackId(const QString &storeId) const
{
    if (storeId.isEmpty())
        return nullptr;
    std::lock_guard lock(m_mutex);
    const_cast<SportUploadManager *>(this)->loadWaitingTasks();
    if (m_currentTask && m_currentTask->storeID() == storeId)
        return m_currentTask;
    // A waiting upload counts too, so another login does not queue the record as its own.
    for (const QList<Task> *tasks : {&m_pendingTaskArray, &m_waitingTasks})
        for (const Task &task : *tasks)
            if (task.record->storeID() == storeId)
                return task.record;
    return nullptr;
}

void SportUploadManager::cancelAllTasks()
{
    std::shared_ptr<HQHTTPRequestOperation> request;
    {
        std::lock_guard lock(m_mutex);
        // Uploads waiting for their owner's login are left alone; only the queue and the running
        // task are cancelled.
        m_pendingTaskArray.clear();
        request = m_kmlRequest.lock();
        // Still writing its files: it is stopped before it is sent.
        if (!request && m_currentTask)
            m_currentCancelled = true;
    }
    // Cancelled outside the lock, so that a failure reported from within cancel does not reach the
    // delegate while the lock is held.
    if (request)
        request->cancel(); // ends as a failure, which frees the queue
}

KorvaTrackInfoPtr SportUploadManager::nextTask()
{
    std::lock_guard lock(m_mutex);
    if (m_pendingTaskArray.isEmpty())
        return nullptr;
    const Task task = m_pendingTaskArray.takeFirst();
    m_currentTask = task.record;
    m_currentOwner = task.owner;
    // A cancel meant for an earlier record must not stop this one.
    m_currentCancelled = false;
    return m_currentTask;
}

// Moves the user's waiting uploads to the front of the queue, in their old order, and tells
// whether there were any. The caller holds the lock. If A and C wait for user 7, B waits for user
// 9 and D is queued, a call for 7 leaves A, C, D queued and B waiting. Nobody logged in, uid 0,
// moves nothing.
bool SportUploadManager::requeueWaitingOf(qint64 uid)
{
    loadWaitingTasks();
    if (uid == 0)
        return false;
    QList<Task> mine;
    for (auto it = m_waitingTasks.begin(); it != m_waitingTasks.end();) {
        if (it->owner == uid) {
            mine.append(*it);
            it = m_waitingTasks.erase(it);
        } else {
            ++it;
        }
    }
    m_pendingTaskArray = mine + m_pendingTaskArray;
    if (!mine.isEmpty())
        storeWaitingTasks();
    return !mine.isEmpty();
}

void SportUploadManager::resumeWaitingTasks()
{
    bool start = false;
    {
        std::lock_guard lock(m_mutex);
        // While a task runs nothing needs starting: the uploads moved here are taken when it ends.
        start = requeueWaitingOf(SportAccount::loggedInUserId()) && !m_currentTask;
    }
    if (!start)
        return;
    std::weak_ptr<bool> alive = m_alive;
    Dispatch::runOnMain([this, alive] {
        if (alive.lock() && !currentTask())
            startNextTask();
    });
}

// Every ending of a task comes through here. With nothing left to take, the current task stays
// empty, which is how uploadSportData knows that the queue is idle.
void SportUploadManager::startNextTask()
{
    KorvaTrackInfoPtr next;
    {
        std::lock_guard lock(m_mutex);
        m_currentTask.reset();
        m_currentOwner = 0;
        m_currentCancelled = false;
        requeueWaitingOf(SportAccount::loggedInUserId());
        next = nextTask();
    }
    if (next)
        startTask(next);
}

void SportUploadManager::startTask(const KorvaTrackInfoPtr &record)
{
    if (!record)
        return;
    qint64 owner = 0;
    {
        std::lock_guard lock(m_mutex);
        // A different record already in progress wins and this call is dropped. A record taken by
        // nextTask is already the current one and passes.
        if (m_currentTask && m_currentTask != record)
            return;
        if (!m_currentTask) {
            // Started directly rather than from the queue: it belongs to this login.
            m_currentTask = record;
            m_currentOwner = SportAccount::loggedInUserId();
            m_currentCancelled = false;
        }
        owner = m_currentOwner;
    }
    if (SportUploadManagerDelegate *listener = delegate())
        listener->willStartTask(*this, record);
    const std::optional<SportUserInfo> user = SportAccount::loggedInUserInfo();
    const qint64 uid = user ? user->uid : 0;
    std::weak_ptr<bool> alive = m_alive;
    // For owner 7, a record created by 7 or by nobody (0) is written under login 7 and waits under
    // any other login, while one created by 5 fails. These endings are posted to a later turn of
    // the main thread, so a long run of refused records does not nest startTask calls.
    if (owner == 0 || (record->createrId() != 0 && record->createrId() != owner)) {
        // Queued while logged out, or another account's record: it never goes up.
        Dispatch::asyncOnMain([this, alive, record] {
            if (alive.lock())
                fail(record, std::nullopt);
        });
        return;
    }
    if (uid != owner) {
        Dispatch::asyncOnMain([this, alive, record, owner] {
            if (alive.lock())
                wait(record, owner);
        });
        return;
    }
    // The owner is not 0 and equals the login here, so the user is present. The name is copied on
    // this side and handed to the worker.
    const QString name = user->nickName;
    m_operationQueue.start([this, alive, record, owner, name] {
        if (alive.lock())
            writeAndSend(record, owner, name);
    });
}

// Runs on the worker thread: the record becomes a KML file, then a zip, and the KML file is
// removed whether or not that worked. An empty zip path stands for a failure at any step and is
// dealt with on the main thread. From there each way out either removes the zip or hands it on to
// send.
void SportUploadManager::writeAndSend(const KorvaTrackInfoPtr &record, qint64 owner, const QString &userName)
{
    record->setCreaterName(userName);
    auto store = TrackDataManager::manager();
    const KorvaTrackDataPtr data = store ? store->trackDataForTrack(record) : nullptr;
    const QString kmlPath = LocalFileManager::newTemporaryFileUrlWithPrefix(QStringLiteral("kml"));
    const bool written = data && RouteCreateKml::createSportKMLFromData(data, kmlPath);
    const QString zipPath = written ? LocalFileManager::createZipFileFromKmlAtPath(kmlPath) : QString();
    QFile::remove(kmlPath);
    std::weak_ptr<bool> alive = m_alive;
    Dispatch::asyncOnMain([this, alive, record, owner, zipPath] {
        if (!alive.lock())
            return;
        // The login may have changed while the files were written.
        if (SportAccount::loggedInUserId() != owner) {
            QFile::remove(zipPath);
            wait(record, owner);
            return;
        }
        bool cancelled = false;
        {
            std::lock_guard lock(m_mutex);
            cancelled = m_currentCancelled && m_currentTask == record;
        }
        if (cancelled) {
            QFile::remove(zipPath);
            fail(record, KRError(-1, QStringLiteral("cancelled")));
            return;
        }
        if (zipPath.isEmpty() || !QFile::exists(zipPath)) {
            qCWarning(lcSportUpload) << "the sport record's file could not be written";
            fail(record, std::nullopt);
            return;
        }
        send(record, owner, zipPath);
    });
}

void SportUploadManager::wait(const KorvaTrackInfoPtr &record, qint64 owner)
{
    qCInfo(lcSportUpload) << "sport upload waits for its user to log in again";
    {
        std::lock_guard lock(m_mutex);
        // Loaded before the append, because storing writes the whole list and would otherwise
        // overwrite saved entries not yet read.
        loadWaitingTasks();
        m_waitingTasks.append({record, owner});
        storeWaitingTasks();
    }
    // The upload just put aside is not taken up again at once: startNextTask requeues those of the
    // current login, and this one belongs to another.
    startNextTask();
}

HQHTTPRequestOperationManager &SportUploadManager::kmlOperationManager()
{
    // A change of the server environment takes effect with the next upload.
    const QString base = ServerEnvironment::baseUrl();
    if (!m_kmlOperationManager || m_managerBaseUrl != base) {
        delete m_kmlOperationManager.data();
        HttpResponseSerializer serializer;
        serializer.acceptableContentTypes = {QStringLiteral("text/plain"), QStringLiteral("text/html"),
                                             QStringLiteral("text/json")};
        m_kmlOperationManager = new HQHTTPRequestOperationManager(QUrl(base), 1, serializer, this);
        HttpClientEngine::applyUploadClocks(*m_kmlOperationManager);
        m_managerBaseUrl = base;
    }
    return *m_kmlOperationManager;
}

void SportUploadManager::send(const KorvaTrackInfoPtr &record, qint64 owner, const QString &zipPath)
{
    // A stop between storing the id and forgetting the post leaves a mark that no longer counts.
    if (record->sportId() != 0)
        unansweredSportPosts().answered(record->storeID());
    // A record that has an id, or no unanswered post, is posted directly. Any other may already be
    // on the server, so the owner's records there are searched first: a match stores its id, a
    // known absence posts, and an unknown result fails.
    if (record->sportId() != 0 || !unansweredSportPosts().firstSent(record->storeID())) {
        post(record, owner, zipPath);
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    ArrivedSportLookup::find(record, owner, [this, alive, record, owner, zipPath](std::optional<qint64> sportId, bool known) {
        if (!alive.lock()) {
            QFile::remove(zipPath);
            return;
        }
        if (sportId) {
            QFile::remove(zipPath);
            qCInfo(lcSportUpload) << "an unanswered post of a sport record had arrived";
            std::ignore = bind(record, owner, *sportId); // a refusal is reported to the delegate
            return;
        }
        if (!known) {
            // Posting blind might make a second copy; a later run looks again.
            QFile::remove(zipPath);
            fail(record, KRError::networkError());
            return;
        }
        post(record, owner, zipPath);
    });
}

// Stores the server's id with the record and ends the task either way, through finished or through
// fail. Callers therefore have nothing left to do, whatever is returned.
bool SportUploadManager::bind(const KorvaTrackInfoPtr &record, qint64 owner, qint64 sportId)
{
    // Kept so that a refused save can put the record in memory back as it was.
    const qint64 creator = record->createrId();
    const qint64 previousId = record->sportId();
    const qint8 mark = record->sportsBackUpMarkStatus();
    // The request went up under the owner's login, whoever is logged in now.
    record->setCreaterId(owner);
    record->setSportId(sportId);
    record->setSportsBackUpMarkStatus(qint8(SportBackupState::BackedUp));
    auto store = TrackDataManager::manager();
    if (!store || !store->saveTrackRecord(record)) {
        // The record stays as the store has it; its post stays remembered, so the next run
        // finds the server's copy instead of posting a second one.
        record->setCreaterId(creator);
        record->setSportId(previousId);
        record->setSportsBackUpMarkStatus(mark);
        qCWarning(lcSportUpload) << "the server's sport id could not be stored";
        fail(record, KRError(-1, QStringLiteral("not stored")));
        return false;
    }
    // Only now is the id on disk: the post needs remembering no more.
    unansweredSportPosts().answered(record->storeID());
    finished(record);
    return true;
}

void SportUploadManager::post(const KorvaTrackInfoPtr &record, qint64 owner, const QString &zipPath)
{
    QFile zip(zipPath);
    const QByteArray bytes = zip.open(QIODevice::ReadOnly) ? zip.readAll() : QByteArray();
    zip.close();
    // Checked before the post is marked, so a file that cannot be read leaves no mark behind.
    if (bytes.isEmpty()) {
        QFile::remove(zipPath);
        fail(record, std::nullopt);
        return;
    }
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    parameters.insert(QStringLiteral("cmdVer"), QStringLiteral("2"));
    // A new record sends 0; one uploaded before names its existing id.
    parameters.insert(QStringLiteral("sportId"), record->sportId());
    const QString fileName = QFileInfo(zipPath).fileName();
    // The type is judged by the file's extension alone, without reading its content.
    QString mime = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name();
    if (mime.isEmpty() || mime == QLatin1String("application/octet-stream") || mime == QLatin1String("text/plain"))
        mime = QStringLiteral("application/octet-stream");
    std::weak_ptr<bool> alive = m_alive;
    // Not posted when the record of the post cannot be kept: a lost answer would post it twice.
    if (record->sportId() == 0 && !unansweredSportPosts().sent(record->storeID())) {
        QFile::remove(zipPath);
        fail(record, std::nullopt);
        return;
    }
    const HttpOperationPtr request = kmlOperationManager().POST(
        QStringLiteral("uploadSportRecord"), parameters, bytes, QStringLiteral("Filedata"), fileName, mime,
        [this, alive, record, owner, zipPath](HQHTTPRequestOperation &, const QVariant &response) {
            // The zip and the mark are settled before the test for the manager, because both
            // outlive it: the file would stay on disk, and the mark would cause a needless search.
            QFile::remove(zipPath);
            KRError error;
            const std::optional<qint64> sportId = acceptedSportId(response, &error);
            // A reply without an id made no record; one with an id is forgotten only once
            // the id is stored.
            if (!sportId && replyWasRead(response))
                unansweredSportPosts().answered(record->storeID());
            if (!alive.lock())
                return;
            if (!sportId) {
                qCInfo(lcSportUpload).noquote() << "上传失败:" << error.message();
                fail(record, error);
                return;
            }
            qCInfo(lcSportUpload).noquote() << "上传成功, sportId:" << *sportId;
            std::ignore = bind(record, owner, *sportId); // a refusal is reported to the delegate
        },
        [this, alive, record, owner, zipPath](HQHTTPRequestOperation &operation, const QString &errorText) {
            QFile::remove(zipPath);
            // Without a readable reply, as after a broken connection, the mark stays, and the next
            // attempt searches the server before posting.
            if (replyWasRead(operation.responseObject()))
                unansweredSportPosts().answered(record->storeID());
            if (!alive.lock())
                return;
            qCInfo(lcSportUpload) << "上传失败";
            // Ended by the owner's logout: it goes up again at their next login.
            if (SportAccount::loggedInUserId() != owner) {
                wait(record, owner);
                return;
            }
            // A status of 0 means that no HTTP answer came, and -1 is reported in its place.
            fail(record, KRError(operation.statusCode() ? operation.statusCode() : -1, errorText));
        });
    // Kept for cancelAllTasks, which reads it under the same lock.
    std::lock_guard lock(m_mutex);
    m_kmlRequest = request;
}

// The delegate is told while the record is still the current task; startNextTask then clears it.
// The record is not queued again here, so another attempt needs a new uploadSportData call.
void SportUploadManager::fail(const KorvaTrackInfoPtr &record, const std::optional<KRError> &error)
{
    if (SportUploadManagerDelegate *listener = delegate())
        listener->didFailTask(*this, record, error);
    startNextTask();
}

void SportUploadManager::finished(const KorvaTrackInfoPtr &record)
{
    // As in fail, the delegate hears of the result before the next record starts.
    if (SportUploadManagerDelegate *listener = delegate())
        listener->didFinishedTask(*this, record);
    startNextTask();
}
