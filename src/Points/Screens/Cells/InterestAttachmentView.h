#pragma once

#include "Points/Services/Model/InterestPointData.h"
#include "Points/Services/Model/PointScreenNotes.h"

#include <QPointer>
#include <QWidget>

class KRImageView;
class QLabel;
namespace platform {
class ImageView;
}

class InterestAttachmentViewDelegate
{
public:
    virtual ~InterestAttachmentViewDelegate() = default;
    virtual void interestAttachmentViewClick() {}
};

// The header of a point's detail: the first attachment (the video's still, else the first
// picture, else a green voice tile) with a badge counting all attachments.
class InterestAttachmentView : public QWidget
{
    Q_OBJECT
public:
    explicit InterestAttachmentView(const QRect &frame = {}, QWidget *parent = nullptr);
    ~InterestAttachmentView() override;

    void viewSetupWithPointData(const InterestPointDataPtr &point);
    static int getAttachmentCountWith(const InterestPointData *point);

    bool hiddenSelfOrNot() const { return m_hiddenSelfOrNot; }
    void setHiddenSelfOrNot(bool hidden) { m_hiddenSelfOrNot = hidden; }
    InterestAttachmentViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(InterestAttachmentViewDelegate *delegate) { m_delegate = delegate; }

    KRImageView *imageView() const { return m_imageView; }
    QLabel *countLabel() const { return m_countLabel; }
    platform::ImageView *centerIcon() const { return m_centerIcon; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void placeCenterIcon(const QString &imageName);
    void removeCenterIcon();
    bool showsRealImage() const;
    // The video's still when it is cached (true), else the placeholder while a worker reads it.
    bool showVideoStill(const QString &path);

    InterestPointDataPtr m_point;
    QString m_videoPath; // the video whose still is shown or awaited
    // Counts the points shown: a video download asked for an earlier one lands nowhere.
    quint64 m_shownSetup = 0;
    KRImageView *m_imageView = nullptr;
    QWidget *m_badge = nullptr;
    QLabel *m_countLabel = nullptr;
    QPointer<platform::ImageView> m_centerIcon;
    bool m_hiddenSelfOrNot = false;
    InterestAttachmentViewDelegate *m_delegate = nullptr;
};
