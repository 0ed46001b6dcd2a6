/*
 * Keeps a polyline's bounding rect and centre ready, computed on construction and again after the
 * points are rewritten. The getters read them under the cache mutex and fall back to the base
 * class when the matching valid flag is off.
 */
#include "Map/Services/Overlays/KRPolyline.h"

#include <QMutexLocker>

#include <algorithm>
#include <cmath>

using platform::LocationCoordinate2D;
using platform::MapPoint;
using platform::MapRect;

KRPolyline::KRPolyline(std::vector<MapPoint> points, QObject *parent) : platform::Polyline(std::move(points), parent)
{
    setNeedsUpdateBoundingAndCenter();
}

KRPolyline::~KRPolyline() = default;

std::vector<MapPoint> KRPolyline::mapPointsForCoordinates(const std::vector<LocationCoordinate2D> &coordinates)
{
    std::vector<MapPoint> points;
    points.reserve(coordinates.size());
    for (const LocationCoordinate2D &coordinate : coordinates)
        points.push_back(platform::MapPointForCoordinate(coordinate));
    return points;
}

void KRPolyline::setNeedsUpdateBoundingAndCenter()
{
    // The extremes start inverted so that the first point replaces them. With no points they stay
    // inverted and the width comes out negative, which is why the validity test below checks for
    // emptiness first.
    double minX = 999999999999.0, minY = 999999999999.0, maxX = -999999999999.0, maxY = -999999999999.0;
    for (const MapPoint &point : points()) {
        minX = std::min(minX, point.x);
        minY = std::min(minY, point.y);
        maxX = std::max(maxX, point.x);
        maxY = std::max(maxY, point.y);
    }
    const MapRect bounds = platform::MapRectMake(minX, minY, maxX - minX, maxY - minY);
    const LocationCoordinate2D center = platform::CoordinateForMapPoint(
        {bounds.minX() + bounds.width() / 2, bounds.minY() + bounds.height() / 2});
    // Locked only for the assignments, so readers never wait for the walk over the points.
    QMutexLocker locker(&m_cacheMutex);
    m_bounds = bounds;
    // A line of one point, or none, has no rect worth keeping: the base answers for it.
    m_boundsValid = !points().empty() && (bounds.width() != 0 || bounds.height() != 0);
    m_center = center;
    // A centre within 0.001 degrees of zero in both latitude and longitude counts as unset; one at
    // latitude 0 and longitude 30 is kept.
    m_centerValid = m_boundsValid && !(std::abs(center.latitude) < 0.001 && std::abs(center.longitude) < 0.001);
}

MapRect KRPolyline::boundingMapRect() const
{
    {
        QMutexLocker locker(&m_cacheMutex);
        if (m_boundsValid)
            return m_bounds;
    }
    return platform::Polyline::boundingMapRect();
}

LocationCoordinate2D KRPolyline::coordinate() const
{
    {
        QMutexLocker locker(&m_cacheMutex);
        if (m_centerValid)
            return m_center;
    }
    return platform::Polyline::coordinate();
}

void KRPolyline::rewritePoints(const std::function<MapPoint(const MapPoint &)> &convert)
{
    std::vector<MapPoint> converted;
    converted.reserve(points().size());
    for (const MapPoint &point : points())
        converted.push_back(convert(point));
    // The new points must be in place before the bounds are recomputed, since that step reads them
    // back through points(). Raising the generation marks the change of points.
    setPoints(std::move(converted));
    ++m_pointsGeneration;
    setNeedsUpdateBoundingAndCenter();
}

KRArrowPolyline::KRArrowPolyline(std::vector<MapPoint> points, QObject *parent) : KRPolyline(std::move(points), parent) {}

KRArrowPolyline::~KRArrowPolyline() = default;
