/*
 * Converts between map points and view points for a given centre, zoom and heading, and works out
 * cameras that fit a rect or lie between two others. Going to the screen, an offset from the
 * centre is scaled, turned against the heading and moved to the middle of the view; going back
 * undoes these steps in reverse. The fitting and interpolating methods may return a zoom, centre
 * or heading outside the usual range, which normalise brings back.
 */
#include "Platform/Map/MapCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace platform {

namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;
// Level 20 is one map point per screen point: 2^28 points = 256 x 2^20.
constexpr double kUnitLevel = 20.0;

// With y growing downwards a positive angle turns clockwise on the screen: (1, 0) turned by 90
// degrees becomes (0, 1).
QPointF rotated(const QPointF &p, double radians)
{
    const double c = std::cos(radians), s = std::sin(radians);
    return {p.x() * c - p.y() * s, p.x() * s + p.y() * c};
}

} // namespace

double MapCamera::zoomScale() const
{
    return zoomScaleForLevel(zoomLevel);
}

double MapCamera::zoomScaleForLevel(double level)
{
    // Each level doubles the scale: level 18 gives 2^-2, a quarter of a screen point per map
    // point.
    return std::exp2(level - kUnitLevel);
}

double MapCamera::levelForZoomScale(double zoomScale)
{
    // Zero, negative and not-a-number scales give minus infinity, which normalise turns into the
    // minimum level.
    return zoomScale > 0 ? kUnitLevel + std::log2(zoomScale) : -std::numeric_limits<double>::infinity();
}

// On screen the map turns against the heading: with heading 90 east points up.
QPointF MapCamera::pointForMapPoint(const MapPoint &mapPoint) const
{
    const double s = zoomScale();
    const QPointF offset((mapPoint.x - center.x) * s, (mapPoint.y - center.y) * s);
    // With heading 90 an offset of (10, 0), due east, becomes (0, -10), straight above the centre.
    return rotated(offset, -heading * kDegrees) + QPointF(viewSize.width() / 2, viewSize.height() / 2);
}

MapPoint MapCamera::mapPointForPoint(const QPointF &point) const
{
    const double s = zoomScale();
    const QPointF offset = rotated(point - QPointF(viewSize.width() / 2, viewSize.height() / 2), heading * kDegrees);
    return {center.x + offset.x() / s, center.y + offset.y() / s};
}

QPointF MapCamera::pointForCoordinate(const LocationCoordinate2D &coordinate) const
{
    return pointForMapPoint(MapPointForCoordinate(coordinate));
}

LocationCoordinate2D MapCamera::coordinateForPoint(const QPointF &point) const
{
    return CoordinateForMapPoint(mapPointForPoint(point));
}

MapRect MapCamera::mapRectForRect(const QRectF &rect) const
{
    // On a turned map each of the four corners may be the outermost one, so two opposite corners
    // would not do.
    const MapPoint corners[] = {mapPointForPoint(rect.topLeft()), mapPointForPoint(rect.topRight()),
                                mapPointForPoint(rect.bottomLeft()), mapPointForPoint(rect.bottomRight())};
    double minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const MapPoint &corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return MapRectMake(minX, minY, maxX - minX, maxY - minY);
}

MapRect MapCamera::visibleMapRect() const
{
    return mapRectForRect(QRectF(QPointF(0, 0), viewSize));
}

QRectF MapCamera::rectForMapRect(const MapRect &mapRect) const
{
    const QPointF corners[] = {pointForMapPoint(mapRect.origin), pointForMapPoint({mapRect.maxX(), mapRect.minY()}),
                               pointForMapPoint({mapRect.minX(), mapRect.maxY()}),
                               pointForMapPoint({mapRect.maxX(), mapRect.maxY()})};
    double minX = corners[0].x(), maxX = minX, minY = corners[0].y(), maxY = minY;
    for (const QPointF &corner : corners) {
        minX = std::min(minX, corner.x());
        maxX = std::max(maxX, corner.x());
        minY = std::min(minY, corner.y());
        maxY = std::max(maxY, corner.y());
    }
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

MapCamera MapCamera::fitting(const MapRect &rect, const EdgeInsets &padding) const
{
    MapCamera result = *this;
    // Padding wider than the view still leaves one point, which keeps the scale positive.
    const double availableWidth = std::max(1.0, viewSize.width() - padding.left - padding.right);
    const double availableHeight = std::max(1.0, viewSize.height() - padding.top - padding.bottom);
    // The rect's extent across and along the screen once the map is turned.
    const double radians = heading * kDegrees;
    const double c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
    // A rect of 200 by 100 at heading 90 measures 100 across the screen and 200 along it.
    const double across = rect.width() * c + rect.height() * s;
    const double along = rect.width() * s + rect.height() * c;
    double scale = std::numeric_limits<double>::infinity();
    if (across > 0)
        scale = std::min(scale, availableWidth / across);
    if (along > 0)
        scale = std::min(scale, availableHeight / along);
    // The scale stays infinite when neither extent is positive. A rect of zero size at a finite
    // place then gets an infinite level, so the result has to go through normalise before its
    // scale is used.
    if (std::isfinite(scale))
        result.zoomLevel = levelForZoomScale(scale);
    else if (rect.width() == 0 && rect.height() == 0 && std::isfinite(rect.minX()))
        result.zoomLevel = std::numeric_limits<double>::infinity(); // as close as the limits allow
    // The rect's centre goes to the centre of what the padding leaves.
    const QPointF paddedCentre(padding.left + availableWidth / 2, padding.top + availableHeight / 2);
    // The padding's offset is measured on the screen; turning it by the heading brings it to the
    // map's axes, where the centre is moved.
    const QPointF shift = rotated(paddedCentre - QPointF(viewSize.width() / 2, viewSize.height() / 2), radians);
    const double finalScale = std::isfinite(result.zoomLevel) ? result.zoomScale() : zoomScale();
    result.center = {rect.minX() + rect.width() / 2 - shift.x() / finalScale,
                     rect.minY() + rect.height() / 2 - shift.y() / finalScale};
    return result;
}

MapCamera MapCamera::fittingRegion(const CoordinateRegion &region) const
{
    MapCamera result = fitting(MapRectForCoordinateRegion(region));
    // The region's centre stays the centre, also where Mercator stretches the north half.
    result.center = MapPointForCoordinate(region.center);
    return result;
}

void MapCamera::normalise(double minimumLevel, double maximumLevel)
{
    // A level that is not a number fails the comparison and becomes the minimum.
    if (!std::isfinite(zoomLevel))
        zoomLevel = zoomLevel > 0 ? maximumLevel : minimumLevel;
    zoomLevel = std::clamp(zoomLevel, minimumLevel, std::max(minimumLevel, maximumLevel));
    if (!std::isfinite(heading))
        heading = 0;
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 below.
    heading = std::fmod(heading, 360.0);
    if (heading < 0)
        heading += 360.0;
    if (!std::isfinite(center.x) || !std::isfinite(center.y))
        center = {kMapWorldEdge / 2, kMapWorldEdge / 2};
    center.x = std::fmod(center.x, kMapWorldEdge);
    if (center.x < 0)
        center.x += kMapWorldEdge;
    // North and south stop where the view's edge meets the world's edge; a world smaller
    // than the view stays centred.
    const double halfHeight = viewSize.height() / 2 / zoomScale();
    // The zoom has to be settled before this, as the limits depend on the scale. At level 2 a view
    // 667 points high covers 174850048 map points, so center.y stays between 87425024 and
    // 181010432.
    if (heading == 0 && 2 * halfHeight < kMapWorldEdge)
        center.y = std::clamp(center.y, halfHeight, kMapWorldEdge - halfHeight);
    else
        center.y = std::clamp(center.y, 0.0, kMapWorldEdge);
}

MapCamera MapCamera::interpolate(const MapCamera &from, const MapCamera &to, double t)
{
    MapCamera result = to;
    // From 0.9 to 0.1 of the world's width dx is -0.8, which becomes +0.2. The centre then runs
    // past the eastern edge to 1.1, and normalise wraps it.
    double dx = to.center.x - from.center.x;
    if (dx > kMapWorldEdge / 2)
        dx -= kMapWorldEdge;
    else if (dx < -kMapWorldEdge / 2)
        dx += kMapWorldEdge;
    result.center = {from.center.x + dx * t, from.center.y + (to.center.y - from.center.y) * t};
    result.zoomLevel = from.zoomLevel + (to.zoomLevel - from.zoomLevel) * t;
    // From 350 to 10 degrees the difference of -340 becomes +20, so the heading ends at 370 until
    // it is normalised.
    double dh = std::fmod(to.heading - from.heading, 360.0);
    if (dh > 180)
        dh -= 360;
    else if (dh < -180)
        dh += 360;
    result.heading = from.heading + dh * t;
    return result;
}

} // namespace platform
