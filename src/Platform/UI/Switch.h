#pragma once

#include "Platform/UI/SystemColors.h"

#include <QColor>
#include <QWidget>

namespace platform {

// An on/off switch, 51 × 31 points. A tap flips it and emits valueChanged; setting it from
// code emits nothing.
class Switch : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double thumbPosition READ thumbPosition WRITE setThumbPosition)
public:
    explicit Switch(QWidget *parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);
    QColor onTintColor() const { return m_onTint; }
    void setOnTintColor(const QColor &color);
    // The outline while off; invalid draws none.
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor &color);
    QColor thumbTintColor() const { return m_thumbTint; }
    void setThumbTintColor(const QColor &color);

    QSize sizeHint() const override { return QSize(51, 31); }

signals:
    void valueChanged(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double thumbPosition() const { return m_thumb; }
    void setThumbPosition(double position);

    bool m_on = false;
    bool m_pressed = false;
    double m_thumb = 0; // 0 off … 1 on
    QColor m_onTint = platform::systemColor(platform::SystemColor::Green);
    QColor m_thumbTint = Qt::white;
    QColor m_tint;
};

} // namespace platform
