/*
 * Turns a track into map overlays and annotations and keeps one map showing the latest of them.
 * The line's points are computed on a background queue from a snapshot, while the overlay objects
 * are made and added on the main thread. TrackSharePicMapContent remembers what it has put on the
 * map, so that the next draw can take it off again, and numbers its draws so that a late result is
 * ignored. Marks need no background work and are placed at once.
 */
#include "Share/Screens/Picture/TrackSharePicOverlays.h"

#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Platform/Foundation/Dispatch.h"
#include "Tracks/Services/Helpers/TrackHelper.h"

namespace {

// Makes a line coloured by values when the data has any, and a plain one otherwise. The shared
// pointer takes over the raw object the factory returns.
std::shared_ptr<TrackPolyline> trackSharePicOverlay(const TrackPolylineData &data, qint32 valueType, double midSpeed)
{
    std::vector<platform::MapPoint> points;
    points.reserve(size_t(data.mapPoints.size()));
    for (const QPointF &point : data.mapPoints)
        points.push_back({point.x(), point.y()});
    std::shared_ptr<TrackPolyline> line;
    if (data.values) {
        auto *valued = ValueAddedTrackPolyLine::polylineWithPoints(points, std::vector<float>(data.values->begin(), data.values->end()));
        // Only speed lines get a middle value; for other value types the one passed in has no
        // effect.
        if (valueType == TrackHelper::ValueSpeed)
            valued->setMidRefValue(float(midSpeed));
        line.reset(valued);
    } else {
        line.reset(TrackPolyline::polylineWithPoints(points));
    }
    line->setTrackIdentifier(data.trackIdentifier);
    // A line colour of 0 means none was given, and the line keeps its own.
    if (data.lineColor)
        line->setLineColor(data.lineColor);
    return line;
}

} // namespace

void TrackSharePicOverlays::build(const KorvaTrackDataPtr &data, qint32 lineDrawValueType, quint32 coordinateSystem,
                                  std::function<void(const Built &built)> done)
{
    // The segments are immutable values: the snapshot reads the same points whatever the
    // track does meanwhile.
    KorvaTrackDataPtr snapshot;
    if (data)
        snapshot = KorvaTrackData::create(data->trackSegments(), data->placeMarks(), data->trackInfo());
    // Read here, before the work is queued, so the background block does not touch the caller's
    // track.
    const double midSpeed = data && data->trackInfo() ? data->trackInfo()->avgSpeed() : 0;
    platform::Dispatch::async(platform::QueuePriority::High, [snapshot, lineDrawValueType, coordinateSystem, midSpeed, done] {
        TrackMapRegion region;
        QList<TrackPolylinePtr> lines;
        if (snapshot)
            lines = TrackHelper::getTrackPolylinesFromTrack(snapshot, lineDrawValueType, coordinateSystem, &region, {});
        platform::Dispatch::asyncOnMain([lines, region, lineDrawValueType, midSpeed, done] {
            // `done` is called for a missing track too, with no overlays and no region.
            Built built;
            for (const TrackPolylinePtr &line : lines)
                if (line)
                    built.overlays.append(trackSharePicOverlay(*line, lineDrawValueType, midSpeed));
            // Without lines the region was never worked out, and passing it on would move the map
            // to a meaningless place.
            if (!lines.isEmpty())
                built.region = platform::CoordinateRegion{{region.centerLatitude, region.centerLongitude},
                                                          {region.latitudeDelta, region.longitudeDelta}};
            done(built);
        });
    });
}

KRAnnotationList TrackSharePicOverlays::markAnnotations(const KorvaTrackDataPtr &data, quint32 coordinateSystem)
{
    KRAnnotationList annotations;
    if (!data)
        return annotations;
    QList<BasicPointDataPtr> marks;
    for (const TrackPointDataPtr &mark : data->placeMarks())
        marks.append(mark);
    // Copies in the map's system: the track's own marks keep their GPS positions.
    for (const BasicPointDataPtr &copy : TrackHelper::convertGpsAnnotations(marks, coordinateSystem))
        annotations.append(KRPointAnnotation::annotationWithPoint(copy));
    return annotations;
}

KRAnnotationList TrackSharePicOverlays::endAnnotations(const KorvaTrackDataPtr &data, quint32 coordinateSystem)
{
    KRAnnotationList annotations;
    if (!data || !data->trackInfo())
        return annotations;
    TrackPointDataPtr start, end;
    TrackHelper::endAnnotationForTrack(data->trackInfo(), coordinateSystem, &start, &end);
    // Each end is tested by itself, so a track with only one of them still gets that mark.
    if (start)
        annotations.append(KRPointAnnotation::annotationWithPoint(start));
    if (end)
        annotations.append(KRPointAnnotation::annotationWithPoint(end));
    return annotations;
}

void TrackSharePicMapContent::drawRoute(QXMapView *map, const KorvaTrackDataPtr &data, qint32 lineDrawValueType,
                                        bool withMarks, std::function<void()> drawn)
{
    if (!map)
        return;
    // The old line goes at once, not when the new one is ready, and the list is emptied so that
    // another draw in between does not remove it twice.
    map->removeOverlays(m_lines);
    m_lines.clear();
    // Two quick calls get, say, 1 and 2; when the build of call 1 finishes the counter is already
    // 2, so its result is dropped and its `drawn` is not called.
    const quint64 generation = ++m_drawGeneration;
    const quint32 system = map->mapSource() ? map->mapSource()->coordinateSystem() : 0;
    QPointer<TrackSharePicMapContent> self(this);
    // The map is watched separately from this object, since either may be destroyed while the
    // build runs.
    QPointer<QXMapView> target(map);
    TrackSharePicOverlays::build(data, lineDrawValueType, system,
                                 [self, target, generation, drawn = std::move(drawn)](const TrackSharePicOverlays::Built &built) {
                                     if (!self || !target || generation != self->m_drawGeneration)
                                         return;
                                     target->addOverlays(built.overlays);
                                     if (built.region)
                                         target->setRegion(target->regionThatFits(*built.region), false);
                                     // Stored before `drawn` runs, so whoever is told finds the
                                     // new line in lines().
                                     self->m_lines = built.overlays;
                                     if (drawn)
                                         drawn();
                                 });
    if (withMarks)
        showMarks(map, data);
}

// Replaces the marks: the earlier ones are removed first, so repeated calls do not pile up
// duplicates.
void TrackSharePicMapContent::showMarks(QXMapView *map, const KorvaTrackDataPtr &data)
{
    if (!map)
        return;
    if (!m_markAnnotations.isEmpty())
        map->removeAnnotations(m_markAnnotations, true);
    m_markAnnotations.clear();
    const quint32 system = map->mapSource() ? map->mapSource()->coordinateSystem() : 0;
    const KRAnnotationList marks = TrackSharePicOverlays::markAnnotations(data, system);
    if (!marks.isEmpty())
        map->addAnnotationsToGroup(marks, KRMapViewData::kTrackMarkPointsGroup);
    // The ends are added one by one, outside the group of the mark points.
    const KRAnnotationList ends = TrackSharePicOverlays::endAnnotations(data, system);
    for (const platform::AnnotationPtr &end : ends)
        map->addAnnotation(end);
    // Both kinds are kept in one list, so the next call removes them together.
    m_markAnnotations = marks + ends;
}
