/*
 * Holds the out-of-line parts of the annotation types; a moved point stores its new coordinate
 * before it emits, so a slot that reads coordinate() back sees the new place.
 */
#include "Platform/Map/Annotation.h"

namespace platform {

Annotation::Annotation(QObject *parent) : QObject(parent) {}

Annotation::~Annotation() = default;

PointAnnotation::PointAnnotation(const LocationCoordinate2D &coordinate, const QString &title, const QString &subtitle,
                                 QObject *parent)
    : Annotation(parent), m_coordinate(coordinate), m_title(title), m_subtitle(subtitle)
{
}

void PointAnnotation::setCoordinate(const LocationCoordinate2D &coordinate)
{
    // An equal coordinate stops here, so listeners are not asked to move anything.
    if (coordinate == m_coordinate)
        return;
    m_coordinate = coordinate;
    emit coordinateChanged();
}

} // namespace platform
