/*
 * Draws one photo tile and turns taps on it into selection changes. setAsset drops the previous
 * request, blanks the tile and asks for a new thumbnail, whose answer is used only if the tile
 * still shows that photo. A click runs through imageViewClick to setSelected, which asks the data
 * source about the limit and then informs the delegate. setState changes the look alone and is the
 * way to restore a tile without those checks and messages.
 */
#include "Media/Screens/TrackPhotos/ImageAssetView.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ImageView.h"

#include <QAbstractButton>
#include <QPainter>

namespace {

// The tile's button: its background is the thumbnail, filling the tile and clipped; red
// shows where the photo gave none.
class AssetTileButton : public QAbstractButton
{
public:
    explicit AssetTileButton(QWidget *parent) : QAbstractButton(parent) {}
    void setPicture(const QImage &image)
    {
        m_picture = image;
        update();
    }
    QImage picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Palette::color(PaletteRole::Danger));
        if (m_picture.isNull())
            return;
        const QSizeF image = m_picture.deviceIndependentSize();
        // The larger of the two ratios fills the tile and lets the longer side overflow evenly. A
        // 200 by 100 picture in a 100 by 100 tile gives max(0.5, 1) = 1, so it is drawn 200 wide
        // from x = -50 and loses 50 at either side.
        const double scale = qMax(width() / image.width(), height() / image.height());
        const QSizeF drawn = image * scale;
        const QRectF target((width() - drawn.width()) / 2, (height() - drawn.height()) / 2, drawn.width(), drawn.height());
        painter.setClipRect(rect());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_picture);
    }

private:
    QImage m_picture;
};

// The check mark on a white disc, so it reads on any photo.
QImage checkMark(int side)
{
    const QImage mark = Icons::image(IconId::AssetChecked, side);
    QImage disc(mark.size(), QImage::Format_ARGB32_Premultiplied);
    // With the same pixel ratio as the mark, the painter works in the mark's own logical size and
    // the two line up on dense screens.
    disc.setDevicePixelRatio(mark.devicePixelRatio());
    disc.fill(Qt::transparent);
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const QRectF area(QPointF(0, 0), mark.deviceIndependentSize());
    // The disc is inset by 12% on each side, so it is 76% of the mark's width and does not show
    // beyond the mark's rim.
    painter.drawEllipse(area.adjusted(area.width() * 0.12, area.height() * 0.12, -area.width() * 0.12, -area.height() * 0.12));
    painter.drawImage(area, mark);
    return disc;
}

} // namespace

ImageAssetView::ImageAssetView(QWidget *parent) : QWidget(parent)
{
    m_imageButton = new AssetTileButton(this);
    m_selectedView = new platform::ImageView(checkMark(kCheckSide), this);
    m_selectedView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    m_selectedView->setVisible(false);
    connect(m_imageButton, &QAbstractButton::clicked, this, [this] { imageViewClick(); });
    layoutTile();
}

ImageAssetView::~ImageAssetView()
{
    cancelThumbnail();
}

void ImageAssetView::cancelThumbnail()
{
    // Zero stands for no request under way.
    if (m_request != 0)
        platform::PhotoLibrary::cancelImageRequest(m_request);
    m_request = 0;
}

void ImageAssetView::setAsset(const platform::PhotoAsset &asset)
{
    // The path is compared too, so a change of path alone is enough to load the thumbnail again.
    if (asset == m_asset && asset.path == m_asset.path)
        return;
    cancelThumbnail();
    m_asset = asset;
    m_thumbnail = QImage();
    // The old picture goes at once; otherwise a reused tile would show the previous photo until
    // the new one arrives.
    static_cast<AssetTileButton *>(m_imageButton)->setPicture(QImage());
    layoutTile();
    if (!asset.isValid())
        return;
    QPointer<ImageAssetView> self(this);
    const QString wanted = asset.identifier;
    // Two pixels are asked for per point of the tile. A tile without a size yet falls back to 160
    // by 160.
    const QSize pixels = size().isEmpty() ? QSize(160, 160) : size() * 2;
    m_request = platform::PhotoLibrary::requestImage(asset, platform::PhotoImageSize::Thumbnail, pixels,
                                                     [self, wanted](const platform::PhotoImageResult &result) {
                                                         // A reused tile may show another photo by now.
                                                         if (!self || self->m_asset.identifier != wanted || result.cancelled)
                                                             return;
                                                         // A degraded preview keeps the request id, since the
                                                         // final image is still to come and must remain
                                                         // cancellable.
                                                         if (!result.degraded)
                                                             self->m_request = 0;
                                                         if (result.image.isNull())
                                                             return;
                                                         self->m_thumbnail = result.image;
                                                         static_cast<AssetTileButton *>(self->m_imageButton)->setPicture(result.image);
                                                     });
}

void ImageAssetView::setSelected(bool selected)
{
    // Only selecting is limited. With a limit of 9 and 9 photos chosen, a tenth is refused with a
    // tip and no state changes, while deselecting still goes through.
    if (selected && m_dataSource && m_dataSource->numberOfSelected() >= m_dataSource->limitSelectCount()) {
        if (m_delegate)
            m_delegate->showTip(this, true);
        return;
    }
    // The tile changes before the delegate hears of it, so isSelected() already gives the new
    // state inside the delegate's method.
    setState(selected);
    if (!m_delegate)
        return;
    if (selected)
        m_delegate->selectedAsset(this, m_asset);
    else
        m_delegate->desSelectedAsset(this, m_asset);
}

void ImageAssetView::setState(bool selected)
{
    m_selected = selected;
    m_selectedView->setVisible(selected);
}

void ImageAssetView::imageViewClick()
{
    setSelected(!m_selected);
}

void ImageAssetView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutTile();
}

void ImageAssetView::layoutTile()
{
    m_imageButton->setGeometry(rect());
    m_selectedView->setGeometry(width() - kCheckSide, height() - kCheckSide, kCheckSide, kCheckSide);
    // The button covers the whole tile, so the check mark has to be lifted above it to be seen.
    m_selectedView->raise();
}
