#pragma once

#include "Platform/Device/PhotoLibrary.h"

#include <QImage>
#include <QList>
#include <QWidget>

class KRButton;
class UIAssetSelectedView;
class UITapImageView;
namespace platform {
class ImageView;
class ScrollView;
}

class UIAssetSelectedViewDelegate
{
public:
    virtual ~UIAssetSelectedViewDelegate() = default;
    // OK: the selection's thumbnails and screen-sized images, in selection order.
    virtual void thumbnailImages(UIAssetSelectedView *view, const QList<QImage> &thumbnails, const QList<QImage> &originals) {}
    // The selection changed here (a thumbnail was taken out); the grid must show it.
    virtual void reload(UIAssetSelectedView *view, bool reload) {}
};

// The strip of selected photos above the grid's bar: 36-point thumbnails 46 points apart that
// scroll sideways, an OK button on the right. Tapping a thumbnail takes the photo out of the
// selection. The list it shows may be the owner's own selection (setSelectedAssets), so both
// always agree.
class UIAssetSelectedView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kThumbSide = 36;
    static constexpr double kSlot = 46;
    static constexpr double kFirstX = 10;
    static constexpr double kOkWidth = 75;
    static constexpr int kTagBase = 1000;

    explicit UIAssetSelectedView(QWidget *parent = nullptr);
    ~UIAssetSelectedView() override;

    void setDelegate(UIAssetSelectedViewDelegate *delegate) { m_delegate = delegate; }
    const QList<platform::PhotoAsset> &selectedAssets() const { return *m_selectedAssets; }
    // Shows that list (kept by the caller, which must outlive the strip) and lays it out anew.
    void setSelectedAssets(QList<platform::PhotoAsset> *assets);
    // Lays out the list again after the owner changed it.
    void setupViews();
    // Appends a photo and drops its thumbnail in (or scrolls to it once the page is full).
    void insertItem(const platform::PhotoAsset &asset);
    // Takes a photo out by its identity; one not in the strip changes nothing.
    void deleteItem(const platform::PhotoAsset &asset);
    void okButtonClick();

    platform::ScrollView *scrollView() const { return m_scrollView; }
    KRButton *okButton() const { return m_okButton; }
    QList<UITapImageView *> thumbnails() const { return m_thumbs; }
    int countInPage() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initViews();
    void layoutStrip();
    QRectF slotFrame(int index) const;
    UITapImageView *makeThumbnail(const platform::PhotoAsset &asset, int index);
    void removeAt(int index);
    void updateContentSize();

    QList<platform::PhotoAsset> m_ownAssets;
    QList<platform::PhotoAsset> *m_selectedAssets = &m_ownAssets;
    QList<UITapImageView *> m_thumbs;
    QList<platform::PhotoLibrary::RequestId> m_requests;
    platform::ImageView *m_background = nullptr;
    platform::ScrollView *m_scrollView = nullptr;
    QWidget *m_okBox = nullptr;
    KRButton *m_okButton = nullptr;
    UIAssetSelectedViewDelegate *m_delegate = nullptr;
};
