#pragma once

#include "Map/Services/Tiles/KRMapTile.h"

#include <QList>
#include <QPointF>

// A drawn area in tile units of one zoom level: its vertex tiles in drawing order.
struct TilePolygon
{
    QList<QPointF> vertices;
    bool withinTwoTiles = true; // at most two distinct vertex tiles

    static TilePolygon fromCoordinates(const QList<platform::LocationCoordinate2D> &coordinates, int zoom);
};

// Whether a tile belongs to a drawn area.
class MapDownloadHelper
{
public:
    // The tile (x, y) belongs when the point (x, y) lies inside the polygon (non-zero
    // winding), when an edge of the unit square reaching from it to (x - 1, y - 1) meets an
    // edge of the polygon, or when the polygon lies within one or two tiles.
    static bool isInSelectedAreaWithTile(const KRMapTile &tile, const TilePolygon &polygon);

    // Closed segments AB and CD meet (touching and collinear overlap count).
    static bool isIntersectWithaaPoint(const QPointF &a, const QPointF &b, const QPointF &c, const QPointF &d);
    // Non-zero winding of the closed polygon around the point.
    static bool pathContainsPoint(const QList<QPointF> &polygon, const QPointF &point);
};
