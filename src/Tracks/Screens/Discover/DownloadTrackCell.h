#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Tracks/Services/Backup/DownloadTrackTaskInfo.h"
#include "Tracks/Services/Backup/TrackDownloadManager.h"

class QLabel;
class QProgressBar;
class QPushButton;
class DownloadTrackCell;

namespace platform { class ImageView; }

class DownloadTrackCellDelegate
{
public:
    virtual ~DownloadTrackCellDelegate() = default;
    virtual void cellUpdateTaskLoadStatus(DownloadTrackCell *cell, qint32 status) { Q_UNUSED(cell); Q_UNUSED(status); }
    virtual void cellStopDownloadButtonClick(DownloadTrackCell *cell, QPushButton *sender) { Q_UNUSED(cell); Q_UNUSED(sender); }
};

// One cloud track download: type icon, name, status, progress bar and percentage, and a stop
// control. It follows exactly the task it shows through the download queue's reports, so a
// reused row never reacts to the task it showed before.
class DownloadTrackCell : public platform::TableViewCell, public TrackDownloadManagerDelegate
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("DownloadTrackCell");
    explicit DownloadTrackCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);
    ~DownloadTrackCell() override;

    DownloadTrackTaskInfoPtr trackTaskInfo() const { return m_task; }
    void setTrackTaskInfo(const DownloadTrackTaskInfoPtr &task);
    void setDelegate(DownloadTrackCellDelegate *delegate) { m_delegate = delegate; }
    // Hands the stop to the delegate (the list removes the task from the queue).
    void stopDownloadButtonClick(QPushButton *sender);

    platform::ImageView *typeView() const { return m_typeView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *statuLabel() const { return m_statuLabel; }
    QWidget *progressView() const { return m_progressView; }
    QProgressBar *progressBar() const { return m_progressBar; }
    QLabel *progressLabel() const { return m_progressLabel; }
    QPushButton *stopButton() const { return m_stopButton; }
    QString typeImageName() const { return m_typeImageName; }

    void didUpdateStatusForTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &task) override;
    void didFinishDownloadForTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &task, const QString &) override;
    void didUpdateProgress(TrackDownloadManager &, float progress, const DownloadTrackTaskInfoPtr &task) override;

    void layoutSubviews() override;

private:
    void showStatus();
    void showProgress();
    void statusMayHaveChanged();

    DownloadTrackTaskInfoPtr m_task;
    qint32 m_shownStatus = -1;
    DownloadTrackCellDelegate *m_delegate = nullptr;
    QString m_typeImageName;
    platform::ImageView *m_typeView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_statuLabel = nullptr;
    QWidget *m_progressView = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_progressLabel = nullptr;
    QPushButton *m_stopButton = nullptr;
};
