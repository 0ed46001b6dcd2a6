#include "Tracks/Services/Helpers/TrackHelper.h"

#include "Base/Lifecycle/DeclaredLinks.h"
#include "Core/Files/FileReferenceRegistry.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Platform/Foundation/Shared.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Tracks/Services/Model/TrackGeodesy.h"
#include "Core/Files/LocalFileManager.h"

#include <QFile>
#include <QLoggingCategory>

#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcTrackHelper, "pendari.tools.track")

namespace {

constexpr double kWorldSize = 268435456.0; // map points around the world
constexpr double kNoDistance = std::numeric_limits<double>::max();
constexpr double kInitialBest = 99999999999999.0;

struct ConverterHolder
{
    TrackHelper::CoordinateConverter converter;
};

// Extremes of converted coordinates, folded into a region.
struct Extent
{
    double maxLat = -90, maxLon = -180, minLat = 90, minLon = 180;

    void add(double lat, double lon)
    {
        maxLat = std::max(maxLat, lat);
        maxLon = std::max(maxLon, lon);
        minLat = std::min(minLat, lat);
        minLon = std::min(minLon, lon);
    }
    void add(const TrackMapRegion &r)
    {
        add(r.centerLatitude - r.latitudeDelta / 2, r.centerLongitude - r.longitudeDelta / 2);
        add(r.centerLatitude + r.latitudeDelta / 2, r.centerLongitude + r.longitudeDelta / 2);
    }
    TrackMapRegion region(double margin) const
    {
        return {minLat + (maxLat - minLat) * 0.5, minLon + (maxLon - minLon) * 0.5, (maxLat - minLat) * margin,
                (maxLon - minLon) * margin};
    }
};

QPointF mapPointOf(const QGeoCoordinate &c)
{
    return TrackHelper::mapPointForCoordinate(c.latitude(), c.longitude());
}

double heightToPolyline(const QPointF &from, const QList<QPointF> &points)
{
    double best = kNoDistance;
    for (qsizetype i = 1; i < points.size(); ++i) {
        const double h = TrackHelper::triangleHeightOfPointA(from, points[i - 1], points[i]);
        if (h > 0 && h < best)
            best = h;
    }
    return best;
}

QList<QPointF> mapPointsOf(const QList<BasicPointDataPtr> &points)
{
    QList<QPointF> out;
    out.reserve(points.size());
    for (const BasicPointDataPtr &p : points)
        out.append(TrackHelper::mapPointForCoordinate(p->latitude(), p->longitude()));
    return out;
}

double walk(const QList<BasicPointDataPtr> &points, qint64 k, bool backward)
{
    const QList<QPointF> map = mapPointsOf(points);
    const qint64 count = map.size();
    double length = 0;
    if (!backward) {
        if (k >= 1 && k < count) {
            for (qint64 i = k; i < count; ++i)
                length += TrackHelper::metersBetweenMapPoints(map[i - 1], map[i]);
        }
    } else if (k >= 3) {
        // Back from position k-1 to the first point.
        for (qint64 i = std::min(k - 1, count - 1); i >= 1; --i)
            length += TrackHelper::metersBetweenMapPoints(map[i], map[i - 1]);
    }
    return length;
}

} // namespace

void TrackHelper::setMapCoordinateConverter(CoordinateConverter converter)
{
    platform::Shared<ConverterHolder>::instance().converter = std::move(converter);
}

QGeoCoordinate TrackHelper::mapCoordinateFromGpsCoordinate(const QGeoCoordinate &gps, quint64 system)
{
    if (system == 1 || system == 2) {
        const CoordinateConverter &convert = platform::Shared<ConverterHolder>::instance().converter;
        if (convert)
            return convert(gps, system);
        qCWarning(lcTrackHelper) << "no coordinate converter installed; system" << system << "drawn as WGS-84";
    }
    return gps;
}

QPointF TrackHelper::mapPointForCoordinate(double latitude, double longitude)
{
    const double x = (longitude + 180.0) / 360.0 * kWorldSize;
    const double s = std::sin(latitude * M_PI / 180.0);
    const double y = (0.5 - std::log((1 + s) / (1 - s)) / (4 * M_PI)) * kWorldSize;
    return {x, y};
}

QGeoCoordinate TrackHelper::coordinateForMapPoint(const QPointF &point)
{
    const double longitude = point.x() / kWorldSize * 360.0 - 180.0;
    const double n = M_PI - 2.0 * M_PI * point.y() / kWorldSize;
    const double latitude = 180.0 / M_PI * std::atan(std::sinh(n));
    return QGeoCoordinate(latitude, longitude);
}

double TrackHelper::metersBetweenMapPoints(const QPointF &a, const QPointF &b)
{
    const QGeoCoordinate ca = coordinateForMapPoint(a);
    const QGeoCoordinate cb = coordinateForMapPoint(b);
    return trackgeo::distanceBetweenCoordinates(ca.latitude(), ca.longitude(), cb.latitude(), cb.longitude());
}

TrackPolylinePtr TrackHelper::getTrackPolylineForSegment(const TrackPointsSegment &segment, qint32 secondValueType,
                                                         quint64 system, TrackMapRegion *mapRegion)
{
    if (segment.count < 2 || !segment.points)
        return nullptr;
    auto line = std::make_shared<TrackPolylineData>();
    line->mapPoints.reserve(segment.count);
    if (secondValueType != ValueNone)
        line->values.emplace().reserve(segment.count);
    Extent extent;
    for (qint32 i = 0; i < segment.count; ++i) {
        const TrackPointRecord &r = segment.points[i];
        const QGeoCoordinate c = mapCoordinateFromGpsCoordinate(QGeoCoordinate(r.latitude, r.longitude), system);
        line->mapPoints.append(mapPointOf(c));
        if (line->values) {
            const float value = secondValueType == ValueAltitude ? float(r.altitude)
                : secondValueType == ValueSpeed                  ? float(r.speed)
                                                                 : 0.0f;
            line->values->append(value);
        }
        extent.add(c.latitude(), c.longitude());
    }
    line->region = extent.region(1.0);
    if (mapRegion)
        *mapRegion = line->region;
    return line;
}

TrackPolylinePtr TrackHelper::getTrackPolylineForSegment(const TrackPointsSegment &segment, quint64 system,
                                                         TrackMapRegion *mapRegion)
{
    return getTrackPolylineForSegment(segment, ValueNone, system, mapRegion);
}

TrackPolylinePtr TrackHelper::trackPolylineFromSegment(const TrackSegment &segment, quint64 system, TrackMapRegion *mapRegion)
{
    return getTrackPolylineForSegment(segment.pointsSegment(), ValueNone, system, mapRegion);
}

TrackPolylinePtr TrackHelper::trackPolylineFromSegmentData(const QByteArray &data, quint64 system, TrackMapRegion *mapRegion)
{
    return trackPolylineFromSegment(TrackSegment(data), system, mapRegion);
}

QList<TrackPolylinePtr> TrackHelper::trackPolylineFromSegments(const TrackSegmentList &segments, quint64 system,
                                                               TrackMapRegion *mapRegion)
{
    QList<TrackPolylinePtr> lines;
    Extent all;
    for (const TrackSegment &segment : segments) {
        TrackMapRegion own;
        const TrackPolylinePtr line = getTrackPolylineForSegment(segment.pointsSegment(), ValueNone, system, &own);
        if (!line)
            continue;
        lines.append(line);
        all.add(own);
    }
    if (mapRegion && !lines.isEmpty())
        *mapRegion = all.region(1.5);
    return lines;
}

QList<TrackPolylinePtr> TrackHelper::getTrackPolylinesFromTrack(const KorvaTrackDataPtr &track, qint32 secondValueType,
                                                                quint64 system, TrackMapRegion *mapRegion,
                                                                const PolylineBlock &block)
{
    QList<TrackPolylinePtr> lines;
    if (!track)
        return lines;
    const TrackSegmentList &segments = track->trackSegments();
    const KorvaTrackInfoPtr &info = track->trackInfo();
    Extent all;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        TrackMapRegion own;
        const TrackPolylinePtr line = getTrackPolylineForSegment(segments[i].pointsSegment(), secondValueType, system, &own);
        if (!line)
            continue;
        if (info->mapState() == TrackMapState::Shown && info->drawColor().isValid())
            line->lineColor = info->drawColor();
        line->region = own;
        line->trackIdentifier = info->storeID();
        all.add(own);
        lines.append(line);
        const TrackMapRegion running = all.region(1.5);
        if (mapRegion)
            *mapRegion = running;
        const bool isLast = i == segments.size() - 1;
        if (block)
            block(line, isLast, running);
        if (isLast)
            return lines;
    }
    return lines;
}

QList<TrackPolylinePtr> TrackHelper::getTrackPolylinesFromTrack(const KorvaTrackDataPtr &track, quint64 system,
                                                                TrackMapRegion *mapRegion, const PolylineBlock &block)
{
    return getTrackPolylinesFromTrack(track, ValueNone, system, mapRegion, block);
}

QList<BasicPointDataPtr> TrackHelper::convertGpsAnnotations(const QList<BasicPointDataPtr> &annotations, quint64 system)
{
    QList<BasicPointDataPtr> converted;
    converted.reserve(annotations.size());
    for (const BasicPointDataPtr &annotation : annotations) {
        const auto mark = std::dynamic_pointer_cast<TrackPointData>(annotation);
        if (!mark) {
            converted.append(annotation);
            continue;
        }
        const TrackPointDataPtr copy = mark->copy();
        copy->setCoordinate(mapCoordinateFromGpsCoordinate(mark->coordinate(), system));
        converted.append(copy);
    }
    return converted;
}

void TrackHelper::endAnnotationForTrack(const KorvaTrackInfoPtr &track, quint64 system, TrackPointDataPtr *startPoint,
                                        TrackPointDataPtr *endPoint)
{
    if (!track)
        return;
    auto annotation = [&](const std::optional<QGeoPositionInfo> &position, quint64 type, TrackPointDataPtr *holder) {
        if (!holder || !position)
            return;
        const QGeoCoordinate gps(position->coordinate().latitude(), position->coordinate().longitude());
        const QGeoCoordinate c = mapCoordinateFromGpsCoordinate(gps, system);
        if (!c.isValid())
            return;
        auto point = std::make_shared<TrackPointData>();
        point->setCoordinate(c);
        point->setPointType(type);
        *holder = point;
    };
    annotation(track->startPos(), 1, startPoint);
    annotation(track->endPos(), 2, endPoint);
}

quint64 TrackHelper::findClosestTrackPointFromTrackSegment(const TrackSegment &segment, const QGeoCoordinate &coordinate,
                                                           double *distance)
{
    const TrackPointsSegment view = segment.pointsSegment();
    double best = kNoDistance;
    quint64 index = 0;
    for (qint32 i = 0; i < view.count; ++i) {
        const double d = trackgeo::distanceBetweenCoordinates(view.points[i].latitude, view.points[i].longitude,
                                                              coordinate.latitude(), coordinate.longitude());
        if (d < best) {
            best = d;
            index = quint64(i);
        }
    }
    if (distance)
        *distance = best;
    return index;
}

double TrackHelper::calculateDistanceFromStartForPoint(const QGeoCoordinate &coordinate, const TrackSegment &segment,
                                                       quint64 *found)
{
    const TrackPointsSegment view = segment.pointsSegment();
    const qint64 n = view.count;
    const qint64 step = n <= 20000 ? 1 : n / 20000;
    const QPointF target = mapPointOf(coordinate);
    double best = kNoDistance, running = 0, result = 0;
    QPointF previous;
    for (qint64 i = 0; i < n; i += step) {
        const QPointF here = mapPointForCoordinate(view.points[i].latitude, view.points[i].longitude);
        if (i > 0)
            running += metersBetweenMapPoints(previous, here);
        previous = here;
        const double d = metersBetweenMapPoints(target, here);
        if (d < best) {
            best = d;
            result = running;
            if (found)
                *found = quint64(i);
        }
    }
    return result;
}

BasicPointDataPtr TrackHelper::findNearMyLocationPointInTrackPoints(const QList<BasicPointDataPtr> &points,
                                                                   const QGeoCoordinate &myLocation, double *distance)
{
    double best = kInitialBest;
    BasicPointDataPtr nearest;
    for (const BasicPointDataPtr &p : points) {
        const double d = trackgeo::locationDistance(p->coordinate(), myLocation);
        if (d < best) {
            best = d;
            nearest = p;
        }
    }
    if (distance)
        *distance = best;
    return nearest;
}

double TrackHelper::triangleHeightOfPointA(const QPointF &a, const QPointF &b, const QPointF &c)
{
    const double ab = metersBetweenMapPoints(b, c); // side a, opposite A
    const double sb = metersBetweenMapPoints(a, c);
    const double sc = metersBetweenMapPoints(a, b);
    const double cosC = (ab * ab + sb * sb - sc * sc) / (2 * ab * sb);
    const double cosB = (ab * ab + sc * sc - sb * sb) / (2 * ab * sc);
    // NaN (B and C at one place) fails both tests and falls through to the nearer end.
    if (cosC >= 0 && cosC <= 1 && cosB >= 0 && cosB <= 1) {
        const double s = (ab + sb + sc) / 2;
        const double area = std::sqrt(std::max(0.0, s * (s - ab) * (s - sb) * (s - sc)));
        return 2 * area / ab;
    }
    return std::min(sb, sc);
}

double TrackHelper::theShortestDistanceBetweenMyLocation(const QGeoCoordinate &myLocation, const TrackPointsSegment &segment)
{
    if (segment.count <= 0)
        return kNoDistance;
    if (segment.count == 1)
        return trackgeo::locationDistance(QGeoCoordinate(segment.points[0].latitude, segment.points[0].longitude), myLocation);
    QList<QPointF> map;
    map.reserve(segment.count);
    for (qint32 i = 0; i < segment.count; ++i)
        map.append(mapPointForCoordinate(segment.points[i].latitude, segment.points[i].longitude));
    return heightToPolyline(mapPointOf(myLocation), map);
}

double TrackHelper::theShortestDistanceBetweenMyLocation(const QGeoCoordinate &myLocation,
                                                         const QList<BasicPointDataPtr> &points)
{
    if (points.isEmpty())
        return kNoDistance;
    if (points.size() == 1)
        return trackgeo::locationDistance(points.first()->coordinate(), myLocation);
    return heightToPolyline(mapPointOf(myLocation), mapPointsOf(points));
}

bool TrackHelper::isCoordinate(const QGeoCoordinate &coordinate, const QList<BasicPointDataPtr> &farFromPoints,
                               double withinDistance)
{
    if (farFromPoints.isEmpty())
        return false;
    if (farFromPoints.size() == 1)
        return trackgeo::locationDistance(farFromPoints.first()->coordinate(), coordinate) < withinDistance;
    const QPointF from = mapPointOf(coordinate);
    const QList<QPointF> map = mapPointsOf(farFromPoints);
    for (qsizetype i = 1; i < map.size(); ++i) {
        const double h = triangleHeightOfPointA(from, map[i - 1], map[i]);
        if (h > 0 && h < withinDistance)
            return true;
    }
    return false;
}

double TrackHelper::findNearMyLocationPointInTrackPoints(const QList<BasicPointDataPtr> &points,
                                                         const QGeoCoordinate &myLocation, bool changeThedirection)
{
    const QPointF from = mapPointOf(myLocation);
    double best = kNoDistance;
    qint64 number = 0;
    for (const BasicPointDataPtr &p : points) {
        const double d = metersBetweenMapPoints(from, mapPointForCoordinate(p->latitude(), p->longitude()));
        if (d < best) {
            best = d;
            number = p->pointNum();
        }
    }
    if (points.isEmpty())
        return best;
    return best + walk(points, number, changeThedirection);
}

double TrackHelper::computerTheDistanceBetweenMyLocationAndTarget(const QList<BasicPointDataPtr> &points, qint64 countId,
                                                                  bool changeThedirection)
{
    return walk(points, qint32(countId), changeThedirection);
}

bool TrackHelper::isCoordinate(const QGeoCoordinate &a, const QGeoCoordinate &equalTo)
{
    return std::abs(a.latitude() - equalTo.latitude()) < 0.00001 && std::abs(a.longitude() - equalTo.longitude()) < 0.00001;
}

bool TrackHelper::judgeTheDistanceBetweenALocation(const QGeoCoordinate &a, const QGeoCoordinate &anotherLocation)
{
    if (qint32(a.latitude() * 100) != qint32(anotherLocation.latitude() * 100)
        || qint32(a.longitude() * 100) != qint32(anotherLocation.longitude() * 100))
        return false;
    return trackgeo::locationDistance(a, anotherLocation) <= 50;
}

TrackPointDataList TrackHelper::findMarkPointsOnSegments(const TrackSegmentList &segments, const TrackPointDataList &marks,
                                                         bool coordinatesExcatlyEqual, QSet<quint64> *indexSet)
{
    TrackPointDataList found;
    QSet<quint64> indexes;
    for (const TrackPointDataPtr &mark : marks) {
        bool matched = false;
        for (const TrackSegment &segment : segments) {
            const TrackPointsSegment view = segment.pointsSegment();
            for (qint32 i = 0; i < view.count && !matched; ++i) {
                const QGeoCoordinate record(view.points[i].latitude, view.points[i].longitude);
                matched = coordinatesExcatlyEqual ? isCoordinate(record, mark->coordinate())
                                                  : judgeTheDistanceBetweenALocation(mark->coordinate(), record);
                if (matched) {
                    found.append(mark);
                    indexes.insert(quint64(i));
                }
            }
            if (matched)
                break;
        }
    }
    if (indexSet)
        *indexSet = indexes;
    return found;
}

std::optional<QList<QGeoPositionInfo>> TrackHelper::locationsFromPointDataType(const TrackPointRecord *points, quint64 count)
{
    if (count == 0 || !points)
        return std::nullopt;
    QList<QGeoPositionInfo> locations;
    locations.reserve(qsizetype(count));
    for (quint64 i = 0; i < count; ++i)
        locations.append(trackgeo::locationFromRecord(points[i]));
    return locations;
}

void TrackHelper::clearTimeInfoForTrackSegments(TrackSegmentList &segments)
{
    for (TrackSegment &segment : segments) {
        const MutableTrackPointsSegment view = segment.mutablePointsSegment();
        for (qint32 i = 0; i < view.count; ++i)
            view.points[i].time = 0;
    }
}

KorvaTrackInfoPtr TrackHelper::createTemporaryTrackInfo(const QList<platform::LocationCoordinate2D> &coordinates,
                                                        qint8 trackType)
{
    QList<TrackPointRecord> records;
    records.reserve(coordinates.size());
    for (const platform::LocationCoordinate2D &coordinate : coordinates) {
        TrackPointRecord record;
        record.latitude = coordinate.latitude;
        record.longitude = coordinate.longitude;
        records.append(record);
    }

    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setStoreMark(KorvaTrackInfo::StoreMarkTemporary);
    info->setTrackType(trackType);
    info->setPointNum(quint64(records.size()));
    const KorvaTrackDataPtr data =
        KorvaTrackData::create({TrackSegment(records.constData(), quint64(records.size()))}, std::nullopt, info);
    // A route's line for the navigation, no user data: without the store it is drawn from memory.
    const auto manager = TrackDataManager::manager();
    if (!manager || !manager->saveTrackData(data))
        qCWarning(lcTrackHelper) << "a route's temporary track was not stored";
    return info;
}

// A derived track owns its attachments: a file on the device is copied, so removing either
// track never takes the other's photo. Only a file not on the device keeps its server id.
TrackHelper::CopiedAttachment TrackHelper::copiedMarkAttachment(const std::optional<QVariantMap> &archive)
{
    if (!archive)
        return {};
    const KorvaFileInfoPtr file = KorvaFileInfo::fromArchive(*archive);
    if (!file)
        return {};
    const QString existing = TrackDataManager::attachmentPathResolver()(*archive);
    if (existing.isEmpty() && file->fileID() != 0)
        return {true, KorvaFileInfo::initWithFileId(file->fileID(), file->fileType())->encode()};
    // Neither on the device nor on the server: the source names no file either.
    if (existing.isEmpty())
        return {true, KorvaFileInfo::initWithFileAtPath(QString(), file->fileType())->encode()};
    QString copy;
    QFile source(existing);
    if (source.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = source.readAll();
        if (source.error() == QFileDevice::NoError)
            copy = LocalFileManager::saveLocalGeneratedData(bytes, file->fileType());
    }
    if (copy.isEmpty()) {
        qCWarning(lcTrackHelper) << "a mark's attachment could not be copied";
        return {false, std::nullopt};
    }
    return {true, KorvaFileInfo::initWithFileAtPath(copy, file->fileType())->encode()};
}

void TrackHelper::removeCopiedAttachments(const TrackPointDataList &copies)
{
    for (const TrackPointDataPtr &copy : copies) {
        const KorvaFileInfoPtr file = copy && copy->fileInfo() ? KorvaFileInfo::fromArchive(*copy->fileInfo()) : nullptr;
        if (!file || file->filePath().isEmpty() || file->fileID() != 0)
            continue;
        std::ignore = FileReferenceRegistry::removeIfUnnamed({0, file->fileType(), file->filePath()}); // a leftover copy at worst
    }
}

std::optional<TrackPointDataList> TrackHelper::copyPlaceMarksWithPointDatas(const TrackPointDataList &marks,
                                                                         qint64 orginPointNum)
{
    TrackPointDataList copies;
    copies.reserve(marks.size());
    for (const TrackPointDataPtr &mark : marks) {
        if (!mark)
            continue;
        auto copy = std::make_shared<TrackPointData>();
        copy->setPointType(TrackPointData::kMarkPointType);
        copy->setCoordinate(mark->latitude(), mark->longitude());
        copy->setAltitude(mark->altitude());
        copy->setCreateTime(mark->createTime());
        copy->setName(mark->name());
        // The same mark listed twice takes the number of its first place.
        copy->setPointNum(qint64(marks.indexOf(mark)) + orginPointNum);
        const CopiedAttachment attachment = copiedMarkAttachment(mark->fileInfo());
        if (!attachment.copied) {
            removeCopiedAttachments(copies);
            return std::nullopt;
        }
        copy->setFileInfo(attachment.fileInfo);
        copies.append(copy);
    }
    return copies;
}

// Start-up fills it; the launch test checks that it did.
namespace {
const DeclaredLink kConverterLink("TrackHelper.mapCoordinateConverter",
                                  [] { return bool(platform::Shared<ConverterHolder>::instance().converter); });
} // namespace
