/*
 * Keeps an ordered list of points with a marker for each, one line through them and a running
 * straight-line length. Adding a point retypes the one before it and adds the new stretch;
 * deleting does the reverse, so the length never needs a full recount. Both then call refreshLine,
 * which swaps the line for one through the current points. The map is held weakly, so the list and
 * length go on working without it.
 */
#include "Navigation/Kit/RoutePlanning/DrawRouteController.h"

#include "Map/Services/Overlays/KRPolylineWrapper.h"
#include "Map/Kit/View/KRMapView.h"
#include "Navigation/Screens/Guidance/GuidanceSupport.h"
#include "Controls/Icons/Icons.h"
#include "Navigation/Screens/RoutePlanning/DrawnLine.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Map/AnnotationView.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Model/TrackSegment.h"
#include "Navigation/Screens/NavigationStyle.h"

#include <algorithm>

DrawRouteController::~DrawRouteController()
{
    // Takes the line and markers off the map, which may live on. If the map went first, the
    // QPointer reads null and just the lists are emptied.
    clearPoints();
}

double DrawRouteController::straightDistance(const LinePointAnnotationPtr &a, const LinePointAnnotationPtr &b)
{
    const platform::Location from(a->coordinate().latitude, a->coordinate().longitude);
    return from.distanceFromLocation(platform::Location(b->coordinate().latitude, b->coordinate().longitude));
}

// mapView() picks the picture from the point's type, so a type change shows once the marker is
// taken off and put back. A point that is not on the map is left off.
void DrawRouteController::redrawMarker(const LinePointAnnotationPtr &point)
{
    if (m_mapView && point && m_mapView->annotations().contains(point)) {
        m_mapView->removeAnnotation(point);
        m_mapView->addAnnotation(point);
    }
}

void DrawRouteController::addPointWithCoordinate(const platform::LocationCoordinate2D &mapCoordinate)
{
    auto point = std::make_shared<LinePointAnnotation>(mapCoordinate);
    if (m_points.isEmpty()) {
        point->setType(LinePointAnnotation::Start);
        m_firstPoint = point;
    } else {
        const LinePointAnnotationPtr previous = m_points.last();
        point->setType(LinePointAnnotation::End);
        // The size is read before the new point is appended. With A (Start) and B (End), adding C
        // turns B into Middle; with A alone the test fails and A stays Start.
        if (m_points.size() >= 2) {
            previous->setType(LinePointAnnotation::Middle);
            redrawMarker(previous);
        }
        m_distance += straightDistance(previous, point);
    }
    m_lastPoint = point;
    if (m_mapView)
        m_mapView->addAnnotation(point);
    m_points.append(point);
    refreshLine();
}

void DrawRouteController::deleteLastPoint()
{
    // With one point left or none there is no earlier point to promote, so the whole route is
    // reset.
    if (m_points.size() < 2) {
        clearPoints();
        return;
    }
    const LinePointAnnotationPtr newest = m_points.takeLast();
    const LinePointAnnotationPtr before = m_points.last();
    // A single point sets exactly 0, so no rounding remainder is left; otherwise the clamp stops
    // rounding from taking the length below zero.
    m_distance = m_points.size() == 1 ? 0 : std::max(0.0, m_distance - straightDistance(before, newest));
    if (m_mapView)
        m_mapView->removeAnnotation(newest);
    // From A, B, C, removing C makes B the End again; from A, B, removing B leaves A as Start.
    before->setType(m_points.size() == 1 ? LinePointAnnotation::Start : LinePointAnnotation::End);
    m_lastPoint = before;
    redrawMarker(before);
    refreshLine();
}

void DrawRouteController::clearPoints()
{
    // The line and markers must come off the map before the wrapper and list that identify them
    // are dropped.
    if (m_mapView) {
        if (m_polylineWrapper)
            m_mapView->removeOverlay(m_polylineWrapper->sharedPolyline());
        KRAnnotationList markers;
        for (const auto &point : std::as_const(m_points))
            markers.append(point);
        m_mapView->removeAnnotations(markers);
    }
    m_polylineWrapper.reset();
    m_points.clear();
    m_firstPoint.reset();
    m_lastPoint.reset();
    m_distance = 0;
}

void DrawRouteController::refreshLine()
{
    // The old wrapper goes in and the returned one is kept, so clearPoints can later remove the
    // line now shown.
    m_polylineWrapper = drawn_line::redraw(m_mapView, m_polylineWrapper, m_points);
}

KorvaTrackDataPtr DrawRouteController::drawedTrackData() const
{
    // The points are in the map's coordinates, so the map's coordinate system is passed along with
    // them.
    return drawn_line::trackData(m_points, m_distance, guidance::coordinateSystemOf(m_mapView));
}

namespace {

// The route's points are dots in the colour of their place on the route.
QImage routePointImage(const QString &name)
{
    const QColor tint = name == QLatin1String("anno_start.png") ? Palette::color(PaletteRole::Brand)
                       : name == QLatin1String("anno_end.png") ? Palette::color(PaletteRole::RouteEnd)
                                                               : NavigationStyle::waypointDot();
    return Icons::image(IconId::MapMarkMiddle, 10, tint);
}

} // namespace

QString DrawRouteController::imageNameOfType(quint64 type)
{
    switch (type) {
    case LinePointAnnotation::Start:
        return QStringLiteral("anno_start.png");
    case LinePointAnnotation::Middle:
        return QStringLiteral("anno_middle.png");
    case LinePointAnnotation::End:
        return QStringLiteral("anno_end.png");
    // An unknown type gives an empty name, and mapView() then leaves the view's picture as
    // pointView made it.
    default:
        return {};
    }
}

platform::AnnotationView *DrawRouteController::mapView(KRMapView *mapView, const platform::AnnotationPtr &annotation)
{
    platform::AnnotationView *view = drawn_line::pointView(mapView, annotation);
    if (!view)
        return nullptr;
    if (const auto point = std::dynamic_pointer_cast<LinePointAnnotation>(annotation)) {
        const QString name = imageNameOfType(point->type());
        if (!name.isEmpty())
            view->setImage(routePointImage(name));
    }
    return view;
}
