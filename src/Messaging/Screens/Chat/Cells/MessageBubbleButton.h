#pragma once

#include "Controls/Images/ImageCategory.h"

#include <QAbstractButton>
#include <QColor>

// The bubble of a chat row: a button drawn as a stretchable picture, or, without one, as a
// panel of its background colour with rounded corners. Its children are the message's content.
class MessageBubbleButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit MessageBubbleButton(QWidget *parent = nullptr);

    const ResizableImage &backgroundImage() const { return m_background; }
    void setBackgroundImage(const ResizableImage &image);
    QColor backgroundColor() const { return m_color; }
    void setBackgroundColor(const QColor &color);
    double cornerRadius() const { return m_radius; }
    void setCornerRadius(double radius);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ResizableImage m_background;
    QColor m_color = Qt::transparent;
    double m_radius = 0;
};
