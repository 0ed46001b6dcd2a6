#pragma once

#include "Media/Logic/Viewers/ZoomLogic.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <functional>

class QLabel;

namespace platform {
class PinchGestureRecognizer;
}

// One page of the gallery: a photo fitted into the page (small ones enlarged), a double tap
// zooming in by doubling up to four times the fit and then back, a pinch zooming around the
// fingers, a drag panning a zoomed photo, and a percentage while the photo still downloads.
// A single tap is told only once it is sure to be no double tap; a swipe over a fitted photo
// asks for the next or the previous page.
class GalleryZoomPage : public QWidget
{
    Q_OBJECT
public:
    explicit GalleryZoomPage(QWidget *parent = nullptr);

    // A null image changes nothing.
    void displayImage(const QImage &image);
    QImage image() const { return m_image; }
    // Empties the page before it shows another photo.
    void prepareForReuse();

    zoom_logic::Limits limits() const { return m_limits; }
    double zoomScale() const { return m_scale; }
    // Zooms to the scale (held within the limits) with the image point `around` in the middle.
    void zoomTo(double scale, const QPointF &around);
    // A double tap at a point of the page.
    void doubleTapAt(const QPointF &pagePoint);
    // Zooms to the scale (held within the limits) keeping the image point under the page point,
    // as a pinch does.
    void zoomKeeping(double scale, const QPointF &imagePoint, const QPointF &pagePoint);
    // Where the zoomed photo is scrolled to: its top left, when larger than the page.
    QPointF contentOffset() const { return m_offset; }
    bool isZoomedIn() const;

    void showLoadProgress(float progress); // 0.123 shows "12.3%"
    void hideProgress();
    bool showsProgress() const;
    QString progressText() const;

    std::function<void()> singleTapped;
    std::function<void()> doubleTapped;
    // +1 for the next page (a swipe to the left), -1 for the previous one.
    std::function<void(int step)> swiped;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void installGestures();
    QRectF imageRect() const;
    QPointF imagePointAt(const QPointF &pagePoint) const;
    void clampOffset();
    void placeProgress();

    QImage m_image;
    zoom_logic::Limits m_limits;
    double m_scale = 1;
    QPointF m_offset; // of the zoomed image's top left, when larger than the page
    QLabel *m_progress = nullptr;
    platform::PinchGestureRecognizer *m_pinch = nullptr;
    double m_pinchStartScale = 1;
    QPointF m_pinchAnchor;
    QPointF m_panStartOffset;
};
