/*
 * Adds a node type to a platform point annotation, Waypoint unless another is given. The
 * coordinate goes to the base class with empty title and subtitle, and setType emits no signal
 * when the type changes.
 */
#pragma once

#include "Platform/Map/Annotation.h"

#include <memory>

// A node of a planned route on a map.
class RouteAnnotation : public platform::PointAnnotation
{
    Q_OBJECT
public:
    enum NodeType : int { Start = 0, End = 1, Bus = 2, Rail = 3, Waypoint = 4 };

    explicit RouteAnnotation(const platform::LocationCoordinate2D &coordinate = {}, NodeType type = Waypoint,
                             QObject *parent = nullptr)
        : platform::PointAnnotation(coordinate, {}, {}, parent), m_type(type)
    {
    }

    NodeType type() const { return m_type; }
    void setType(NodeType type) { m_type = type; }

private:
    NodeType m_type;
};
using RouteAnnotationPtr = std::shared_ptr<RouteAnnotation>;
