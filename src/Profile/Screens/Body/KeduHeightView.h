#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QWidget>

// The scale of the height ruler: a tick every minKeduHeight points, maxValue at the top, a
// long labelled tick at every multiple of 10, a middle one at every other multiple of 5.
class KeduHeightView : public QWidget
{
    Q_OBJECT
public:
    struct Label
    {
        QRectF frame;
        QString text;
    };

    explicit KeduHeightView(QWidget *parent = nullptr);

    quint64 minKeduHeight() const { return m_minKeduHeight; }
    void setMinKeduHeight(quint64 points) { m_minKeduHeight = points; }
    quint64 minValue() const { return m_minValue; }
    void setMinValue(quint64 value) { m_minValue = value; }
    quint64 maxValue() const { return m_maxValue; }
    void setMaxValue(quint64 value) { m_maxValue = value; }
    quint64 minPerValue() const { return m_minPerValue; }
    void setMinPerValue(quint64 value) { m_minPerValue = value; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    // Intervals between the ends; 0 without a value per tick.
    quint64 tickCount() const;
    float scaleHeight() const { return float(m_minKeduHeight * tickCount()); }

    // Builds the edge line, the ticks and the labels for the present width.
    void setup();

    // 14, 10 or 6 points, by the value's place among the tens.
    static double tickLength(quint64 value);
    const QPainterPath &tickPath() const { return m_ticks; }
    const QList<Label> &labels() const { return m_labels; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    quint64 m_minKeduHeight = 0;
    quint64 m_minValue = 0;
    quint64 m_maxValue = 0;
    quint64 m_minPerValue = 0;
    QColor m_color;
    QPainterPath m_ticks;
    QList<Label> m_labels;
    bool m_built = false;
};
