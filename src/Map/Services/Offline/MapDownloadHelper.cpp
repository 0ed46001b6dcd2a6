/*
 * Decides whether a tile belongs to a drawn area, in tile units of one zoom level. fromCoordinates
 * converts the vertices once per zoom, and isInSelectedAreaWithTile tests single tiles against the
 * result: first a shortcut for tiny areas, then the winding test on the tile's own point, last the
 * tile's four edges against the polygon's edges. No state is kept between calls.
 */
#include "Map/Services/Offline/MapDownloadHelper.h"

#include <QSet>

#include <algorithm>

namespace {
// (p1 - p0) x (p2 - p0), in the form the area test was written with.
double mult(const QPointF &p0, const QPointF &p1, const QPointF &p2)
{
    return (p1.y() - p0.y()) * (p2.x() - p0.x()) - (p2.y() - p0.y()) * (p1.x() - p0.x());
}

double isLeft(const QPointF &a, const QPointF &b, const QPointF &p)
{
    return (b.x() - a.x()) * (p.y() - a.y()) - (p.x() - a.x()) * (b.y() - a.y());
}
} // namespace

TilePolygon TilePolygon::fromCoordinates(const QList<platform::LocationCoordinate2D> &coordinates, int zoom)
{
    TilePolygon polygon;
    QSet<QPair<qint64, qint64>> distinct;
    polygon.vertices.reserve(coordinates.size());
    for (const auto &coordinate : coordinates) {
        const KRMapTile tile = KRMapTile::coordinateToTilePosition(coordinate, zoom);
        polygon.vertices.append(tile.pointValue());
        distinct.insert({tile.x(), tile.y()});
    }
    // Vertices that fall into the same tile count once here, while polygon.vertices keeps the
    // repeats.
    polygon.withinTwoTiles = distinct.size() <= 2;
    return polygon;
}

bool MapDownloadHelper::isIntersectWithaaPoint(const QPointF &a, const QPointF &b, const QPointF &c, const QPointF &d)
{
    if (std::max(a.x(), b.x()) < std::min(c.x(), d.x()) || std::max(c.x(), d.x()) < std::min(a.x(), b.x())
        || std::max(a.y(), b.y()) < std::min(c.y(), d.y()) || std::max(c.y(), d.y()) < std::min(a.y(), b.y()))
        return false;
    // The last two arguments are swapped between the factors, so a negative product means c and d
    // lie on the same side of AB. Zero passes, which lets a touching end count.
    if (mult(a, c, b) * mult(a, b, d) < 0)
        return false;
    if (mult(c, a, d) * mult(c, d, b) < 0)
        return false;
    return true;
}

bool MapDownloadHelper::pathContainsPoint(const QList<QPointF> &polygon, const QPointF &point)
{
    const qsizetype n = polygon.size();
    if (n < 3)
        return false;
    int winding = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF &a = polygon[i];
        const QPointF &b = polygon[(i + 1) % n];
        // Each edge is half-open in y, so a vertex level with the point is not counted twice and
        // horizontal edges add nothing.
        if (a.y() <= point.y()) {
            if (b.y() > point.y() && isLeft(a, b, point) > 0)
                ++winding;
        } else if (b.y() <= point.y() && isLeft(a, b, point) < 0) {
            --winding;
        }
    }
    return winding != 0;
}

bool MapDownloadHelper::isInSelectedAreaWithTile(const KRMapTile &tile, const TilePolygon &polygon)
{
    if (polygon.vertices.isEmpty())
        return false;
    // True for whatever tile is passed: the caller has to limit the tiles, as a walk over the
    // bounding rectangle does.
    if (polygon.withinTwoTiles)
        return true;
    const QPointF corner = tile.pointValue();
    if (pathContainsPoint(polygon.vertices, corner))
        return true;
    const double x = corner.x();
    const double y = corner.y();
    // Tile (5, 7) gives the corners (5, 7), (4, 7), (4, 6) and (5, 6).
    const QPointF square[4] = {{x, y}, {x - 1, y}, {x - 1, y - 1}, {x, y - 1}};
    const qsizetype n = polygon.vertices.size();
    for (int s = 0; s < 4; ++s) {
        const QPointF &a = square[s];
        const QPointF &b = square[(s + 1) % 4];
        for (qsizetype i = 0; i < n; ++i) {
            if (isIntersectWithaaPoint(a, b, polygon.vertices[i], polygon.vertices[(i + 1) % n]))
                return true;
        }
    }
    return false;
}
