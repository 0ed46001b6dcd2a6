/*
 * Geometry of things laid over the map, held in map points so that tile tests need no projection.
 * Coordinates given as input are projected once, in the factories or the circle's constructor, and
 * the bounds are worked out at construction and kept. The default coordinate and intersectsMapRect
 * both work from that rect. Points enter through setPoints, which keeps m_points and m_bounds in
 * step.
 */
#include "Platform/Map/Overlay.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

Overlay::Overlay(QObject *parent) : QObject(parent) {}

Overlay::~Overlay() = default;

LocationCoordinate2D Overlay::coordinate() const
{
    // The midpoint is taken in map points and then unprojected, so it is the centre as seen on the
    // map, not the mean of the edge latitudes.
    const MapRect bounds = boundingMapRect();
    return CoordinateForMapPoint({bounds.minX() + bounds.width() / 2, bounds.minY() + bounds.height() / 2});
}

bool Overlay::intersectsMapRect(const MapRect &rect) const
{
    return boundsTouchMapRect(boundingMapRect(), rect);
}

bool Overlay::boundsTouchMapRect(const MapRect &bounds, const MapRect &rect)
{
    // Closed bounds: a level or upright line has a rect of no height or width yet crosses tiles.
    return !rect.isEmpty() && bounds.width() >= 0 && bounds.height() >= 0 && bounds.minX() <= rect.maxX()
        && rect.minX() <= bounds.maxX() && bounds.minY() <= rect.maxY() && rect.minY() <= bounds.maxY();
}

MultiPoint::MultiPoint(std::vector<MapPoint> points, QObject *parent) : Overlay(parent)
{
    setPoints(std::move(points));
}

std::vector<LocationCoordinate2D> MultiPoint::coordinates() const
{
    std::vector<LocationCoordinate2D> result;
    result.reserve(m_points.size());
    for (const MapPoint &point : m_points)
        result.push_back(CoordinateForMapPoint(point));
    return result;
}

void MultiPoint::setPoints(std::vector<MapPoint> points)
{
    m_points = std::move(points);
    if (m_points.empty()) {
        // Nowhere, so that no tile asks for it.
        const double nowhere = std::numeric_limits<double>::infinity();
        // With minX at infinity the test bounds.minX() <= rect.maxX() fails for a finite rect; a
        // zero rect would instead match tiles touching the map origin.
        m_bounds = MapRectMake(nowhere, nowhere, 0, 0);
        return;
    }
    // Seeding from the first point rather than from zero keeps the origin out of the bounds: (2,
    // 5) and (6, 1) give origin (2, 1) and size 4 by 4.
    double minX = m_points.front().x, maxX = minX, minY = m_points.front().y, maxY = minY;
    for (const MapPoint &point : m_points) {
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
        minY = std::min(minY, point.y);
        maxY = std::max(maxY, point.y);
    }
    m_bounds = MapRectMake(minX, minY, maxX - minX, maxY - minY);
}

namespace {

std::vector<MapPoint> mapPointsOf(const std::vector<LocationCoordinate2D> &coordinates)
{
    std::vector<MapPoint> points;
    points.reserve(coordinates.size());
    for (const LocationCoordinate2D &coordinate : coordinates)
        points.push_back(MapPointForCoordinate(coordinate));
    return points;
}

} // namespace

Polyline::Polyline(std::vector<MapPoint> points, QObject *parent) : MultiPoint(std::move(points), parent) {}

Polyline *Polyline::polylineWithCoordinates(const std::vector<LocationCoordinate2D> &coordinates, QObject *parent)
{
    return new Polyline(mapPointsOf(coordinates), parent);
}

Polygon::Polygon(std::vector<MapPoint> points, QObject *parent) : MultiPoint(std::move(points), parent) {}

Polygon *Polygon::polygonWithCoordinates(const std::vector<LocationCoordinate2D> &coordinates, QObject *parent)
{
    return new Polygon(mapPointsOf(coordinates), parent);
}

Circle::Circle(const LocationCoordinate2D &center, double radiusMeters, QObject *parent)
    : Overlay(parent), m_center(center), m_radius(std::max(0.0, radiusMeters))
{
    const MapPoint centre = MapPointForCoordinate(center);
    // Uses the clamped m_radius, so a negative radius gives a rect of no size at the centre. The
    // scale at the centre's latitude serves for both directions.
    const double half = m_radius * MapPointsPerMeterAtLatitude(center.latitude);
    m_bounds = MapRectMake(centre.x - half, centre.y - half, 2 * half, 2 * half);
}

} // namespace platform
