#pragma once

#include "Controls/Style/Palette.h"
#include "Sport/Screens/SportStyle.h"

#include <QColor>
#include <QPointF>
#include <QWidget>

#include <cmath>

// The look of the tick dial.
struct QXDialAppearenec
{
    QColor normalColor = Palette::color(PaletteRole::FillGrey);
    QColor hoverStartColor = SportStyle::dialHoverStart();
    QColor hoverEndColor = SportStyle::dialHoverEnd();
    double startRadian = M_PI / 6;
    double endRadian = 11 * M_PI / 6;
    double dialLength = 10; // points
    double lineWidth = 2;   // points
    quint64 count = 100;    // ticks

    static QXDialAppearenec defaultDialAppearenec() { return {}; }
    bool operator==(const QXDialAppearenec &) const = default;
};

// A ring of ticks around a value: the ticks up to the value's share of [minValue, maxValue] run
// through a gradient, the rest are grey, and the value is written in the middle. Angle 0 points
// straight down, so the default ticks leave a gap at the bottom.
class QXDialView : public QWidget
{
    Q_OBJECT
public:
    explicit QXDialView(QWidget *parent = nullptr);

    const QXDialAppearenec &appearenec() const { return m_appearenec; }
    void setAppearenec(const QXDialAppearenec &appearenec);
    double minValue() const { return m_minValue; }
    void setMinValue(double value);
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double value);
    double value() const { return m_value; }
    void setValue(double value);
    // 1 and 2: whole numbers up to 100000; 2 also writes larger values in ten-thousands ("w").
    qint64 type() const { return m_type; }
    void setType(qint64 type) { m_type = type; }

    QColor colorWithRadian(double radian) const;
    static QColor colorFrom(const QColor &from, const QColor &to, double factor);
    static QPointF positionAtRadian(double radian, double radius, const QPointF &center);
    // The text in the middle.
    QString valueText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QXDialAppearenec m_appearenec;
    double m_minValue = 0;
    double m_maxValue = 1;
    double m_value = 0.5;
    qint64 m_type = 0;
};
