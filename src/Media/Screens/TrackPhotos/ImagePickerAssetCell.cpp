/*
 * Lays out a row of photo tiles and relays their messages to the row's delegate, with the cell in
 * place of the tile. The tiles are made once and refilled by setAssets as the cell is reused.
 * Selection state and count come from a list the cell points to but does not own, so that list
 * must outlive its use here.
 */
#include "Media/Screens/TrackPhotos/ImagePickerAssetCell.h"

ImagePickerAssetCell::ImagePickerAssetCell(const QString &reuseIdentifier, const QSizeF &imageSize, int numberOfAssets,
                                           double margin)
    : platform::TableViewCell(platform::TableViewCell::Style::Default, reuseIdentifier),
      m_imageSize(imageSize), m_numberOfAssets(qMax(0, numberOfAssets)), m_margin(margin)
{
    setSelectionStyle(SelectionStyle::None);
    addAssetViews();
}

void ImagePickerAssetCell::addAssetViews()
{
    qDeleteAll(m_tiles);
    m_tiles.clear();
    for (int i = 0; i < m_numberOfAssets; ++i) {
        auto *tile = new ImageAssetView(contentView());
        // With tiles 75 wide and a margin of 4, tile 2 starts at x = 2 * 79 = 158. The margin is
        // also the top offset, and none is left before tile 0.
        tile->setGeometry(QRectF(i * (m_imageSize.width() + m_margin), m_margin, m_imageSize.width(), m_imageSize.height()).toRect());
        tile->setDelegate(this);
        tile->setDataSource(this);
        tile->setVisible(false);
        m_tiles.append(tile);
    }
}

void ImagePickerAssetCell::setAssets(const QList<platform::PhotoAsset> &assets)
{
    // Photos beyond the number of tiles are dropped.
    m_assets = assets.mid(0, m_numberOfAssets);
    for (int i = 0; i < m_tiles.size(); ++i) {
        ImageAssetView *tile = m_tiles.at(i);
        if (i < m_assets.size()) {
            tile->setAsset(m_assets.at(i));
            // setState bypasses the limit check, so chosen photos get their check marks even when
            // the selection is full.
            tile->setState(isInSelected(m_assets.at(i)));
            tile->setVisible(true);
        } else {
            tile->setVisible(false);
        }
    }
}

bool ImagePickerAssetCell::isInSelected(const platform::PhotoAsset &asset) const
{
    return m_selectedAssets && platform::PhotoLibrary::containsAsset(*m_selectedAssets, asset);
}

ImageAssetView *ImagePickerAssetCell::tileAt(int index) const
{
    return index >= 0 && index < m_tiles.size() ? m_tiles.at(index) : nullptr;
}

qint64 ImagePickerAssetCell::numberOfSelected()
{
    // Without a list the count is 0 and isInSelected gives false.
    return m_selectedAssets ? m_selectedAssets->size() : 0;
}

void ImagePickerAssetCell::selectedAsset(ImageAssetView *, const platform::PhotoAsset &asset)
{
    if (m_delegate)
        m_delegate->selectedAsset(this, asset);
}

void ImagePickerAssetCell::desSelectedAsset(ImageAssetView *, const platform::PhotoAsset &asset)
{
    if (m_delegate)
        m_delegate->desSelectedAsset(this, asset);
}

void ImagePickerAssetCell::showTip(ImageAssetView *, bool show)
{
    if (m_delegate)
        m_delegate->showTip(this, show);
}
