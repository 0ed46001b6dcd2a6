#pragma once

#include "Controls/Buttons/KRButton.h"
#include "Media/Screens/Editor/QXBaseOverlayView.h"
#include "Media/Logic/Editor/QXOverlayStickerLogic.h"
#include "Platform/UI/CollectionView.h"

#include <QImage>
#include <QMarginsF>
#include <QPointer>
#include <QStringList>

#include <optional>

class QXOverlayStickerArea;

namespace platform {
class PanGestureRecognizer;
}

// The sticker overlay of the photo editor: a strip of stickers in a black bar under the photo,
// one sticker at a time over the photo that one finger moves, or scales and turns by its
// corner handle, the logo in the photo's top right corner, and "取消" / "确定".
class QXImageOverlayView : public QXBaseOverlayView,
                           public platform::CollectionViewDataSource,
                           public platform::CollectionViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kBarHeight = 120;
    static constexpr double kCellSide = 60;
    inline static const QString kMaskListPath = QStringLiteral(":/plist/imageMasklist.json");

    explicit QXImageOverlayView(QWidget *parent = nullptr);
    ~QXImageOverlayView() override;

    // Fits the sticker area to the photo's rectangle as the delegate gives it.
    void reloadData() override;
    void prepareSnapshotImage() override;
    void endSnapshotImage() override;

    QImage overlayImage() const { return m_overlayImage; }
    // A fresh sticker in the middle of the photo, or none for a null image.
    void setOverlayImage(const QImage &image);
    // The sticker names; read on first use, and again while the list cannot be read.
    QStringList maskImages();
    // Where the list is read from (the bundled one unless a test points elsewhere).
    void setMaskListPath(const QString &path);
    // The image of a sticker name (null when the name has none).
    static QImage stickerImageNamed(const QString &name);

    platform::CollectionView *imageCollectionView() const { return m_imageCollectionView; }
    QWidget *bottomBarView() const { return m_bottomBarView; }
    QWidget *editView() const;
    KRButton *backButton() const { return m_backButton; }
    KRButton *doneButton() const { return m_doneButton; }
    KRButton *cancelButton() const { return m_cancelButton; }
    KRButton *dragButton() const { return m_dragButton; }
    const QXOverlayStickerLogic &sticker() const { return m_sticker; }
    bool isStickerShown() const { return m_sticker.isShown(); }
    QXOverlayStickerLogic::MoveAction moveAction() const { return m_moveAction; }

    void backButtonDidPressed();
    void doneButtonDidPressed();
    void cancelButtonDidPressed();
    void translateOverlayViewByPoint(const QPointF &offset);
    // `finger` in the sticker area's coordinates.
    void scaleRotateOverlayViewByPoint(const QPointF &finger);
    // The one-finger gesture by state: `finger` in the sticker area, `translation` so far.
    void handlePan(int state, const QPointF &finger, const QPointF &translation);
    // Which view takes a touch at `point` (overlay coordinates); none lets it through.
    QWidget *hitTest(const QPointF &point) const;

    // The strip.
    int numberOfItemsInSection(platform::CollectionView *collectionView, int section) override;
    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupViews();
    void layoutBar();
    void layoutSubviewsOfSticker();
    // The image of strip item `item` (null for item 0, or a name without an image).
    QImage imageForItem(int item);

    QImage m_overlayImage;
    std::optional<QStringList> m_maskImages;
    QString m_maskListPath = kMaskListPath;
    QXOverlayStickerLogic m_sticker;
    QXOverlayStickerLogic::MoveAction m_moveAction = QXOverlayStickerLogic::None;
    // The photo's rectangle as distances from the overlay's edges.
    QMarginsF m_editInsets;
    bool m_fitted = false;
    QPointer<QWidget> m_bottomBarView;
    QPointer<platform::CollectionView> m_imageCollectionView;
    QPointer<QXOverlayStickerArea> m_editView;
    QPointer<KRButton> m_backButton;
    QPointer<KRButton> m_doneButton;
    QPointer<KRButton> m_cancelButton;
    QPointer<KRButton> m_dragButton;
    platform::PanGestureRecognizer *m_pan = nullptr;
};
