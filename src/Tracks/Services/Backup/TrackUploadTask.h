#pragma once

#include "Core/Files/FileTransferTask.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QList>
#include <QString>

// One attachment file a track upload sends.
struct UploadFileInfo
{
    QString filename;
    qint32 fileType = 0;
    quint64 fileSize = 0;
    qint64 tag = 0; // point number of the mark point that owns the file

    // The folder of the file type joined with the file name.
    QString filePath() const;
    QVariantMap encode() const;
    static UploadFileInfo decode(const QVariantMap &archive);
};

// An upload of one local track: its attachments first, then the track as zipped KML.
class TrackUploadTask : public FileTransferTask
{
public:
    static constexpr quint64 kStateRunning = 1;
    static constexpr quint64 kStatePaused = 2;
    static constexpr quint64 kStateCancelled = 3;
    static constexpr quint64 kStateFinished = 6;
    static constexpr quint64 kStateHeld = 7;

    static std::shared_ptr<TrackUploadTask> taskFromTrackData(const KorvaTrackInfoPtr &info);

    QList<UploadFileInfo> pendingFileList;
    bool withAttachment = true;
    bool isAutoTask = false;
    QString trackLocalId;
    quint64 totalFileSize = 0;
    quint64 uploadedFileSize = 0;
    quint64 totalFilesCount = 1;
    KorvaTrackInfoPtr trackDetail;
    qint64 trackRemoteId = 0;
    // The user the upload was made for; it is sent under that login only. 0 for a task kept
    // from before owners were recorded, which the track's creator then owns.
    qint64 owner = 0;

    void didFinishUploadingFile(const UploadFileInfo &file);
    void didFinishUploadingKML() { setProgress(1.0f); }
    // The progress while a file of the task is partly sent (not stored).
    float progressWithFileBytes(qint64 sent) const;
    float progressWithKmlBytes(qint64 sent, qint64 expected) const;

    QVariantMap encode() const override;
    bool decode(const QVariantMap &archive) override;
};
using TrackUploadTaskPtr = std::shared_ptr<TrackUploadTask>;
