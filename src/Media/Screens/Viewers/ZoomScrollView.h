#pragma once

#include "Media/Logic/Viewers/ZoomLogic.h"
#include "Platform/UI/ScrollView.h"

#include <QImage>
#include <QPointF>
#include <QRectF>

#include <functional>

namespace platform {
class ImageView;
class PinchGestureRecognizer;
} // namespace platform

class ZoomScrollView;

// What a page of the image browser tells its owner; both optional.
class ZoomScrollViewDelegate
{
public:
    virtual ~ZoomScrollViewDelegate() = default;
    virtual void singleTap(ZoomScrollView *page) { Q_UNUSED(page); }
    virtual void doubleTap(ZoomScrollView *page) { Q_UNUSED(page); }
};

// One page of the image browser: an image already in memory, fitted into the page (never
// enlarged), zoomed by pinching and by a double tap, panned while zoomed in. Fitting and
// zooming only change the zoom scale of the image view; the image is never re-scaled.
class ZoomScrollView : public platform::ScrollView
{
    Q_OBJECT
public:
    static constexpr double kRemoveDuration = 0.25;
    static constexpr double kZoomDuration = 0.3;

    explicit ZoomScrollView(QWidget *parent = nullptr);
    ~ZoomScrollView() override;

    platform::ImageView *imageView() const { return m_imageView; }
    QImage image() const { return m_image; }
    // Not owned.
    ZoomScrollViewDelegate *tapDelegate() const { return m_tapDelegate; }
    void setTapDelegate(ZoomScrollViewDelegate *delegate) { m_tapDelegate = delegate; }
    // Set between a single tap on a zoomed image and the end of the zoom back out.
    bool tapToClose() const { return m_tapToClose; }

    void displayImage(const QImage &image, bool animated);
    // New limits for the current image, then back to the fitted scale.
    void resetZoomScale(bool animated);
    // The current image again, fitted, without animation.
    void reset();
    // The delete animation: the image shrinks to nothing and fades out.
    void removeZoomView(std::function<void(bool finished)> completion);
    // Where the image view stands centred at the current zoom.
    QRectF currentRect() const;

    double zoomScale() const { return m_zoomScale; }
    double minimumZoomScale() const { return m_limits.minimum; }
    double maximumZoomScale() const { return m_limits.maximum; }
    void setZoomScale(double scale, bool animated = false);
    // Zooms so that rect, in the image's own coordinates, fills the page.
    void zoomToRect(const QRectF &rect, bool animated);

    // What the recognizers report; a single tap only once it cannot be the first of two.
    void handleSingleTap();
    void handleDoubleTap(const QPointF &pagePoint);

    // A zoomed image at its left or right edge leaves the drag to the pager around it.
    bool touchShouldBegin(const QPointF &startGlobal, const QPointF &delta) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void installGestures();
    // Puts the image view at scale, centred where smaller than the page, and the offset
    // (clamped) where larger.
    void applyZoom(double scale, const QPointF &offset);
    QPointF offsetKeeping(const QPointF &imagePoint, const QPointF &pagePoint, double scale) const;
    QPointF imagePointAt(const QPointF &pagePoint) const;
    void animateZoom(double scale, const QPointF &offset, std::function<void()> done);
    void zoomDidEnd();
    void pinchChanged();

    QImage m_image;
    platform::ImageView *m_imageView = nullptr;
    ZoomScrollViewDelegate *m_tapDelegate = nullptr;
    bool m_tapToClose = false;
    zoom_logic::Limits m_limits;
    double m_zoomScale = 1;
    double m_pinchStartScale = 1;
    QPointF m_pinchAnchor;
    platform::PinchGestureRecognizer *m_pinch = nullptr;
};
