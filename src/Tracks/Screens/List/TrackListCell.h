#pragma once

#include "Tracks/Screens/List/NewTrackCell.h"

class QLabel;
class TrackListCell;
namespace platform {
class ProgressView;
}

class TrackListCellDelegate
{
public:
    virtual ~TrackListCellDelegate() = default;
    virtual void updateUploadStatus(TrackListCell *cell, qint8 status) {}
};

// A local track with its backup progress: a bar and a percentage while a backup runs, "暂停"
// or "上传失败" while it waits.
class TrackListCell : public NewTrackCell
{
    Q_OBJECT
public:
    // Extra height of a row that shows the progress line.
    static constexpr double kProgressHeight = 20;

    explicit TrackListCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    bool isUpload() const { return m_isUpload; }
    void setIsUpload(bool upload) { m_isUpload = upload; }
    float progress() const { return m_progress; }
    // Negative hides bar and label.
    void setProgress(float progress);
    TrackListCellDelegate *listDelegate() const { return m_listDelegate; }
    void setListDelegate(TrackListCellDelegate *delegate) { m_listDelegate = delegate; }
    QLabel *progressLabel() const { return m_progressLabel; }
    platform::ProgressView *progressBar() const { return m_progressBar; }

    // Whether a row for the track shows the progress line.
    static bool showsProgress(const KorvaTrackInfoPtr &track);

    void layoutSubviews() override;

protected:
    void fillRow() override;
    void updateUploadProgress(float progress) override { setProgress(progress); }
    void updateBackupStatus(qint8 status) override;

private:
    void showBackupState(qint8 status);

    QLabel *m_progressLabel = nullptr;
    platform::ProgressView *m_progressBar = nullptr;
    bool m_isUpload = false;
    float m_progress = 0;
    TrackListCellDelegate *m_listDelegate = nullptr;
};
