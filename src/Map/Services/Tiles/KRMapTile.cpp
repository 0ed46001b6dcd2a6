/*
 * Converts between coordinates, Web Mercator tile positions and map rectangles, and estimates how
 * many tiles a polygon needs. Both directions share one grid of 2^zoom tiles a side, with x
 * growing eastward from longitude -180 and y growing southward. Positions are fractional until
 * coordinateToTilePosition cuts them to a whole tile.
 */
#include "Map/Services/Tiles/KRMapTile.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

double tilesAcross(int zoom)
{
    return std::ldexp(1.0, zoom);
}

} // namespace

QPointF KRMapTile::tilePositionAtCoordinate(const Coordinate &coordinate, int zoom)
{
    const double n = tilesAcross(zoom);
    const double phi = coordinate.latitude * kPi / 180.0;
    const double fx = (coordinate.longitude + 180.0) / 360.0 * n;
    // The equator lies in the middle: latitude 0 at zoom 1 gives y = 1 of 2. The value grows
    // without bound towards the poles, so latitudes near 90 fall outside the grid.
    const double fy = (1.0 - std::log(std::tan(phi) + 1.0 / std::cos(phi)) / kPi) / 2.0 * n;
    return QPointF(fx, fy);
}

KRMapTile KRMapTile::coordinateToTilePosition(const Coordinate &coordinate, int zoom)
{
    const QPointF position = tilePositionAtCoordinate(coordinate, zoom);
    return KRMapTile(qint64(std::trunc(position.x())), qint64(std::trunc(position.y())), zoom);
}

KRMapTile::Coordinate KRMapTile::tilePositionToCoordinate(const QPointF &position, int zoom)
{
    const double n = tilesAcross(zoom);
    const double longitude = position.x() / n * 360.0 - 180.0;
    // Undoes the projection above; y = 0 gives about 85.05 degrees north.
    const double latitude = std::atan(std::sinh(kPi - 2.0 * kPi * position.y() / n)) * 57.29577951308232;
    return {latitude, longitude};
}

qint32 KRMapTile::numberTilesFromCoordinate(const Coordinate &corner, const Coordinate &oppositeCorner,
                                            const QList<Coordinate> &polygon, int zoom)
{
    const qsizetype count = polygon.size();
    if (count <= 2)
        return 0;
    const KRMapTile a = coordinateToTilePosition(corner, zoom);
    const KRMapTile b = coordinateToTilePosition(oppositeCorner, zoom);
    // Corner tiles 10 and 12 span three columns and count as four, a margin of one per axis.
    const qint32 boxTiles = qint32((std::abs(b.x() - a.x()) + 2) * (std::abs(b.y() - a.y()) + 2));

    // Shoelace with latitude as the first axis and longitude as the second.
    double sum = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const Coordinate &next = polygon[(i + 1) % count];
        // Adding count keeps the index from going negative at the first corner.
        const Coordinate &previous = polygon[(i + count - 1) % count];
        sum += polygon[i].latitude * (next.longitude - previous.longitude);
    }
    const double area = std::abs(sum / 2.0);
    const double boxArea = std::abs(corner.latitude - oppositeCorner.latitude)
        * std::abs(corner.longitude - oppositeCorner.longitude);
    if (boxArea <= 0)
        return 2 * boxTiles; // a degenerate box: every box tile may be needed
    // The box count is scaled by the polygon's share and doubled: 16 box tiles half covered give
    // 16.
    return qint32(2 * std::ceil(boxTiles * area / boxArea));
}

QString KRMapTile::urlForTileAtZoomLevel(qint64 zoom, qint64 x, qint64 y, const KRMapSource &source)
{
    QString url = source.tileUrlTemplate();
    url.replace(QStringLiteral("{x}"), QString::number(x));
    url.replace(QStringLiteral("{y}"), QString::number(y));
    url.replace(QStringLiteral("{z}"), QString::number(zoom));
    return url;
}

platform::MapRect KRMapTile::mapRectForTile(qint64 x, qint64 y, int zoom)
{
    // At zoom 2 an edge is a quarter of the world, so column 3 starts at three quarters.
    const double edge = platform::kMapWorldEdge / tilesAcross(zoom);
    return platform::MapRectMake(double(x) * edge, double(y) * edge, edge, edge);
}

QVariantMap KRMapTile::encode() const
{
    return {{QStringLiteral("x"), m_x}, {QStringLiteral("y"), m_y}, {QStringLiteral("zoomLevel"), m_zoomLevel}};
}

KRMapTile KRMapTile::decode(const QVariantMap &archive)
{
    // A missing key reads as 0.
    return KRMapTile(archive.value(QStringLiteral("x")).toLongLong(), archive.value(QStringLiteral("y")).toLongLong(),
                     archive.value(QStringLiteral("zoomLevel")).toLongLong());
}
