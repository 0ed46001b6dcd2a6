#pragma once

#include <QMetaType>
#include <QPointF>
#include <QVariant>

// One direction arrow of a line: where it sits, in the renderer's drawing coordinates, and
// which way it points (radians; 0 points up the screen, growing clockwise).
struct KRArrowPoint
{
    QPointF point;
    double angle = 0;
    friend bool operator==(const KRArrowPoint &, const KRArrowPoint &) = default;
};
Q_DECLARE_METATYPE(KRArrowPoint)

// The record's layout as a boxed value names it.
inline constexpr char kKRArrowPointTypeEncoding[] = "{KRArrowPoint={CGPoint=dd}d}";

QVariant valueWithKRArrowPoint(const KRArrowPoint &arrow);
// A default arrow when the value holds none.
KRArrowPoint KRArrowPointValue(const QVariant &value);
