/*
 * Draws the two halves of a stepper and moves the value when a press that began on it is released
 * inside. Both halves go through change(), which applies the range and emits valueChanged, while
 * the setters clamp silently. The setter of either limit drags the other along, so the range
 * cannot turn inside out.
 */
#include "Platform/UI/Stepper.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

Stepper::Stepper(QWidget *parent)
    : QWidget(parent)
{
    resize(sizeHint());
}

void Stepper::setValue(double value)
{
    m_value = std::clamp(value, m_minimum, m_maximum);
    update();
}

void Stepper::setMinimumValue(double minimum)
{
    m_minimum = minimum;
    // std::clamp needs a minimum no greater than the maximum, so the maximum is raised first: on 0
    // to 100, a minimum of 150 gives the range 150 to 150 and the value 150.
    m_maximum = std::max(m_maximum, minimum);
    setValue(m_value);
}

void Stepper::setMaximumValue(double maximum)
{
    m_maximum = maximum;
    m_minimum = std::min(m_minimum, maximum);
    setValue(m_value);
}

void Stepper::setStepValue(double step)
{
    if (step > 0)
        m_step = step;
}

void Stepper::setTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

void Stepper::change(double delta)
{
    double next = m_value + delta;
    // With a range of 0 to 10, a step of 3 and a value of 9, the sum 12 overshoots: the value
    // becomes 0 when wrapping, otherwise 10.
    if (next > m_maximum)
        next = m_wraps ? m_minimum : m_maximum;
    else if (next < m_minimum)
        next = m_wraps ? m_maximum : m_minimum;
    // At a limit without wrapping nothing moves, so no signal goes out.
    if (next == m_value)
        return;
    m_value = next;
    update();
    emit valueChanged(m_value);
}

void Stepper::increment()
{
    change(m_step);
}

void Stepper::decrement()
{
    change(-m_step);
}

void Stepper::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_pressed = true;
}

void Stepper::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool pressed = std::exchange(m_pressed, false);
    if (!pressed || !isEnabled() || !rect().contains(event->position().toPoint()))
        return;
    if (event->position().x() < width() / 2.0)
        decrement();
    else
        increment();
}

void Stepper::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(m_tint, 1));
    painter.drawRoundedRect(frame, 4, 4);
    painter.drawLine(QPointF(width() / 2.0, 0), QPointF(width() / 2.0, height()));
    const double cy = height() / 2.0;
    auto sign = [&](double cx, bool plus, bool enabled) {
        QColor color = m_tint;
        if (!enabled)
            color.setAlpha(90);
        painter.setPen(QPen(color, 1.5));
        painter.drawLine(QPointF(cx - 7, cy), QPointF(cx + 7, cy));
        if (plus)
            painter.drawLine(QPointF(cx, cy - 7), QPointF(cx, cy + 7));
    };
    // A sign is dimmed when its half could not move the value; a wrapping stepper has no such end.
    sign(width() / 4.0, false, m_wraps || m_value > m_minimum);
    sign(width() * 3 / 4.0, true, m_wraps || m_value < m_maximum);
}

} // namespace platform
