#pragma once

#include "Platform/Device/PhotoLibrary.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class ImageAssetView;
class QAbstractButton;
namespace platform {
class ImageView;
}

// How many photos the selection holds and may hold; both are asked before every selecting tap.
class ImageAssetViewDataSource
{
public:
    virtual ~ImageAssetViewDataSource() = default;
    virtual qint64 numberOfSelected() = 0;
    virtual qint64 limitSelectCount() = 0;
};

// What a tap on a tile did; a tip (at the limit) is the owner's to word.
class ImageAssetViewDelegate
{
public:
    virtual ~ImageAssetViewDelegate() = default;
    virtual void selectedAsset(ImageAssetView *view, const platform::PhotoAsset &asset) {}
    virtual void desSelectedAsset(ImageAssetView *view, const platform::PhotoAsset &asset) {}
    virtual void showTip(ImageAssetView *view, bool show) {}
};

// One square tile of the photo grid: the photo's thumbnail (red where there is none) and a
// check mark in the bottom-right corner while it is selected. A tap selects or deselects it.
class ImageAssetView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCheckSide = 23;

    explicit ImageAssetView(QWidget *parent = nullptr);
    ~ImageAssetView() override;

    const platform::PhotoAsset &asset() const { return m_asset; }
    // Shows another photo; the same one again changes nothing.
    void setAsset(const platform::PhotoAsset &asset);
    bool isSelected() const { return m_selected; }
    // The user's change: refused at the limit (with a tip), else reported to the delegate.
    void setSelected(bool selected);
    // The state of a refilled tile, without a message.
    void setState(bool selected);
    void imageViewClick();

    QAbstractButton *imageButton() const { return m_imageButton; }
    platform::ImageView *selectedView() const { return m_selectedView; }
    QImage thumbnail() const { return m_thumbnail; }

    void setDelegate(ImageAssetViewDelegate *delegate) { m_delegate = delegate; }
    void setDataSource(ImageAssetViewDataSource *dataSource) { m_dataSource = dataSource; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutTile();
    void cancelThumbnail();

    platform::PhotoAsset m_asset;
    bool m_selected = false;
    QImage m_thumbnail;
    platform::PhotoLibrary::RequestId m_request = 0;
    QAbstractButton *m_imageButton = nullptr;
    platform::ImageView *m_selectedView = nullptr;
    ImageAssetViewDelegate *m_delegate = nullptr;
    ImageAssetViewDataSource *m_dataSource = nullptr;
};
