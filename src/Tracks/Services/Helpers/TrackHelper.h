#pragma once

#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/TrackPointData.h"
#include "Tracks/Services/Model/TrackSegment.h"

#include "Platform/Device/Location.h"

#include <QColor>
#include <QGeoCoordinate>
#include <QGeoPositionInfo>
#include <QList>
#include <QPointF>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class KRRouteSearch;

// A coordinate region: centre and span in degrees of the map's coordinate system.
struct TrackMapRegion
{
    double centerLatitude = 0;
    double centerLongitude = 0;
    double latitudeDelta = 0;
    double longitudeDelta = 0;
};

// The geometry of one track line, ready for the map's polyline overlays: one projected map
// point per record and, for a line coloured by value, one value per point.
struct TrackPolylineData
{
    QList<QPointF> mapPoints;
    std::optional<QList<float>> values; // present for a line coloured by speed or altitude
    TrackMapRegion region;
    QString trackIdentifier;
    std::optional<QColor> lineColor; // absent: the overlay's default colour
};
using TrackPolylinePtr = std::shared_ptr<TrackPolylineData>;

using BasicPointDataPtr = std::shared_ptr<BasicPointData>;

// Stateless track geometry for the maps, navigation, mark editing and splitting.
class TrackHelper
{
public:
    enum SecondValueType : qint32 { ValueNone = 0, ValueSpeed = 1, ValueAltitude = 2 };

    // WGS-84 to the map's system (0 WGS-84, 1 GCJ-02, 2 BD-09); installed by the map engine.
    using CoordinateConverter = std::function<QGeoCoordinate(const QGeoCoordinate &, quint64 system)>;
    static void setMapCoordinateConverter(CoordinateConverter converter);
    static QGeoCoordinate mapCoordinateFromGpsCoordinate(const QGeoCoordinate &gps, quint64 system);

    // Web-Mercator map points, 2^28 points around the world, and the metres between two of them.
    static QPointF mapPointForCoordinate(double latitude, double longitude);
    static QGeoCoordinate coordinateForMapPoint(const QPointF &point);
    static double metersBetweenMapPoints(const QPointF &a, const QPointF &b);

    static TrackPolylinePtr getTrackPolylineForSegment(const TrackPointsSegment &segment, qint32 secondValueType,
                                                       quint64 system, TrackMapRegion *mapRegion);
    static TrackPolylinePtr getTrackPolylineForSegment(const TrackPointsSegment &segment, quint64 system,
                                                       TrackMapRegion *mapRegion);
    static TrackPolylinePtr trackPolylineFromSegment(const TrackSegment &segment, quint64 system, TrackMapRegion *mapRegion);
    static TrackPolylinePtr trackPolylineFromSegmentData(const QByteArray &data, quint64 system, TrackMapRegion *mapRegion);
    static QList<TrackPolylinePtr> trackPolylineFromSegments(const TrackSegmentList &segments, quint64 system,
                                                             TrackMapRegion *mapRegion);

    using PolylineBlock = std::function<void(const TrackPolylinePtr &polyline, bool isLast, const TrackMapRegion &region)>;
    static QList<TrackPolylinePtr> getTrackPolylinesFromTrack(const KorvaTrackDataPtr &track, qint32 secondValueType,
                                                              quint64 system, TrackMapRegion *mapRegion,
                                                              const PolylineBlock &block);
    static QList<TrackPolylinePtr> getTrackPolylinesFromTrack(const KorvaTrackDataPtr &track, quint64 system,
                                                              TrackMapRegion *mapRegion, const PolylineBlock &block = {});

    static QList<BasicPointDataPtr> convertGpsAnnotations(const QList<BasicPointDataPtr> &annotations, quint64 system);
    static void endAnnotationForTrack(const KorvaTrackInfoPtr &track, quint64 system, TrackPointDataPtr *startPoint,
                                      TrackPointDataPtr *endPoint);

    static quint64 findClosestTrackPointFromTrackSegment(const TrackSegment &segment, const QGeoCoordinate &coordinate,
                                                         double *distance);
    static double calculateDistanceFromStartForPoint(const QGeoCoordinate &coordinate, const TrackSegment &segment,
                                                     quint64 *found);
    static BasicPointDataPtr findNearMyLocationPointInTrackPoints(const QList<BasicPointDataPtr> &points,
                                                                 const QGeoCoordinate &myLocation, double *distance = nullptr);
    static double triangleHeightOfPointA(const QPointF &a, const QPointF &b, const QPointF &c);
    static double theShortestDistanceBetweenMyLocation(const QGeoCoordinate &myLocation, const TrackPointsSegment &segment);
    static double theShortestDistanceBetweenMyLocation(const QGeoCoordinate &myLocation,
                                                       const QList<BasicPointDataPtr> &points);
    static bool isCoordinate(const QGeoCoordinate &coordinate, const QList<BasicPointDataPtr> &farFromPoints,
                             double withinDistance);
    static double findNearMyLocationPointInTrackPoints(const QList<BasicPointDataPtr> &points,
                                                       const QGeoCoordinate &myLocation, bool changeThedirection);
    static double computerTheDistanceBetweenMyLocationAndTarget(const QList<BasicPointDataPtr> &points, qint64 countId,
                                                                bool changeThedirection);
    static bool isCoordinate(const QGeoCoordinate &a, const QGeoCoordinate &equalTo);
    static bool judgeTheDistanceBetweenALocation(const QGeoCoordinate &a, const QGeoCoordinate &anotherLocation);
    static TrackPointDataList findMarkPointsOnSegments(const TrackSegmentList &segments, const TrackPointDataList &marks,
                                                       bool coordinatesExcatlyEqual, QSet<quint64> *indexSet);
    static std::optional<QList<QGeoPositionInfo>> locationsFromPointDataType(const TrackPointRecord *points, quint64 count);
    // Sets every record's time to 0 in the given segments (other holders keep their bytes).
    static void clearTimeInfoForTrackSegments(TrackSegmentList &segments);

    // A temporary track (store mark 4) of one segment: the start, every point of every step of
    // the first route, the end; latitude and longitude only. Saved in the track store. The
    // result is the route search's, whose routes hold steps of points; it is read where the
    // route search is known, so the track tools need none of it.
    template <class RouteResult>
    static KorvaTrackInfoPtr createTrackInfoWithRouteResult(KRRouteSearch *, const std::shared_ptr<RouteResult> &result,
                                                            const platform::LocationCoordinate2D &startCoordinate,
                                                            const platform::LocationCoordinate2D &endCoordinate,
                                                            qint8 trackType)
    {
        QList<platform::LocationCoordinate2D> coordinates{startCoordinate};
        if (result && !result->routes.isEmpty() && result->routes.first()) {
            for (const auto &step : std::as_const(result->routes.first()->steps)) {
                for (quint64 i = 0; step && i < step->pointsCount(); ++i)
                    coordinates.append(step->coordinateAt(i));
            }
        }
        coordinates.append(endCoordinate);
        return createTemporaryTrackInfo(coordinates, trackType);
    }
    // The same temporary track through the given coordinates.
    static KorvaTrackInfoPtr createTemporaryTrackInfo(const QList<platform::LocationCoordinate2D> &coordinates,
                                                      qint8 trackType);

    // New mark points (type 5) for another track, numbered by their position in the list plus
    // the offset; their attachments are copied as copiedMarkAttachment copies them. Absent when
    // a file on the device could not be copied: the copies made for the others are removed
    // then, and the derived track must not be made.
    [[nodiscard]] static std::optional<TrackPointDataList> copyPlaceMarksWithPointDatas(const TrackPointDataList &marks,
                                                                                       qint64 orginPointNum);
    // A mark attachment for another track: a file on the device (its own or the managed copy
    // of its server id) is copied to a new generated file, so the two tracks never share one;
    // only an attachment not on the device keeps its server id. copied is false when the file
    // is on the device but could not be copied.
    struct CopiedAttachment
    {
        bool copied = true;
        std::optional<QVariantMap> fileInfo;
    };
    [[nodiscard]] static CopiedAttachment copiedMarkAttachment(const std::optional<QVariantMap> &fileInfo);
    // Removes the attachment files made for copies that will not be stored (and that nothing
    // names, as the file registry tells).
    static void removeCopiedAttachments(const TrackPointDataList &copies);
};
