#pragma once

#include "Platform/UI/ImageView.h"
#include "Platform/UI/ScrollView.h"

#include <QPointer>

#include <functional>

namespace platform {
class PinchGestureRecognizer;
class TapGestureRecognizer;
} // namespace platform

// One picture fitted into the view, zoomed by pinching and by a double tap at the tapped
// point, kept centred while smaller than the view, and kept at the same point and zoom when
// the view changes size.
class ASImageScrollView : public platform::ScrollView
{
    Q_OBJECT
public:
    explicit ASImageScrollView(QWidget *parent = nullptr);
    ~ASImageScrollView() override;

    platform::ImageView *zoomImageView() const { return m_zoomImageView; }
    // Drops the picture view; the next displayImage makes a new one.
    void clearZoomImageView();
    bool zoomState() const { return m_zoomState; }
    void setZoomState(bool on) { m_zoomState = on; }

    double zoomScale() const { return m_zoomScale; }
    void setZoomScale(double scale);
    double minimumZoomScale() const { return m_minimumZoomScale; }
    void setMinimumZoomScale(double scale) { m_minimumZoomScale = scale; }
    double maximumZoomScale() const { return m_maximumZoomScale; }
    void setMaximumZoomScale(double scale) { m_maximumZoomScale = scale; }
    // Zooms so that rect (in the unzoomed picture view's coordinates) fills the view.
    void zoomToRect(const QRectF &rect, bool animated);

    void displayImage(const QImage &image);
    static QRectF rectForUnzoomView(const platform::ImageView *view, const QRectF &rect);
    void configureForImageSize(const QSizeF &size);
    // The place for computing a zoom range from the bounds; the owner sets the range.
    void setMaxMinZoomScalesForCurrentBounds() {}
    // The double-tap switch: in to the maximum, back out from it; point in this view.
    void switchZoomScaleFromPoint(const QPointF &point);
    void removeZoomViewWithBlock(std::function<void(bool finished)> block);
    void recoverZoomViewImage();
    platform::ImageView *viewForZooming() const;
    // Its own double tap; an owner that tells single from double taps over a larger page
    // switches it off and calls switchZoomScaleFromPoint itself.
    platform::TapGestureRecognizer *doubleTapGestureRecognizer() const { return m_doubleTap; }

    void setFrame(const QRect &frame);
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The picture is the end of a touch: taken here, it stays with this view's recognisers.
    void mousePressEvent(QMouseEvent *event) override;

private:
    void applyZoom();
    QPointF pointInPicture(const QPointF &viewPoint) const;

    QPointer<platform::ImageView> m_zoomImageView;
    bool m_zoomState = true;
    double m_zoomScale = 1;
    double m_minimumZoomScale = 1;
    double m_maximumZoomScale = 1;
    QSizeF m_imageSize;
    QSizeF m_unzoomedSize;
    double m_pinchStartScale = 1;
    platform::TapGestureRecognizer *m_doubleTap = nullptr;
    platform::PinchGestureRecognizer *m_pinch = nullptr;
};
