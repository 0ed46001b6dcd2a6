#pragma once

#include "Controls/Views/KRImageView.h"
#include "Platform/UI/TableViewCell.h"
#include "Points/Screens/Marks/MarkPointFrame.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QImage>
#include <QPointer>

class MarkPointCell;
class QLabel;
namespace platform {
class TableView;
}

class MarkPointCellDelegate
{
public:
    virtual ~MarkPointCellDelegate() = default;
    virtual void markPointCellDidClickLink(MarkPointCell *cell, const QString &link) {}
};

// One mark of a track's mark list: a white card with the mark's photo, video still or voice
// strip, its name with tappable web links, its distance along the track with its altitude,
// and its time. Every rectangle comes ready from the row's MarkPointFrame.
class MarkPointCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kThumbnailSpec = 91;
    static inline const QString kReuseIdentifier = QStringLiteral("MarkPointCell");

    static MarkPointCell *cellWithTableView(platform::TableView *tableView);
    explicit MarkPointCell(Style style = Style::Default, const QString &reuseIdentifier = kReuseIdentifier,
                           QWidget *parent = nullptr);

    const MarkPointFrame &markPointFrame() const { return m_markPointFrame; }
    void setMarkPointFrame(const MarkPointFrame &frame);
    void setLocationInfoWithTrackData(const KorvaTrackDataPtr &trackData);
    MarkPointCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(MarkPointCellDelegate *delegate) { m_delegate = delegate; }

    static constexpr double kVideoStillSeconds = 3;
    // A still 3 s into a local video with the video mark over its middle; null when none.
    // Reads the video at once: cells take it from VideoStillCache instead.
    static QImage getImageFromVideoPath(const QString &path);

    QWidget *cellView() const { return m_cellView; }
    KRImageView *mediaImageView() const { return m_mediaImageView; }
    QWidget *mediaAudioView() const { return m_mediaAudioView; }
    QLabel *textLb() const { return m_textLb; }
    QLabel *locationLb() const { return m_locationLb; }
    QLabel *timeLb() const { return m_timeLb; }
    QWidget *audioIconView() const { return m_audioIconView; }
    QWidget *audioProgressView() const { return m_audioProgressView; }
    QLabel *audioTimeLb() const { return m_audioTimeLb; }

    void linkActivated(const QString &link);
    void prepareForReuse() override;

private:
    void settingData();
    void settingFrame();
    // Shows the cached still, or the video mark while a worker reads it.
    void showVideoStill(const QString &path);
    static QImage stillWithMark(QImage frame, const QImage &mark, qreal scale);

    MarkPointFrame m_markPointFrame;
    MarkPointCellDelegate *m_delegate = nullptr;
    QString m_videoPath; // the video whose still the cell waits for or shows
    QPointer<QWidget> m_cellView;
    QPointer<KRImageView> m_mediaImageView;
    QPointer<QWidget> m_mediaAudioView;
    QPointer<QLabel> m_textLb;
    QPointer<QLabel> m_locationLb;
    QPointer<QLabel> m_timeLb;
    QPointer<QWidget> m_audioIconView;
    QPointer<QWidget> m_audioProgressView;
    QPointer<QLabel> m_audioTimeLb;
};
