/*
 * Boxes an arrow record into a QVariant and takes it out again, testing convertibility first.
 */
#include "Map/Services/Overlays/KRArrowPoint.h"

QVariant valueWithKRArrowPoint(const KRArrowPoint &arrow)
{
    return QVariant::fromValue(arrow);
}

KRArrowPoint KRArrowPointValue(const QVariant &value)
{
    return value.canConvert<KRArrowPoint>() ? value.value<KRArrowPoint>() : KRArrowPoint{};
}
