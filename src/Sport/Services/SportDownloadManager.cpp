/*
 * Fetches a sport record's archive from the server, unpacks its track and hands the parsed track
 * to the delegate. A request reserves its id in m_tasks, and the transfer starts on the main
 * thread. When it ends, transferEnded drops the id and passes the file to a one-thread queue,
 * which unpacks and parses it. Success reaches the delegate on the main thread, while a failure to
 * unpack or parse is reported from the queue's thread. m_mutex guards m_tasks, and work posted for
 * later checks a weak copy of m_alive before it touches the manager.
 */
#include "Sport/Services/SportDownloadManager.h"

#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/MutableDictionaryHttp.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Zip.h"
#include "Sport/Services/SportDeletedRecords.h"
#include "Sport/Services/SportHelper.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/FileFormats/RouteParser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include "Platform/Network/TransportPool.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <cmath>

Q_LOGGING_CATEGORY(lcSportDownload, "pendari.sport.download")

namespace {

constexpr double kTransferTimeout = 60;  // s without data before a transfer is given up
// 64 MiB, or 67108864 bytes, used below for a single entry and for the whole archive alike.
constexpr qint64 kMaxTrackFileBytes = qint64(64) << 20;

} // namespace

SportDownloadManager::SportDownloadManager()
    : m_sessionManager(new platform::TransportPool(DownloadCap::trackArchive().bytes(), this))
{
    // One thread, so archives are unpacked and parsed one after another.
    m_operationQueue.setMaxThreadCount(1);
    m_reader = [](const QString &path) { return RouteParser::loadRouteFromFilePath(path); };
}

SportDownloadManager::~SportDownloadManager()
{
    // Reset before the wait, so jobs still queued return at once. The job already running is
    // waited for, because it uses members of this object.
    m_alive.reset();
    m_operationQueue.waitForDone();
}

QString SportDownloadManager::archivePathForSportId(qint64 sportId)
{
    return QStringLiteral("%1/%2.zip").arg(LocalFileManager::importCacheFolderUrl()).arg(sportId);
}

// For id 42 the archive is "42.zip" and the folder beside it "42zip", without the dot.
// trackFileDownloadToPath builds the same name from the archive's path, so the two must change
// together.
QString SportDownloadManager::unpackFolderForSportId(qint64 sportId)
{
    return QStringLiteral("%1/%2zip").arg(QFileInfo(archivePathForSportId(sportId)).absolutePath()).arg(sportId);
}

// An entry is null between the request and the start of its transfer, so callers must check each
// pointer.
QList<QPointer<HttpDownloadTask>> SportDownloadManager::tasks() const
{
    std::lock_guard lock(m_mutex);
    return m_tasks.values();
}

// True from the request until the transfer ends; it is false again while the archive is being
// unpacked.
bool SportDownloadManager::isDownloading(qint64 sportId) const
{
    std::lock_guard lock(m_mutex);
    return m_tasks.contains(sportId);
}

void SportDownloadManager::downloadSportDataWithId(qint64 sportId)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_tasks.contains(sportId))
            return; // one transfer per id; a duplicate request gets no callback of its own
        // The empty entry holds the place until startDownload has a task, so a second request
        // arriving meanwhile is turned away.
        m_tasks.insert(sportId, nullptr);
    }
    std::weak_ptr<bool> alive = m_alive;
    // The task becomes a child of this object, and Qt wants parent and child in the same thread.
    platform::Dispatch::runOnMain([this, alive, sportId] {
        if (alive.lock())
            startDownload(sportId);
    });
}

void SportDownloadManager::startDownload(qint64 sportId)
{
    if (SportDeletedRecords::contains(sportId)) {
        // Deleted here and not yet gone from the server: it must not come back.
        qCInfo(lcSportDownload).noquote() << QStringLiteral("sport %1 was deleted on this device").arg(sportId);
        // Ending it the usual way frees the reserved id and tells the delegate of the failure; the
        // empty text only keeps out a second log line.
        transferEnded(sportId, false, QString());
        return;
    }
    QVariantMap parameters;
    MutableDictionaryHttp::addPublicParameters(parameters);
    MutableDictionaryHttp::addAuthParameters(parameters);
    parameters.insert(QStringLiteral("sportId"), QString::number(sportId));
    parameters.insert(QStringLiteral("cmdVer"), QStringLiteral("2"));
    const QString base = platform::UserDefaults::standardUserDefaults().stringForKey(kBaseUrlSetting);
    const QUrl url(QStringLiteral("%1%2?%3").arg(base, QStringLiteral("downloadSportRecord"),
                                                 HttpClientEngine::queryStringFromParameters(parameters)));
    if (!url.isValid())
        qCWarning(lcSportDownload).noquote() << "the sport record address is not valid:" << url.path(); // the query holds the session code

    auto *task = new HttpDownloadTask(url, archivePathForSportId(sportId), DownloadCap::trackArchive(), kTransferTimeout,
                                      this);
    task->setObjectName(QString::number(sportId)); // the task's description is its sport id
    task->setDeadline(HttpClientEngine::kDownloadDeadline);
    QPointer<HttpDownloadTask> guarded(task);
    // The block is called by the task itself, so the task is released with deleteLater and not
    // deleted while its own code may still be running.
    task->setCompletionBlock([this, guarded, sportId](bool success) {
        transferEnded(sportId, success, guarded ? guarded->errorString() : QString());
        if (guarded)
            guarded->deleteLater();
    });
    {
        // Replaces the empty entry before the start, so cancelAllTask can reach the task as soon
        // as it runs.
        std::lock_guard lock(m_mutex);
        m_tasks.insert(sportId, task);
    }
    task->start(*m_sessionManager);
}

void SportDownloadManager::cancelAllTask()
{
    // Copied so that the lock is free again when transferEnded takes it for each id.
    QList<std::pair<qint64, QPointer<HttpDownloadTask>>> running;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_tasks.cbegin(); it != m_tasks.cend(); ++it)
            running.append({it.key(), it.value()});
    }
    std::weak_ptr<bool> alive = m_alive;
    for (const auto &[sportId, task] : running) {
        if (task)
            task->cancel(); // a cancelled task reports nothing itself
        platform::Dispatch::runOnMain([this, alive, sportId, task] {
            if (!alive.lock())
                return;
            if (task)
                task->deleteLater();
            qCInfo(lcSportDownload).noquote() << QStringLiteral("error %1").arg(QStringLiteral("cancelled"));
            transferEnded(sportId, false, QStringLiteral("cancelled"));
        });
    }
}

void SportDownloadManager::transferEnded(qint64 sportId, bool success, const QString &error)
{
    {
        std::lock_guard lock(m_mutex);
        // Removing the id decides which end counts: the first caller goes on and a later one
        // returns, so the delegate does not hear of one transfer twice.
        if (!m_tasks.remove(sportId))
            return; // already ended (a cancel racing a finish)
    }
    const QString path = archivePathForSportId(sportId);
    if (!success) {
        if (!error.isEmpty())
            qCInfo(lcSportDownload).noquote() << QStringLiteral("error %1").arg(error);
        reportFailure(sportId);
        return;
    }
    // A transfer that reports success but left no file counts as failed.
    if (!QFile::exists(path)) {
        reportFailure(sportId);
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    // Unpacking and parsing a large track would block the main thread.
    m_operationQueue.start([this, alive, path, sportId] {
        if (alive.lock())
            trackFileDownloadToPath(path, sportId);
    });
}

void SportDownloadManager::reportFailure(qint64 sportId)
{
    qCInfo(lcSportDownload).noquote() << QStringLiteral("download sport with id %1 FAILED").arg(sportId);
    if (auto delegate = m_delegate.lock())
        delegate->didFailSportId(this, sportId);
}

void SportDownloadManager::trackFileDownloadToPath(const QString &path, qint64 sportId)
{
    const QString folder = QStringLiteral("%1/%2zip").arg(QFileInfo(path).absolutePath()).arg(sportId);
    // Called on the queue's thread, so the delegate's didFailSportId must not assume the main
    // thread.
    auto fail = [this, sportId](const QString &why) {
        qCWarning(lcSportDownload).noquote() << why;
        if (auto delegate = m_delegate.lock())
            delegate->didFailSportId(this, sportId);
    };
    QString error;
    // The archive must open before the old folder is cleared.
    if (!platform::Zip::list(path, &error))
        return fail(QStringLiteral("无法打开压缩文件"));
    // A folder left by an earlier download must not lend its track to this one.
    QDir(folder).removeRecursively();
    platform::ZipExtractOptions options;
    // The name must match in full: "kml" is accepted, "track.kml" or "a/kml" is not.
    options.accept = [](const QString &entry) { return entry == QLatin1String("kml"); };
    options.maxTotalBytes = kMaxTrackFileBytes;
    options.maxEntryBytes = kMaxTrackFileBytes;
    const platform::ZipExtractResult unpacked = platform::Zip::extract(path, folder, options);
    if (!unpacked.ok)
        return fail(QStringLiteral("解压失败 %1").arg(unpacked.error));
    qCInfo(lcSportDownload).noquote() << QStringLiteral("解压完成 sportId = %1").arg(sportId);

    const QString trackFile = folder + QStringLiteral("/kml");
    // A missing file, an unset reader and an unreadable track all end as null and share the
    // failure below.
    const KorvaTrackDataPtr track = QFile::exists(trackFile) && m_reader ? m_reader(trackFile) : nullptr;
    if (!track || !track->trackInfo())
        return fail(QStringLiteral("sport record %1 holds no readable track").arg(sportId));
    track->updateTrackInfoWithDataStatistics();
    const KorvaTrackInfoPtr info = track->trackInfo();
    // A track that names no id takes the requested one; an id it already carries is kept.
    if (info->sportId() == 0)
        info->setSportId(sportId);
    // Calories the track already has are kept. Otherwise they come from the time in motion: 3600 s
    // from start to end with 600 s paused gives 3000 / 60 = 50 minutes.
    if (info->sportType() != 19 && info->caloriesExhausted() <= 0) {
        const double span = info->startTime().isValid() && info->endTime().isValid()
                                ? double(info->startTime().msecsTo(info->endTime())) / 1000.0
                                : 0;
        const double minutes = std::fabs(span - info->pausedTime()) / 60.0;
        info->setCaloriesExhausted(SportHelper::caculateCaloriesBySportType(info->sportType(), info->avgSpeed() * 3.6,
                                                                            minutes, info->isSimulationData()));
    }
    std::weak_ptr<bool> alive = m_alive;
    // The lambda holds the track itself, so it lives until the delegate has it, even though this
    // job has ended by then.
    platform::Dispatch::asyncOnMain([this, alive, track] {
        if (!alive.lock())
            return;
        if (auto delegate = m_delegate.lock())
            delegate->didDownloadTrack(this, track);
    });
}
