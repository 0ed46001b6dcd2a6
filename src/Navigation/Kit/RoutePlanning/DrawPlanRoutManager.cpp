/*
 * Builds a route on the map leg by leg, either from hand-drawn points joined by straight red lines
 * or from walking and driving searches whose answers become blue lines. A search runs in two
 * halves: planLeg stores the target and starts it, and joinLeg takes the answer, appends the leg
 * and posts the matching notification. Undo rests on m_segPointArray, m_legs and m_annotationArray
 * growing by one entry per added leg, so that deleteLastPoint can pop them together. Annotations
 * hold coordinates in the map's own system, while m_lastCoordinate and the track records hold GPS
 * ones, so values are converted whenever they cross between the two.
 */
#include "Navigation/Kit/RoutePlanning/DrawPlanRoutManager.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Map/Services/Overlays/KRPolylineWrapper.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Kit/View/KRMapView.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Navigation/Screens/Guidance/GuidanceSupport.h"
#include "Controls/Icons/Icons.h"
#include "Navigation/Screens/RoutePlanning/DrawnLine.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Map/AnnotationView.h"
#include "Platform/UI/ViewController.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Model/TrackSegment.h"
#include "Navigation/Screens/NavigationStyle.h"

#include <algorithm>

namespace {

using platform::keytext::text;

TrackPointRecord recordAt(const platform::LocationCoordinate2D &gps)
{
    TrackPointRecord r;
    r.latitude = gps.latitude;
    r.longitude = gps.longitude;
    return r;
}

// Both parts must be non-zero, so {0, 0}, which resetAll writes, means that there is no previous
// point to draw from.
bool isSet(const platform::LocationCoordinate2D &c) { return c.latitude != 0 && c.longitude != 0; }

} // namespace

DrawPlanRoutManager::DrawPlanRoutManager()
    : m_routesearch(std::make_unique<KRRouteSearch>())
{
    m_routesearch->setDelegate(this);
}

DrawPlanRoutManager::~DrawPlanRoutManager()
{
    // The search holds a plain pointer to this object; detaching first keeps it from calling back
    // while the members are being destroyed.
    m_routesearch->setDelegate(nullptr);
}

void DrawPlanRoutManager::setMapView(KRMapView *mapView)
{
    m_mapView = mapView;
}

quint32 DrawPlanRoutManager::coordinateSystem() const
{
    return guidance::coordinateSystemOf(m_mapView);
}

// Measures between the annotations' map coordinates without converting them to GPS. A missing
// point gives 0, which leaves the running total unchanged.
double DrawPlanRoutManager::straightDistance(const LinePointAnnotationPtr &a, const LinePointAnnotationPtr &b) const
{
    if (!a || !b)
        return 0;
    const platform::Location from(a->coordinate().latitude, a->coordinate().longitude);
    return from.distanceFromLocation(platform::Location(b->coordinate().latitude, b->coordinate().longitude));
}

// Expects GPS records and returns null for fewer than two of them, or when the helper yields no
// overlay, so callers must check the result before adding it to the map.
std::shared_ptr<TrackPolyline> DrawPlanRoutManager::lineThrough(const QList<TrackPointRecord> &records, const QColor &colour) const
{
    if (records.size() < 2)
        return nullptr;
    // The segment only points into the list's storage, so the records have to stay alive and
    // unchanged until the polyline has been made.
    const TrackPointsSegment segment{qint32(records.size()), records.constData()};
    const std::shared_ptr<TrackPolyline> line = guidance::overlayOf(TrackHelper::getTrackPolylineForSegment(segment, coordinateSystem(), nullptr));
    if (line)
        line->setLineColor(colour);
    return line;
}

// Takes a map coordinate, unlike the two planning methods, which take GPS. The line starts at
// m_lastCoordinate, which is read here but not moved on, while the distance is measured from the
// last entry of m_points.
void DrawPlanRoutManager::addShouhuiPointWithCoordinate(const platform::LocationCoordinate2D &mapCoordinate)
{
    auto point = std::make_shared<LinePointAnnotation>(mapCoordinate);
    Leg segment;
    if (isSet(m_lastCoordinate)) {
        const QList<TrackPointRecord> records{recordAt(m_lastCoordinate), recordAt(guidance::toGps(mapCoordinate, coordinateSystem()))};
        segment.line = lineThrough(records, Qt::red);
        if (segment.line) {
            if (m_mapView)
                m_mapView->addOverlay(segment.line);
            m_trackLineArray.append(segment.line);
        }
    }
    if (m_points.isEmpty()) {
        point->setType(LinePointAnnotation::Start);
        m_firstPoint = point;
    } else {
        const LinePointAnnotationPtr previous = m_points.last();
        // The former end becomes a middle point once another follows it. With a single point the
        // size test fails, so the first one keeps its Start type.
        if (m_points.size() >= 2 && previous->type() == LinePointAnnotation::End) {
            previous->setType(LinePointAnnotation::Middle);
            // The marker is taken off and put back only if the map holds it now, so a point that
            // is not on display is not added by this step.
            if (m_mapView && m_mapView->annotations().contains(previous)) {
                m_mapView->removeAnnotation(previous);
                m_mapView->addAnnotation(previous);
            }
        }
        point->setType(LinePointAnnotation::End);
        segment.addedDistance = straightDistance(previous, point);
        m_distance += segment.addedDistance;
    }
    m_lastPoint = point;
    if (m_mapView)
        m_mapView->addAnnotation(point);
    m_points.append(point);
    // These lists must gain their entries together: deleteLastPoint takes the last of each and
    // treats them as the same leg. The first point also gets a leg, with a distance of 0.
    m_segPointArray.append({point});
    m_legs.append(segment);
    m_annotationArray.append(point);
    platform::NotificationCenter::defaultCenter().post(kShouhuiRouteSearchSuccessNotification, nullptr);
}

// Shared by walking and driving; the member pointer picks the search to run. The leg starts at
// m_lastCoordinate, which must already hold the GPS start since it is not checked here.
template <class Option>
void DrawPlanRoutManager::planLeg(const platform::LocationCoordinate2D &gps, bool (KRRouteSearch::*search)(const Option &))
{
    Option option;
    option.from.pt = m_lastCoordinate;
    option.to.pt = gps;
    // Stored before the search starts because joinLeg needs it even when the answer arrives during
    // the call. There is one slot, so a second request replaces the first one's target.
    m_pendingTarget = gps;
    // The overlay goes up first: an answer given during the call must find it to end it.
    if (m_viewCTr)
        ViewControllerProgress::startLoadingWithText(m_viewCTr, text("正在规划..."));
    const bool accepted = (m_routesearch.get()->*search)(option);
    // A refused search is ended here, since the overlay is otherwise taken down in joinLeg when an
    // answer comes.
    if (!accepted && m_viewCTr)
        ViewControllerProgress::stopLoading(m_viewCTr);
}

void DrawPlanRoutManager::addWalkingGuihuaRoutWithnextCoordinate(const platform::LocationCoordinate2D &gps)
{
    planLeg(gps, &KRRouteSearch::walkingSearch);
}

void DrawPlanRoutManager::addDrivingGuihuaRoutWithnextCoordinate(const platform::LocationCoordinate2D &gps)
{
    planLeg(gps, &KRRouteSearch::drivingSearch);
}

void DrawPlanRoutManager::onGetWalkingRouteResult(KRRouteSearch *, const KRRouteSearchResultPtr &result,
                                                  const std::optional<KRError> &error)
{
    joinLeg(result, error, kWalkingRouteSearchSuccessNotification);
}

void DrawPlanRoutManager::onGetDrivingRouteResult(KRRouteSearch *, const KRRouteSearchResultPtr &result,
                                                  const std::optional<KRError> &error)
{
    joinLeg(result, error, kDrivingRouteSearchSuccessNotification);
}

void DrawPlanRoutManager::showMessage(const QString &message) const
{
    if (m_viewCTr)
        ViewProgress::showMessage(m_viewCTr->view(), message);
}

// Turns a search answer into one leg. A failed answer shows a message and returns before points,
// distance or m_lastCoordinate change, and posts no notification, so the route stays as it was.
void DrawPlanRoutManager::joinLeg(const KRRouteSearchResultPtr &result, const std::optional<KRError> &error,
                                  const QString &notification)
{
    if (m_viewCTr)
        ViewControllerProgress::stopLoading(m_viewCTr);
    const auto route = result && !result->routes.isEmpty() ? result->routes.first() : nullptr;
    quint64 count = 0;
    // Null steps count as no points. Fewer than two points over the whole route is treated as a
    // failure, which also guarantees below that there is at least one step.
    if (route)
        for (const KRRouteStepPtr &step : route->steps)
            count += step ? step->pointsCount() : 0;
    const std::optional<platform::LocationCoordinate2D> target = m_pendingTarget;
    // The target is used up by success and failure alike, so a further answer without a new
    // request ends in the failure branch.
    m_pendingTarget.reset();
    if (error || !route || count < 2 || !target) {
        const auto &reachable = NavigationManager::sharedManager().environment().isInternetReachable;
        // A missing reachability callback counts as offline and gives the network message.
        showMessage(reachable && reachable() ? text("线路规划失败，请重试！") : text("网络连接失败，请重试！"));
        return;
    }
    const quint32 system = coordinateSystem();
    Leg leg;
    for (qsizetype i = 0; i < route->steps.size(); ++i) {
        const auto step = std::dynamic_pointer_cast<KRWalkingStep>(route->steps.at(i));
        // The end marker is added before the step's type is tested, so a last step that is null or
        // not a walking step still yields it. That keeps m_annotationArray at one entry per leg.
        if (i == route->steps.size() - 1) {
            auto end = std::make_shared<RouteAnnotation>(guidance::toMap(route->terminal.location, system), RouteAnnotation::End);
            end->setTitle(text("终点"));
            if (m_mapView)
                m_mapView->addAnnotation(end);
            m_annotationArray.append(end);
        }
        if (!step)
            continue;
        auto marker = std::make_shared<RouteAnnotation>(guidance::toMap(step->entrace.location, system), RouteAnnotation::Rail);
        marker->setTitle(step->instruction);
        if (m_mapView)
            m_mapView->addAnnotation(marker);
        // Step markers are kept with the leg and not in m_annotationArray, where they would upset
        // the one-entry-per-leg count.
        leg.stepMarkers.append(marker);
    }
    leg.addedDistance = route->distance;
    m_distance += leg.addedDistance;

    // The leg ends where it was asked to end, whatever the map shows when the answer comes.
    QList<LinePointAnnotationPtr> segment{std::make_shared<LinePointAnnotation>(guidance::toMap(m_lastCoordinate, system))};
    // Refilled for each planned leg, so it holds the newest one only. The start and target are
    // added around the service's points: steps of 3 and 4 points give 1 + 7 + 1 = 9 records, and
    // as many annotations in the segment.
    m_pointsData = {recordAt(m_lastCoordinate)};
    for (const KRRouteStepPtr &step : route->steps) {
        for (quint64 p = 0; step && p < step->pointsCount(); ++p) {
            const platform::LocationCoordinate2D c = step->coordinateAt(p);
            segment.append(std::make_shared<LinePointAnnotation>(guidance::toMap(c, system)));
            m_pointsData.append(recordAt(c));
        }
    }
    segment.append(std::make_shared<LinePointAnnotation>(guidance::toMap(*target, system)));
    m_pointsData.append(recordAt(*target));
    // Moved only after the old value has served as the start of this leg; the next leg begins
    // here.
    m_lastCoordinate = *target;
    m_points.append(segment);
    m_segPointArray.append(segment);

    leg.line = lineThrough(m_pointsData, Qt::blue);
    if (leg.line) {
        if (m_mapView)
            m_mapView->addOverlay(leg.line);
        m_trackLineArray.append(leg.line);
    }
    m_legs.append(leg);
    platform::NotificationCenter::defaultCenter().post(notification, nullptr);
}

// Undoes the newest leg, hand-drawn or planned. When it is the only one, everything is reset
// instead.
void DrawPlanRoutManager::deleteLastPoint()
{
    if (m_points.size() < 2 || m_segPointArray.size() < 2) {
        resetAll();
        return;
    }
    const QList<LinePointAnnotationPtr> newest = m_segPointArray.takeLast();
    const Leg leg = m_legs.isEmpty() ? Leg() : m_legs.takeLast();
    // A leg gives back the distance it added, the service's, not the straight length of its points.
    m_distance = std::max(0.0, m_distance - leg.addedDistance);
    // For example, one hand-drawn point followed by a planned leg of 9 points makes 10; removing 9
    // leaves 1, so the total is set to exactly 0.
    if (m_points.size() - newest.size() <= 1)
        m_distance = 0; // a single point has no length, whatever rounding left over

    if (!m_annotationArray.isEmpty()) {
        const platform::AnnotationPtr marker = m_annotationArray.takeLast();
        if (m_mapView)
            m_mapView->removeAnnotation(marker);
    }
    for (const RouteAnnotationPtr &step : leg.stepMarkers)
        if (m_mapView)
            m_mapView->removeAnnotation(step);
    // The popped marker is already gone, so this is the end of the leg before, converted back to
    // GPS as the start for the next one.
    if (!m_annotationArray.isEmpty())
        m_lastCoordinate = guidance::toGps(m_annotationArray.last()->coordinate(), coordinateSystem());
    for (const LinePointAnnotationPtr &point : newest) {
        m_points.removeOne(point);
        if (m_mapView)
            m_mapView->removeAnnotation(point);
    }
    if (leg.line) {
        if (m_mapView)
            m_mapView->removeOverlay(leg.line);
        m_trackLineArray.removeOne(leg.line);
    }
    // The hand-drawn point now newest shows as the end again.
    if (const auto last = std::dynamic_pointer_cast<LinePointAnnotation>(m_annotationArray.isEmpty() ? nullptr : m_annotationArray.last());
        last && m_points.size() > 1 && last->type() == LinePointAnnotation::Middle) {
        last->setType(LinePointAnnotation::End);
        if (m_mapView && m_mapView->annotations().contains(last)) {
            m_mapView->removeAnnotation(last);
            m_mapView->addAnnotation(last);
        }
        m_lastPoint = last;
    }
}

// Overlays and markers come off the map before the lists are cleared, because the lists are what
// tells which ones to remove. Without a map only the stored state is emptied.
void DrawPlanRoutManager::resetAll()
{
    if (m_mapView) {
        if (m_polylineWrapper)
            m_mapView->removeOverlay(m_polylineWrapper->sharedPolyline());
        for (const auto &line : std::as_const(m_trackLineArray))
            m_mapView->removeOverlay(line);
        for (const auto &marker : std::as_const(m_annotationArray))
            m_mapView->removeAnnotation(marker);
        for (const Leg &leg : std::as_const(m_legs))
            for (const RouteAnnotationPtr &step : leg.stepMarkers)
                m_mapView->removeAnnotation(step);
        for (const auto &point : std::as_const(m_points))
            m_mapView->removeAnnotation(point);
    }
    m_polylineWrapper.reset();
    m_lastCoordinate = {0, 0};
    m_segPointArray.clear();
    m_legs.clear();
    m_trackLineArray.clear();
    m_annotationArray.clear();
    m_points.clear();
    m_firstPoint.reset();
    m_lastPoint.reset();
    m_distance = 0;
}

// Narrower than resetAll: the legs, their track lines and markers, and m_lastCoordinate are kept.
void DrawPlanRoutManager::clearPoints()
{
    if (m_mapView) {
        if (m_polylineWrapper)
            m_mapView->removeOverlay(m_polylineWrapper->sharedPolyline());
        for (const auto &point : std::as_const(m_points))
            m_mapView->removeAnnotation(point);
    }
    m_polylineWrapper.reset();
    m_points.clear();
    m_distance = 0;
}

void DrawPlanRoutManager::refreshLine()
{
    // The old wrapper is handed over and replaced by the returned one, which resetAll and
    // clearPoints later use to take the line off the map.
    m_polylineWrapper = drawn_line::redraw(m_mapView, m_polylineWrapper, m_points);
}

KorvaTrackDataPtr DrawPlanRoutManager::drawedTrackData() const
{
    return drawn_line::trackData(m_points, m_distance, coordinateSystem());
}

platform::AnnotationView *DrawPlanRoutManager::mapView(KRMapView *mapView, const platform::AnnotationPtr &annotation, quint64 pointType)
{
    platform::AnnotationView *view = drawn_line::pointView(mapView, annotation);
    if (!view)
        return nullptr;
    // Other values of pointType keep the image the view came with.
    if (pointType == 0)
        view->setImage(Icons::image(IconId::MapMarkMiddle, 10, PaletteRole::RouteEnd));
    else if (pointType == 1)
        view->setImage(Icons::image(IconId::MapMarkMiddle, 10, NavigationStyle::waypointDot()));
    return view;
}
