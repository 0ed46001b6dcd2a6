/*
 * Supplies a generated picture and a widget that shows it and hosts an overlay, so overlay tests
 * need no image file. PhotoStage gives the overlay the same rectangle it paints the photo into as
 * the edit area, and it records the pressed controls instead of acting on them.
 */
#pragma once

// A photo under an overlay, as the editor shows it: black around the photo fitted into the
// area, the overlay over the whole area, and the stage as the overlay's host.

#include "Media/Screens/Editor/QXBaseOverlayView.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace overlay_test {

// A landscape photo's stand-in: sky, ridge and a sun.
inline QImage photo(int w, int h)
{
    // QImage leaves its pixels uninitialised, so the sky has to cover the full rectangle first.
    // The shapes are placed by fractions of w and h and so fit any size.
    QImage image(w, h, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(90, 150, 220));
    sky.setColorAt(1, QColor(230, 200, 160));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(60, 110, 70));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygonF{{0.0, h * 0.7}, {w * 0.35, h * 0.35}, {w * 0.6, h * 0.6}, {w * 0.8, h * 0.45},
                                  {double(w), h * 0.65}, {double(w), double(h)}, {0.0, double(h)}});
    painter.setBrush(QColor(255, 220, 120));
    painter.drawEllipse(QPointF(w * 0.75, h * 0.2), w * 0.06, w * 0.06);
    return image;
}

class PhotoStage : public QWidget, public QXOverlayViewDelegate
{
public:
    explicit PhotoStage(const QImage &image, QSize size = QSize(375, 667)) : m_image(image) { resize(size); }

    QRectF photoRect() const
    {
        if (m_image.isNull())
            return QRectF(rect());
        const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        // Centres the fitted photo: 400 x 300 in a 375 x 667 stage becomes 375 x 281.25, with
        // 192.875 above and below.
        return QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    }

    std::optional<QRectF> editRectForOverlayView(QXBaseOverlayView *) override { return photoRect(); }
    void overlayViewBackButtonDidPressed(QXBaseOverlayView *, QWidget *control) override { backs.append(control); }
    void overlayViewDoneButtonDidPressed(QXBaseOverlayView *, QWidget *control) override { dones.append(control); }
    void overlayViewShareButtonDidPressed(QXBaseOverlayView *, QWidget *control) override { shares.append(control); }

    // One entry per press, in order, holding the control that the overlay passed.
    QList<QWidget *> backs, dones, shares;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(photoRect(), m_image);
    }

private:
    QImage m_image;
};

} // namespace overlay_test
