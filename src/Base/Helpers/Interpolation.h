#pragma once

#include <QPointF>
#include <QRectF>

#include <algorithm>

// The steps of an animation between two values, and the fractions that drive them.
namespace Interpolation {

// from at t = 0, to at t = 1, on the straight line between them (t may run past either end).
inline double lerp(double from, double to, double t)
{
    return from + (to - from) * t;
}

inline QPointF lerp(const QPointF &from, const QPointF &to, double t)
{
    return from + (to - from) * t;
}

// Each of origin and size on its own line, so a frame moves and resizes in one step.
inline QRectF lerp(const QRectF &from, const QRectF &to, double t)
{
    return QRectF(lerp(from.x(), to.x(), t), lerp(from.y(), to.y(), t), lerp(from.width(), to.width(), t),
                  lerp(from.height(), to.height(), t));
}

// A fraction held to 0 ... 1 (a colour channel, an opacity, a gradient stop).
inline double clamp01(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

} // namespace Interpolation
