/*
 * Works out what one track upload has to send, how far it has got and what is kept of it on disk.
 * taskFromTrackData lists the attachments without a server id and fixes the totals that the
 * progress methods divide by. The KML counts as one more file, so n attachments share n/(n+1) of
 * the progress by their bytes and the KML takes the rest. encode and decode carry the list, totals
 * and uploaded bytes across a restart, so their keys must stay in step.
 */
#include "Tracks/Services/Backup/TrackUploadTask.h"

#include "Core/Files/KorvaFileInfo.h"
#include "Core/Network/NetworkSession.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QDir>
#include <QFileInfo>

QString UploadFileInfo::filePath() const
{
    // Worked out from fileType at each call; encode keeps just the type and the name, so no folder
    // path is stored.
    return QDir(LocalFileManager::folderUrlForFileType(fileType)).filePath(filename);
}

QVariantMap UploadFileInfo::encode() const
{
    return {{QStringLiteral("filename"), filename},
            {QStringLiteral("fileType"), fileType},
            {QStringLiteral("tag"), tag},
            {QStringLiteral("fileSize"), fileSize}};
}

UploadFileInfo UploadFileInfo::decode(const QVariantMap &archive)
{
    UploadFileInfo file;
    file.filename = archive.value(QStringLiteral("filename")).toString();
    file.fileType = archive.value(QStringLiteral("fileType")).toInt();
    file.tag = archive.value(QStringLiteral("tag")).toLongLong();
    file.fileSize = archive.value(QStringLiteral("fileSize")).toULongLong();
    return file;
}

TrackUploadTaskPtr TrackUploadTask::taskFromTrackData(const KorvaTrackInfoPtr &info)
{
    if (!info)
        return nullptr;
    auto task = std::make_shared<TrackUploadTask>();
    task->trackLocalId = info->storeID();
    task->trackDetail = info;
    task->owner = NetworkSession::current().currentUserId();
    auto store = TrackDataManager::manager();
    // Without a store or marks the list stays empty and the task sends the KML alone, with
    // totalFilesCount 1.
    const TrackMarkListPtr marks = store ? store->placeMarksForTrack(info) : nullptr;
    if (marks) {
        for (const TrackPointDataPtr &mark : *marks) {
            const std::optional<QVariantMap> archive = mark->fileInfo();
            const KorvaFileInfoPtr file = archive ? KorvaFileInfo::fromArchive(*archive) : nullptr;
            // A file the server already has is not sent again.
            if (!file || file->fileID() != 0 || file->fileName().isEmpty() || file->filePath().isEmpty())
                continue;
            UploadFileInfo upload;
            upload.filename = file->fileName();
            upload.fileType = file->fileType();
            upload.fileSize = QFileInfo(file->filePath()).size();
            upload.tag = mark->pointNum();
            task->pendingFileList.append(upload);
            task->totalFileSize += upload.fileSize;
        }
    }
    task->totalFilesCount = quint64(task->pendingFileList.size()) + 1;
    return task;
}

void TrackUploadTask::didFinishUploadingFile(const UploadFileInfo &file)
{
    uploadedFileSize += file.fileSize;
    const quint64 denominator = totalFileSize * totalFilesCount;
    // Files of 300 and 100 bytes make totalFilesCount 3 and the denominator 400 * 3 = 1200. After
    // the first, progress is 300 * 2 / 1200 = 0.5; after both it is 800 / 1200, which leaves a
    // third for the KML. With no bytes to send the denominator is 0 and progress stays as it was.
    setProgress(denominator ? float(uploadedFileSize * (totalFilesCount - 1)) / float(denominator) : progress());
}

float TrackUploadTask::progressWithFileBytes(qint64 sent) const
{
    const quint64 denominator = totalFileSize * totalFilesCount;
    // progress() covers completed files, so sent counts the current file's bytes and not the
    // task's: 50 bytes into the second file of that example give 0.5 + 50 * 2 / 1200, about 0.58.
    return denominator ? progress() + float(sent) * float(totalFilesCount - 1) / float(denominator) : progress();
}

float TrackUploadTask::progressWithKmlBytes(qint64 sent, qint64 expected) const
{
    // An expected size of 0 or less counts as 1, which keeps the divisor above zero, and the cap
    // below holds the result at 1. With totalFilesCount 3, half the KML adds 1/6.
    const quint64 denominator = quint64(std::max<qint64>(expected, 1)) * totalFilesCount;
    return std::min(1.0f, progress() + float(sent) / float(denominator));
}

QVariantMap TrackUploadTask::encode() const
{
    QVariantMap archive = FileTransferTask::encode();
    QVariantList files;
    for (const UploadFileInfo &file : pendingFileList)
        files.append(file.encode());
    archive.insert(QStringLiteral("trackLocalId"), trackLocalId);
    archive.insert(QStringLiteral("pendingFileList"), files);
    archive.insert(QStringLiteral("totalFilesCount"), totalFilesCount);
    archive.insert(QStringLiteral("withAttachment"), withAttachment);
    archive.insert(QStringLiteral("isAutoTask"), isAutoTask);
    archive.insert(QStringLiteral("totalFileSize"), totalFileSize);
    archive.insert(QStringLiteral("uploadedFileSize"), uploadedFileSize);
    archive.insert(QStringLiteral("owner"), owner);
    return archive;
}

bool TrackUploadTask::decode(const QVariantMap &archive)
{
    if (!FileTransferTask::decode(archive))
        return false;
    pendingFileList.clear();
    for (const QVariant &entry : archive.value(QStringLiteral("pendingFileList")).toList())
        pendingFileList.append(UploadFileInfo::decode(entry.toMap()));
    totalFilesCount = archive.value(QStringLiteral("totalFilesCount")).toULongLong();
    withAttachment = archive.value(QStringLiteral("withAttachment")).toBool();
    isAutoTask = archive.value(QStringLiteral("isAutoTask")).toBool();
    totalFileSize = archive.value(QStringLiteral("totalFileSize")).toULongLong();
    uploadedFileSize = archive.value(QStringLiteral("uploadedFileSize")).toULongLong();
    owner = archive.value(QStringLiteral("owner")).toLongLong();
    // The task knows its track only while the track is still stored.
    auto store = TrackDataManager::manager();
    trackDetail = store ? store->trackFromURIRepresentation(archive.value(QStringLiteral("trackLocalId")).toString()) : nullptr;
    // When the track is gone the id is emptied too and decode still returns true, so users of the
    // task must expect a null trackDetail.
    trackLocalId = trackDetail ? trackDetail->storeID() : QString();
    // An archive without an owner reads as 0, and stays 0 if the track is gone as well.
    if (owner == 0 && trackDetail)
        owner = trackDetail->createrId();
    return true;
}
