/*
 * An image view that shows a placeholder until its picture arrives, with an optional play mark,
 * time label, highlight veil and tap action. Pictures come by file id through
 * ImageViewRemoteImage, by address through KRImageLoader, or directly from the caller, and each of
 * these routes first cancels loads on both loaders. Two content modes are in play: the
 * placeholder's own and the final one, which is applied once a real picture is there. A second,
 * simpler view only reports taps.
 */
#include "Controls/Views/KRImageView.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/ImageViewRemoteImage.h"
#include "Controls/Views/KRImageLoader.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>

KRImageView::KRImageView(QWidget *parent) : platform::ImageView(parent)
{
    // One pixel a point: placeholders are shown in their own size.
    m_placeholder = Icons::image(IconId::ImagePlaceholder, 60, PaletteRole::Separator, 1);
    m_playMark = new platform::ImageView(Icons::image(IconId::VideoPlay, 60), this);
    m_playMark->setContentMode(ContentMode::ScaleAspectFit);
    // Lets taps on the mark reach the picture beneath it.
    m_playMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_playMark->hide();
    m_videoTimeLabel = new QLabel(this);
    m_videoTimeLabel->setFont(KitStyle::font(FontRole::Footnote));
    m_videoTimeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_videoTimeLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_videoTimeLabel->hide();
    // Calls the base class so that m_finalMode is left as it is; the override would overwrite it.
    platform::ImageView::setContentMode(ContentMode::ScaleToFill);
}

void KRImageView::setContentMode(ContentMode mode)
{
    m_finalMode = mode;
    platform::ImageView::setContentMode(mode);
}

void KRImageView::showPlaceholder()
{
    platform::ImageView::setContentMode(m_placeholderMode);
    setImage(m_placeholder);
}

// Both loaders are told, since the view may have started its last load through either one.
void KRImageView::cancelLoads()
{
    KRImageLoader::sharedLoader().cancel(this);
    ImageViewRemoteImage::loader().cancelCurrent(this);
}

void KRImageView::setFileId(qint64 fileId, int fileSpec, std::function<void(bool)> result)
{
    m_fileId = fileId;
    // One picture a view: any load still under way is dropped.
    cancelLoads();
    // Set on the base class, so the mode meant for the real picture survives in m_finalMode.
    platform::ImageView::setContentMode(m_placeholderMode);
    if (fileId == 0) {
        setImage(m_placeholder);
        return;
    }
    // The file-server pictures: from memory, else the copy stored under the id and spec, else
    // downloaded and stored there, so a picture once seen shows after a restart and offline.
    const ContentMode finalMode = m_finalMode;
    QPointer<KRImageView> self(this);
    ImageViewRemoteImage::setImageWithFileID(
        *this, fileId, m_placeholder, fileSpec,
        [self, finalMode, result](const RemoteImageReply *, const QImage &image) {
            if (!self || image.isNull())
                return;
            // For a memory hit this runs inside the setImageWithFileID call, before the picture
            // itself is set.
            self->setContentMode(finalMode);
            if (result)
                result(true);
        },
        [self, result](const RemoteImageReply *, const QString &) {
            if (self && result)
                result(false);
        });
}

void KRImageView::setImageUrl(const QString &imageUrl)
{
    m_imageUrl = imageUrl;
    cancelLoads();
    KRImageLoader &loader = KRImageLoader::sharedLoader();
    platform::ImageView::setContentMode(m_placeholderMode);
    if (imageUrl.isEmpty()) {
        setImage(m_placeholder);
        return;
    }
    const ContentMode finalMode = m_finalMode;
    QPointer<KRImageView> self(this);
    auto succeeded = [self, finalMode](const QImage &image) {
        if (!self || image.isNull())
            return;
        self->setImage(image);
        self->setContentMode(finalMode);
    };
    // The address passes through QUrl because loadImage() stores pictures under
    // request.url().toString(); the raw string could differ and miss the cache.
    const QImage cached = loader.cachedImage(QUrl(imageUrl).toString());
    if (!cached.isNull()) {
        succeeded(cached);
        return;
    }
    setImage(m_placeholder);
    QNetworkRequest request{QUrl(imageUrl)};
    // In milliseconds, so a transfer that stalls for 15 seconds is given up.
    request.setTransferTimeout(15000);
    // No failure callback is needed: the placeholder is already showing and simply stays.
    loader.loadImage(this, request, succeeded, {});
}

void KRImageView::setLocalImage(const QImage &image)
{
    // A local picture has neither id nor address, so the values of an earlier load are cleared.
    m_fileId = 0;
    m_imageUrl.clear();
    cancelLoads();
    if (image.isNull()) {
        showPlaceholder();
        return;
    }
    setImage(image);
    platform::ImageView::setContentMode(m_finalMode);
}

void KRImageView::setHighlight(bool highlight)
{
    m_highlight = highlight;
    // The veil is made on first use. It takes its size here because resizeEvent() only adjusts one
    // that already exists.
    if (!m_veil) {
        m_veil = new QWidget(this);
        m_veil->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_veil->setAutoFillBackground(true);
        platform::setBackgroundColor(m_veil, Palette::color(PaletteRole::DimmingLight));
        m_veil->setGeometry(rect());
        m_veil->hide();
    }
    m_veil->setVisible(highlight);
    // Raised above the play mark and the time label, which are child widgets too, so the veil
    // covers them as well.
    m_veil->raise();
}

bool KRImageView::hiddenVideoStartImage() const
{
    // isHidden() reports the mark's own flag; isVisible() would also be false whenever the view
    // itself is not on screen.
    return m_playMark->isHidden();
}

void KRImageView::setHiddenVideoStartImage(bool hidden)
{
    m_playMark->setVisible(!hidden);
}

void KRImageView::setActionBlock(std::function<void(KRImageView *)> block)
{
    m_actionBlock = std::move(block);
    // A plain picture lets touches through; one with an action is a control.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // One recognizer serves all later blocks, so replacing the block can't make a tap fire twice.
    // An empty block makes taps do nothing.
    if (!m_tapAttached) {
        m_tapAttached = true;
        auto *recognizer = new platform::TapGestureRecognizer(this);
        recognizer->setAction([this](platform::GestureRecognizer &) { tap(); });
    }
}

void KRImageView::tap()
{
    if (m_actionBlock)
        m_actionBlock(this);
}

void KRImageView::resizeEvent(QResizeEvent *event)
{
    platform::ImageView::resizeEvent(event);
    if (m_veil)
        m_veil->setGeometry(rect());
    layoutMarks();
}

void KRImageView::layoutMarks()
{
    const double w = width();
    const double h = height();
    // The mark is a centred square a third of the shorter side: a 300 by 150 view gives side 50 at
    // (125, 50).
    const double side = qMin(w, h) / 3;
    m_playMark->setGeometry(QRectF((w - side) / 2, (h - side) / 2, side, side).toRect());
    QSizeF text = TextSizing::_sizeWithFont(m_videoTimeLabel->text(), m_videoTimeLabel->font(), QSizeF(w - 10, 21));
    // Short or empty texts get a fixed 50 by 14 box. In a 300 by 150 view the label then starts at
    // (237, 131) and is 55 wide, ending 8 before the right edge.
    if (text.width() < 50)
        text = QSizeF(50, 14);
    m_videoTimeLabel->setGeometry(QRectF(w - text.width() - 13, h - text.height() - 5, text.width() + 5, text.height())
                                      .toRect());
}

UITapImageView::UITapImageView(QWidget *parent) : platform::ImageView(parent)
{
    auto *recognizer = new platform::TapGestureRecognizer(this);
    recognizer->setAction([this](platform::GestureRecognizer &) { tap(); });
}

// Holds a single target: a second call replaces the first receiver and action.
void UITapImageView::addTarget(QObject *receiver, std::function<void(UITapImageView *)> action)
{
    m_receiver = receiver;
    m_action = std::move(action);
}

void UITapImageView::tap()
{
    // The receiver only decides whether the action runs; the action itself is given this view.
    if (m_receiver && m_action)
        m_action(this);
}
