#pragma once

#include "Media/Screens/Viewers/ZoomScrollView.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Transitioning.h"
#include "Platform/UI/ViewController.h"

#include <QPointer>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>

class KRButton;

// What the browser shows; the browser owns no images.
class ImagesBrowseViewControllerDataSource
{
public:
    virtual ~ImagesBrowseViewControllerDataSource() = default;
    // Their number is the number of pages.
    virtual QList<QImage> imageItems() const = 0;
    virtual QImage imageIdAtIndex(int index) const = 0;
    // The thumbnail of that image on the opener's screen, in global coordinates.
    virtual QRect fromRectAtIndex(int index) const = 0;
    // Whether the data source takes the editor's results; without, the browser drops them.
    virtual bool takesEdits() const { return false; }
    virtual void imageDidEditedAtIndex(int index, const QImage &edited) { Q_UNUSED(index); Q_UNUSED(edited); }
    virtual void viewLoadFinished() {}
    virtual void viewDidDisappear() {}
};

// Told about deletions; the receiver removes the image so imageItems holds one less.
class ImagesBrowseViewControllerDelegate
{
public:
    virtual ~ImagesBrowseViewControllerDelegate() = default;
    virtual void didRemoveImageViewAtIndex(int index) { Q_UNUSED(index); }
};

// A full-screen pager through in-memory images, one zoomable page each, titled "3/4". A single
// tap hides and shows the navigation bar; the trash button deletes the current image with a
// shrink animation; the watermark button opens the photo editor on it, and an accepted result
// replaces it. The opener sets the data source, delegate, index and buttons before the view
// loads.
class ImagesBrowseViewController : public platform::ViewController,
                                   public platform::ScrollViewDelegate,
                                   public ZoomScrollViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kPageGap = 20;
    static constexpr int kWatermarkButtonHeight = 49;
    static constexpr double kShiftDuration = 0.2;

    explicit ImagesBrowseViewController(QObject *parent = nullptr);
    ~ImagesBrowseViewController() override;

    // Both not owned; held weakly when they are QObjects.
    ImagesBrowseViewControllerDataSource *dataSource() const { return m_dataSource.get(); }
    void setDataSource(ImagesBrowseViewControllerDataSource *dataSource) { m_dataSource.set(dataSource); }
    ImagesBrowseViewControllerDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(ImagesBrowseViewControllerDelegate *delegate) { m_delegate.set(delegate); }

    int curIndex() const { return m_curIndex; }
    void setCurIndex(int index) { m_curIndex = index; }
    bool showTrashButton() const { return m_showTrashButton; }
    void setShowTrashButton(bool show) { m_showTrashButton = show; }
    // Hides the watermark button.
    bool noImgMark() const { return m_noImgMark; }
    void setNoImgMark(bool none) { m_noImgMark = none; }

    platform::ScrollView *pageScrollView() const { return m_pageScrollView; }
    int pageCount() const { return int(m_pages.size()); }
    ZoomScrollView *pageAt(int index) const;
    ZoomScrollView *currentPage() const { return pageAt(m_curIndex); }
    KRButton *watermarkButton() const { return m_watermarkButton; }
    platform::BarButtonItem *trashButton() const { return m_trashItem; }

    // For the zoom transition: the current page's image view, where it stands once shown, and
    // the thumbnail it came from, both in that page's content.
    QWidget *animationView() const;
    QRectF toRect() const { return m_toRect; }
    QRectF fromRect() const;

    // The current page back at its fitted zoom, without animation.
    void reset();
    // Popped when on a navigation stack, else dismissed.
    void back();

    void trashButtonClick();
    void showImageEditViewController();

    // ZoomScrollViewDelegate
    void singleTap(ZoomScrollView *page) override;
    // ScrollViewDelegate
    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;
    // A drag that ends right on a page settles without decelerating.
    void scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    int imageCount() const;
    double pageWidth() const;
    QRectF pageFrame(int index) const;
    ZoomScrollView *makePage(int index);
    void makeOtherPages();
    void updateTitle();
    void layoutPages();
    void pageRemoved(int removed, int countBefore);
    void pagerSettled();

    platform::WeakDelegate<ImagesBrowseViewControllerDataSource> m_dataSource;
    platform::WeakDelegate<ImagesBrowseViewControllerDelegate> m_delegate;
    int m_curIndex = 0;
    bool m_showTrashButton = false;
    bool m_noImgMark = false;
    bool m_deleting = false;
    // Guarded: the pages may go with the view before this screen is deleted.
    QPointer<platform::ScrollView> m_pageScrollView;
    QList<ZoomScrollView *> m_pages;
    KRButton *m_watermarkButton = nullptr;
    platform::BarButtonItem *m_trashItem = nullptr;
    QRectF m_toRect;
};
