/*
 * Keeps the state of one cloud track download and moves it to and from disk. A task starts from
 * track info with an estimated file count; when the track itself arrives, setTrackData() archives
 * it, lists the attachments to fetch and replaces the estimate. finishDownloadForFile() then
 * shortens that list file by file, and finishTask() deletes both archives. encode() and decode()
 * carry the task's own fields through a restart, and decode() works out the progress again from
 * the archives.
 */
#include "Tracks/Services/Backup/DownloadTrackTaskInfo.h"

#include "Core/Network/NetworkSession.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Localization.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QDir>
#include <QFile>

namespace {

// Creates the folder on demand; mkpath() leaves an existing one as it is.
QString generatedFolder()
{
    const QString folder = QDir(LocalFileManager::documentDirectory()).filePath(QStringLiteral("generatedFiles"));
    QDir().mkpath(folder);
    return folder;
}

} // namespace

// A null info still gives a task, with its fields at their defaults.
DownloadTrackTaskInfoPtr DownloadTrackTaskInfo::initWithTrackInfo(const KorvaTrackInfoPtr &info, bool withAttachmentFiles)
{
    auto task = std::make_shared<DownloadTrackTaskInfo>();
    task->setupWithTrackInfo(info);
    task->m_needDownloadAttachement = withAttachmentFiles;
    return task;
}

DownloadTrackTaskInfoPtr DownloadTrackTaskInfo::initWithTrackData(const KorvaTrackDataPtr &data, bool withAttachmentFiles)
{
    if (!data || !data->trackInfo())
        return nullptr;
    // The attachment flag has to be set before setTrackData(), which reads it to decide whether to
    // list files.
    auto task = initWithTrackInfo(data->trackInfo(), withAttachmentFiles);
    task->setTrackData(data);
    return task;
}

void DownloadTrackTaskInfo::setupWithTrackInfo(const KorvaTrackInfoPtr &info)
{
    if (!info)
        return;
    m_trackName = info->trackName();
    m_startName = info->startPosName();
    m_endName = info->endPosName();
    m_distance = float(info->totalMileage());
    m_markPointCount = qint32(info->markPointCount());
    m_startTime = info->startTime();
    m_endTime = info->endTime();
    m_trackType = info->trackType();
    m_createId = info->createrId();
    m_trackId = info->trackId();
    // Must follow the mark point count, from which the total is estimated. At this point nothing
    // counts as downloaded.
    m_unloadFileCount = totalFilesToDownload();
}

// The exact total once it is known, else an estimate of one file per mark point plus the track
// itself: 3 mark points give 4. A negative count is taken as 0, so the result is at least 1.
quint64 DownloadTrackTaskInfo::totalFilesToDownload() const
{
    return m_totalFilesToDownload != 0 ? m_totalFilesToDownload : quint64(std::max(0, m_markPointCount)) + 1;
}

QString DownloadTrackTaskInfo::trackDataArchivePath() const
{
    // The name depends on the track id alone, so two tasks for the same track would share this
    // archive.
    return QDir(generatedFolder()).filePath(QStringLiteral("downloadingtrackData%1").arg(m_trackId));
}

QString DownloadTrackTaskInfo::pendingFilesArchivePath() const
{
    return QDir(generatedFolder()).filePath(QStringLiteral("downloadingtrackFiles%1").arg(m_trackId));
}

bool DownloadTrackTaskInfo::hasTrackData()
{
    return !m_trackData.expired() || QFile::exists(trackDataArchivePath());
}

// The task holds the track only weakly. A caller must keep the returned pointer while it works, or
// the next call decodes the archive again.
KorvaTrackDataPtr DownloadTrackTaskInfo::trackData()
{
    if (KorvaTrackDataPtr data = m_trackData.lock())
        return data;
    const std::optional<QVariant> archive = platform::KeyedArchiver::unarchiveObjectWithFile(trackDataArchivePath());
    if (!archive)
        return nullptr;
    KorvaTrackDataPtr data = KorvaTrackData::decode(archive->toMap());
    m_trackData = data;
    return data;
}

void DownloadTrackTaskInfo::setTrackData(const KorvaTrackDataPtr &data)
{
    // Null only drops the reference in memory; an archive already written stays, and trackData()
    // will read from it.
    m_trackData = data;
    if (!data)
        return;
    // The task's copy of the server's track, kept for a restart; without it the task downloads
    // the track again, so nothing of the user's is lost.
    std::ignore = platform::KeyedArchiver::archiveRootObject(data->encode(), trackDataArchivePath());
    if (!m_needDownloadAttachement)
        return;
    QList<KorvaFileInfoPtr> files;
    for (const TrackPointDataPtr &mark : data->placeMarks()) {
        const std::optional<QVariantMap> archive = mark ? mark->fileInfo() : std::nullopt;
        const KorvaFileInfoPtr file = archive ? KorvaFileInfo::fromArchive(*archive) : nullptr;
        // Marks without a file or with no positive file id are left out, so they don't count in
        // the total either.
        if (file && file->fileID() > 0)
            files.append(file);
    }
    // The extra one is the track, which has already arrived. With 5 marks of which 2 have files,
    // the total is 3 and 2 are pending, so downloadedFilesCount() gives 1.
    m_totalFilesToDownload = quint64(files.size()) + 1;
    setPendingFiles(files);
}

// Reading also has an effect: it sets the count of files still to fetch. With no archive the list
// is empty and the count becomes 0.
QList<KorvaFileInfoPtr> DownloadTrackTaskInfo::pendingFiles()
{
    QList<KorvaFileInfoPtr> files;
    const std::optional<QVariant> archive = platform::KeyedArchiver::unarchiveObjectWithFile(pendingFilesArchivePath());
    if (archive)
        for (const QVariant &entry : archive->toList())
            if (KorvaFileInfoPtr file = KorvaFileInfo::fromArchive(entry))
                files.append(file);
    m_unloadFileCount = quint64(files.size());
    return files;
}

void DownloadTrackTaskInfo::setPendingFiles(const QList<KorvaFileInfoPtr> &files)
{
    // An empty list is stored as no file at all, which pendingFiles() reads back as empty.
    if (files.isEmpty()) {
        QFile::remove(pendingFilesArchivePath());
    } else {
        QVariantList list;
        for (const KorvaFileInfoPtr &file : files)
            list.append(file->encode());
        // Files still to fetch after a restart; an older list only fetches some again.
        std::ignore = platform::KeyedArchiver::archiveRootObject(list, pendingFilesArchivePath());
    }
    m_unloadFileCount = quint64(files.size());
}

// Reads the list from disk and writes it back, so the count stays in step with the archive. `file`
// must not be null.
void DownloadTrackTaskInfo::finishDownloadForFile(const KorvaFileInfoPtr &file)
{
    QList<KorvaFileInfoPtr> files = pendingFiles();
    for (qsizetype i = 0; i < files.size(); ++i) {
        // Type and id must both match; a file with the same id but another type stays pending.
        if (files.at(i)->fileType() == file->fileType() && files.at(i)->fileID() == file->fileID()) {
            files.removeAt(i);
            break;
        }
    }
    setPendingFiles(files);
}

void DownloadTrackTaskInfo::cancelTransfer()
{
    // The member is cleared before cancel() is called, so anything cancel() triggers finds no
    // running transfer on the task.
    if (QPointer<HttpDownloadTask> running = std::exchange(m_downloadTask, nullptr))
        running->cancel();
}

// Both archives stay, so the task can go on from the files already fetched.
void DownloadTrackTaskInfo::pauseTask()
{
    cancelTransfer();
    m_taskStatus = Paused;
}

void DownloadTrackTaskInfo::finishTask()
{
    // The transfer is stopped before the archives it works towards are deleted.
    cancelTransfer();
    QFile::remove(trackDataArchivePath());
    QFile::remove(pendingFilesArchivePath());
    m_unloadFileCount = 0;
    m_taskStatus = Finished;
}

QString DownloadTrackTaskInfo::downloadToDirectoryUrl()
{
    if (!m_downloadToDirectoryUrl.isEmpty())
        return m_downloadToDirectoryUrl;
    // A track of the user's own gets an empty result, which is not remembered.
    if (m_createId == NetworkSession::current().currentUserId())
        return {};
    auto store = TrackDataManager::manager();
    const KRDirectoryPtr top = store ? store->trackTopDirectory() : nullptr;
    if (!top)
        return {};
    const QString name = KRLocalizedString(QStringLiteral("下载的他人轨迹"));
    // An existing folder of that name is used again; one is created only when none is found.
    KRDirectoryPtr folder = store->directoryForName(name, top);
    if (!folder)
        folder = store->createDirectoryWithName(name, top, false);
    // If the folder could not be made, nothing is remembered and the next call tries again.
    if (folder)
        m_downloadToDirectoryUrl = folder->representUrl();
    return m_downloadToDirectoryUrl;
}

// Status and progress are left out, as decode() sets them anew. Empty texts and invalid dates are
// omitted and read back as empty or invalid. The total is stored raw, so a 0 stays 0 and the
// restored task goes on estimating.
QVariantMap DownloadTrackTaskInfo::encode() const
{
    QVariantMap archive;
    archive.insert(QStringLiteral("trackRemoteId"), m_trackId);
    if (!m_trackName.isEmpty())
        archive.insert(QStringLiteral("trackName"), m_trackName);
    archive.insert(QStringLiteral("withAttachment"), m_needDownloadAttachement);
    if (!m_startName.isEmpty())
        archive.insert(QStringLiteral("startName"), m_startName);
    if (!m_endName.isEmpty())
        archive.insert(QStringLiteral("endName"), m_endName);
    archive.insert(QStringLiteral("distance"), m_distance);
    archive.insert(QStringLiteral("markPointCount"), m_markPointCount);
    if (m_startTime.isValid())
        archive.insert(QStringLiteral("startTime"), m_startTime);
    if (m_endTime.isValid())
        archive.insert(QStringLiteral("endTime"), m_endTime);
    if (!m_downloadToDirectoryUrl.isEmpty())
        archive.insert(QStringLiteral("downloadToDirectoryUrl"), m_downloadToDirectoryUrl);
    archive.insert(QStringLiteral("trackType"), qint32(m_trackType));
    // The stored lists spell the key this way.
    archive.insert(QStringLiteral("otalFilesToDownload"), m_totalFilesToDownload);
    archive.insert(QStringLiteral("createId"), m_createId);
    if (!m_replacesStoreId.isEmpty())
        archive.insert(QStringLiteral("replacesStoreID"), m_replacesStoreId);
    return archive;
}

DownloadTrackTaskInfoPtr DownloadTrackTaskInfo::decode(const QVariantMap &archive)
{
    auto task = std::make_shared<DownloadTrackTaskInfo>();
    task->m_trackId = archive.value(QStringLiteral("trackRemoteId")).toLongLong();
    task->m_trackName = archive.value(QStringLiteral("trackName")).toString();
    // Both are required: the id names the archive files, and encode() leaves out an empty name.
    if (task->m_trackId == 0 || task->m_trackName.isEmpty())
        return nullptr;
    task->m_needDownloadAttachement = archive.value(QStringLiteral("withAttachment")).toBool();
    task->m_startName = archive.value(QStringLiteral("startName")).toString();
    task->m_endName = archive.value(QStringLiteral("endName")).toString();
    task->m_distance = archive.value(QStringLiteral("distance")).toFloat();
    task->m_markPointCount = archive.value(QStringLiteral("markPointCount")).toInt();
    task->m_startTime = archive.value(QStringLiteral("startTime")).toDateTime();
    task->m_endTime = archive.value(QStringLiteral("endTime")).toDateTime();
    task->m_downloadToDirectoryUrl = archive.value(QStringLiteral("downloadToDirectoryUrl")).toString();
    task->m_trackType = qint8(archive.value(QStringLiteral("trackType")).toInt());
    task->m_totalFilesToDownload = archive.value(QStringLiteral("otalFilesToDownload")).toULongLong();
    task->m_createId = archive.value(QStringLiteral("createId")).toLongLong();
    task->m_replacesStoreId = archive.value(QStringLiteral("replacesStoreID")).toString();
    // A task that was paused or had failed comes back as waiting too.
    task->m_taskStatus = Waiting;
    // The archive shows that the track has arrived, so only the listed attachments remain. Without
    // it the whole total is still to fetch and the progress is 0.
    if (QFile::exists(task->trackDataArchivePath()))
        task->pendingFiles(); // sets the count of files still to fetch
    else
        task->m_unloadFileCount = task->totalFilesToDownload();
    // Comes after the count is set, because downloadedFilesCount() depends on it: a total of 4
    // with 1 file pending gives 3 / 4 = 0.75.
    const quint64 total = task->totalFilesToDownload();
    task->m_progress = total > 0 ? float(task->downloadedFilesCount()) / float(total) : 0.0f;
    return task;
}
