#pragma once

#include "Map/Services/Sources/KRMapSource.h"
#include "Platform/Device/Location.h"
#include "Platform/Map/MapGeometry.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QVariantMap>

// A tile index of the Web-Mercator pyramid: 2^z tiles along each axis at zoom z, x eastwards
// from longitude -180, y southwards from the northern edge. All arithmetic is in doubles so
// that tiles stay right at the highest zoom levels.
class KRMapTile
{
public:
    using Coordinate = platform::LocationCoordinate2D;

    KRMapTile() = default;
    KRMapTile(qint64 x, qint64 y, qint64 zoomLevel) : m_x(x), m_y(y), m_zoomLevel(zoomLevel) {}

    qint64 x() const { return m_x; }
    void setX(qint64 x) { m_x = x; }
    qint64 y() const { return m_y; }
    void setY(qint64 y) { m_y = y; }
    qint64 zoomLevel() const { return m_zoomLevel; }
    void setZoomLevel(qint64 zoom) { m_zoomLevel = zoom; }
    QPointF pointValue() const { return QPointF(double(m_x), double(m_y)); }
    friend bool operator==(const KRMapTile &, const KRMapTile &) = default;

    // The tile holding the coordinate; longitude 180 gives the column one past the last.
    static KRMapTile coordinateToTilePosition(const Coordinate &coordinate, int zoom);
    // The fractional tile position of the coordinate.
    static QPointF tilePositionAtCoordinate(const Coordinate &coordinate, int zoom);
    static Coordinate tilePositionToCoordinate(const QPointF &position, int zoom);
    // An estimate of the tiles to fetch for an area: its bounding box tiles scaled by how
    // much of the box the polygon fills, doubled. 0 for 2 points or fewer.
    static qint32 numberTilesFromCoordinate(const Coordinate &corner, const Coordinate &oppositeCorner,
                                            const QList<Coordinate> &polygon, int zoom);
    // The source's template with every {x}, {y} and {z} filled in.
    static QString urlForTileAtZoomLevel(qint64 zoom, qint64 x, qint64 y, const KRMapSource &source);
    // The tile's square in map points (2^28 points across the world).
    static platform::MapRect mapRectForTile(qint64 x, qint64 y, int zoom);

    QVariantMap encode() const;
    static KRMapTile decode(const QVariantMap &archive);

private:
    qint64 m_x = 0;
    qint64 m_y = 0;
    qint64 m_zoomLevel = 0;
};
