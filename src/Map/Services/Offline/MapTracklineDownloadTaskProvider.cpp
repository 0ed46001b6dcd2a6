/*
 * Turns a recorded track into a flat list of "x-y-zoom" keys and walks that list by index to hand
 * out download tasks. constructPointArray collects the track's positions, has tilesStringForPoints
 * turn them into keys for each level, and then indexes the keys so that a tile can be looked up
 * without scanning the list. The walk needs only the keys, the index and the map source, which is
 * why an archive carries the keys themselves and a restored task does not work them out again from
 * the track.
 */
#include "Map/Services/Offline/MapTracklineDownloadTaskProvider.h"

#include "Map/Services/Location/KRLocationConverter.h"
#include "Platform/Foundation/Dispatch.h"
#include "Tracks/Services/Model/KRGeoFunctions.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QSet>

#include <algorithm>
#include <cmath>

std::shared_ptr<MapTracklineDownloadTaskProvider>
MapTracklineDownloadTaskProvider::create(const KorvaTrackDataPtr &track, const QList<int> &zoomLevels,
                                         const KRMapSourcePtr &source)
{
    // The constructor is private, so std::make_shared cannot reach it. Levels and source must be
    // set before constructPointArray, which reads both.
    std::shared_ptr<MapTracklineDownloadTaskProvider> provider(new MapTracklineDownloadTaskProvider());
    provider->m_trackData = track;
    provider->setZoomLevels(zoomLevels);
    provider->setMapType(source);
    provider->constructPointArray();
    return provider;
}

std::shared_ptr<MapTracklineDownloadTaskProvider> MapTracklineDownloadTaskProvider::emptyForArchive()
{
    return std::shared_ptr<MapTracklineDownloadTaskProvider>(new MapTracklineDownloadTaskProvider(FromArchive{}));
}

QString MapTracklineDownloadTaskProvider::getTileStringWith(const KRMapTile &tile)
{
    // This must stay the same format as the keys built in tilesStringForPoints and split in
    // nextTask, or lookups by tile would find nothing.
    return QStringLiteral("%1-%2-%3").arg(tile.x()).arg(tile.y()).arg(tile.zoomLevel());
}

QList<platform::LocationCoordinate2D> MapTracklineDownloadTaskProvider::positionsOfTrack(const KorvaTrackData &track)
{
    QList<Coordinate> points;
    // Segments are joined without a mark between them, so tilesStringForPoints also fills the
    // stretch from the end of one segment to the start of the next. Indexes that yield no position
    // are left out.
    for (const TrackSegment &segment : track.trackSegments()) {
        const quint64 count = segment.pointCount();
        for (quint64 i = 0; i < count; ++i) {
            if (const auto position = segment.positionAtIndex(i))
                points.append({position->coordinate().latitude(), position->coordinate().longitude()});
        }
    }
    return points;
}

std::optional<QStringList> MapTracklineDownloadTaskProvider::tilesStringForPoints(const QList<Coordinate> &points,
                                                                                  int zoom, const KRMapSource *source)
{
    if (points.isEmpty() || !source || zoom < source->minZoomScale() || zoom > source->maxZoomScale())
        return std::nullopt;
    QStringList keys;
    QSet<QString> seen; // keeps the list distinct in linear time
    const quint32 system = source->coordinateSystem();
    auto addKey = [&](const Coordinate &gps) {
        // Fixes are GPS coordinates while the tiles follow the source's own coordinate system, so
        // each point is converted before its tile is worked out.
        const Coordinate onMap = KRLocationConverter::mapCoordinateFromGpsCoordinate(gps, system);
        const QPointF position = KRMapTile::tilePositionAtCoordinate(onMap, zoom);
        // The cast drops the fraction, turning a position inside a tile into that tile's index:
        // 5.9 becomes 5.
        const QString key = QStringLiteral("%1-%2-%3").arg(int(position.x())).arg(int(position.y())).arg(zoom);
        if (!seen.contains(key)) {
            seen.insert(key);
            keys.append(key);
        }
    };
    for (qsizetype i = 0; i < points.size(); ++i) {
        const Coordinate &point = points[i];
        if (i > 0) {
            const Coordinate &previous = points[i - 1];
            const double gap = geoDistanceBetweenCoordinates(previous.latitude, previous.longitude, point.latitude,
                                                             point.longitude);
            if (gap > kFillerStep) {
                // Filler points keep a long gap from skipping the tiles between two fixes. For a
                // gap of 120 m they fall at 50 and 100 m, so f is about 0.42 and 0.83. A gap of
                // exactly 100 m gets just the one at 50, since the far end is added below as the
                // point itself.
                for (double done = kFillerStep; done < gap; done += kFillerStep) {
                    const double f = done / gap;
                    addKey({previous.latitude + (point.latitude - previous.latitude) * f,
                            previous.longitude + (point.longitude - previous.longitude) * f});
                }
            }
        }
        addKey(point);
    }
    return keys;
}

quint64 MapTracklineDownloadTaskProvider::countOfTilesForPoints(const QList<Coordinate> &points, int zoom,
                                                                const KRMapSource *source)
{
    const auto keys = tilesStringForPoints(points, zoom, source);
    // A level outside the source's range counts as 0, the same as having no points.
    return keys ? quint64(keys->size()) : 0;
}

void MapTracklineDownloadTaskProvider::countTilesInBackground(
    const QList<Coordinate> &points, const QList<int> &zoomLevels, const KRMapSourcePtr &source,
    std::function<void(const QMap<int, quint64> &)> completion)
{
    // The lambda holds its own copies of the lists and a share of the source, so the caller may
    // let go of them while the count runs.
    platform::Dispatch::async(platform::QueuePriority::Default, [points, zoomLevels, source, completion] {
        QMap<int, quint64> counts;
        for (int zoom : zoomLevels)
            counts.insert(zoom, countOfTilesForPoints(points, zoom, source.get()));
        platform::Dispatch::runOnMain([completion, counts] {
            // Calling an empty std::function throws, hence the test.
            if (completion)
                completion(counts);
        });
    });
}

void MapTracklineDownloadTaskProvider::constructPointArray()
{
    m_points.clear();
    if (!m_trackData || m_trackData->trackSegments().isEmpty() || zoomLevels().isEmpty()) {
        indexPoints();
        return;
    }
    const QList<Coordinate> positions = positionsOfTrack(*m_trackData);
    // The limits start inside out, so the first position replaces all four.
    double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
    for (const Coordinate &c : positions) {
        minLat = std::min(minLat, c.latitude);
        maxLat = std::max(maxLat, c.latitude);
        minLon = std::min(minLon, c.longitude);
        maxLon = std::max(maxLon, c.longitude);
    }
    // Despite their names these are the north-west and south-east corners of the track's bounds,
    // not its first and last fix.
    m_start = {maxLat, minLon};
    m_end = {minLat, maxLon};
    for (int zoom : zoomLevels()) {
        // Levels the source does not offer add no keys and so do not count towards the total.
        if (const auto keys = tilesStringForPoints(positions, zoom, mapType().get()))
            m_points.append(*keys);
    }
    setTotalTiles(quint64(m_points.size()));
    indexPoints();
}

void MapTracklineDownloadTaskProvider::indexPoints()
{
    m_firstIndex.clear();
    // If a key occurs twice, as when a zoom level is listed twice, value() returns the position
    // already stored and the insert keeps the earliest one.
    for (qsizetype i = 0; i < m_points.size(); ++i)
        m_firstIndex.insert(m_points[i], m_firstIndex.value(m_points[i], i));
}

MapDownloadTaskPtr MapTracklineDownloadTaskProvider::nextTask()
{
    if (auto resumed = takeResumedTask())
        return resumed;
    while (m_currentIndex < m_points.size()) {
        const QStringList parts = m_points.at(m_currentIndex).split(u'-');
        // The index moves on before the tile is tried, so a key that gives no task is passed over
        // and not met again on the next call. After a task is returned, the index is one past its
        // key.
        ++m_currentIndex;
        // A negative number brings a further dash, so "-1-5-10" splits into four parts and is
        // skipped.
        if (parts.size() != 3)
            continue;
        const KRMapTile tile(parts[0].toLongLong(), parts[1].toLongLong(), parts[2].toLongLong());
        if (auto task = taskForTile(tile, true, false))
            return task;
        // Without a map source the walk stops here instead of using up the remaining keys.
        if (!mapType())
            return nullptr;
    }
    return nullptr;
}

bool MapTracklineDownloadTaskProvider::containsTile(const KRMapTile &tile) const
{
    return m_firstIndex.contains(getTileStringWith(tile));
}

bool MapTracklineDownloadTaskProvider::isTileDownload(const KRMapTile &tile) const
{
    const auto found = m_firstIndex.constFind(getTileStringWith(tile));
    return found != m_firstIndex.constEnd() && found.value() <= m_currentIndex;
}

platform::MapRect MapTracklineDownloadTaskProvider::mapRect() const
{
    const platform::MapPoint a = platform::MapPointForCoordinate(m_start);
    const platform::MapPoint b = platform::MapPointForCoordinate(m_end);
    return platform::MapRectMake(a.x, a.y, b.x - a.x, b.y - a.y);
}

void MapTracklineDownloadTaskProvider::encodeKind(QVariantMap &archive) const
{
    archive.insert(QStringLiteral("points"), m_points);
    // Only the track's info goes into the archive, not its positions; decodeKind uses it to ask
    // the track manager for the data.
    if (m_trackData && m_trackData->trackInfo())
        archive.insert(QStringLiteral("trackInfo"), m_trackData->trackInfo()->encode());
    archive.insert(QStringLiteral("zoomlevels"), QVariantList());
    archive.insert(QStringLiteral("currentIndex"), m_currentIndex);
    archive.insert(QStringLiteral("leftTopLatitude"), m_start.latitude);
    archive.insert(QStringLiteral("leftTopLongitude"), m_start.longitude);
    archive.insert(QStringLiteral("rightBottomLatitude"), m_end.latitude);
    archive.insert(QStringLiteral("rightBottomLongitude"), m_end.longitude);
}

void MapTracklineDownloadTaskProvider::decodeKind(const QVariantMap &archive)
{
    m_points = archive.value(QStringLiteral("points")).toStringList();
    // The lookup table is not archived, so it has to be rebuilt once the keys are back.
    indexPoints();
    m_currentIndex = archive.value(QStringLiteral("currentIndex")).toInt();
    m_start = {archive.value(QStringLiteral("leftTopLatitude")).toDouble(), archive.value(QStringLiteral("leftTopLongitude")).toDouble()};
    m_end = {archive.value(QStringLiteral("rightBottomLatitude")).toDouble(),
             archive.value(QStringLiteral("rightBottomLongitude")).toDouble()};
    const QVariantMap info = archive.value(QStringLiteral("trackInfo")).toMap();
    if (!info.isEmpty()) {
        // If the info cannot be decoded or there is no manager, m_trackData stays as it was, and
        // the keys read above still let the walk go on.
        if (auto decoded = KorvaTrackInfo::decode(info)) {
            if (auto manager = TrackDataManager::manager())
                m_trackData = manager->trackDataForTrack(decoded);
        }
    }
    m_resumeFromCurrentTask = true;
}
