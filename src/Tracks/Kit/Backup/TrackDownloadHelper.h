#pragma once

#include "Platform/UI/ViewController.h"
#include "Tracks/Services/Backup/TrackDownloadManager.h"

#include <QObject>
#include <QPointer>

class TrackDownloadHelper;

class TrackDownloadHelperDelegate
{
public:
    virtual ~TrackDownloadHelperDelegate() = default;
    // The track was just handed to the download queue.
    virtual void actionAfterStartDownload() {}
    virtual void didFinishDownloadTrackData(TrackDownloadHelper &, const KorvaTrackDataPtr &, const QString &) {}
};

// Lets a screen that shows one cloud track tell whether it is stored, being downloaded or
// neither, download it on request (asking about the attachments when it has mark points) and
// hear when the queue finished it.
class TrackDownloadHelper : public QObject, public TrackDownloadManagerDelegate
{
    Q_OBJECT
public:
    enum DownloadState { NotDownloaded = 0, InQueue = 1, Stored = 2 };

    TrackDownloadHelper(platform::ViewController *viewController, const KorvaTrackDataPtr &trackData);

    static int checkDownloadState(const KorvaTrackInfoPtr &info);
    void downLoadTrack();

    KorvaTrackDataPtr trackData() const { return m_trackData.lock(); }
    void setTrackData(const KorvaTrackDataPtr &data) { m_trackData = data; }
    // A QObject implementing TrackDownloadHelperDelegate, held weakly.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void didFinishDownloadForTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &task,
                                  const QString &message) override;

private:
    void queue(bool attachments);
    TrackDownloadHelperDelegate *delegate() const;
    QWidget *messageView() const;

    QPointer<platform::ViewController> m_trackViewCTr;
    QPointer<QObject> m_delegate;
    std::weak_ptr<KorvaTrackData> m_trackData;
};
