/*
 * Each setter stores its value and then emits valuesChanged, even for an equal value, so a
 * listener that reads back sees the new state; changing several properties emits once for each.
 */
#include "Map/Services/Annotation/NorthCornorAnnotation.h"

void NorthCornorAnnotation::setAngle(double radians)
{
    m_angle = radians;
    emit valuesChanged();
}

void NorthCornorAnnotation::setRadius(double radius)
{
    m_radius = radius;
    emit valuesChanged();
}

void NorthCornorAnnotation::setClockWise(bool clockWise)
{
    m_clockWise = clockWise;
    emit valuesChanged();
}

void NorthCornorAnnotation::setFillColor(const QColor &color)
{
    m_fillColor = color;
    emit valuesChanged();
}

void NorthCornorAnnotation::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    emit valuesChanged();
}
