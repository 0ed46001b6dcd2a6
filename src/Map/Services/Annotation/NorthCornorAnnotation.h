#pragma once

#include "Controls/Style/Palette.h"
#include "Platform/Map/Annotation.h"

#include <QColor>

// A bearing shown at a place: a sector from north to the bearing.
class NorthCornorAnnotation : public platform::PointAnnotation
{
    Q_OBJECT
public:
    using platform::PointAnnotation::PointAnnotation;

    // Radians from north.
    double angle() const { return m_angle; }
    void setAngle(double radians);
    // Screen points.
    double radius() const { return m_radius; }
    void setRadius(double radius);
    bool clockWise() const { return m_clockWise; }
    void setClockWise(bool clockWise);
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color);
    // Kept as the stroke colour; the sector is drawn filled only.
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);

signals:
    void valuesChanged();

private:
    double m_angle = 0;
    double m_radius = 50;
    bool m_clockWise = true;
    QColor m_fillColor = Palette::color(PaletteRole::NorthCornerFill);
    QColor m_borderColor = Qt::red;
};
