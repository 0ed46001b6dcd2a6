#pragma once

#include "Platform/Map/MapGeometry.h"

#include <QObject>

#include <vector>

namespace platform {

// Something laid over the map, placed in map points. Tile workers read overlays while the
// main thread runs: what they read (bounds, points) does not change once the overlay is on a
// map; a changed line is a new overlay.
class Overlay : public QObject
{
    Q_OBJECT
public:
    explicit Overlay(QObject *parent = nullptr);
    ~Overlay() override;

    // The centre of the bounding rect unless a subclass knows better.
    virtual LocationCoordinate2D coordinate() const;
    virtual MapRect boundingMapRect() const = 0;
    virtual bool intersectsMapRect(const MapRect &rect) const;
    virtual bool canReplaceMapContent() const { return false; }

    // Whether an overlay of these bounds touches rect, for renderers that keep the bounds.
    static bool boundsTouchMapRect(const MapRect &bounds, const MapRect &rect);
};

// Points joined in order: the common base of lines and rings.
class MultiPoint : public Overlay
{
    Q_OBJECT
public:
    explicit MultiPoint(std::vector<MapPoint> points = {}, QObject *parent = nullptr);

    const std::vector<MapPoint> &points() const { return m_points; }
    qsizetype pointCount() const { return qsizetype(m_points.size()); }
    std::vector<LocationCoordinate2D> coordinates() const;
    MapRect boundingMapRect() const override { return m_bounds; }

protected:
    void setPoints(std::vector<MapPoint> points);

private:
    std::vector<MapPoint> m_points;
    MapRect m_bounds;
};

class Polyline : public MultiPoint
{
    Q_OBJECT
public:
    explicit Polyline(std::vector<MapPoint> points = {}, QObject *parent = nullptr);
    static Polyline *polylineWithCoordinates(const std::vector<LocationCoordinate2D> &coordinates,
                                             QObject *parent = nullptr);
};

class Polygon : public MultiPoint
{
    Q_OBJECT
public:
    explicit Polygon(std::vector<MapPoint> points = {}, QObject *parent = nullptr);
    static Polygon *polygonWithCoordinates(const std::vector<LocationCoordinate2D> &coordinates,
                                           QObject *parent = nullptr);
};

// A circle of a radius in metres about a coordinate.
class Circle : public Overlay
{
    Q_OBJECT
public:
    Circle(const LocationCoordinate2D &center, double radiusMeters, QObject *parent = nullptr);

    LocationCoordinate2D coordinate() const override { return m_center; }
    double radius() const { return m_radius; }
    MapRect boundingMapRect() const override { return m_bounds; }

private:
    LocationCoordinate2D m_center;
    double m_radius = 0;
    MapRect m_bounds;
};

} // namespace platform
