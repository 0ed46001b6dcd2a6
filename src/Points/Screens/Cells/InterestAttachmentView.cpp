/*
 * Chooses what the header of a point shows and keeps late results from covering a newer point.
 * viewSetupWithPointData tries the video, then the first picture, then the voice tile, and may
 * start a download or a still read that finishes later. Those callbacks compare m_shownSetup or
 * m_videoPath with the value they started with and drop out on a mismatch. When a result arrives
 * late, RefreshInterestPointHeaderNote tells the screen whether the header has something to show.
 */
#include "Points/Screens/Cells/InterestAttachmentView.h"

#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Core/Network/HttpClientEngine.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ImageView.h"
#include "Controls/Icons/Icons.h"
#include "Points/Screens/Common/PointDrawings.h"
#include "Points/Services/Stills/VideoStillCache.h"
#include "Core/Files/LocalFileManager.h"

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
    m_imageView->setPlaceholderImage(Icons::image(IconId::PhotoNote, 60));
    m_badge = new QWidget(this);
    m_badge->resize(70, 30);
    PointDrawings::ensureRegistered();
    auto *back = new platform::ImageView(Icons::image(IconId::PointCountBack, QSize(70, 30), PaletteRole::Shade), m_badge);
    back->setGeometry(0, 0, 70, 30);
    auto *icon = new platform::ImageView(Icons::image(IconId::PointCount, QSize(40, 20), PaletteRole::OnBrand), m_badge);
    icon->setGeometry(10, 5, 40, 20);
    m_countLabel = new QLabel(m_badge);
    m_countLabel->setGeometry(40, 5, 20, 20);
    m_countLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
}

InterestAttachmentView::~InterestAttachmentView() = default;

// Counts each picture, plus one each for voice and video: three pictures and a voice note give 4.
// A null point gives 0.
int InterestAttachmentView::getAttachmentCountWith(const InterestPointData *point)
{
    if (!point)
        return 0;
    return int(point->pictures().size()) + (point->voiceFileInfo() ? 1 : 0) + (point->vedioFileInfo() ? 1 : 0);
}

void InterestAttachmentView::removeCenterIcon()
{
    // Deletion waits for the event loop, but the pointer is cleared at once, so a placeCenterIcon
    // straight afterwards builds a new icon and does not reuse the one about to go.
    if (m_centerIcon)
        m_centerIcon->deleteLater();
    m_centerIcon = nullptr;
}

void InterestAttachmentView::placeCenterIcon(const QString &imageName)
{
    if (!m_centerIcon)
        m_centerIcon = new platform::ImageView(m_imageView);
    m_centerIcon->setImage(Icons::imageForName(imageName, 40));
    m_centerIcon->setGeometry((m_imageView->width() - 80) / 2, (m_imageView->height() - 80) / 2, 80, 80);
    // Qt keeps a child hidden when it is added to a parent already on screen, so it must be shown
    // explicitly.
    m_centerIcon->show();
}

// The placeholder can itself be the current image while something loads, so a non-null image alone
// does not prove that there is content.
bool InterestAttachmentView::showsRealImage() const
{
    const QImage shown = m_imageView->image();
    return !shown.isNull() && shown != m_imageView->placeholderImage();
}

void InterestAttachmentView::viewSetupWithPointData(const InterestPointDataPtr &point)
{
    m_point = point;
    m_videoPath.clear();
    // A download callback keeps this number and touches the header only while it is still the
    // latest. Setting up the same point again also outdates earlier downloads.
    const quint64 setup = ++m_shownSetup;
    m_countLabel->setText(QString::number(getAttachmentCountWith(point.get())));
    removeCenterIcon();
    // Removes the coloured background that a voice tile may have left.
    m_imageView->setStyleSheet(QString());
    // The picture of the point shown before may still be loading: it must not cover this one.
    m_imageView->cancelLoads();
    m_imageView->setImage(QImage());
    if (!point)
        return;
    // A provisional icon: the picture branch takes it away and the voice branch swaps it for the
    // sound icon.
    if (point->vedioFileInfo() || point->voiceFileInfo())
        placeCenterIcon(QStringLiteral("interest_poi_video_nor"));
    bool videoShown = false;
    bool videoPending = false;
    if (const KorvaFileInfoPtr video = point->vedioFileInfo()) {
        const QString local = video->localExistFilePath();
        if (!local.isEmpty()) {
            videoPending = !showVideoStill(local);
        } else if (video->fileID() > 0) {
            // The whole file, not a reduced spec: it is kept as the point's video. The transfer
            // may serve the detail's own fetch of the file too, so a header given another point
            // meanwhile stops waiting for it instead of stopping it.
            QPointer<InterestAttachmentView> self(this);
            const qint64 id = video->fileID();
            HttpClientEngine::shareClientEngine().downloadFileOfID(id, 0, {}, [self, id, setup](qint64, int, const QVariant &response) {
                const QByteArray bytes = response.toByteArray();
                if (bytes.isEmpty())
                    return;
                // Saved before the checks, so the downloaded video is kept even if the header is
                // gone or shows another point.
                const QString path = LocalFileManager::saveData(bytes, id, 2);
                if (!self || self->m_shownSetup != setup)
                    return;
                if (self->showVideoStill(path))
                    self->placeCenterIcon(QStringLiteral("interest_poi_video_nor"));
            }, DownloadCap::fileOfType(2));
        }
        // While the still is read the video counts as shown: the header keeps its place.
        videoShown = videoPending || !m_imageView->image().isNull();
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
                // Posted even if this view is gone, since the note concerns the screen and not the
                // view.
                platform::NotificationCenter::defaultCenter().post(RefreshInterestPointHeaderNote{true});
                if (self)
                    self->removeCenterIcon();
            });
        }
        removeCenterIcon();
        // A server picture still loading does not count as shown, so a point that also has a voice
        // note wears the voice tile until the picture arrives.
        pictureShown = showsRealImage();
    }
    if (!videoShown && !pictureShown && point->voiceFileInfo()) {
        m_imageView->setImage(QImage());
        m_imageView->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::Brand)));
        // Qt paints a style sheet background on a custom widget only with this attribute.
        m_imageView->setAttribute(Qt::WA_StyledBackground);
        placeCenterIcon(QStringLiteral("interest_poi_sound_nor"));
    }
    // Only raises the flag; setHiddenSelfOrNot lowers it. A picture still on its way, with no
    // voice note, also raises it, and the note posted on success asks for the header again.
    if (!videoPending && !showsRealImage() && !point->voiceFileInfo())
        m_hiddenSelfOrNot = true;
}

// Returns true when the cache already has an answer, which may be a null image meaning that no
// still exists. Returns false when the answer comes later through the callback.
bool InterestAttachmentView::showVideoStill(const QString &path)
{
    m_videoPath = path;
    QPointer<InterestAttachmentView> self(this);
    const auto arrived = [self, path](const QImage &still) {
        if (!self || self->m_videoPath != path)
            return; // another point is shown by now
        if (!still.isNull()) {
            self->m_imageView->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
            self->m_imageView->setImage(still);
            self->placeCenterIcon(QStringLiteral("interest_poi_video_nor"));
            return;
        }
        // No still after all: show what comes next (now known at once) and let the screen
        // place or drop the header.
        self->viewSetupWithPointData(self->m_point);
        platform::NotificationCenter::defaultCenter().post(RefreshInterestPointHeaderNote{!self->m_hiddenSelfOrNot});
    };
    const std::optional<QImage> known = VideoStillCache::shared().still({path, 0, QStringLiteral("interestHeader"), {}},
                                                                        this, arrived);
    if (known) {
        m_imageView->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
        m_imageView->setImage(*known);
        return true;
    }
    // The placeholder in its own mode, as the view shows it while a picture loads.
    m_imageView->platform::ImageView::setContentMode(m_imageView->placehoderMode());
    m_imageView->setImage(m_imageView->placeholderImage());
    return false;
}

void InterestAttachmentView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_imageView->setGeometry(rect());
    // The badge is 70 by 30 and stays 20 from the right and bottom edges: in a header of 400 by
    // 200 it lands at 310, 150.
    m_badge->move(width() - 70 - 20, m_imageView->height() - 30 - 20);
    m_badge->raise();
    if (m_centerIcon)
        m_centerIcon->setGeometry((m_imageView->width() - 80) / 2, (m_imageView->height() - 80) / 2, 80, 80);
}

void InterestAttachmentView::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // The delegate is a plain pointer that this view does not own, so it must be reset before the
    // delegate is destroyed. Releasing any mouse button counts as a click.
    if (m_delegate)
        m_delegate->interestAttachmentViewClick();
}
