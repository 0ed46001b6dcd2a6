#pragma once

#include "Controls/Style/Palette.h"

#include <QColor>
#include <QWidget>

// A slider with two handles over one range: the lower handle never passes the upper one.
// Values are doubles; callers read whole indices by truncation.
class QXDoubleSlider : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHandleSide = 20;

    explicit QXDoubleSlider(QWidget *parent = nullptr);

    double minimumValue() const { return m_minimum; }
    double maximumValue() const { return m_maximum; }
    void setRange(double minimum, double maximum);
    double lowerValue() const { return m_lower; }
    double upperValue() const { return m_upper; }
    // Both at once, clamped to the range and ordered; emits valueChanged once when either moved.
    void setLowerValue(double lower, double upper);
    // The centres of the handles in the slider's own coordinates.
    QPointF lowerCenter() const;
    QPointF upperCenter() const;
    void setTintColor(const QColor &color) { m_tint = color; update(); }

signals:
    void valueChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double xForValue(double value) const;
    double valueForX(double x) const;

    double m_minimum = 0;
    double m_maximum = 1;
    double m_lower = 0;
    double m_upper = 1;
    QColor m_tint = Palette::color(PaletteRole::Brand);
    // 0 none, 1 lower, 2 upper.
    int m_dragging = 0;
};
