/*
 * Offers the map work shared by track editing screens: creating the map, laying it out above a
 * panel, drawing a track with its marks, and finding a point by its index. The functions keep no
 * state of their own and work on the screen, map or track passed in. Marks and lines are converted
 * to the coordinate system of the map's current source before they are added, so the map needs its
 * source by then.
 */
#include "Tracks/Edit/TrackEditMap.h"

#include "Map/Data/KRPointAnnotation.h"
#include "Map/Overlays/TrackPolyline.h"
#include "Map/Screens/KorvaMapViewController.h"
#include "Map/ToolItems/FullScreenToggleItem.h"
#include "Tools/Track/TrackHelper.h"
#include "Tracks/Detail/TrackDerivation.h"

namespace TrackEditMap {

// The map is a child of the screen's view, and the screen becomes its delegate. Without a toggle
// the right side has just the default items.
QXMapView *installMapView(KorvaMapViewController *screen, FullScreenToggleItem *toggle)
{
    auto *map = new QXMapView(screen->view());
    map->setDelegate(screen);
    map->setLeftToolItems(KorvaMapViewController::defaultLeftItems());
    QList<QWidget *> right = KorvaMapViewController::defaultRightItems();
    if (toggle)
        right.append(toggle);
    map->setRightToolItems(right);
    screen->setMapView(map);
    return map;
}

// With a view of 360 by 640 and a panel of 200, the map is 440 high and the panel starts at y 440.
// Enlarged, the map takes all 640 and the panel is hidden, though its geometry is still kept up to
// date.
void placeMapAbovePanel(KorvaMapViewController *screen, QWidget *panel, const FullScreenToggleItem *toggle,
                        int panelHeight)
{
    const int W = screen->view()->width(), H = screen->view()->height();
    const bool full = toggle && toggle->isEnlarge();
    screen->mapView()->setGeometry(0, 0, W, full ? H : H - panelHeight);
    panel->setGeometry(0, H - panelHeight, W, panelHeight);
    panel->setVisible(!full);
}

// Falls back to 0 when there is no map or the map has no source yet.
quint32 coordinateSystem(const KRMapView *map)
{
    const KRMapSourcePtr source = map ? map->mapSource() : nullptr;
    return source ? source->coordinateSystem() : 0;
}

// Returns the annotations it added, so the caller can refer to them later; the list is empty if
// the track has no marks.
KRAnnotationList addPlaceMarks(KRMapView *map, const KorvaTrackData &track)
{
    QList<BasicPointDataPtr> marks;
    for (const TrackPointDataPtr &mark : track.placeMarks())
        marks.append(mark);
    KRAnnotationList annotations;
    for (const BasicPointDataPtr &copy : TrackHelper::convertGpsAnnotations(marks, coordinateSystem(map)))
        annotations.append(KRPointAnnotation::annotationWithPoint(copy));
    if (!annotations.isEmpty())
        map->addAnnotationsToGroup(annotations, KRMapViewData::kTrackMarkPointsGroup);
    return annotations;
}

void addTrackLines(KRMapView *map, const KorvaTrackDataPtr &track)
{
    TrackMapRegion region;
    // The region is filled in by the same call that makes the lines, and is used below only if
    // there are any, so a track without lines leaves the view where it was.
    const QList<TrackPolylinePtr> lines = TrackHelper::getTrackPolylinesFromTrack(track, coordinateSystem(map), &region);
    for (const TrackPolylinePtr &line : lines) {
        std::vector<platform::MapPoint> points;
        for (const QPointF &p : line->mapPoints)
            points.push_back({p.x(), p.y()});
        map->addOverlay(std::shared_ptr<TrackPolyline>(TrackPolyline::polylineWithPoints(points)));
    }
    if (!lines.isEmpty())
        map->setRegion(map->regionThatFits(
            {{region.centerLatitude, region.centerLongitude}, {region.latitudeDelta, region.longitudeDelta}}));
}

// The index counts points across the whole track. It is resolved to a segment and a position
// inside it; a null track or an index that fits no segment gives no record.
std::optional<TrackPointRecord> recordAt(const KorvaTrackDataPtr &track, quint64 index)
{
    if (!track)
        return std::nullopt;
    const auto at = TrackDerivation::segmentAtPointIndex(track->trackSegments(), index);
    if (!at)
        return std::nullopt;
    return track->trackSegments().at(at->first).pointAtIndex(at->second);
}

} // namespace TrackEditMap
