#pragma once

#include <QImage>
#include <QWidget>

namespace platform {

// Shows an image in its frame by a content mode.
class ImageView : public QWidget
{
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill = 0, ScaleAspectFit = 1, ScaleAspectFill = 2, Center = 4 };

    explicit ImageView(QWidget *parent = nullptr);
    explicit ImageView(const QImage &image, QWidget *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    ContentMode contentMode() const { return m_mode; }
    void setContentMode(ContentMode mode);

    // Where the image is drawn inside the view.
    QRectF imageRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    ContentMode m_mode = ContentMode::ScaleToFill;
};

} // namespace platform
