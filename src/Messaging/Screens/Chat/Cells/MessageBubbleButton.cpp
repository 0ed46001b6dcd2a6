/*
 * Draws the bubble in two layers, the colour panel first and the picture over it, so both show
 * when both are set; each setter stores its value and asks for a repaint.
 */
#include "Messaging/Screens/Chat/Cells/MessageBubbleButton.h"

#include <QPainter>

MessageBubbleButton::MessageBubbleButton(QWidget *parent)
    : QAbstractButton(parent)
{
    // Clicking a bubble must not take the keyboard focus from another widget, such as a text
    // field.
    setFocusPolicy(Qt::NoFocus);
}

void MessageBubbleButton::setBackgroundImage(const ResizableImage &image)
{
    m_background = image;
    update();
}

void MessageBubbleButton::setBackgroundColor(const QColor &color)
{
    m_color = color;
    update();
}

void MessageBubbleButton::setCornerRadius(double radius)
{
    m_radius = std::max(0.0, radius);
    update();
}

void MessageBubbleButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(rect());
    if (m_color.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawRoundedRect(bounds, m_radius, m_radius);
    }
    if (!m_background.isNull())
        m_background.draw(p, bounds);
}
