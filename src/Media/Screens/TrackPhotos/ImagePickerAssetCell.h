#pragma once

#include "Media/Screens/TrackPhotos/ImageAssetView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

#include <QList>
#include <QSizeF>

class ImagePickerAssetCell;

// A tile's messages, with the row standing in for the tile.
class ImagePickerAssetCellDelegate
{
public:
    virtual ~ImagePickerAssetCellDelegate() = default;
    virtual void selectedAsset(ImagePickerAssetCell *cell, const platform::PhotoAsset &asset) {}
    virtual void desSelectedAsset(ImagePickerAssetCell *cell, const platform::PhotoAsset &asset) {}
    virtual void showTip(ImagePickerAssetCell *cell, bool show) {}
};

// One row of the photo grid: a fixed number of tiles side by side, each `margin` points from
// the next and below the row above. The selection is the screen's own list, read through, so
// its count is always the current one.
class ImagePickerAssetCell : public platform::TableViewCell, public ImageAssetViewDelegate, public ImageAssetViewDataSource
{
    Q_OBJECT
public:
    ImagePickerAssetCell(const QString &reuseIdentifier, const QSizeF &imageSize, int numberOfAssets, double margin);

    QSizeF imageSize() const { return m_imageSize; }
    int numberOfAssets() const { return m_numberOfAssets; }
    double margin() const { return m_margin; }

    const QList<platform::PhotoAsset> &assets() const { return m_assets; }
    // Fills the tiles with the row's photos, each in its selection state; tiles beyond the
    // row's photos hide. Refilling never reports a selection change.
    void setAssets(const QList<platform::PhotoAsset> &assets);
    void setSelectedAssets(const QList<platform::PhotoAsset> *selected) { m_selectedAssets = selected; }
    qint64 limitCount() const { return m_limitCount; }
    void setLimitCount(qint64 limit) { m_limitCount = limit; }
    void setDelegate(ImagePickerAssetCellDelegate *delegate) { m_delegate = delegate; }

    bool isInSelected(const platform::PhotoAsset &asset) const;
    // Tile i of the row (from 0), or null.
    ImageAssetView *tileAt(int index) const;

    qint64 numberOfSelected() override;
    qint64 limitSelectCount() override { return m_limitCount; }
    void selectedAsset(ImageAssetView *view, const platform::PhotoAsset &asset) override;
    void desSelectedAsset(ImageAssetView *view, const platform::PhotoAsset &asset) override;
    void showTip(ImageAssetView *view, bool show) override;

private:
    void addAssetViews();

    QSizeF m_imageSize;
    int m_numberOfAssets = 0;
    double m_margin = 0;
    QList<platform::PhotoAsset> m_assets;
    const QList<platform::PhotoAsset> *m_selectedAssets = nullptr;
    qint64 m_limitCount = 2147483647;
    ImagePickerAssetCellDelegate *m_delegate = nullptr;
    QList<ImageAssetView *> m_tiles;
};
