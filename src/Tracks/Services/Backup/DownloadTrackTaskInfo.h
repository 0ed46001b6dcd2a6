#pragma once

#include "Core/Files/KorvaFileInfo.h"
#include "Core/Network/HttpDownloadTask.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <algorithm>
#include <memory>
#include <optional>

class DownloadTrackTaskInfo;
using DownloadTrackTaskInfoPtr = std::shared_ptr<DownloadTrackTaskInfo>;

// One download of a cloud track into the local store. Its parsed track and the list of
// attachments still to fetch are kept in archive files beside the task list, not in memory, so
// a long list of waiting tasks holds no tracks and a half-done task survives a restart.
class DownloadTrackTaskInfo
{
public:
    enum Status : qint32 { Waiting = 0, Downloading = 1, Paused = 2, Finished = 3, Failed = 4 };

    static DownloadTrackTaskInfoPtr initWithTrackInfo(const KorvaTrackInfoPtr &info, bool withAttachmentFiles);
    static DownloadTrackTaskInfoPtr initWithTrackData(const KorvaTrackDataPtr &data, bool withAttachmentFiles);

    void setupWithTrackInfo(const KorvaTrackInfoPtr &info);

    // The track in memory, else read back from its archive; none before the KML arrived.
    KorvaTrackDataPtr trackData();
    bool hasTrackData();
    // Keeps the track (weakly) and archives it; lists the attachments to fetch when wanted.
    void setTrackData(const KorvaTrackDataPtr &data);

    QList<KorvaFileInfoPtr> pendingFiles();
    void setPendingFiles(const QList<KorvaFileInfoPtr> &files);
    void finishDownloadForFile(const KorvaFileInfoPtr &file);

    // Cancels the running transfer; paused.
    void pauseTask();
    // Cancels the running transfer and deletes both archives; finished.
    void finishTask();
    void cancelTransfer();

    qint32 taskStatus() const { return m_taskStatus; }
    void setTaskStatus(qint32 status) { m_taskStatus = status; }
    float progress() const { return m_progress; }
    void setProgress(float progress) { m_progress = progress; }
    QPointer<HttpDownloadTask> downloadTask() const { return m_downloadTask; }
    void setDownloadTask(const QPointer<HttpDownloadTask> &task) { m_downloadTask = task; }
    quint64 unloadFileCount() const { return m_unloadFileCount; }
    bool needDownloadAttachement() const { return m_needDownloadAttachement; }
    void setNeedDownloadAttachement(bool value) { m_needDownloadAttachement = value; }
    qint8 trackType() const { return m_trackType; }
    float distance() const { return m_distance; }
    qint32 markPointCount() const { return m_markPointCount; }
    quint64 totalFilesToDownload() const;
    quint64 downloadedFilesCount() const { return totalFilesToDownload() - std::min(m_unloadFileCount, totalFilesToDownload()); }
    qint64 trackId() const { return m_trackId; }
    QString trackName() const { return m_trackName; }
    QString startName() const { return m_startName; }
    QString endName() const { return m_endName; }
    QDateTime startTime() const { return m_startTime; }
    QDateTime endTime() const { return m_endTime; }
    qint64 createId() const { return m_createId; }
    // The stored target folder (the derived "下载的他人轨迹" folder is the queue's business).
    QString storedDownloadToDirectoryUrl() const { return m_downloadToDirectoryUrl; }
    void setDownloadToDirectoryUrl(const QString &url) { m_downloadToDirectoryUrl = url; }
    // The stored folder, or for another user's track the folder "下载的他人轨迹" (made when
    // absent, and remembered).
    QString downloadToDirectoryUrl();
    // The stored record (its store id) that the downloaded track takes the place of once it is
    // stored; empty for none. Kept with the task, so a download finished after a restart still
    // replaces it.
    QString replacesStoreId() const { return m_replacesStoreId; }
    void setReplacesStoreId(const QString &storeId) { m_replacesStoreId = storeId; }

    QVariantMap encode() const;
    // None for a record without track id or name.
    static DownloadTrackTaskInfoPtr decode(const QVariantMap &archive);

    QString trackDataArchivePath() const;
    QString pendingFilesArchivePath() const;

private:
    qint32 m_taskStatus = Waiting;
    float m_progress = 0;
    std::weak_ptr<KorvaTrackData> m_trackData;
    QPointer<HttpDownloadTask> m_downloadTask;
    quint64 m_unloadFileCount = 0;
    bool m_needDownloadAttachement = false;
    qint8 m_trackType = 0;
    float m_distance = 0;
    qint32 m_markPointCount = 0;
    quint64 m_totalFilesToDownload = 0;
    qint64 m_trackId = 0;
    QString m_trackName;
    QString m_startName;
    QString m_endName;
    QDateTime m_startTime;
    QDateTime m_endTime;
    qint64 m_createId = 0;
    QString m_downloadToDirectoryUrl;
    QString m_replacesStoreId;
};
