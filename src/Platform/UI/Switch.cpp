/*
 * Draws a switch whose state and thumb position are kept apart: m_on changes at once, while
 * m_thumb is driven through the thumbPosition property and may lag behind during an animation.
 * Track colour, outline and thumb are all painted from m_thumb, so they move together. Taps and
 * code both go through setOn(); the tap handler adds the signal.
 */
#include "Platform/UI/Switch.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/SystemColors.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

Switch::Switch(QWidget *parent)
    : QWidget(parent)
{
    resize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    const Appearance &look = Appearance::shared();
    // A look without an on tint leaves the member's default; without a switch tint, m_tint stays
    // invalid and no outline is drawn.
    m_onTint = look.switchOnTint.value_or(m_onTint);
    if (look.switchTint)
        m_tint = *look.switchTint;
}

void Switch::setTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

void Switch::setOn(bool on, bool animated)
{
    m_on = on;
    // The string must match the Q_PROPERTY name, whose setter stores the position and repaints.
    Animation::animate(this, "thumbPosition", on ? 1.0 : 0.0, animated ? 0.2 : 0);
    update();
}

void Switch::setOnTintColor(const QColor &color)
{
    m_onTint = color;
    update();
}

void Switch::setThumbTintColor(const QColor &color)
{
    m_thumbTint = color;
    update();
}

void Switch::setThumbPosition(double position)
{
    m_thumb = position;
    update();
}

void Switch::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_pressed = true;
}

void Switch::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool inside = rect().contains(event->position().toPoint());
    if (!m_pressed || !inside || !isEnabled()) {
        m_pressed = false;
        return;
    }
    m_pressed = false;
    setOn(!m_on, true);
    emit valueChanged(m_on);
}

void Switch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = track.height() / 2;
    const QColor off = platform::systemColor(platform::SystemColor::SwitchOff);
    // Blends channel by channel from the off colour to the on tint: with the default green and the
    // thumb halfway, red is 229 + (76 - 229) × 0.5 = 152.5.
    QColor fill = QColor::fromRgbF(off.redF() + (m_onTint.redF() - off.redF()) * m_thumb,
                                   off.greenF() + (m_onTint.greenF() - off.greenF()) * m_thumb,
                                   off.blueF() + (m_onTint.blueF() - off.blueF()) * m_thumb);
    // The outline shows while off and fades as the thumb moves on.
    if (m_tint.isValid() && m_thumb < 1) {
        QColor outline = m_tint;
        outline.setAlphaF(outline.alphaF() * (1 - m_thumb));
        painter.setPen(QPen(outline, 1.5));
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);
    painter.setPen(Qt::NoPen);
    const double diameter = track.height() - 4;
    // At 51 × 31 the track is 50 × 30 and the thumb 26 across, so x runs from 2.5 to 22.5 and
    // leaves a margin of 2 at either end.
    const double x = track.left() + 2 + (track.width() - diameter - 4) * m_thumb;
    painter.setBrush(platform::systemColor(platform::SystemColor::BarHairline));
    // Drawn 0.8 lower and before the thumb, so a thin shadow shows beneath it.
    painter.drawEllipse(QRectF(x, track.top() + 2.8, diameter, diameter));
    painter.setBrush(m_thumbTint);
    painter.drawEllipse(QRectF(x, track.top() + 2, diameter, diameter));
}

} // namespace platform
