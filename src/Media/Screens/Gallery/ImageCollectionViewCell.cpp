/*
 * Shows one picture at a fixed frame and reports a left click on it as a tap.
 */
#include "Media/Screens/Gallery/ImageCollectionViewCell.h"

#include "Platform/UI/ImageView.h"

#include <QMouseEvent>

ImageCollectionViewCell::ImageCollectionViewCell(const QRect &frame, QWidget *parent)
    : QWidget(parent)
    , m_imageView(new platform::ImageView(this))
{
    setGeometry(frame);
    m_imageView->setGeometry(rect());
    m_imageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
}

void ImageCollectionViewCell::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the cell, after the pointer was dragged away, is no tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
}
