/*
 * Shows one attachment by keeping a fixed set of child widgets and making visible those that
 * belong to the current mode. The display methods go through showMode, which stores the mode,
 * switches visibility and lays the parts out again. The audio button also depends on a playing
 * flag fed by a notification, so both places that show it test mode and flag together. Taps reach
 * the delegate through two recognizers: a single tap waits in the main run loop, and a double tap
 * cancels it.
 */
#include "Points/Attachments/FileInfoDetailView.h"

#include "Controls/Images/ASImageScrollView.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ImageView.h"
#include "Controls/Icons/Icons.h"
#include "Tools/File/LocalFileManager.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

FileInfoDetailView::FileInfoDetailView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    // Qt holds back the resize event of a widget that is not shown yet, so layoutParts does not
    // run here against children that are still null.
    setGeometry(frame);
    m_loadingThumbView = new platform::ImageView(this);
    m_loadingThumbView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    m_imageView = new ASImageScrollView(this);
    m_imageView->setMinimumZoomScale(1);
    m_imageView->setMaximumZoomScale(2);
    m_textLabel = new QLabel(this);
    m_textLabel->setWordWrap(true);
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setStyleSheet(QStringLiteral("color: white; font-size: 16px; background: transparent;"));
    m_loadingLabel = new QLabel(KRLocalizedString(QStringLiteral("加载中...")), this);
    m_loadingLabel->setAlignment(Qt::AlignCenter);
    m_loadingLabel->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; background: transparent;").arg(Palette::css(PaletteRole::Divider)));
    m_downloadButton = new QPushButton(KRLocalizedString(QStringLiteral("重新下载")), this);
    m_downloadButton->setStyleSheet(QStringLiteral("QPushButton { color: white; border: 1px solid white; border-radius: 4px;"
                                                   " padding: 6px 14px; background: transparent; }"));
    m_audioThumbnail = new platform::ImageView(this);
    m_audioThumbnail->setAttribute(Qt::WA_StyledBackground);
    m_audioThumbnail->setImage(Icons::image(IconId::Sound, 80, PaletteRole::OnBrand));
    m_audioButton = new QPushButton(this);
    m_audioButton->setFlat(true);
    m_audioButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::VideoPlay, 36))));
    m_audioButton->setIconSize(QSize(54, 54));
    m_vedioThumbnail = new platform::ImageView(this);
    m_vedioThumbnail->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    m_vedioButton = new QPushButton(this);
    m_vedioButton->setFlat(true);
    m_vedioButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::VideoPlay, 36))));
    m_vedioButton->setIconSize(QSize(54, 54));
    // Playback can start or stop while another mode shows, so the flag is stored in every mode but
    // the button appears only in audio mode. The id is kept for the removal in the destructor.
    m_audioObserver = platform::NotificationCenter::defaultCenter().addObserver(
        this, kAudioStartOrStopNotification, nullptr, [this](const platform::Notification &note) {
            m_audioPlaying = note.userInfo.value(kIsAudioPlayingKey).toBool();
            m_audioButton->setVisible(m_mode == Mode::Audio && !m_audioPlaying);
        });
    installTaps();
    showMode(Mode::None);
}

FileInfoDetailView::~FileInfoDetailView()
{
    // A single tap may still be waiting in the run loop, and the observer's callback holds a plain
    // this, so both are taken back before the members go.
    platform::RunLoop::main().cancelAll(this);
    platform::NotificationCenter::defaultCenter().removeObserver(m_audioObserver);
}

bool FileInfoDetailView::isOnButton(const QWidget *page, const QPointF &global)
{
    // childAt gives the innermost widget, which may lie inside a button, so its parents are
    // searched up to the page. Where there is no child it gives null, and the answer is false.
    const QWidget *under = page->childAt(page->mapFromGlobal(global).toPoint());
    for (const QWidget *w = under; w && w != page; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractButton *>(w))
            return true;
    }
    return false;
}

void FileInfoDetailView::installTaps()
{
    // The page tells one tap from two itself, so the picture's own double tap gives way.
    if (m_imageView->doubleTapGestureRecognizer())
        m_imageView->doubleTapGestureRecognizer()->setEnabled(false);
    // The actions and the delayed tap can run later, so they hold a guarded pointer and do nothing
    // once the page is gone.
    QPointer<FileInfoDetailView> self(this);
    auto notOnButton = [self](platform::GestureRecognizer &tap) {
        return self && !isOnButton(self, self->mapToGlobal(tap.locationInView(self)));
    };
    auto *single = new platform::TapGestureRecognizer(this);
    single->setShouldBegin(notOnButton);
    single->setAction([self](platform::GestureRecognizer &tap) {
        if (!self || tap.state() != platform::GestureRecognizer::State::Recognized)
            return;
        // It may still be the first of two.
        platform::RunLoop::main().cancel(self->m_pendingSingleTap);
        // A tap starts the wait. If kMultiTapInterval passes without another, singleTapped runs; a
        // second tap in that time leads to doubleTapped, which cancels the wait.
        self->m_pendingSingleTap = platform::RunLoop::main().schedule(
            platform::TapGestureRecognizer::kMultiTapInterval,
            [self] {
                if (self)
                    self->singleTapped();
            },
            platform::RunLoopMode::Common, self);
    });
    // Added last, so it is asked first and takes the second tap of a pair.
    auto *twice = new platform::TapGestureRecognizer(this);
    twice->setNumberOfTapsRequired(2);
    twice->setShouldBegin(notOnButton);
    twice->setAction([self](platform::GestureRecognizer &tap) {
        if (self && tap.state() == platform::GestureRecognizer::State::Recognized)
            self->doubleTapped(tap.locationInView(self->m_imageView));
    });
}

void FileInfoDetailView::singleTapped()
{
    // The wait is over, so its id is cleared and no later cancel uses a spent one.
    m_pendingSingleTap = 0;
    if (m_delegate)
        m_delegate->fileInfoDetailViewSingleTap(this);
}

void FileInfoDetailView::doubleTapped(const QPointF &inImageView)
{
    // Cancelled first, so the delegate hears of the double tap alone and not of a single one as
    // well.
    platform::RunLoop::main().cancel(m_pendingSingleTap);
    m_pendingSingleTap = 0;
    if (m_mode == Mode::Image)
        m_imageView->switchZoomScaleFromPoint(inImageView);
    if (m_delegate)
        m_delegate->fileInfoDetailViewDoubleTap(this);
}

void FileInfoDetailView::setFileInfo(const KorvaFileInfoPtr &fileInfo)
{
    m_fileInfo = fileInfo;
    if (!fileInfo || fileInfo->fileType() != 0)
        return;
    // Variant 92 is asked for first, and 34 only when that gave nothing. Without a positive id
    // both lookups are skipped, and the null image replaces the earlier placeholder.
    const QImage thumbnail = fileInfo->fileID() > 0 ? LocalFileManager::imageOfID(fileInfo->fileID(), 92) : QImage();
    const QImage fallback = thumbnail.isNull() && fileInfo->fileID() > 0 ? LocalFileManager::imageOfID(fileInfo->fileID(), 34)
                                                                        : thumbnail;
    m_loadingThumbView->setImage(fallback);
}

void FileInfoDetailView::showMode(Mode mode)
{
    m_mode = mode;
    m_textLabel->setVisible(mode == Mode::Text);
    m_downloadButton->setVisible(mode == Mode::Download);
    m_loadingLabel->setVisible(mode == Mode::Loading);
    m_imageView->setVisible(mode == Mode::Image);
    m_loadingThumbView->setVisible(mode == Mode::Loading);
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
    // The mode is switched first, so the picture view is laid out to the page's size when it
    // receives the image.
    displayImageDetailView();
    m_imageView->displayImage(image);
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
    m_loadingThumbView->setGeometry(r);
    m_vedioThumbnail->setGeometry(r);
    m_textLabel->setGeometry(r.adjusted(20, 0, -20, 0));
    m_loadingLabel->setGeometry(0, r.height() / 2 + 60, r.width(), 24);
    m_downloadButton->adjustSize();
    m_downloadButton->move((r.width() - m_downloadButton->width()) / 2, (r.height() - m_downloadButton->height()) / 2);
    const int side = 160;
    m_audioThumbnail->setGeometry((r.width() - side) / 2, (r.height() - side) / 2, side, side);
    // On a page of 320 by 568 the tile reaches from 204 to 364, and the button starts at (568 +
    // 160) / 2 + 10 = 374, ten below it.
    m_audioButton->setGeometry((r.width() - 64) / 2, (r.height() + side) / 2 + 10, 64, 64);
    m_vedioButton->setGeometry((r.width() - 64) / 2, (r.height() - 64) / 2, 64, 64);
    // The still covers the whole page, so the button has to lie above it to be seen and clicked.
    m_vedioButton->raise();
}
