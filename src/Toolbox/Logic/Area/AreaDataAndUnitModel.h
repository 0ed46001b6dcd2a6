#pragma once

#include <QString>

// One row of the unit screen: an area and the unit it is shown in.
class AreaDataAndUnitModel
{
public:
    AreaDataAndUnitModel() = default;
    // area in square metres, unit in square metres per unit.
    AreaDataAndUnitModel(double area, double unit, const QString &unitString)
        : m_area(area), m_unit(unit), m_unitString(unitString)
    {
    }

    double area() const { return m_area; }
    void setArea(double area) { m_area = area; }
    double unit() const { return m_unit; }
    void setUnit(double unit) { m_unit = unit; }
    QString unitString() const { return m_unitString; }
    void setUnitString(const QString &text) { m_unitString = text; }
    // The area counted in the unit.
    double value() const { return m_unit != 0 ? m_area / m_unit : 0; }

private:
    double m_area = 0;
    double m_unit = 0;
    QString m_unitString;
};
