/*
 * Paints a colour, and over it the view's picture, within a given path; each setter stores its
 * value and asks for a repaint.
 */
#include "Outings/Screens/Rows/QXOutingCardView.h"

#include <QPainter>

void QXOutingCardView::setCardPath(const QPainterPath &path)
{
    m_path = path;
    update();
}

void QXOutingCardView::setCardColor(const QColor &color)
{
    m_color = color;
    update();
}

void QXOutingCardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // An empty path, as before the first setCardPath, means the whole rectangle.
    const QPainterPath path = m_path.isEmpty() ? [this] {
        QPainterPath whole;
        whole.addRect(QRectF(rect()));
        return whole;
    }() : m_path;
    p.fillPath(path, m_color);
    if (!image().isNull()) {
        // The clip keeps the picture inside the rounded corners.
        p.setClipPath(path);
        p.drawImage(imageRect(), image());
    }
}
