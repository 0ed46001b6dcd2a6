#pragma once

#include <QRect>
#include <QWidget>

class QLabel;

namespace platform {
class ImageView;
}

// The table header of the location share: the map picture, the coordinate and the name.
class LocationShareHeaderView : public QWidget
{
    Q_OBJECT
public:
    // At the origin, `width` wide and 64 high.
    explicit LocationShareHeaderView(int width, QWidget *parent = nullptr);
    LocationShareHeaderView(const QRect &frame, QWidget *parent);

    platform::ImageView *imageView() const { return m_imageView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *detailLabel() const { return m_detailLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();

    platform::ImageView *m_imageView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_detailLabel = nullptr;
};
