#pragma once

#include "Platform/UI/SegmentedControl.h"
#include "Points/Services/Model/InterestPointData.h"

#include <QImage>
#include <QPushButton>
#include <QScrollArea>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class InterestPointAttachmentPreview;
class KRImageView;

class InterestPointAttachmentPreviewDelegate
{
public:
    virtual ~InterestPointAttachmentPreviewDelegate() = default;
    // The chosen attachment; index is the photo's place, 0 for the voice and the video.
    virtual void interestPointAttachmentPreviewDidSelectAttachment(InterestPointAttachmentPreview *preview,
                                                                   const KorvaFileInfoPtr &file, int index) = 0;
};

// The attachments of one point in up to three tabs under a 50-point tab bar: "照片" (a strip
// of square thumbnails), "语音" (a play button titled with the recording's length) and "视频"
// (a play button over the video's first frame). A tap tells the delegate what was chosen.
class InterestPointAttachmentPreview : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTabBarHeight = 50;
    static constexpr int kThumbnailTag = 83748374;

    explicit InterestPointAttachmentPreview(const QRect &frame, QWidget *parent = nullptr);

    InterestPointDataPtr pointData() const { return m_pointData; }
    void setupViewForPoint(const InterestPointDataPtr &point);
    QStringList sectionTitles() const { return m_titles; }

    InterestPointAttachmentPreviewDelegate *delegate() const { return m_delegate; }
    void setDelegate(InterestPointAttachmentPreviewDelegate *delegate) { m_delegate = delegate; }

    QWidget *contentView() const { return m_contentView; }
    platform::SegmentedControl *segmentedControl() const { return m_segmentedControl; }
    QScrollArea *photoStrip() const { return m_photoStrip; }
    QPushButton *audioButton() const { return m_audioButton; }
    QPushButton *videoButton() const { return m_videoButton; }
    // The video's first frame behind its button; null when the file is not on the device.
    QImage videoBackground() const { return m_videoFrame; }
    // The thumbnails of the strip, in photo order.
    QList<KRImageView *> thumbnails() const { return m_thumbnails; }

    void segmentedControlValueChanged(int index);
    void selectPhotoAtIndex(int index);
    void audioButtonTapped();
    void vedioButtonTapped();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupPhotoStrip(const QList<KorvaFileInfoPtr> &photos);
    QWidget *newTabView();
    QRect buttonFrame() const;

    InterestPointDataPtr m_pointData;
    QStringList m_titles;
    QList<QPointer<QWidget>> m_tabViews;
    QWidget *m_contentView = nullptr;
    QPointer<platform::SegmentedControl> m_segmentedControl;
    QPointer<QScrollArea> m_photoStrip;
    QPointer<QPushButton> m_audioButton;
    QPointer<QPushButton> m_videoButton;
    QList<KRImageView *> m_thumbnails;
    QImage m_videoFrame;
    InterestPointAttachmentPreviewDelegate *m_delegate = nullptr;
};
