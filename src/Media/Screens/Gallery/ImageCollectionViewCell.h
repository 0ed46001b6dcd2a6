#pragma once

#include <QWidget>

namespace platform {
class ImageView;
}

// One thumbnail of the gallery's strip: the picture fills the cell, cropped at the edges. Its
// image view keeps the frame it got when the cell was made.
class ImageCollectionViewCell : public QWidget
{
    Q_OBJECT
public:
    explicit ImageCollectionViewCell(const QRect &frame, QWidget *parent = nullptr);

    platform::ImageView *imageView() const { return m_imageView; }

signals:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    platform::ImageView *m_imageView;
};
