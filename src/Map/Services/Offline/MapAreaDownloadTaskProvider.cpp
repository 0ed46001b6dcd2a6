/*
 * Turns a polygon and a set of zoom levels into download tasks, one tile at a time. create or
 * decodeKind sets up a walk over the polygon's bounding rectangle, and nextTask advances it,
 * skipping tiles outside the polygon. The walk's position doubles as the progress record:
 * isTileDownload compares tiles with it, and encodeKind saves it so that a later session can go on
 * from there. The exact tile count runs on a background queue with an enumerator of its own and
 * never moves that walk.
 */
#include "Map/Services/Offline/MapAreaDownloadTaskProvider.h"

#include "Platform/Foundation/Dispatch.h"

#include <algorithm>

namespace {
// The order of the points is kept, as it defines the polygon's outline.
QVariantList encodeCoordinates(const QList<platform::LocationCoordinate2D> &points)
{
    QVariantList list;
    for (const auto &p : points)
        list.append(QVariantMap{{QStringLiteral("latitude"), p.latitude}, {QStringLiteral("longitude"), p.longitude}});
    return list;
}

// A value that is no list gives no points, which setupPointArray then replaces by the rectangle. A
// missing latitude or longitude reads as 0.
QList<platform::LocationCoordinate2D> decodeCoordinates(const QVariant &value)
{
    QList<platform::LocationCoordinate2D> points;
    for (const QVariant &item : value.toList()) {
        const QVariantMap map = item.toMap();
        points.append({map.value(QStringLiteral("latitude")).toDouble(), map.value(QStringLiteral("longitude")).toDouble()});
    }
    return points;
}
} // namespace

std::shared_ptr<MapAreaDownloadTaskProvider> MapAreaDownloadTaskProvider::create(const QList<Coordinate> &vertices,
                                                                                 const QList<int> &zoomLevels)
{
    // The constructors are private, which rules out std::make_shared.
    std::shared_ptr<MapAreaDownloadTaskProvider> provider(new MapAreaDownloadTaskProvider());
    provider->m_pointArray = vertices;
    // The order matters: the corners come from the vertices, setupPointArray needs the corners,
    // and the walk needs the final points. setupTileCount comes last because it reads the levels
    // and the estimate, and calls shared_from_this, which needs the provider to be owned already.
    provider->setupCorners();
    QList<int> sorted = zoomLevels;
    std::sort(sorted.begin(), sorted.end());
    provider->setZoomLevels(sorted);
    provider->setTotalTiles(estimatedTiles(vertices, sorted));
    provider->setupPointArray();
    provider->m_walk = std::make_unique<MapAreaTileEnumerator>(provider->m_pointArray, sorted);
    provider->setupTileCount();
    return provider;
}

std::shared_ptr<MapAreaDownloadTaskProvider> MapAreaDownloadTaskProvider::emptyForArchive()
{
    return std::shared_ptr<MapAreaDownloadTaskProvider>(new MapAreaDownloadTaskProvider(FromArchive{}));
}

MapAreaDownloadTaskProvider::~MapAreaDownloadTaskProvider()
{
    // Tells a running count to stop at its next tile. The flag is shared with the background job,
    // so it outlives the provider.
    if (m_countCancelled)
        m_countCancelled->store(true);
}

quint64 MapAreaDownloadTaskProvider::estimatedTiles(const QList<Coordinate> &vertices, const QList<int> &zoomLevels)
{
    const auto corners = MapAreaTileEnumerator::boundingCorners(vertices);
    quint64 sum = 0;
    // Clamped before the conversion, as a negative estimate would become a huge unsigned number.
    for (int zoom : zoomLevels)
        sum += quint64(std::max<qint32>(0, KRMapTile::numberTilesFromCoordinate(corners.first, corners.second, vertices, zoom)));
    return sum;
}

void MapAreaDownloadTaskProvider::setupCorners()
{
    const auto corners = MapAreaTileEnumerator::boundingCorners(m_pointArray);
    m_start = corners.first;
    m_end = corners.second;
}

void MapAreaDownloadTaskProvider::setupPointArray()
{
    if (!m_pointArray.isEmpty())
        return;
    // Runs around the rectangle: north-west, north-east, south-east, south-west. Another order
    // could make the edges cross.
    m_pointArray = {m_start, {m_start.latitude, m_end.longitude}, m_end, {m_end.latitude, m_start.longitude}};
}

void MapAreaDownloadTaskProvider::setupTileCount()
{
    // 499999 tiles are still counted exactly; from 500000 on the estimate stays.
    if (totalTiles() > kExactCountLimit)
        return;
    if (m_countCancelled)
        m_countCancelled->store(true);
    // Each count gets new flags, so an older one that ends late clears its own m_counting and not
    // that of the newer count.
    m_countCancelled = std::make_shared<std::atomic<bool>>(false);
    m_counting = std::make_shared<std::atomic<bool>>(true);
    // A weak reference, so that counting does not keep a dropped provider alive.
    std::weak_ptr<MapDownloadTaskProvider> weak = shared_from_this();
    auto enumerator = std::shared_ptr<MapTileEnumerator>(allTilesEnumerator());
    auto cancelled = m_countCancelled;
    auto counting = m_counting;
    platform::Dispatch::async(platform::QueuePriority::Low, [weak, enumerator, cancelled, counting] {
        quint64 count = 0;
        while (!cancelled->load() && enumerator->nextObject())
            ++count;
        // A cancelled count is partial and is thrown away.
        if (!cancelled->load()) {
            if (auto provider = weak.lock())
                provider->setTotalTiles(count);
        }
        // Cleared after the total is stored, so whoever sees a completed count end also finds its
        // result.
        counting->store(false);
    });
}

std::unique_ptr<MapTileEnumerator> MapAreaDownloadTaskProvider::allTilesEnumerator() const
{
    return std::make_unique<MapAreaTileEnumerator>(m_pointArray, zoomLevels());
}

MapDownloadTaskPtr MapAreaDownloadTaskProvider::nextTask()
{
    setupPointArray();
    // The resumed task goes first: after decodeKind the walk already stands on the saved tile, and
    // nextTile would step past it.
    if (auto resumed = takeResumedTask())
        return resumed;
    if (!m_walk)
        m_walk = std::make_unique<MapAreaTileEnumerator>(m_pointArray, zoomLevels());
    while (auto tile = m_walk->nextTile()) {
        // nextTile covers the whole bounding rectangle, including tiles the polygon does not
        // touch.
        if (!m_walk->currentLevelContains(*tile))
            continue;
        if (auto task = taskForTile(*tile, true, true))
            return task;
        // A tile without a task is normally skipped. Without a map type the loop stops, so that
        // the walk is not run to its end with no task made.
        if (!mapType())
            return nullptr;
    }
    attachCurrentTask(nullptr);
    return nullptr;
}

bool MapAreaDownloadTaskProvider::containsTile(const KRMapTile &tile) const
{
    const int zoom = int(tile.zoomLevel());
    if (!zoomLevels().contains(zoom))
        return false;
    if (m_pointArray.isEmpty()) {
        KRMapTile a = KRMapTile::coordinateToTilePosition(m_start, zoom);
        KRMapTile b = KRMapTile::coordinateToTilePosition(m_end, zoom);
        // The swap orders the rows but carries x along with them, hence the min and max on x
        // below.
        if (b.y() < a.y())
            std::swap(a, b);
        return tile.x() >= std::min(a.x(), b.x()) && tile.x() <= std::max(a.x(), b.x()) && tile.y() >= a.y()
            && tile.y() <= b.y();
    }
    // The polygon is rebuilt only when the level changes. The cache knows nothing of the points,
    // so code that replaces m_pointArray after a call here has to reset m_containsLevel.
    if (m_containsLevel != zoom) {
        m_containsPolygon = TilePolygon::fromCoordinates(m_pointArray, zoom);
        m_containsLevel = zoom;
    }
    return MapDownloadHelper::isInSelectedAreaWithTile(tile, m_containsPolygon);
}

platform::MapRect MapAreaDownloadTaskProvider::mapRect() const
{
    const platform::MapPoint a = platform::MapPointForCoordinate(m_start);
    const platform::MapPoint b = platform::MapPointForCoordinate(m_end);
    return platform::MapRectMake(a.x, a.y, b.x - a.x, b.y - a.y);
}

bool MapAreaDownloadTaskProvider::isTileDownload(const KRMapTile &tile) const
{
    if (!containsTile(tile))
        return false;
    // The walk's position no longer matters once finished: each tile of the area counts.
    if (state() == Finished)
        return true;
    const auto current = currentTilePoint();
    if (!current)
        return false;
    // Passed in walk order: lower levels first, then rows north to south, each west to east.
    if (tile.zoomLevel() != current->zoomLevel())
        return tile.zoomLevel() < current->zoomLevel();
    if (tile.y() != current->y())
        return tile.y() < current->y();
    // The current tile counts as passed. With the walk at level 12, x 5, y 8, tile x 9, y 7 is
    // passed and x 6, y 8 is not; so is anything of the area at level 11.
    return tile.x() <= current->x();
}

void MapAreaDownloadTaskProvider::encodeKind(QVariantMap &archive) const
{
    archive.insert(QStringLiteral("startLatitude"), m_start.latitude);
    archive.insert(QStringLiteral("startLongitude"), m_start.longitude);
    archive.insert(QStringLiteral("endLatitude"), m_end.latitude);
    archive.insert(QStringLiteral("endLongitude"), m_end.longitude);
    if (const auto current = currentTilePoint())
        archive.insert(QStringLiteral("currentTilePoint"), current->encode());
    archive.insert(QStringLiteral("currentZoomLevelIndex"), qint64(m_walk ? m_walk->currentZoomLevelIndex() : 0));
    archive.insert(QStringLiteral("currentZoomLevel"), m_walk ? m_walk->currentZoomLevel() : 0);
    QList<Coordinate> points = m_pointArray;
    // Being const, this cannot call setupPointArray, so it writes the same rectangle without
    // storing it.
    if (points.isEmpty())
        points = {m_start, {m_start.latitude, m_end.longitude}, m_end, {m_end.latitude, m_start.longitude}};
    archive.insert(QStringLiteral("pointArray"), encodeCoordinates(points));
}

void MapAreaDownloadTaskProvider::decodeKind(const QVariantMap &archive)
{
    m_start = {archive.value(QStringLiteral("startLatitude")).toDouble(), archive.value(QStringLiteral("startLongitude")).toDouble()};
    m_end = {archive.value(QStringLiteral("endLatitude")).toDouble(), archive.value(QStringLiteral("endLongitude")).toDouble()};
    m_pointArray = decodeCoordinates(archive.value(QStringLiteral("pointArray")));
    setupPointArray();
    m_resumeFromCurrentTask = true;
    // The zoom levels have to be restored by now, as the walk is built from them. The level is
    // prepared before the tile is set, because the tile belongs to that level's rows and columns.
    // Without a saved tile the walk begins at the level's first one; a saved index out of range
    // ends it at once.
    m_walk = std::make_unique<MapAreaTileEnumerator>(m_pointArray, zoomLevels());
    m_walk->prepareZoomLevelAtIndex(archive.value(QStringLiteral("currentZoomLevelIndex")).toLongLong());
    const QVariantMap current = archive.value(QStringLiteral("currentTilePoint")).toMap();
    if (!current.isEmpty())
        m_walk->setCurrentTile(KRMapTile::decode(current));
}
