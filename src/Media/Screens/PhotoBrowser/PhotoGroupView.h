#pragma once

#include "Media/Screens/PhotoBrowser/PhotoGroupItem.h"
#include "Platform/UI/ScrollView.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class PhotoGroupCell;

namespace platform {
class ImageView;
class SingleOrDoubleTap;
} // namespace platform

// The full-screen browser of a group of pictures, laid over the screen the user is on: the
// tapped thumbnail grows into the full picture, pages go sideways, a pinch or a double tap
// zooms, a long press offers saving to the photo album and a single tap closes it, the picture
// shrinking back into its thumbnail. A view, not a screen: presented into a container (a
// navigation stack's view or the key window), it removes and deletes itself when closed.
class PhotoGroupView : public QWidget, public platform::ScrollViewDelegate
{
    Q_OBJECT
public:
    // Nothing for an empty group.
    static PhotoGroupView *initWithGroupItems(const QList<PhotoGroupItemPtr> &groupItems);
    ~PhotoGroupView() override;

    QList<PhotoGroupItemPtr> groupItems() const { return m_groupItems; }
    // The page the paging view shows most of.
    qint64 currentPage() const;
    // The page to open on; -1 (the default) opens on the page of the source thumbnail.
    qint64 initPageIndex() const { return m_initPageIndex; }
    void setInitPageIndex(qint64 page) { m_initPageIndex = page; }
    bool blurEffectBackground() const { return m_blurEffectBackground; }
    void setBlurEffectBackground(bool blur) { m_blurEffectBackground = blur; }

    // Shows the browser in the container, growing from fromView; nothing without a container.
    void presentFromImageView(QWidget *fromView, QWidget *container, bool animated,
                              std::function<void()> completion = {});
    // Closes the browser and removes it from the container; the completion runs after that.
    void dismissAnimated(bool animated, std::function<void()> completion = {});
    void dismiss() { dismissAnimated(true); }

    // What the gestures do, for the browser's own recognizers (and tests).
    void singleTap();
    // point in the browser's coordinates.
    void doubleTap(const QPointF &point);
    void longPress();

    bool isPresented() const { return m_isPresented; }
    bool isPresentedActionSheet() const { return m_isPresentedActionSheet; }
    qint64 fromItemIndex() const { return m_fromItemIndex; }
    platform::ScrollView *scrollView() const { return m_scrollView; }
    QLabel *pagerLabel() const { return m_pagerLabel; }
    platform::ImageView *background() const { return m_background; }
    QList<PhotoGroupCell *> cells() const { return m_cells; }
    // The cell that shows the page while it is in the view tree, else nothing.
    PhotoGroupCell *cellForPage(qint64 page) const;
    QImage snapshotImage() const { return m_snapshotImage; }
    QImage snapshorImageHideFromView() const { return m_snapshorImageHideFromView; }

    // ScrollViewDelegate
    void scrollViewDidScroll(platform::ScrollView *scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    explicit PhotoGroupView(const QList<PhotoGroupItemPtr> &groupItems);
    void setupViews();
    void installGestures();
    qint64 firstPageForSource(QWidget *fromView) const;
    PhotoGroupCell *dequeueReusableCell();
    void updatePages();
    void updatePagerLabel();
    void hidePager();
    void openFromClippedThumbnail(PhotoGroupCell *cell, bool animated, std::function<void()> completion);
    void openFromThumbnail(PhotoGroupCell *cell, bool animated, std::function<void()> completion);
    void didPresent(std::function<void()> completion);
    void cancelAllLoads();
    void removeFromContainer(std::function<void()> completion);
    void saveCurrentImage();
    void showSaveResult(bool saved);
    QRectF rectInCell(const QWidget *view, PhotoGroupCell *cell) const;

    QList<PhotoGroupItemPtr> m_groupItems;
    QPointer<QWidget> m_fromView;
    QPointer<QWidget> m_toContainerView;
    QImage m_snapshotImage;
    QImage m_snapshorImageHideFromView;
    platform::ImageView *m_background = nullptr;
    platform::ImageView *m_blurBackground = nullptr;
    QWidget *m_contentView = nullptr;
    platform::ScrollView *m_scrollView = nullptr;
    QList<PhotoGroupCell *> m_cells;
    QLabel *m_pagerLabel = nullptr;
    qint64 m_fromItemIndex = 0;
    qint64 m_initPageIndex = -1;
    bool m_isPresented = false;
    bool m_isPresentedActionSheet = false;
    bool m_blurEffectBackground = false;
    bool m_closing = false;
    platform::SingleOrDoubleTap *m_taps = nullptr;
    quint64 m_pendingLabelHide = 0;
};
