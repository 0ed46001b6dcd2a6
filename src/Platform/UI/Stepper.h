#pragma once

#include "Platform/UI/SystemColors.h"

#include <QColor>
#include <QWidget>

namespace platform {

// A minus and a plus button that change a value by a step within a range (or wrap round it).
class Stepper : public QWidget
{
    Q_OBJECT
public:
    explicit Stepper(QWidget *parent = nullptr);

    double value() const { return m_value; }
    // Clamped to the range; emits nothing.
    void setValue(double value);
    double minimumValue() const { return m_minimum; }
    void setMinimumValue(double minimum);
    double maximumValue() const { return m_maximum; }
    void setMaximumValue(double maximum);
    double stepValue() const { return m_step; }
    // Steps must be positive; others are refused.
    void setStepValue(double step);
    bool wraps() const { return m_wraps; }
    void setWraps(bool wraps) { m_wraps = wraps; }
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor &color);

    // What a tap on one half does.
    void increment();
    void decrement();

    QSize sizeHint() const override { return QSize(94, 29); }

signals:
    void valueChanged(double value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void change(double delta);

    double m_value = 0;
    double m_minimum = 0;
    double m_maximum = 100;
    double m_step = 1;
    bool m_wraps = false;
    bool m_pressed = false;
    QColor m_tint = platform::systemColor(platform::SystemColor::Blue);
};

} // namespace platform
