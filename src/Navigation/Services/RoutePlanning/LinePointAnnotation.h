#pragma once

#include "Platform/Map/Annotation.h"

#include <memory>

// A point of a drawn or planned route on a map, in the map's coordinates; its type is its
// role in the line: 0 start, 1 middle, 2 end. A plain point annotation, so that a change of
// the map's coordinate system moves it with its line.
class LinePointAnnotation : public platform::PointAnnotation
{
    Q_OBJECT
public:
    enum Type : quint64 { Start = 0, Middle = 1, End = 2 };

    explicit LinePointAnnotation(const platform::LocationCoordinate2D &coordinate = {}, QObject *parent = nullptr)
        : platform::PointAnnotation(coordinate, {}, {}, parent)
    {
    }
    quint64 type() const { return m_type; }
    void setType(quint64 type) { m_type = type; }

private:
    quint64 m_type = Start;
};

using LinePointAnnotationPtr = std::shared_ptr<LinePointAnnotation>;
