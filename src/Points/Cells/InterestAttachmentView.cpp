/*
 * Picks one preview for a point's attachments and lays a count badge over it.
 * viewSetupWithPointData tries the video's still, then the first picture, then a green tile for a
 * voice note, going on only while nothing has been shown. Files that are not on the device are
 * requested, and their callbacks fill in the image or adjust the icon when they finish. The centre
 * icon is made on demand and dropped when a picture takes over.
 */
#include "Points/Cells/InterestAttachmentView.h"

#include "Controls/Images/VideoPreview.h"
#include "Controls/Views/KRImageView.h"
#include "Core/Network/HttpClientEngine.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ImageView.h"
#include "Points/Common/PointScreenImages.h"
#include "Tools/File/LocalFileManager.h"

#include <QFile>
#include <QLabel>
#include <QMouseEvent>

namespace {
constexpr int kPictureSpec = 34;
}

InterestAttachmentView::InterestAttachmentView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    m_imageView = new KRImageView(this);
    m_imageView->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
    m_imageView->setPlaceholderImage(PointScreenImages::imageNamed(QStringLiteral("his_point_index_pic")));
    m_badge = new QWidget(this);
    m_badge->resize(70, 30);
    auto *back = new platform::ImageView(PointScreenImages::imageNamed(QStringLiteral("interest_count_back")), m_badge);
    back->setGeometry(0, 0, 70, 30);
    auto *icon = new platform::ImageView(PointScreenImages::imageNamed(QStringLiteral("interest_count_icon")), m_badge);
    icon->setGeometry(10, 5, 40, 20);
    m_countLabel = new QLabel(m_badge);
    m_countLabel->setGeometry(40, 5, 20, 20);
    m_countLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
}

InterestAttachmentView::~InterestAttachmentView() = default;

int InterestAttachmentView::getAttachmentCountWith(const InterestPointData *point)
{
    if (!point)
        return 0;
    // Three pictures with a voice note and no video give 3 + 1 + 0 = 4.
    return int(point->pictures().size()) + (point->voiceFileInfo() ? 1 : 0) + (point->vedioFileInfo() ? 1 : 0);
}

void InterestAttachmentView::removeCenterIcon()
{
    // deleteLater leaves the widget alive until the event loop runs again. The pointer is cleared
    // at once, so placeCenterIcon makes a new icon and does not reuse one about to go.
    if (m_centerIcon)
        m_centerIcon->deleteLater();
    m_centerIcon = nullptr;
}

void InterestAttachmentView::placeCenterIcon(const QString &imageName)
{
    if (!m_centerIcon)
        m_centerIcon = new platform::ImageView(m_imageView);
    m_centerIcon->setImage(PointScreenImages::imageNamed(imageName));
    m_centerIcon->setGeometry((m_imageView->width() - 80) / 2, (m_imageView->height() - 80) / 2, 80, 80);
    // Qt keeps a child hidden when it is added to a parent already on screen, so a new icon has to
    // be shown.
    m_centerIcon->show();
}

bool InterestAttachmentView::showsRealImage() const
{
    const QImage shown = m_imageView->image();
    // The placeholder does not count as a real image. QImage compares contents, so an equal copy
    // of the placeholder is recognised too.
    return !shown.isNull() && shown != m_imageView->placeholderImage();
}

void InterestAttachmentView::viewSetupWithPointData(const InterestPointDataPtr &point)
{
    m_point = point;
    m_countLabel->setText(QString::number(getAttachmentCountWith(point.get())));
    // The view can be set up again for another point, so the last one's icon, tile colour and
    // image go first, even when the new point is null.
    removeCenterIcon();
    m_imageView->setStyleSheet(QString());
    m_imageView->setImage(QImage());
    if (!point)
        return;
    if (point->vedioFileInfo() || point->voiceFileInfo())
        placeCenterIcon(QStringLiteral("interest_poi_video_nor"));
    bool videoShown = false;
    if (const KorvaFileInfoPtr video = point->vedioFileInfo()) {
        const QString local = video->localExistFilePath();
        if (!local.isEmpty()) {
            m_imageView->setImage(VideoPreview::imageFromLocalVideoPath(local));
        } else if (video->fileID() > 0) {
            // The whole file, not a reduced spec: it is kept as the point's video.
            QPointer<InterestAttachmentView> self(this);
            const qint64 id = video->fileID();
            HttpClientEngine::shareClientEngine().downloadFileOfID(id, 0, {}, [self, id](qint64, int, const QVariant &response) {
                const QByteArray bytes = response.toByteArray();
                if (bytes.isEmpty())
                    return;
                // Stored before the view is checked, so a finished download is kept even if the
                // view has gone meanwhile.
                const QString path = LocalFileManager::saveData(bytes, id, 2);
                if (!self)
                    return;
                self->m_imageView->setImage(VideoPreview::imageFromLocalVideoPath(path));
                self->placeCenterIcon(QStringLiteral("interest_poi_video_nor"));
            });
        }
        videoShown = !m_imageView->image().isNull();
        if (videoShown)
            placeCenterIcon(QStringLiteral("interest_poi_video_nor"));
    }
    bool pictureShown = false;
    const QList<KorvaFileInfoPtr> pictures = point->pictures();
    if (!videoShown && !pictures.isEmpty()) {
        const KorvaFileInfoPtr first = pictures.first();
        const QString local = first->localExistFilePath();
        if (!local.isEmpty() && QFile::exists(local)) {
            m_imageView->setImage(QImage(local));
        } else if (first->fileID() > 0) {
            QPointer<InterestAttachmentView> self(this);
            m_imageView->setFileId(first->fileID(), kPictureSpec, [self](bool success) {
                if (!success)
                    return;
                // Posted before the view is checked, so listeners hear of the loaded picture even
                // when this view is gone.
                platform::NotificationCenter::defaultCenter().post(kRefreshInterestPontHeaderNotification, nullptr,
                                                                   {{QStringLiteral("result"), true}});
                if (self)
                    self->removeCenterIcon();
            });
        }
        // The video icon placed above does not belong on a picture. If no picture shows yet and
        // the point has a voice note, the branch below puts a sound icon in its place.
        removeCenterIcon();
        pictureShown = showsRealImage();
    }
    if (!videoShown && !pictureShown && point->voiceFileInfo()) {
        m_imageView->setImage(QImage());
        m_imageView->setStyleSheet(QStringLiteral("background: rgb(54,166,108);"));
        // Without this attribute Qt can leave a style sheet background unpainted on a QWidget
        // subclass.
        m_imageView->setAttribute(Qt::WA_StyledBackground);
        placeCenterIcon(QStringLiteral("interest_poi_sound_nor"));
    }
    if (!showsRealImage() && !point->voiceFileInfo())
        m_hiddenSelfOrNot = true;
}

void InterestAttachmentView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_imageView->setGeometry(rect());
    // In a view of 320 by 200 the badge lands at 230, 150, which leaves 20 free to its right and
    // below it.
    m_badge->move(width() - 70 - 20, m_imageView->height() - 30 - 20);
    m_badge->raise();
    if (m_centerIcon)
        m_centerIcon->setGeometry((m_imageView->width() - 80) / 2, (m_imageView->height() - 80) / 2, 80, 80);
}

void InterestAttachmentView::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (m_delegate)
        m_delegate->interestAttachmentViewClick();
}
