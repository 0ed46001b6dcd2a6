/*
 * Keeps the state, counts and archive of one offline map task and makes the tile tasks the queue
 * fetches. Subclasses choose the tiles and call taskForTile, which either counts a file that is
 * already there or returns a new task and remembers it as current. The queue reports back through
 * mapDownloadTaskSuccess and mapDownloadTaskFailed, and a failure or pause sets a mark that makes
 * takeResumedTask hand out the same tile again. State changes go through setState, which also
 * tells observers and has the provider saved.
 */
#include "Map/Services/Offline/MapDownloadTaskProvider.h"

#include "Core/Setting/SettingManager.h"
#include "Map/Services/Offline/MapAreaDownloadTaskProvider.h"
#include "Map/Services/Offline/MapDownloader.h"
#include "Map/Services/Offline/MapTrackDownloadTaskProvider.h"
#include "Map/Services/Offline/MapTracklineDownloadTaskProvider.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Map/Services/Tiles/KRTileOverlay.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>

#include <limits>

Q_LOGGING_CATEGORY(lcOfflineTasks, "pendari.offline.tasks")

namespace {
QMutex &idMutex()
{
    // Created on first use, so it is ready even for a call made during static initialization.
    static QMutex mutex;
    return mutex;
}

QVariantList toVariantList(const QList<int> &levels)
{
    QVariantList list;
    for (int level : levels)
        list.append(level);
    return list;
}

QList<int> toIntList(const QVariant &value)
{
    QList<int> levels;
    for (const QVariant &level : value.toList())
        levels.append(level.toInt());
    return levels;
}
} // namespace

MapDownloadTaskProvider::MapDownloadTaskProvider()
    : m_id(getNewID())
{
}

MapDownloadTaskProvider::~MapDownloadTaskProvider() = default;

qint64 MapDownloadTaskProvider::getNewID()
{
    // The lock spans reading and writing, otherwise two threads could read the same last id and
    // both return it.
    QMutexLocker lock(&idMutex());
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const qint64 next = defaults.integerForKey(kLastIdKey) + 1;
    defaults.setInteger(next, kLastIdKey);
    return next;
}

QString MapDownloadTaskProvider::relativeFilePathForTile(const KRMapTile &tile, const KRMapSource &source)
{
    // The full path serves only as a check here: when it is empty the tile has no usable place on
    // disk, and the relative path is empty too.
    const QString full = KRTileOverlay::offlineFilePathForTile(tile, source);
    if (full.isEmpty())
        return {};
    return QStringLiteral("%1/%2/%3/%4.png").arg(mapDataFolderForMapType(source)).arg(tile.zoomLevel()).arg(tile.x()).arg(tile.y());
}

QString MapDownloadTaskProvider::fullFilePathForTile(const KRMapTile &tile, const KRMapSource &source)
{
    return KRTileOverlay::offlineFilePathForTile(tile, source);
}

void MapDownloadTaskProvider::setState(quint64 state)
{
    const quint64 old = m_state;
    m_state = state;
    // The interrupted tile must be offered again after a stop, or the walk would go on behind it
    // and leave a gap. The mark is set even when the state was the same before.
    if (state == PausedByUser || state == Failed || state == PausedByApp)
        m_resumeFromCurrentTask = true;
    if (state == Finished) {
        m_progress = 1.0f;
        // The total was an estimate until now; at the end the count of stored tiles replaces it,
        // so both figures agree.
        setTotalTiles(m_downloadedTilesCount);
    }
    if (state != old) {
        platform::NotificationCenter::defaultCenter().post(kMapDownloadTaskProviderStateDidChangedNote, this);
        // The check keeps a state change from creating the downloader. shared_from_this requires
        // that a shared_ptr already owns this provider.
        if (platform::Shared<MapDownloader>::exists())
            MapDownloader::sharedInstance().updateProviderOnDisk(shared_from_this());
    }
    // Iterates over a copy, since an observer may add or remove observers while it is called.
    const auto observers = m_stateObservers;
    for (const auto &entry : observers)
        entry.second(*this);
}

void MapDownloadTaskProvider::setDownloadedTilesCount(quint64 count)
{
    m_downloadedTilesCount = count;
    if (m_state == Finished) {
        m_progress = 1.0f;
        setTotalTiles(count);
        return;
    }
    const quint64 total = totalTiles();
    // A total of 0 gives infinity instead of a division by zero and so takes the branch that
    // raises the total.
    const double ratio = total == 0 ? std::numeric_limits<double>::infinity() : double(count) / double(total);
    if (ratio > 1.0) {
        // More tiles than estimated: the total grows so that progress stays just below done until
        // the state is Finished. With 100 tiles counted against a total of 99, the total becomes
        // 101 and progress 0.99.
        setTotalTiles(quint64(double(count) / 0.99));
        m_progress = 0.99f;
    } else {
        m_progress = float(ratio);
    }
}

quint64 MapDownloadTaskProvider::addStateObserver(StateObserver observer)
{
    // Tokens start at 1 and count up, so the token of a removed observer is not handed out again.
    const quint64 token = m_nextObserver++;
    m_stateObservers.append({token, std::move(observer)});
    return token;
}

void MapDownloadTaskProvider::removeStateObserver(quint64 token)
{
    // A token that is not registered removes nothing.
    m_stateObservers.removeIf([token](const auto &entry) { return entry.first == token; });
}

platform::MapRect MapDownloadTaskProvider::mapRect() const
{
    // An origin at infinity with no size stands for no area; kinds with a real extent override
    // this.
    const double inf = std::numeric_limits<double>::infinity();
    return platform::MapRectMake(inf, inf, 0, 0);
}

void MapDownloadTaskProvider::mapDownloadTaskSuccess(const MapDownloadTask &task)
{
    setDownloadedTilesCount(m_downloadedTilesCount + 1);
    // A negative size would wrap to a huge unsigned number, so it counts as 0.
    m_downloadFileSize += quint64(std::max<qint64>(task.fileSize(), 0));
}

void MapDownloadTaskProvider::mapDownloadTaskFailed(const MapDownloadTask &)
{
    // The counts stay as they are; the next call of takeResumedTask returns this tile again.
    m_resumeFromCurrentTask = true;
}

MapDownloadTaskPtr MapDownloadTaskProvider::takeResumedTask()
{
    if (!m_resumeFromCurrentTask)
        return nullptr;
    // The mark works once. Null can still come back when there is no current task, and the caller
    // then goes on with its normal walk.
    m_resumeFromCurrentTask = false;
    return m_currentTask;
}

MapDownloadTaskPtr MapDownloadTaskProvider::taskForTile(const KRMapTile &tile, bool addSize, bool logSkip)
{
    if (!m_mapType)
        return nullptr;
    const QString relative = relativeFilePathForTile(tile, *m_mapType);
    const QString full = fullFilePathForTile(tile, *m_mapType);
    if (relative.isEmpty() || full.isEmpty())
        return nullptr;
    const QFileInfo file(full);
    // A file on disk counts as a finished tile, whichever task stored it, so overlapping areas are
    // not fetched twice. The caller gets null and has to move on to its next tile.
    if (file.exists()) {
        setDownloadedTilesCount(m_downloadedTilesCount + 1);
        if (addSize)
            m_downloadFileSize += quint64(std::max<qint64>(file.size(), 0));
        if (logSkip)
            qCDebug(lcOfflineTasks, "{%d,%d,%d} SKIPED (%s)", int(tile.zoomLevel()), int(tile.x()), int(tile.y()),
                    qPrintable(full));
        return nullptr;
    }
    auto task = std::make_shared<MapDownloadTask>();
    task->setUrl(QUrl(KRMapTile::urlForTileAtZoomLevel(tile.zoomLevel(), tile.x(), tile.y(), *m_mapType)));
    task->setSavePath(relative);
    // Links both ways: the provider remembers the task for a resume, and the task can find its
    // provider when the download ends.
    attachCurrentTask(task);
    return task;
}

void MapDownloadTaskProvider::attachCurrentTask(const MapDownloadTaskPtr &task)
{
    // Null clears the current task.
    m_currentTask = task;
    if (task)
        task->setProvider(shared_from_this());
}

QVariantMap MapDownloadTaskProvider::encode() const
{
    QVariantMap archive{
        {QStringLiteral("kind"), kind()},
        {QStringLiteral("ID"), m_id},
        {QStringLiteral("name"), m_name},
        {QStringLiteral("progress"), double(m_progress)},
        {QStringLiteral("state"), m_state},
        {QStringLiteral("zoomLevels"), toVariantList(m_zoomLevels)},
        {QStringLiteral("totalTiles"), totalTiles()},
        {QStringLiteral("downloadedTilesCount"), m_downloadedTilesCount},
        {QStringLiteral("downloadFileSize"), m_downloadFileSize},
        {QStringLiteral("mapSourceId"), m_mapType ? m_mapType->uuid() : QString()},
    };
    if (m_createdDate.isValid())
        archive.insert(QStringLiteral("createdDate"), m_createdDate);
    if (m_currentTask)
        archive.insert(QStringLiteral("currentTask"), m_currentTask->encode());
    // Runs last, with the shared entries already in the map, so a subclass must not reuse their
    // keys for its own values.
    encodeKind(archive);
    return archive;
}

void MapDownloadTaskProvider::decodeBase(const QVariantMap &archive)
{
    m_id = archive.value(QStringLiteral("ID")).toLongLong();
    m_name = archive.value(QStringLiteral("name")).toString();
    m_createdDate = archive.value(QStringLiteral("createdDate")).toDateTime();
    m_progress = archive.value(QStringLiteral("progress")).toFloat();
    // Written directly instead of through setState, which would post a note and save the provider
    // again while it is being restored. A task archived as Downloading comes back runnable.
    m_state = archive.value(QStringLiteral("state")).toULongLong();
    m_zoomLevels = toIntList(archive.value(QStringLiteral("zoomLevels")));
    setTotalTiles(archive.value(QStringLiteral("totalTiles")).toULongLong());
    m_downloadedTilesCount = archive.value(QStringLiteral("downloadedTilesCount")).toULongLong();
    m_downloadFileSize = archive.value(QStringLiteral("downloadFileSize")).toULongLong();
    const QString sourceId = archive.value(QStringLiteral("mapSourceId")).toString();
    // Without an id the source stays null, and the queue marks such a task as failed when its turn
    // comes.
    if (!sourceId.isEmpty())
        m_mapType = KRMapSourceManager::defaultManager().getMapSourceWithId(sourceId);
    m_currentTask = MapDownloadTask::decode(archive.value(QStringLiteral("currentTask")).toMap());
}

MapDownloadTaskProviderPtr MapDownloadTaskProvider::decode(const QVariantMap &archive)
{
    const QString kind = archive.value(QStringLiteral("kind")).toString();
    MapDownloadTaskProviderPtr provider;
    // The strings must match what kind() of each subclass returns, since encode stores that value.
    // The emptyForArchive objects are filled below, first the shared fields, then those of the
    // kind.
    if (kind == u"area")
        provider = MapAreaDownloadTaskProvider::emptyForArchive();
    else if (kind == u"trackline")
        provider = MapTracklineDownloadTaskProvider::emptyForArchive();
    else if (kind == u"track")
        provider = MapTrackDownloadTaskProvider::emptyForArchive();
    else
        return nullptr;
    provider->decodeBase(archive);
    provider->decodeKind(archive);
    // decodeBase restores the task without its back link; it is set here, where the owning
    // shared_ptr is at hand.
    if (provider->m_currentTask)
        provider->m_currentTask->setProvider(provider);
    return provider;
}
