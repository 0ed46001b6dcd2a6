/*
 * Shows one featured post as a grid item, with the picture of its first file and a one-line title.
 * setDynamic stores the post, lets WonderfulDynamicLogic choose the cover and cuts the title to
 * fit; each resize places the views again and repeats the cut for the new width. An event filter
 * turns mouse events on the picture into touch phases, and a completed touch hands the post's
 * files to m_didClickFileBlock. Both the title and the tap read the stored post, so they follow
 * whatever was set last.
 */
#include "Feed/Screens/DiscoverRows/WonderfulDynamicCollectionViewCell.h"

#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Icons/Icons.h"
#include "Base/Images/VideoPreview.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Feed/Logic/Discover/WonderfulDynamicLogic.h"
#include "Platform/UI/ViewUtilities.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>

WonderfulDynamicCollectionViewCell::WonderfulDynamicCollectionViewCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::CollectionViewCell(reuseIdentifier, parent)
{
    initViews();
}

KRImageView *WonderfulDynamicCollectionViewCell::contentImageView() const
{
    return m_contentImageView;
}

QLabel *WonderfulDynamicCollectionViewCell::titleLb() const
{
    return m_titleLb;
}

void WonderfulDynamicCollectionViewCell::initViews()
{
    // Created first because Qt stacks later siblings on top: the picture and the title share this
    // view's parent and would be covered if it came after them.
    m_cellView = new QWidget(contentView());
    platform::setBackgroundColor(m_cellView, Palette::color(PaletteRole::Surface));
    ViewDrawing::roundCornerRadius(m_cellView, 5, 0.5, Palette::color(PaletteRole::FillGrey));

    m_contentImageView = new KRImageView(contentView());
    // One pixel a point: the placeholder shows at its own size, centred.
    m_contentImageView->setPlaceholderImage(Icons::image(IconId::ImagePlaceholder, 40, PaletteRole::Separator, 1));
    m_contentImageView->setPlacehoderMode(KRImageView::ContentMode::Center);
    m_contentImageView->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
    platform::setBackgroundColor(m_contentImageView, Palette::color(PaletteRole::FillPale));
    m_contentImageView->setFileId(0);
    // The picture's touches are its own, so they never select the item.
    m_contentImageView->installEventFilter(this);

    m_titleLb = new QLabel(contentView());
    m_titleLb->setFont(KitStyle::font(FontRole::Detail));
    QPalette palette = m_titleLb->palette();
    palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::TextSubtle));
    m_titleLb->setPalette(palette);
    // Mouse events pass through to the item, which selects itself.
    m_titleLb->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WonderfulDynamicCollectionViewCell::setDynamic(const DynamicBaseInfoPtr &dynamic)
{
    m_dynamic = dynamic;
    // A reused item may have been refilled in the middle of a press, so the old highlight is
    // dropped.
    m_contentImageView->setHighlight(false);
    // Without a post, or with a post that has no files, this is null, and coverForFile has to
    // accept that.
    const KorvaFileInfoPtr first = dynamic && !dynamic->files.isEmpty() ? dynamic->files.first() : nullptr;
    setImageForImageView(m_contentImageView, first);
    showTitle();
}

// Runs after a change of post and after each layout, since the cut depends on both text and width.
// The label holds only the shortened text, so the full one is taken from m_dynamic each time.
// simplified() turns line breaks and runs of spaces into single spaces, so "a\n  b" becomes "a b".
void WonderfulDynamicCollectionViewCell::showTitle()
{
    // One line at the label's width, cut with "…" as a one-line label is.
    const QString text = m_dynamic ? m_dynamic->text.simplified() : QString();
    m_titleLb->setText(QFontMetricsF(m_titleLb->font()).elidedText(text, Qt::ElideRight, m_titleLb->width()));
}

void WonderfulDynamicCollectionViewCell::setImageForImageView(KRImageView *imageView, const KorvaFileInfoPtr &file)
{
    if (!imageView)
        return;
    const WonderfulDynamicLogic::Cover cover = WonderfulDynamicLogic::coverForFile(file);
    imageView->setHiddenVideoStartImage(!cover.video);
    // The image view keeps its length label hidden until someone shows it.
    imageView->videoTimeLabel()->setVisible(cover.video);
    imageView->videoTimeLabel()->setText(cover.lengthText);
    // Comes after the video marks and the length text are set, so the layout works with their new
    // state.
    imageView->layoutSubviews();
    // The placeholder first, so a reused item never keeps the last post's picture.
    imageView->setFileId(0);
    // A positive file id wins, then a local video's frame, then a local picture. If none is given,
    // or a local file yields no image, the placeholder set just above stays.
    if (cover.fileId > 0) {
        imageView->setFileId(cover.fileId, cover.fileSpec);
    } else if (!cover.localVideo.isEmpty()) {
        const QImage frame = VideoPreview::imageFromLocalVideoPath(cover.localVideo);
        if (!frame.isNull()) {
            // This image is set directly and not through a file id, so the mode is switched here
            // from the placeholder's to the final one. The qualified name calls the base view's
            // setter and bypasses KRImageView's own.
            imageView->platform::ImageView::setContentMode(imageView->finalContentMode());
            imageView->setImage(frame);
        }
    } else if (!cover.localPicture.isEmpty()) {
        // QImage loads the file during this call and is null if it cannot be read.
        const QImage picture(cover.localPicture);
        if (!picture.isNull()) {
            imageView->platform::ImageView::setContentMode(imageView->finalContentMode());
            imageView->setImage(picture);
        }
    }
}

// Returns true for every phase on the picture, which stops the event there; any other view is
// refused with false.
bool WonderfulDynamicCollectionViewCell::handleTouch(QWidget *view, TouchPhase phase)
{
    if (view != m_contentImageView)
        return false;
    switch (phase) {
    case TouchPhase::Began:
    case TouchPhase::Moved:
        m_contentImageView->setHighlight(true);
        break;
    case TouchPhase::Ended:
        // The highlight goes off before the callback, which may refill this item or leave the
        // screen.
        m_contentImageView->setHighlight(false);
        pictureTapped();
        break;
    case TouchPhase::Cancelled:
        m_contentImageView->setHighlight(false);
        break;
    }
    return true;
}

void WonderfulDynamicCollectionViewCell::pictureTapped()
{
    // Passes on the whole file list although only the first file is shown; a post without files
    // reports nothing.
    if (m_didClickFileBlock && m_dynamic && !m_dynamic->files.isEmpty())
        m_didClickFileBlock(this, m_dynamic->files);
}

bool WonderfulDynamicCollectionViewCell::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: the picture may be on its way out, when reading the guard is undefined.
    const QEvent::Type type = event->type();
    const bool touch = type == QEvent::MouseButtonPress || type == QEvent::MouseMove
                       || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
    if (!touch || watched != m_contentImageView)
        return platform::CollectionViewCell::eventFilter(watched, event);
    auto *view = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return handleTouch(view, TouchPhase::Began);
    // With mouse tracking off, Qt sends moves only while a button is held, so this is a drag. The
    // highlight stays on until the release, even off the picture.
    case QEvent::MouseMove:
        return handleTouch(view, TouchPhase::Moved);
    case QEvent::MouseButtonRelease: {
        // Released off the picture (dragged away, or a scroll took the touch): cancelled.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The position and the rectangle are both in the picture's own coordinates. For a picture
        // 100 wide and 80 high, a release at (50, 40) ends the touch and one at (120, 40) cancels
        // it.
        const bool inside = view->rect().contains(mouse->position().toPoint());
        return handleTouch(view, inside ? TouchPhase::Ended : TouchPhase::Cancelled);
    }
    // Qt sends this in place of the second press of a double click; taking it keeps it from the
    // item as well.
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

void WonderfulDynamicCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    layoutSubviews();
}

void WonderfulDynamicCollectionViewCell::layoutSubviews()
{
    const QSizeF item = size();
    ViewGeometry::setFrame(m_cellView, QRectF(QPointF(0, 0), item));
    ViewGeometry::setFrame(m_contentImageView, WonderfulDynamicLogic::pictureFrame(item));
    ViewGeometry::setFrame(m_titleLb, WonderfulDynamicLogic::titleFrame(item));
    m_contentImageView->layoutSubviews();
    // Last, because the cut measures the label's width, which was set a few lines above; any
    // earlier and it would follow the old width.
    showTitle();
}
