/*
 * Sets up the map of an editing screen and puts a track's lines and marks on it. Positions are
 * converted to the coordinate system of the map's source before drawing. Fits go through fitRegion
 * to a TrackFit object kept as a child of the map, which remembers the last region and applies it
 * again when the map's size changes. Layout and fit thus work together: resizing the map in
 * placeMapAbovePanel can lead to a new fit.
 */
#include "Tracks/Screens/Edit/TrackEditMap.h"

#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Map/Kit/View/KRMapView.h"
#include "Map/Kit/ToolItems/FullScreenToggleItem.h"
#include "Platform/Map/MapViewBase.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Logic/Detail/TrackDerivation.h"

#include <QPointer>

namespace {

// A map laid out before it is shown only learns its size later, and a fit made at the old
// size leaves the track a dot; so the fit follows the map's size.
class TrackFit : public QObject
{
public:
    // Being a child of the map, it lives exactly as long as the raw m_map pointer is valid.
    explicit TrackFit(KRMapView *map) : QObject(map), m_map(map), m_inner(innerMap(map))
    {
        // Told at the end of the map's own resize, once it measures with its new size.
        if (m_inner)
            connect(m_inner, &platform::MapViewBase::regionChanged, this, [this] {
                // The signal also comes when the user pans or zooms. Comparing sizes keeps those
                // moves from being undone.
                if (m_inner->camera().viewSize != m_fittedSize)
                    apply();
            });
    }

    void fit(const platform::MapRect &rect, const platform::EdgeInsets &padding)
    {
        m_rect = rect;
        m_padding = padding;
        apply();
    }

    // One object per map, so a later fit replaces the earlier region instead of two objects
    // competing on a resize. The class has no Q_OBJECT, which findChild would need, hence the
    // dynamic_cast.
    static TrackFit *of(KRMapView *map)
    {
        for (QObject *child : map->children()) {
            if (auto *fit = dynamic_cast<TrackFit *>(child))
                return fit;
        }
        return new TrackFit(map);
    }

private:
    // The platform map the view draws into: its one direct child of that kind.
    static platform::MapViewBase *innerMap(KRMapView *map)
    {
        return map->findChild<platform::MapViewBase *>(QString(), Qt::FindDirectChildrenOnly);
    }

    void apply()
    {
        // Without an inner map the widget's own size is used; there is then no signal either, so
        // the fit is not repeated.
        const QSizeF size = m_inner ? m_inner->camera().viewSize : QSizeF(m_map->size());
        // Stored before the map moves, so a region change caused by the fit itself finds equal
        // sizes and does not start another one.
        m_fittedSize = size;
        // Padding that leaves no room would zoom out without end: then fit without it.
        const bool room = size.width() > m_padding.left + m_padding.right + 20
                          && size.height() > m_padding.top + m_padding.bottom + 20;
        // With trackPadding(0) each direction takes up 110, so both width and height must exceed
        // 130. A map 130 wide and 600 high is fitted without padding.
        m_map->setVisibleMapRect(m_rect, room ? m_padding : platform::EdgeInsets{}, false);
    }

    KRMapView *m_map;
    QPointer<platform::MapViewBase> m_inner;
    platform::MapRect m_rect;
    platform::EdgeInsets m_padding;
    QSizeF m_fittedSize;
};

} // namespace

namespace TrackEditMap {

QXMapView *installMapView(KorvaMapViewController *screen, FullScreenToggleItem *toggle)
{
    // Owned by the screen's view through the Qt parent; the screen is also told about it below.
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

void placeMapAbovePanel(KorvaMapViewController *screen, QWidget *panel, const FullScreenToggleItem *toggle,
                        int panelHeight)
{
    const int W = screen->view()->width(), H = screen->view()->height();
    const bool full = toggle && toggle->isEnlarge();
    // With a view 800 high and a panel of 300, the map gets 500 and the panel starts at y 500.
    // Enlarged, the map takes all 800, and the panel is hidden but keeps its geometry for the way
    // back.
    screen->mapView()->setGeometry(0, 0, W, full ? H : H - panelHeight);
    panel->setGeometry(0, H - panelHeight, W, panelHeight);
    panel->setVisible(!full);
}

quint32 coordinateSystem(const KRMapView *map)
{
    const KRMapSourcePtr source = map ? map->mapSource() : nullptr;
    // 0 also stands for no map or no source, so callers can pass the result on without a check.
    return source ? source->coordinateSystem() : 0;
}

KRAnnotationList addPlaceMarks(KRMapView *map, const KorvaTrackData &track)
{
    // The conversion takes a list of the base type, and a list of derived pointers does not
    // convert by itself.
    QList<BasicPointDataPtr> marks;
    for (const TrackPointDataPtr &mark : track.placeMarks())
        marks.append(mark);
    KRAnnotationList annotations;
    for (const BasicPointDataPtr &copy : TrackHelper::convertGpsAnnotations(marks, coordinateSystem(map)))
        annotations.append(KRPointAnnotation::annotationWithPoint(copy));
    // Without marks the group is left untouched and the returned list is empty.
    if (!annotations.isEmpty())
        map->addAnnotationsToGroup(annotations, KRMapViewData::kTrackMarkPointsGroup);
    return annotations;
}

void addTrackLines(KRMapView *map, const KorvaTrackDataPtr &track, const platform::EdgeInsets &padding)
{
    TrackMapRegion region;
    const QList<TrackPolylinePtr> lines = TrackHelper::getTrackPolylinesFromTrack(track, coordinateSystem(map), &region);
    // Each line becomes its own overlay, so the end of one is not joined to the start of the next.
    for (const TrackPolylinePtr &line : lines) {
        std::vector<platform::MapPoint> points;
        for (const QPointF &p : line->mapPoints)
            points.push_back({p.x(), p.y()});
        map->addOverlay(std::shared_ptr<TrackPolyline>(TrackPolyline::polylineWithPoints(points)));
    }
    // Without lines there is no track area to show, and the map keeps its present region.
    if (!lines.isEmpty())
        fitRegion(map, region, padding);
}

void fitRegion(KRMapView *map, const TrackMapRegion &region, const platform::EdgeInsets &padding)
{
    TrackFit::of(map)->fit(platform::MapRectForCoordinateRegion(
                               {{region.centerLatitude, region.centerLongitude}, {region.latitudeDelta, region.longitudeDelta}}),
                           padding);
}

platform::EdgeInsets trackPadding(int coveredTop)
{
    // A mark's bubble stands about 80 points above its point; the tool items are 45 wide.
    return platform::EdgeInsets{double(coveredTop) + 80, 55, 30, 55};
}

std::optional<TrackPointRecord> recordAt(const KorvaTrackDataPtr &track, quint64 index)
{
    if (!track)
        return std::nullopt;
    // Translates an index into the track into a segment and a position within it. An index that
    // belongs to no segment gives nullopt, as does a missing track.
    const auto at = TrackDerivation::segmentAtPointIndex(track->trackSegments(), index);
    if (!at)
        return std::nullopt;
    return track->trackSegments().at(at->first).pointAtIndex(at->second);
}

} // namespace TrackEditMap
