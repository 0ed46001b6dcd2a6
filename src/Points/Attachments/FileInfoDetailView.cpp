#include "Points/Attachments/FileInfoDetailView.h"

#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ImageView.h"
#include "Points/Common/PointScreenImages.h"
#include "Tools/File/LocalFileManager.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

FileInfoDetailView::FileInfoDetailView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    m_imageView = new platform::ImageView(this);
    m_imageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    m_textLabel = new QLabel(this);
    m_textLabel->setWordWrap(true);
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setStyleSheet(QStringLiteral("color: white; font-size: 16px; background: transparent;"));
    m_loadingLabel = new QLabel(KRLocalizedString(QStringLiteral("加载中...")), this);
    m_loadingLabel->setAlignment(Qt::AlignCenter);
    m_loadingLabel->setStyleSheet(QStringLiteral("color: rgb(200,200,200); font-size: 14px; background: transparent;"));
    m_downloadButton = new QPushButton(KRLocalizedString(QStringLiteral("重新下载")), this);
    m_downloadButton->setStyleSheet(QStringLiteral("QPushButton { color: white; border: 1px solid white; border-radius: 4px;"
                                                   " padding: 6px 14px; background: transparent; }"));
    m_audioThumbnail = new platform::ImageView(this);
    m_audioThumbnail->setAttribute(Qt::WA_StyledBackground);
    m_audioThumbnail->setImage(PointScreenImages::imageNamed(QStringLiteral("interest_poi_sound_nor")));
    m_audioButton = new QPushButton(this);
    m_audioButton->setFlat(true);
    m_audioButton->setIcon(QIcon(QPixmap::fromImage(PointScreenImages::imageNamed(QStringLiteral("src_video_play")))));
    m_audioButton->setIconSize(QSize(54, 54));
    m_vedioThumbnail = new platform::ImageView(this);
    m_vedioThumbnail->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    m_vedioButton = new QPushButton(this);
    m_vedioButton->setFlat(true);
    m_vedioButton->setIcon(QIcon(QPixmap::fromImage(PointScreenImages::imageNamed(QStringLiteral("src_video_play")))));
    m_vedioButton->setIconSize(QSize(54, 54));
    m_audioObserver = platform::NotificationCenter::defaultCenter().addObserver(
        this, kAudioStartOrStopNotification, nullptr, [this](const platform::Notification &note) {
            m_audioPlaying = note.userInfo.value(kIsAudioPlayingKey).toBool();
            m_audioButton->setVisible(m_mode == Mode::Audio && !m_audioPlaying);
        });
    showMode(Mode::None);
}

FileInfoDetailView::~FileInfoDetailView()
{
    platform::NotificationCenter::defaultCenter().removeObserver(m_audioObserver);
}

void FileInfoDetailView::setFileInfo(const KorvaFileInfoPtr &fileInfo)
{
    m_fileInfo = fileInfo;
    if (!fileInfo || fileInfo->fileType() != 0)
        return;
    const QImage thumbnail = fileInfo->fileID() > 0 ? LocalFileManager::imageOfID(fileInfo->fileID(), 92) : QImage();
    const QImage fallback = thumbnail.isNull() && fileInfo->fileID() > 0 ? LocalFileManager::imageOfID(fileInfo->fileID(), 34)
                                                                        : thumbnail;
    if (!fallback.isNull() && m_mode != Mode::Image)
        m_imageView->setImage(fallback);
}

void FileInfoDetailView::showMode(Mode mode)
{
    m_mode = mode;
    m_textLabel->setVisible(mode == Mode::Text);
    m_downloadButton->setVisible(mode == Mode::Download);
    m_loadingLabel->setVisible(mode == Mode::Loading);
    m_imageView->setVisible(mode == Mode::Image || mode == Mode::Loading);
    m_audioThumbnail->setVisible(mode == Mode::Audio);
    m_audioButton->setVisible(mode == Mode::Audio && !m_audioPlaying);
    m_vedioThumbnail->setVisible(mode == Mode::Vedio);
    m_vedioButton->setVisible(mode == Mode::Vedio);
    layoutParts();
}

void FileInfoDetailView::displayTextDetailView() { showMode(Mode::Text); }
void FileInfoDetailView::displayDownloadView() { showMode(Mode::Download); }
void FileInfoDetailView::displayLoadingView() { showMode(Mode::Loading); }
void FileInfoDetailView::displayImageDetailView() { showMode(Mode::Image); }
void FileInfoDetailView::displayAudioDetailView() { showMode(Mode::Audio); }
void FileInfoDetailView::displayVedioDetailView() { showMode(Mode::Vedio); }

void FileInfoDetailView::displayImage(const QImage &image)
{
    m_imageView->setImage(image);
    displayImageDetailView();
}

void FileInfoDetailView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void FileInfoDetailView::layoutParts()
{
    const QRect r = rect();
    m_imageView->setGeometry(r);
    m_vedioThumbnail->setGeometry(r);
    m_textLabel->setGeometry(r.adjusted(20, 0, -20, 0));
    m_loadingLabel->setGeometry(0, r.height() / 2 + 60, r.width(), 24);
    m_downloadButton->adjustSize();
    m_downloadButton->move((r.width() - m_downloadButton->width()) / 2, (r.height() - m_downloadButton->height()) / 2);
    const int side = 160;
    m_audioThumbnail->setGeometry((r.width() - side) / 2, (r.height() - side) / 2, side, side);
    m_audioButton->setGeometry((r.width() - 64) / 2, (r.height() + side) / 2 + 10, 64, 64);
    m_vedioButton->setGeometry((r.width() - 64) / 2, (r.height() - 64) / 2, 64, 64);
    m_vedioButton->raise();
}

void FileInfoDetailView::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (m_delegate)
        m_delegate->fileInfoDetailViewSingleTap(this);
}
