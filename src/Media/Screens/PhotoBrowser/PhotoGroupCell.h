#pragma once

#include "Media/Screens/PhotoBrowser/PhotoBrowserStyle.h"
#include "Media/Screens/PhotoBrowser/PhotoGroupItem.h"
#include "Platform/UI/ScrollView.h"

#include <QImage>
#include <QWidget>

namespace platform {
class ImageView;
class PinchGestureRecognizer;
} // namespace platform

// The ring a page shows while its full picture downloads: a round dark plate with a white
// stroke that runs clockwise from the top as the fraction received grows.
class PhotoGroupProgressRing : public QWidget
{
    Q_OBJECT
public:
    explicit PhotoGroupProgressRing(QWidget *parent = nullptr);
    double strokeEnd() const { return m_strokeEnd; }
    void setStrokeEnd(double fraction);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_strokeEnd = 0;
};

// One page of the photo browser: its picture fitted to the page's width, zoomed by pinching
// (up to 3 once the full picture has arrived) and kept centred while smaller than the page.
class PhotoGroupCell : public platform::ScrollView
{
    Q_OBJECT
public:
    explicit PhotoGroupCell(QWidget *parent = nullptr);

    QWidget *imageContainerView() const { return m_imageContainerView; }
    platform::ImageView *imageView() const { return m_imageView; }
    PhotoGroupProgressRing *progressLayer() const { return m_progressLayer; }

    // -1 while the cell is free.
    qint64 page() const { return m_page; }
    void setPage(qint64 page) { m_page = page; }
    PhotoGroupItemPtr item() const { return m_item; }
    // Starts loading the item's full picture; the same item again changes nothing.
    void setItem(const PhotoGroupItemPtr &item);
    bool itemDidLoad() const { return m_itemDidLoad; }

    // Shows a stand-in picture (a thumbnail) without loading anything.
    void showPlaceholder(const QImage &image);
    // Stops the pending load of the picture; a late reply changes nothing.
    void cancelImageRequest();

    double zoomScale() const { return m_zoomScale; }
    void setZoomScale(double scale, bool animated = false);
    double maximumZoomScale() const { return m_maximumZoomScale; }
    void setMaximumZoomScale(double scale) { m_maximumZoomScale = scale; }
    // Zooms so that rect (in the unzoomed image view's coordinates) fills the page.
    void zoomToRect(const QRectF &rect, bool animated);
    // The image container's frame in the content, and moving it (the opening and closing
    // animations fly it between the thumbnail and its place).
    QRectF containerFrame() const;
    void setContainerFrame(const QRectF &frame);
    // The same with the image view at its own size inside it, from the container's top left:
    // a tall picture cut to a thumbnail that shows its top.
    void setContainerFrame(const QRectF &frame, const QSizeF &imageSize);

    // The fitting step: the picture as wide as the page, top-aligned when relatively taller,
    // else centred vertically.
    void resizeSubviewSize();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadLocalFile(const PhotoGroupItemPtr &item);
    void itemLoaded(const QImage &image);
    void showProgress(float fraction);
    void applyZoom();
    void centreProgress();

    QWidget *m_imageContainerView = nullptr;
    platform::ImageView *m_imageView = nullptr;
    PhotoGroupProgressRing *m_progressLayer = nullptr;
    platform::PinchGestureRecognizer *m_pinch = nullptr;
    PhotoGroupItemPtr m_item;
    qint64 m_page = -1;
    bool m_itemDidLoad = false;
    double m_zoomScale = 1;
    double m_maximumZoomScale = photo_browser_style::kMaximumZoom;
    double m_pinchStartScale = 1;
    QSizeF m_fittedSize;
    // Counts the loads of local files, so that a late one for an earlier item is dropped.
    quint64 m_localLoad = 0;
};
