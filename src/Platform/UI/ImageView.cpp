/*
 * Draws one image inside a widget, placed by the current content mode. The setters store their
 * value and ask for a repaint, and painting takes its target from imageRect(), so a caller asking
 * for that rectangle gets the one used on screen.
 */
#include "Platform/UI/ImageView.h"

#include <QPainter>

namespace platform {

ImageView::ImageView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

ImageView::ImageView(const QImage &image, QWidget *parent)
    : ImageView(parent)
{
    setImage(image);
    resize(image.size());
}

void ImageView::setImage(const QImage &image)
{
    m_image = image;
    // sizeHint() follows the image, so layouts have to be told that it may have changed.
    updateGeometry();
    update();
}

void ImageView::setContentMode(ContentMode mode)
{
    m_mode = mode;
    update();
}

QSize ImageView::sizeHint() const
{
    return m_image.isNull() ? QSize(0, 0) : m_image.size();
}

QRectF ImageView::imageRect() const
{
    if (m_image.isNull())
        return {};
    const QSizeF bounds = size();
    QSizeF drawn = m_image.size();
    // For a 200x100 image in a 100x100 view, fit gives 100x50 at (0, 25); expanding gives 200x100
    // at (-50, 0), and the clip in paintEvent() cuts off the overhang.
    switch (m_mode) {
    case ContentMode::ScaleToFill:
        return QRectF(QPointF(0, 0), bounds);
    case ContentMode::ScaleAspectFit:
        drawn.scale(bounds, Qt::KeepAspectRatio);
        break;
    case ContentMode::ScaleAspectFill:
        drawn.scale(bounds, Qt::KeepAspectRatioByExpanding);
        break;
    case ContentMode::Center:
        break;
    }
    return QRectF(QPointF((bounds.width() - drawn.width()) / 2, (bounds.height() - drawn.height()) / 2), drawn);
}

void ImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    painter.drawImage(imageRect(), m_image);
}

} // namespace platform
