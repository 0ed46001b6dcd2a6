#pragma once

#include "Media/Viewers/ZoomLogic.h"

#include <QImage>
#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;

// One page of the gallery: a photo fitted into the page (small ones enlarged), a double tap
// zooming in by doubling up to four times the fit and then back, and a percentage while the
// photo still downloads. A single tap is told only once it is sure to be no double tap.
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

    void showLoadProgress(float progress); // 0.123 shows "12.3%"
    void hideProgress();
    bool showsProgress() const;
    QString progressText() const;

    std::function<void()> singleTapped;
    std::function<void()> doubleTapped;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QRectF imageRect() const;
    void clampOffset();
    void placeProgress();

    QImage m_image;
    zoom_logic::Limits m_limits;
    double m_scale = 1;
    QPointF m_offset; // of the zoomed image's top left, when larger than the page
    QLabel *m_progress = nullptr;
    QTimer m_singleTap;
};
