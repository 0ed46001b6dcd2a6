/*
 * Builds the widgets of one attachment page and switches between them, with all six layers created
 * up front and stacked in the same rectangle. The caller hands over a record with setFileInfo,
 * then picks a mode through one of the display methods, which all end in showMode. setProgress
 * works on the loading overlay alone and neither reads nor changes the mode, so it can run before
 * that layer is shown. Taps are sorted into single and double here and passed to the delegate,
 * except those that land on a button. Resizing goes through layoutLayers, which needs the page
 * size from the previous layout to move the retry button in proportion.
 */
#include "Points/Screens/Attachments/FileInfoDetailView.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Images/ASImageScrollView.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Style/KitFonts.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ImageView.h"
#include "Core/Files/LocalFileManager.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>

#include <cmath>

namespace {

// The cached pictures of a file id: 640 wide, then at least 320 × 320.
constexpr qint32 kFileInfoPreviewSpec = 92;
// Tried only when the cache has no picture at the spec above.
constexpr qint32 kFileInfoPreviewFallbackSpec = 34;
constexpr int kFileInfoRingSide = 37;

// A child of fixed size whose four margins are flexible: the growth of its parent is shared
// among the margins in proportion to them, as autoresizing does.
QRectF fileInfoFlexibleMargins(const QRectF &frame, const QSize &from, const QSize &to)
{
    // With a length of 200 at 60 in a parent growing from 320 to 400, the margins total 120 and
    // the growth is 80, so the origin becomes 60 + 80 × 60 / 120 = 100, still centred. An origin
    // off the middle keeps its ratio of margins instead of its distance. A parent no longer than
    // the child has no margins to divide by, so half the growth goes to each side.
    auto axis = [](double origin, double length, double before, double after) {
        const double margins = before - length;
        const double grown = after - before;
        return margins > 0 ? origin + grown * origin / margins : origin + grown / 2;
    };
    return QRectF(axis(frame.x(), frame.width(), from.width(), to.width()),
                  axis(frame.y(), frame.height(), from.height(), to.height()), frame.width(), frame.height());
}

// Integer halves are cut, so a width of 100 in 321 starts at 110. A size larger than the rectangle
// gets a negative offset and sticks out on both sides: 100 in 80 starts at -10.
QRect fileInfoCentred(const QSize &size, const QRect &in)
{
    return QRect(in.x() + (in.width() - size.width()) / 2, in.y() + (in.height() - size.height()) / 2, size.width(),
                 size.height());
}

} // namespace

// ---- the text label

FileInfoTextLabel::FileInfoTextLabel(QWidget *parent) : QLabel(parent)
{
    // paintEvent picks its own font, so this one counts only for what QLabel measures itself, such
    // as its size hint.
    setFont(TextSizing::systemFontOfSize(kFontSize));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setStyleSheet(QStringLiteral("color: white; background: transparent;"));
}

// Walks down from the full size one point at a time and takes the first size that fits. A full
// size of 17 would try 17, 16 and so on to 9, then settle for 8.5 without measuring it, so text at
// the lower limit may still overflow.
double FileInfoTextLabel::fittedFontSize() const
{
    const QRectF bounds(QPointF(0, 0), QSizeF(size()));
    const QString shown = text();
    // There is nothing to fit here; with a zero-sized label the loop would measure each size in
    // vain.
    if (shown.isEmpty() || bounds.isEmpty())
        return kFontSize;
    for (double points = kFontSize; points > kFontSize / 2; points -= 1) {
        const QFontMetricsF metrics(TextSizing::systemFontOfSize(points));
        // The height is left practically unbounded so that the wrapped text reports all the height
        // it needs. The width is checked too, because a single long word cannot wrap and may be
        // wider than the label.
        const QRectF needed = metrics.boundingRect(QRectF(0, 0, bounds.width(), 1e6), Qt::AlignCenter | Qt::TextWordWrap, shown);
        if (needed.width() <= bounds.width() && needed.height() <= bounds.height())
            return points;
    }
    return kFontSize / 2;
}

// Draws the text itself instead of calling QLabel, which would use the fixed font. The size is
// worked out on each paint, so a new text or new bounds need no cached value to be reset. The wrap
// flag must match the one used for measuring, or the fitted size would be wrong.
void FileInfoTextLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(TextSizing::systemFontOfSize(fittedFontSize()));
    painter.setPen(Qt::white);
    painter.drawText(rect(), int(alignment()) | Qt::TextWordWrap, text());
}

// ---- the progress ring

FileInfoProgressRing::FileInfoProgressRing(QWidget *parent) : QWidget(parent)
{
    resize(kFileInfoRingSide, kFileInfoRingSide);
    // Lets mouse events reach whatever lies beneath the ring.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FileInfoProgressRing::setFraction(double fraction)
{
    // Clamped so that the arc never runs past a full turn, whatever percentage the download
    // reports.
    m_fraction = qBound(0.0, fraction, 1.0);
    update();
}

void FileInfoProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double line = 3;
    // A pen straddles its path, so a 3 wide line needs at least 1.5 of room on each side or the
    // widget's edge would clip it. Insetting by 3 leaves a ring 31 across in the default 37.
    const QRectF ring = QRectF(rect()).adjusted(line, line, -line, -line);
    QColor track(Qt::white);
    track.setAlphaF(0.1);
    painter.setPen(QPen(track, line));
    painter.drawEllipse(ring);
    // Flat caps end the arc exactly at the fraction. A fraction of 0.25 gives a span of -1440
    // sixteenths, a quarter turn clockwise from the top.
    painter.setPen(QPen(Qt::white, line, Qt::SolidLine, Qt::FlatCap));
    // Qt counts sixteenths of a degree anticlockwise from three o'clock.
    painter.drawArc(ring, 90 * 16, -int(std::lround(m_fraction * 360 * 16)));
}

// ---- the page

FileInfoDetailView::FileInfoDetailView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    // The size that m_downloadFrame is about to be computed for; layoutLayers measures growth from
    // it, so the two must start out matching.
    m_layoutSize = size();
    // In the order the layers lie: the last one built is on top until a mode is chosen.
    buildDownloadLayer();
    buildTextLayer();
    buildImageLayer();
    buildAudioLayer();
    buildVedioLayer();
    buildLoadingLayer();
    // Has to follow buildImageLayer, since it switches off a recognizer of the picture view.
    installTaps();
    m_audioObserver = platform::NotificationCenter::defaultCenter().observe<AudioStartOrStopNote>(
        this, [this](const AudioStartOrStopNote &note) {
            // Every page hears it, so a page swiped to while a voice plays shows no button.
            m_audioButton->setHidden(note.isAudioPlaying);
        });
}

FileInfoDetailView::~FileInfoDetailView()
{
    platform::RunLoop::main().cancelAll(this);
    // The observer's callback captures this page by raw pointer, so it must be gone before the
    // page is.
    platform::NotificationCenter::defaultCenter().removeObserver(m_audioObserver);
}

// The layer is a child of the page, which therefore deletes it along with its contents. It starts
// hidden, so a new page is blank until showMode runs.
QWidget *FileInfoDetailView::makeLayer()
{
    auto *layer = new QWidget(this);
    layer->setGeometry(rect());
    layer->hide();
    return layer;
}

void FileInfoDetailView::buildDownloadLayer()
{
    m_downloadLayer = makeLayer();
    m_downloadButton = AKGradientButton::buttonWithPreset(3, m_downloadLayer);
    m_downloadButton->setTitle(KRLocalizedString(QStringLiteral("重新下载")), AKGradientButton::Normal);
    m_downloadButton->setTitleFont(KitStyle::font(FontRole::Detail));
    const QSize page = size();
    // Dividing by 2.0 keeps the halves: a 320 × 480 page puts the button at 60, 182.5. Only the
    // geometry given to the widget is rounded.
    m_downloadFrame = QRectF((page.width() - kDownloadButtonSize.width()) / 2.0,
                             (page.height() - kDownloadButtonSize.height()) / 2.0 - kDownloadButtonLift,
                             kDownloadButtonSize.width(), kDownloadButtonSize.height());
    m_downloadButton->setGeometry(m_downloadFrame.toRect());
}

void FileInfoDetailView::buildTextLayer()
{
    m_textLayer = makeLayer();
    m_textLabel = new FileInfoTextLabel(m_textLayer);
    m_textLabel->setGeometry(rect().adjusted(kTextInset, kTextInset, -kTextInset, -kTextInset));
}

void FileInfoDetailView::buildImageLayer()
{
    m_imageLayer = makeLayer();
    m_imageView = new ASImageScrollView(m_imageLayer);
    m_imageView->setMinimumZoomScale(1);
    m_imageView->setMaximumZoomScale(2);
    m_imageView->setGeometry(rect());
}

void FileInfoDetailView::buildAudioLayer()
{
    m_audioLayer = makeLayer();
    m_audioThumbnail = new platform::ImageView(m_audioLayer);
    // The browser colours it and shows its playing picture in it.
    m_audioThumbnail->setAttribute(Qt::WA_StyledBackground);
    m_audioThumbnail->setGeometry(rect());
    m_audioButton = new QPushButton(m_audioLayer);
    m_audioButton->setFlat(true);
    m_audioButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    m_audioButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::AudioPause, 40, PaletteRole::OnBrand))));
    m_audioButton->setIconSize(QSize(40, 40));
    m_audioButton->setGeometry(fileInfoCentred(kAudioButtonSize, rect()));
}

void FileInfoDetailView::buildVedioLayer()
{
    m_vedioLayer = makeLayer();
    m_vedioThumbnail = new platform::ImageView(m_vedioLayer);
    // Shows the whole still, leaving bands where its shape differs from the page's.
    m_vedioThumbnail->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    m_vedioThumbnail->setGeometry(rect());
    m_vedioButton = new QPushButton(m_vedioLayer);
    m_vedioButton->setFlat(true);
    m_vedioButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    m_vedioButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::VideoCamera, 64, PaletteRole::OnBrand))));
    m_vedioButton->setIconSize(QSize(64, 64));
    m_vedioButton->setGeometry(fileInfoCentred(kVedioButtonSize, rect()));
}

void FileInfoDetailView::buildLoadingLayer()
{
    m_loadingLayer = makeLayer();
    m_loadingThumbView = new platform::ImageView(m_loadingLayer);
    m_loadingThumbView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    m_loadingThumbView->setGeometry(rect());
    m_progressHUD = new ProgressHUD(m_loadingLayer);
    // The page's own taps (bars, zoom) pass through it.
    m_progressHUD->setUserInteractionEnabled(false);
    m_progressHUD->setBlocksHostTouches(false);
    // The overlay is shown once here and no other method of this class hides it; whether it is
    // seen depends on the loading layer's visibility.
    m_progressHUD->show(false);
}

// Returns null for Mode::None, so a caller passing an arbitrary mode must check the result, as
// showMode does. The loops over the six real modes need no check.
QWidget *FileInfoDetailView::layer(Mode mode) const
{
    switch (mode) {
    case Mode::Text:
        return m_textLayer;
    case Mode::Download:
        return m_downloadLayer;
    case Mode::Loading:
        return m_loadingLayer;
    case Mode::Image:
        return m_imageLayer;
    case Mode::Audio:
        return m_audioLayer;
    case Mode::Vedio:
        return m_vedioLayer;
    case Mode::None:
        break;
    }
    return nullptr;
}

// Climbs from the innermost child under the point up to the page, so a hit on something nested
// inside a button counts as the button too. A point over no child gives false.
bool FileInfoDetailView::isOnButton(const QWidget *page, const QPointF &global)
{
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
    // The callbacks hold a guarded pointer, so a tap delivered after the page is gone does
    // nothing.
    QPointer<FileInfoDetailView> self(this);
    // Applied to both recognizers; without it, pressing play or retry would also count as a tap on
    // the page and reach the delegate.
    auto notOnButton = [self](platform::GestureRecognizer &tap) {
        return self && !isOnButton(self, self->mapToGlobal(tap.locationInView(self)));
    };
    auto *taps = new platform::SingleOrDoubleTap(
        this,
        [self] {
            if (self)
                self->singleTapped();
        },
        [self](platform::GestureRecognizer &tap) {
            if (self)
                self->doubleTapped(tap.locationInView(self->m_imageView));
        });
    taps->singleRecognizer()->setShouldBegin(notOnButton);
    taps->doubleRecognizer()->setShouldBegin(notOnButton);
    m_taps = taps;
}

void FileInfoDetailView::singleTapped()
{
    if (m_delegate)
        m_delegate->fileInfoDetailViewSingleTap(this);
}

void FileInfoDetailView::doubleTapped(const QPointF &inImageView)
{
    // Comes first, so that a double tap does not also report a single one to the delegate. Zooming
    // is limited to the image mode, while the delegate hears of double taps in every mode.
    if (m_taps)
        m_taps->cancelPendingSingleTap();
    if (m_mode == Mode::Image)
        m_imageView->switchZoomScaleFromPoint(inImageView);
    if (m_delegate)
        m_delegate->fileInfoDetailViewDoubleTap(this);
}

QImage FileInfoDetailView::cachedPreviewOfFileInfo(const KorvaFileInfoPtr &fileInfo)
{
    // Null records, other file types and ids of 0 or below get a null image without a cache
    // lookup.
    if (!fileInfo || fileInfo->fileType() != 0 || fileInfo->fileID() <= 0)
        return QImage();
    const QImage wide = LocalFileManager::imageOfID(fileInfo->fileID(), kFileInfoPreviewSpec);
    return wide.isNull() ? LocalFileManager::imageOfID(fileInfo->fileID(), kFileInfoPreviewFallbackSpec) : wide;
}

void FileInfoDetailView::setFileInfo(const KorvaFileInfoPtr &fileInfo)
{
    setFileInfo(fileInfo, cachedPreviewOfFileInfo(fileInfo));
}

void FileInfoDetailView::setFileInfo(const KorvaFileInfoPtr &fileInfo, const QImage &preview)
{
    const bool photo = fileInfo && fileInfo->fileType() == 0;
    // Captures the record and the preview by value because it may run after this call has
    // returned. For a record that is not a photo the thumbnail is left as it was.
    auto apply = [this, fileInfo, photo, preview] {
        m_fileInfo = fileInfo;
        // A photo without either cached picture clears the last one: it was another's.
        if (photo)
            m_loadingThumbView->setImage(preview);
    };
    // On the main thread the change is complete on return. From another thread it is queued, so
    // fileInfo() still gives the old record until the event loop gets to it, and Qt drops the call
    // if the page is destroyed first.
    if (platform::Dispatch::isMainThread())
        apply();
    else
        QMetaObject::invokeMethod(this, apply, Qt::QueuedConnection);
}

void FileInfoDetailView::setProgress(double progress)
{
    m_progress = progress;
    if (progress > 0) {
        // The guarded pointer turns null once the ring has been destroyed, and the next positive
        // progress then builds a new one.
        if (!m_ring)
            m_ring = new FileInfoProgressRing;
        m_ring->setFraction(progress / 100);
        // The overlay lets the indicator it drops go later; it must not show meanwhile.
        if (m_spinner)
            m_spinner->hide();
        m_progressHUD->setCustomView(m_ring);
        // Whole percents, cut rather than rounded: 37.9 reads 37%.
        m_progressHUD->setLabelText(KRLocalizedString(QStringLiteral("已下载:%d%%"))
                                        .replace(QStringLiteral("%d"), QString::number(qint64(std::trunc(progress))))
                                        .replace(QStringLiteral("%%"), QStringLiteral("%")));
        return;
    }
    if (!m_spinner) {
        m_spinner = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::WhiteLarge);
        m_spinner->resize(m_spinner->sizeHint());
    }
    // Hidden for the same reason as the spinner above: the dropped indicator may outlive the
    // switch.
    if (m_ring)
        m_ring->hide();
    m_progressHUD->setCustomView(m_spinner);
    m_spinner->startAnimating();
    m_progressHUD->setLabelText(KRLocalizedString(QStringLiteral("准备下载...")));
}

// Hides all six layers before showing one, so at most one is visible; Mode::None leaves the page
// blank.
void FileInfoDetailView::showMode(Mode mode)
{
    m_mode = mode;
    for (Mode each : {Mode::Download, Mode::Text, Mode::Image, Mode::Audio, Mode::Vedio, Mode::Loading})
        layer(each)->hide();
    QWidget *shown = layer(mode);
    if (!shown)
        return;
    // The page may have been resized while hidden without a layout yet, so the layer takes the
    // current bounds here.
    shown->setGeometry(rect());
    shown->show();
    shown->raise();
}

void FileInfoDetailView::displayTextDetailView() { showMode(Mode::Text); }
void FileInfoDetailView::displayDownloadView() { showMode(Mode::Download); }
void FileInfoDetailView::displayLoadingView() { showMode(Mode::Loading); }
void FileInfoDetailView::displayImageDetailView() { showMode(Mode::Image); }
void FileInfoDetailView::displayAudioDetailView() { showMode(Mode::Audio); }
void FileInfoDetailView::displayVedioDetailView() { showMode(Mode::Vedio); }

void FileInfoDetailView::displayImage(const QImage &image)
{
    displayImageDetailView();
    m_imageView->displayImage(image);
}

void FileInfoDetailView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutLayers();
}

void FileInfoDetailView::layoutLayers()
{
    const QRect page = rect();
    // A hidden page may be resized several times before it hears of it once.
    const QSize previous = m_layoutSize;
    // Must be updated together with m_downloadFrame below. With an old size kept, the next resize
    // would count the same growth twice and shift the button.
    m_layoutSize = page.size();
    for (Mode each : {Mode::Download, Mode::Text, Mode::Image, Mode::Audio, Mode::Vedio, Mode::Loading})
        layer(each)->setGeometry(page);
    // On a page growing from 480 to 600 high, the button's top goes from 182.5 to about 231.7, so
    // its lift above the middle grows from 40 to about 51.
    m_downloadFrame = fileInfoFlexibleMargins(m_downloadFrame, previous, page.size());
    m_downloadButton->setGeometry(m_downloadFrame.toRect());
    m_textLabel->setGeometry(page.adjusted(kTextInset, kTextInset, -kTextInset, -kTextInset));
    m_imageView->setGeometry(page);
    m_audioThumbnail->setGeometry(page);
    m_audioButton->setGeometry(fileInfoCentred(kAudioButtonSize, page));
    m_vedioThumbnail->setGeometry(page);
    m_vedioButton->setGeometry(fileInfoCentred(kVedioButtonSize, page));
    m_loadingThumbView->setGeometry(page);
    // Shown again only if it already was, and after its layer has taken the new bounds; a hidden
    // overlay stays hidden.
    if (m_progressHUD->isShown())
        m_progressHUD->show(false);
}
