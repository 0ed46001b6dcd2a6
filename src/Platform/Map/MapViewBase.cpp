/*
 * Shows a map that can be panned, zoomed and turned, with overlays drawn as tiles beneath child
 * widgets for the annotations. Gestures and setters build a target camera and pass it to
 * applyCamera, directly or through changeCamera, which limits it, moves the annotation views,
 * repaints and schedules a tile request. beginCameraChange and endCameraChange bracket such moves
 * and nest, so the delegate hears of one change from the outermost pair. The overlay list is
 * ordered bottom first and goes to the compositor as layers after a change. Annotations live in a
 * spatial index, and those near the visible area get views, which are recycled by identifier.
 */
#include "Platform/Map/MapViewBase.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Map/TileOverlayRenderer.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/SystemColors.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QTouchEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

// Radians in one degree. Dividing an atan2 result by it gives degrees: a quarter turn, pi / 2,
// becomes 90.
constexpr double kDegrees = std::numbers::pi / 180.0;
// Views this far outside the screen are still placed, so that they slide in with a pan.
constexpr double kPlacementMargin = 64;
// recycle deletes a view when the queue for its identifier already holds this many.
constexpr int kReusableViewsPerIdentifier = 32;
// Longest distance in screen points that a glide may carry the map, however fast the finger left.
constexpr double kMaxGlidePoints = 1500;

QColor backgroundFor(MapType type)
{
    return type == MapType::Standard ? platform::systemColor(platform::SystemColor::MapBackground) : platform::systemColor(platform::SystemColor::MapBackgroundDark);
}

double distance(const QPointF &a, const QPointF &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

// The user location annotation exists from the start, shown or not. Its movement is connected once
// here because addAnnotations refuses it.
MapViewBase::MapViewBase(QWidget *parent)
    : QWidget(parent)
    , m_compositor(new MapTileCompositor(this))
    , m_callout(new CalloutView(this))
    , m_userLocation(std::make_shared<UserLocation>())
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Qt does not clear the widget before painting with this attribute, so paintEvent has to fill
    // the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    // The size has to be in m_camera before normalised is called: normalised copies it from there,
    // and the lowest zoom level is worked out from it.
    m_camera.viewSize = size();
    m_camera = normalised(m_camera);
    m_compositor->setDevicePixelRatio(devicePixelRatioF());

    // A finished tile needs a repaint and another look at what the camera still lacks. Several
    // tiles finishing together cause one request, since scheduleTileRequest merges them.
    connect(m_compositor, &MapTileCompositor::tileReady, this, [this] {
        update();
        scheduleTileRequest();
    });
    connect(m_compositor, &MapTileCompositor::loadingStarted, this, [this] {
        if (m_delegate)
            m_delegate->mapViewWillStartLoadingMap(this);
    });
    connect(m_compositor, &MapTileCompositor::loadingFinished, this, [this](const QString &error) {
        if (!m_delegate)
            return;
        if (error.isEmpty())
            m_delegate->mapViewDidFinishLoadingMap(this);
        else
            m_delegate->mapViewDidFailLoadingMap(this, error);
    });
    connect(m_callout, &CalloutView::accessoryTapped, this, [this](AnnotationView *view, QWidget *control) {
        if (m_delegate)
            m_delegate->calloutAccessoryControlTapped(this, view, control);
    });
    connect(m_userLocation.get(), &Annotation::coordinateChanged, this,
            [this] { annotationMoved(m_userLocation.get()); });
    setUpGestures();
}

MapViewBase::~MapViewBase()
{
    // Drops a single tap still waiting to be reported, whose callback captures this.
    RunLoop::main().cancelAll(this);
    // The manager may have been given another delegate since; that one is left in place.
    if (m_locationManager && m_locationManager->delegate() == this)
        m_locationManager->setDelegate(nullptr);
    // Annotations are shared and can outlive the map. QObject's own destructor would cut the
    // connections too, but only after the members their callbacks use are gone.
    for (const AnnotationPtr &annotation : m_annotations)
        disconnect(annotation.get(), nullptr, this, nullptr);
    for (const OverlayEntry &entry : m_overlays)
        if (entry.overlay)
            disconnect(entry.overlay, nullptr, this, nullptr);
    // The compositor's workers finish before the renderers they hold go.
    delete m_compositor;
    // rebuildLayers and scheduleTileRequest return at once on a null compositor, so a late call
    // during destruction does nothing.
    m_compositor = nullptr;
}

// --- camera ---------------------------------------------------------------------------------

double MapViewBase::minimumZoomLevel() const
{
    // The world never gets narrower than the view.
    const double edge = std::max(1.0, std::max(m_camera.viewSize.width(), m_camera.viewSize.height()));
    // The world is taken as 256 points wide at level 0 and doubles with each level. A view 1024 by
    // 600 gives log2(1024 / 256) = 2, so a set minimum of 0 becomes 2, while a view smaller than
    // 256 gives a negative number and the set minimum wins. The floor of 1 above keeps the
    // logarithm finite for an empty view.
    return std::max(m_minimumZoomLevel, std::log2(edge / 256.0));
}

void MapViewBase::setMinimumZoomLevel(double level)
{
    m_minimumZoomLevel = std::max(0.0, level);
    // Applying the present camera again pushes it inside the new limit, and does nothing when it
    // already fits.
    applyCamera(m_camera);
}

void MapViewBase::setMaximumZoomLevel(double level)
{
    // A maximum below the set minimum is raised to it: with a minimum of 5, a level of 3 is stored
    // as 5.
    m_maximumZoomLevel = std::max(m_minimumZoomLevel, level);
    applyCamera(m_camera);
}

MapCamera MapViewBase::normalised(MapCamera camera) const
{
    // The size always comes from the map's own camera, so a camera saved at the start of a gesture
    // cannot bring back an old size after a resize.
    camera.viewSize = m_camera.viewSize;
    camera.normalise(minimumZoomLevel(), m_maximumZoomLevel);
    return camera;
}

// The single step by which gestures, setters and animations move the camera. The comparison comes
// after the limits are applied, so pushing against a limit neither repaints nor emits. It does not
// report to the delegate; callers wrap it in beginCameraChange and endCameraChange for that.
void MapViewBase::applyCamera(MapCamera camera)
{
    camera = normalised(camera);
    if (camera == m_camera)
        return;
    const bool headingChanged = camera.heading != m_camera.heading;
    const bool zoomChanged = camera.zoomLevel != m_camera.zoomLevel;
    m_camera = camera;
    placeAnnotations();
    // The accuracy circle is sized in screen points and the direction arrow is relative to the
    // map, so both depend on zoom and heading. A plain pan only moves the view, which
    // placeAnnotations has done.
    if (headingChanged || zoomChanged)
        updateUserLocationView();
    update();
    if (!m_deferTileRequests)
        scheduleTileRequest();
    emit regionChanged();
    if (headingChanged)
        emit cameraHeadingChanged(m_camera.heading);
}

// Changes nest, and the outermost one reports. Its animated flag is kept for the closing report,
// and the flags of inner calls are ignored.
void MapViewBase::beginCameraChange(bool animated)
{
    if (m_changeDepth++ > 0)
        return;
    m_changeAnimated = animated;
    if (m_delegate)
        m_delegate->regionWillChangeAnimated(this, animated);
}

void MapViewBase::endCameraChange()
{
    // An end without a begin is ignored, so the depth cannot go below zero.
    if (m_changeDepth == 0 || --m_changeDepth > 0)
        return;
    // Requests may have been held back while the camera moved, so the final camera is asked for
    // here even if its last step scheduled nothing.
    scheduleTileRequest();
    regionDidSettle();
    if (m_delegate)
        m_delegate->regionDidChangeAnimated(this, m_changeAnimated);
}

// Leaves the camera where the animation has brought it and closes the change the animation opened.
// Code that starts a gesture calls this first, so that the start camera it saves is no longer
// being moved.
void MapViewBase::stopCameraAnimation()
{
    if (!m_animation)
        return;
    QObject *running = m_animation;
    // Clearing the pointer first turns the running animation's callbacks into no-ops, since they
    // compare it with their own context. The context is deleted later because this can be reached
    // from within one of its steps, for example through a slot on regionChanged.
    m_animation = nullptr;
    running->deleteLater();
    m_deferTileRequests = false;
    endCameraChange();
}

// The common route for setters, double taps and the wheel. Any running animation is stopped first,
// so two never drive the camera at once. Without animation the move is still wrapped in a change,
// so the delegate gets both reports even when the camera turns out the same.
void MapViewBase::changeCamera(const MapCamera &target, bool animated, double duration)
{
    stopCameraAnimation();
    const MapCamera to = normalised(target);
    if (!animated || !Animation::isEnabled()) {
        beginCameraChange(false);
        applyCamera(to);
        endCameraChange();
        return;
    }
    beginCameraChange(true);
    const MapCamera from = m_camera;
    // A move at constant zoom keeps requesting tiles as it goes, since those it passes belong to
    // the zoom it ends on.
    if (from.zoomLevel != to.zoomLevel) {
        // Tiles of the zooms passed on the way are never asked for; the end's are asked at once.
        m_deferTileRequests = true;
        m_compositor->requestTiles(to);
    }
    // The object serves as the identity of this animation: callbacks act only while m_animation
    // still points to it. As a child of the map it goes when the map goes.
    auto *context = new QObject(this);
    m_animation = context;
    Animation::animateSteps(
        context, duration, Animation::Curve::EaseInOut,
        [this, context, from, to](double t) {
            if (m_animation == context)
                applyCamera(MapCamera::interpolate(from, to, t));
        },
        [this, context](bool) {
            // If the animation was stopped or replaced, stopCameraAnimation has already ended its
            // change; ending it again would unbalance the depth and could close someone else's
            // change early.
            if (m_animation != context)
                return;
            m_animation = nullptr;
            context->deleteLater();
            m_deferTileRequests = false;
            endCameraChange();
        });
}

void MapViewBase::setCamera(const MapCamera &camera, bool animated)
{
    MapCamera target = camera;
    target.viewSize = m_camera.viewSize;
    changeCamera(target, animated);
}

LocationCoordinate2D MapViewBase::centerCoordinate() const
{
    return CoordinateForMapPoint(m_camera.center);
}

void MapViewBase::setCenterCoordinate(const LocationCoordinate2D &coordinate, bool animated)
{
    if (!coordinate.isValid())
        return;
    MapCamera target = m_camera;
    target.center = MapPointForCoordinate(coordinate);
    changeCamera(target, animated);
}

void MapViewBase::setZoomLevel(double level, bool animated)
{
    // NaN and infinity are refused here, before they can reach the limits and the projection,
    // where they would spoil the whole camera.
    if (!std::isfinite(level))
        return;
    MapCamera target = m_camera;
    target.zoomLevel = level;
    changeCamera(target, animated);
}

void MapViewBase::setCameraHeading(double degrees, bool animated)
{
    if (!std::isfinite(degrees))
        return;
    MapCamera target = m_camera;
    target.heading = degrees;
    changeCamera(target, animated);
}

void MapViewBase::setPitch(double degrees)
{
    // Values are held to 0 to 60, so 75 becomes 60. A value that is not finite counts as 0,
    // because std::clamp would pass NaN through.
    m_pitch = std::clamp(std::isfinite(degrees) ? degrees : 0.0, 0.0, 60.0);
}

void MapViewBase::setRegion(const CoordinateRegion &region, bool animated)
{
    // Written as a negated comparison so that a NaN span is refused too; testing for less than
    // zero would let it through.
    if (!region.center.isValid() || !(region.span.latitudeDelta >= 0) || !(region.span.longitudeDelta >= 0))
        return;
    changeCamera(m_camera.fittingRegion(region), animated);
}

// Answers what setRegion would roughly lead to without moving the map: the region is fitted,
// limited and turned back from the visible rectangle.
CoordinateRegion MapViewBase::regionThatFits(const CoordinateRegion &region) const
{
    return CoordinateRegionForMapRect(mapRectThatFits(MapRectForCoordinateRegion(region)));
}

void MapViewBase::setVisibleMapRect(const MapRect &rect, bool animated)
{
    setVisibleMapRect(rect, {}, animated);
}

void MapViewBase::setVisibleMapRect(const MapRect &rect, const EdgeInsets &padding, bool animated)
{
    if (!std::isfinite(rect.minX()) || !std::isfinite(rect.minY()) || rect.width() < 0 || rect.height() < 0)
        return;
    changeCamera(m_camera.fitting(rect, padding), animated);
}

// Fits a copy of the camera, applies the zoom limits and returns what that camera would show. The
// result can therefore be larger than the given rectangle, and the map itself does not move.
MapRect MapViewBase::mapRectThatFits(const MapRect &rect, const EdgeInsets &padding) const
{
    if (!std::isfinite(rect.minX()) || !std::isfinite(rect.minY()))
        return rect;
    return normalised(m_camera.fitting(rect, padding)).visibleMapRect();
}

// Fits the camera to the box around the annotations. Null entries and invalid coordinates are
// skipped, and the camera stays put when nothing is left. The annotations need not have been added
// to the map.
void MapViewBase::showAnnotations(const std::vector<AnnotationPtr> &annotations, bool animated)
{
    MapRect bounds;
    bool any = false;
    for (const AnnotationPtr &annotation : annotations) {
        if (!annotation || !annotation->coordinate().isValid())
            continue;
        const MapPoint point = MapPointForCoordinate(annotation->coordinate());
        const MapRect dot = MapRectMake(point.x, point.y, 0, 0);
        // The first point sets the box instead of being joined to the default rectangle, whose own
        // position would otherwise count. Points (10, 10) and (30, 5) give an origin of (10, 5)
        // and a size of 20 by 5.
        if (!any)
            bounds = dot;
        else
            bounds = MapRectMake(std::min(bounds.minX(), point.x), std::min(bounds.minY(), point.y),
                                 std::max(bounds.maxX(), point.x) - std::min(bounds.minX(), point.x),
                                 std::max(bounds.maxY(), point.y) - std::min(bounds.minY(), point.y));
        any = true;
    }
    if (!any)
        return;
    // Room for the views themselves around the outermost points.
    setVisibleMapRect(bounds, EdgeInsets{40, 40, 40, 40}, animated);
}

MapCamera MapViewBase::cameraKeeping(const MapCamera &from, const MapPoint &mapPoint, const QPointF &atPoint) const
{
    // The camera with from's zoom and heading that shows mapPoint at atPoint.
    MapCamera camera = from;
    // With zoom and heading fixed, moving the centre shifts what lies under each screen point by
    // the same amount. If atPoint shows x = 100 and should show 130, the centre moves by 30.
    const MapPoint under = camera.mapPointForPoint(atPoint);
    camera.center = {camera.center.x + mapPoint.x - under.x, camera.center.y + mapPoint.y - under.y};
    return camera;
}

void MapViewBase::zoomAround(const QPointF &point, double levels, bool animated)
{
    const MapPoint anchor = m_camera.mapPointForPoint(point);
    MapCamera target = m_camera;
    // The level is limited before the centre is worked out. If normalised cut it later, the centre
    // would belong to a zoom never reached and the spot would slide away from the pointer. At a
    // limit the zoom and the centre both stay as they are.
    target.zoomLevel = std::clamp(m_camera.zoomLevel + levels, minimumZoomLevel(), m_maximumZoomLevel);
    changeCamera(cameraKeeping(target, anchor, point), animated);
}

// --- conversions ------------------------------------------------------------------------------

LocationCoordinate2D MapViewBase::convertPointToCoordinate(const QPointF &point, const QWidget *fromView) const
{
    // Going through global coordinates works for a widget anywhere, even in another window. A null
    // widget or the map itself means the map's own coordinates.
    const QPointF local = fromView && fromView != this ? mapFromGlobal(fromView->mapToGlobal(point)) : point;
    return m_camera.coordinateForPoint(local);
}

QPointF MapViewBase::convertCoordinateToPoint(const LocationCoordinate2D &coordinate, const QWidget *toView) const
{
    const QPointF local = m_camera.pointForCoordinate(coordinate);
    return toView && toView != this ? toView->mapFromGlobal(mapToGlobal(local)) : local;
}

CoordinateRegion MapViewBase::convertRectToRegion(const QRectF &rect, const QWidget *fromView) const
{
    // Widgets differ only by where their origins lie, so shifting the rectangle by the offset of
    // the other origin is enough.
    const QPointF offset = fromView && fromView != this ? mapFromGlobal(fromView->mapToGlobal(QPointF(0, 0)))
                                                        : QPointF(0, 0);
    return CoordinateRegionForMapRect(m_camera.mapRectForRect(rect.translated(offset)));
}

QRectF MapViewBase::convertRegionToRect(const CoordinateRegion &region, const QWidget *toView) const
{
    const QRectF local = m_camera.rectForMapRect(MapRectForCoordinateRegion(region));
    if (!toView || toView == this)
        return local;
    return local.translated(toView->mapFromGlobal(mapToGlobal(QPointF(0, 0))));
}

double MapViewBase::metersPerPoint() const
{
    // Metres per map point divided by screen points per map point: 0.1 and 0.05 give 2 metres per
    // screen point. The projection stretches with latitude, so the figure holds for the centre of
    // the view.
    return MetersPerMapPointAtLatitude(centerCoordinate().latitude) / m_camera.zoomScale();
}

// --- switches ---------------------------------------------------------------------------------

void MapViewBase::setMapType(MapType type)
{
    m_mapType = type;
    update();
}

void MapViewBase::setRotateEnabled(bool enabled)
{
    m_rotateEnabled = enabled;
    // Without this a map left turned could not be straightened by hand any more. The switch
    // governs the user's gestures; setCameraHeading still works while it is off.
    if (!enabled && m_camera.heading != 0)
        setCameraHeading(0);
}

void MapViewBase::setShowsScale(bool shows)
{
    m_showsScale = shows;
    update();
}

void MapViewBase::setShowsCompass(bool shows)
{
    m_showsCompass = shows;
    update();
}

// --- overlays ---------------------------------------------------------------------------------

std::shared_ptr<OverlayRenderer> MapViewBase::makeRenderer(Overlay *overlay)
{
    // The delegate's choice comes first. A tile overlay falls back to the stock renderer; any
    // other overlay without a renderer stays in the list but gets no layer in rebuildLayers.
    std::shared_ptr<OverlayRenderer> renderer = m_delegate ? m_delegate->rendererForOverlay(this, overlay) : nullptr;
    if (!renderer)
        if (auto *tiles = qobject_cast<TileOverlay *>(overlay))
            renderer = std::make_shared<TileOverlayRenderer>(tiles);
    return renderer;
}

// The index counts within the overlay's own level; a negative index or one past the end appends to
// that level. An overlay already on the map is left where it is, even if another level or index is
// given.
void MapViewBase::insertOverlay(Overlay *overlay, qsizetype index, OverlayLevel level)
{
    if (!overlay)
        return;
    const bool known = std::any_of(m_overlays.begin(), m_overlays.end(),
                                   [&](const OverlayEntry &entry) { return entry.overlay == overlay; });
    if (known)
        return;
    OverlayEntry entry{overlay, level, makeRenderer(overlay)};
    // Positions of this level in the list, and where the level ends.
    std::vector<size_t> positions;
    // The list keeps lower levels before higher ones, and this scan preserves that. With levels 0,
    // 0, 1 and a new overlay of level 0, levelEnd becomes 2, so appending puts it before the last
    // entry, while index 1 puts it at position 1. A level with no overlays yet starts after the
    // last lower one.
    size_t levelEnd = 0;
    for (size_t i = 0; i < m_overlays.size(); ++i) {
        if (m_overlays[i].level == level)
            positions.push_back(i);
        if (int(m_overlays[i].level) <= int(level))
            levelEnd = i + 1;
    }
    size_t at = levelEnd;
    if (index >= 0 && size_t(index) < positions.size())
        at = positions[size_t(index)];
    m_overlays.insert(m_overlays.begin() + qsizetype(at), entry);
    // The map does not own overlays. One destroyed elsewhere takes itself off the list through
    // this connection.
    connect(overlay, &QObject::destroyed, this, &MapViewBase::overlayDestroyed, Qt::UniqueConnection);
    // The delegate hears of the renderer before the compositor receives it, so anything it sets up
    // is in place before the first tile is drawn.
    if (entry.renderer && m_delegate)
        m_delegate->didAddOverlayRenderers(this, {entry.renderer.get()});
    rebuildLayers();
}

void MapViewBase::addOverlay(Overlay *overlay, OverlayLevel level)
{
    insertOverlay(overlay, -1, level);
}

void MapViewBase::addOverlays(const QList<Overlay *> &overlays, OverlayLevel level)
{
    for (Overlay *overlay : overlays)
        insertOverlay(overlay, -1, level);
}

void MapViewBase::insertOverlayAbove(Overlay *overlay, Overlay *sibling)
{
    const auto it = std::find_if(m_overlays.begin(), m_overlays.end(),
                                 [&](const OverlayEntry &entry) { return entry.overlay == sibling; });
    if (it == m_overlays.end()) {
        addOverlay(overlay);
        return;
    }
    const QList<Overlay *> level = overlaysInLevel(it->level);
    // One past the sibling is the place of the overlay above it. If the sibling is on top, the
    // index lies past the end and insertOverlay appends to the level.
    insertOverlay(overlay, level.indexOf(sibling) + 1, it->level);
}

void MapViewBase::insertOverlayBelow(Overlay *overlay, Overlay *sibling)
{
    const auto it = std::find_if(m_overlays.begin(), m_overlays.end(),
                                 [&](const OverlayEntry &entry) { return entry.overlay == sibling; });
    if (it == m_overlays.end()) {
        addOverlay(overlay);
        return;
    }
    const QList<Overlay *> level = overlaysInLevel(it->level);
    // Taking the sibling's own index pushes the sibling up by one, which leaves the new overlay
    // directly beneath it.
    insertOverlay(overlay, level.indexOf(sibling), it->level);
}

void MapViewBase::removeOverlays(const QList<Overlay *> &overlays)
{
    const auto before = m_overlays.size();
    std::erase_if(m_overlays, [&](const OverlayEntry &entry) {
        if (!overlays.contains(entry.overlay.data()))
            return false;
        disconnect(entry.overlay, &QObject::destroyed, this, &MapViewBase::overlayDestroyed);
        return true;
    });
    // Layers are rebuilt once for the whole batch, and not at all when none of the given overlays
    // was on the map.
    if (m_overlays.size() != before)
        rebuildLayers();
}

// Puts the replacement where the lowest of the old overlays stood, in the same level, and lets its
// layer show their finished tiles until its own are drawn. This avoids the blank moment that
// removing and adding would cause.
void MapViewBase::replaceOverlays(const QList<Overlay *> &old, Overlay *replacement)
{
    if (!replacement)
        return;
    const auto known = [&](const Overlay *overlay) {
        return std::find_if(m_overlays.begin(), m_overlays.end(),
                            [&](const OverlayEntry &entry) { return entry.overlay == overlay; });
    };
    const auto first = std::find_if(m_overlays.begin(), m_overlays.end(),
                                    [&](const OverlayEntry &entry) { return entry.overlay && old.contains(entry.overlay.data()); });
    // With none of the old overlays on the map there is no place to take over. A replacement that
    // already stands on its own keeps its position, since addOverlay ignores a known overlay.
    if (first == m_overlays.end() || (known(replacement) != m_overlays.end() && !old.contains(replacement))) {
        removeOverlays(old);
        addOverlay(replacement);
        return;
    }
    std::vector<const OverlayRenderer *> replaced;
    std::vector<std::shared_ptr<OverlayRenderer>> keepAlive; // until the compositor lets go of them
    for (const OverlayEntry &entry : m_overlays) {
        if (entry.overlay && old.contains(entry.overlay.data()) && entry.renderer) {
            replaced.push_back(entry.renderer.get());
            keepAlive.push_back(entry.renderer);
        }
    }
    // Position and level are read before the erase makes the iterator invalid. The position stays
    // right because it belongs to the lowest entry removed: replacing a and b in x, a, y, b gives
    // position 1, and the result is x, replacement, y.
    const qsizetype at = first - m_overlays.begin();
    const OverlayLevel level = first->level;
    std::erase_if(m_overlays, [&](const OverlayEntry &entry) {
        if (!old.contains(entry.overlay.data()))
            return false;
        disconnect(entry.overlay, &QObject::destroyed, this, &MapViewBase::overlayDestroyed);
        return true;
    });
    OverlayEntry entry{replacement, level, makeRenderer(replacement)};
    m_overlays.insert(m_overlays.begin() + std::min<qsizetype>(at, qsizetype(m_overlays.size())), entry);
    connect(replacement, &QObject::destroyed, this, &MapViewBase::overlayDestroyed, Qt::UniqueConnection);
    if (entry.renderer && m_delegate)
        m_delegate->didAddOverlayRenderers(this, {entry.renderer.get()});
    // Without a renderer the first argument is null, so no layer takes over the old tiles and they
    // simply go.
    rebuildLayers(entry.renderer.get(), replaced);
}

void MapViewBase::removeOverlay(Overlay *overlay)
{
    if (overlay)
        removeOverlays({overlay});
}

void MapViewBase::overlayDestroyed(QObject *object)
{
    // QObject clears its QPointers before it emits destroyed, so the dead overlay's entry is
    // recognised by its empty pointer. The object is already being torn down and may only be
    // compared here.
    std::erase_if(m_overlays, [&](const OverlayEntry &entry) { return !entry.overlay || entry.overlay == object; });
    rebuildLayers();
}

QList<Overlay *> MapViewBase::overlays() const
{
    QList<Overlay *> out;
    for (const OverlayEntry &entry : m_overlays)
        if (entry.overlay)
            out.append(entry.overlay);
    return out;
}

QList<Overlay *> MapViewBase::overlaysInLevel(OverlayLevel level) const
{
    QList<Overlay *> out;
    for (const OverlayEntry &entry : m_overlays)
        if (entry.overlay && entry.level == level)
            out.append(entry.overlay);
    return out;
}

OverlayRenderer *MapViewBase::rendererForOverlay(const Overlay *overlay) const
{
    for (const OverlayEntry &entry : m_overlays)
        if (entry.overlay == overlay)
            return entry.renderer.get();
    return nullptr;
}

// Hands the compositor the whole list again, bottom first. Layers it already knows keep their
// tiles, so a small change does not redraw the rest. When both arguments are given, the layer of
// the replacement is told whose tiles it may show meanwhile.
void MapViewBase::rebuildLayers(const OverlayRenderer *replacement, const std::vector<const OverlayRenderer *> &replaced)
{
    if (!m_compositor)
        return;
    std::vector<MapTileCompositor::Layer> layers;
    layers.reserve(m_overlays.size());
    for (const OverlayEntry &entry : m_overlays) {
        if (!entry.overlay || !entry.renderer)
            continue;
        layers.push_back({entry.overlay, entry.renderer, {}});
        if (replacement && entry.renderer.get() == replacement)
            layers.back().takesTilesOf = replaced;
    }
    m_compositor->setLayers(layers);
    update();
    scheduleTileRequest();
}

// Gathers the requests of one pass of the event loop into one. The camera is read when the timer
// fires, so many small moves cost a single request for the latest position.
void MapViewBase::scheduleTileRequest()
{
    if (m_tileRequestPending || !m_compositor)
        return;
    m_tileRequestPending = true;
    QTimer::singleShot(0, this, [this] {
        m_tileRequestPending = false;
        // A request due while the map is hidden or zooming is dropped, not kept. showEvent and
        // endCameraChange schedule a new one.
        if (!m_deferTileRequests && isVisible())
            m_compositor->requestTiles(m_camera);
    });
}

// --- annotations ------------------------------------------------------------------------------

void MapViewBase::addAnnotations(const std::vector<AnnotationPtr> &annotations)
{
    bool added = false;
    for (const AnnotationPtr &annotation : annotations) {
        // Duplicates are skipped, which also keeps coordinateChanged from being connected twice.
        // The user location enters the index through its own switch instead.
        if (!annotation || m_index.contains(annotation.get()) || annotation == m_userLocation)
            continue;
        m_annotations.push_back(annotation);
        m_index.insert(annotation);
        const Annotation *raw = annotation.get();
        // The callback holds a plain pointer because a shared one would sit inside the
        // annotation's own connection and keep it alive for ever. m_annotations keeps it alive
        // until removal, which disconnects first.
        connect(raw, &Annotation::coordinateChanged, this, [this, raw] { annotationMoved(raw); });
        added = true;
    }
    if (added)
        placeAnnotations();
}

void MapViewBase::addAnnotation(const AnnotationPtr &annotation)
{
    addAnnotations({annotation});
}

void MapViewBase::removeAnnotations(const std::vector<AnnotationPtr> &annotations)
{
    // One pass over the list at the end: a reclustering removes hundreds at once.
    QSet<const Annotation *> removed;
    for (const AnnotationPtr &annotation : annotations) {
        if (!annotation || annotation == m_userLocation || !m_index.contains(annotation.get()))
            continue;
        // Deselecting comes while the annotation still has its index entry and view, so the
        // callout closes and the delegate receives the view before it is recycled.
        if (m_selected == annotation)
            deselectAnnotation(annotation, false);
        disconnect(annotation.get(), &Annotation::coordinateChanged, this, nullptr);
        m_index.remove(annotation.get());
        removed.insert(annotation.get());
        if (AnnotationView *view = m_views.value(annotation.get()))
            recycle(view);
    }
    if (!removed.isEmpty())
        std::erase_if(m_annotations, [&](const AnnotationPtr &annotation) { return removed.contains(annotation.get()); });
}

void MapViewBase::removeAnnotation(const AnnotationPtr &annotation)
{
    removeAnnotations({annotation});
}

void MapViewBase::removeAllAnnotations()
{
    // A copy is passed because removeAnnotations erases from m_annotations while it holds its
    // argument by reference.
    removeAnnotations(std::vector<AnnotationPtr>(m_annotations));
}

std::vector<AnnotationPtr> MapViewBase::annotations() const
{
    return m_annotations;
}

std::vector<AnnotationPtr> MapViewBase::annotationsInMapRect(const MapRect &rect) const
{
    std::vector<AnnotationPtr> found = m_index.annotationsInMapRect(rect);
    // The user location shares the index with the other annotations but was not added by the
    // caller, so it is taken out of the answer.
    std::erase(found, std::static_pointer_cast<Annotation>(m_userLocation));
    return found;
}

AnnotationView *MapViewBase::viewForAnnotation(const Annotation *annotation) const
{
    return m_views.value(annotation);
}

// Meant to be called by the delegate while it supplies a view. The view leaves the queue hidden
// and still tied to its former annotation; makeView sets the new one and shows it. Null means the
// caller has to create one.
AnnotationView *MapViewBase::dequeueReusableAnnotationView(const QString &identifier)
{
    auto it = m_reusable.find(identifier);
    if (it == m_reusable.end() || it->isEmpty())
        return nullptr;
    AnnotationView *view = it->takeLast();
    view->prepareForReuse();
    return view;
}

// Obtains a view for an annotation that has none and ties the two together in m_views and
// m_annotationOfView, which mirror each other. The delegate is asked first, then the queue of the
// default identifier, and a new view is built last. The caller still has to position it.
AnnotationView *MapViewBase::makeView(const AnnotationPtr &annotation)
{
    AnnotationView *view = m_delegate ? m_delegate->viewForAnnotation(this, annotation) : nullptr;
    if (!view) {
        const bool isUser = annotation == m_userLocation;
        view = dequeueReusableAnnotationView(isUser ? kUserLocationIdentifier : kDefaultPinIdentifier);
        if (!view) {
            if (isUser)
                view = new UserLocationView(annotation, kUserLocationIdentifier);
            else
                view = new AnnotationView(annotation, kDefaultPinIdentifier);
        }
    }
    // A view dequeued by the delegate may still be in a queue of ours if it was not taken
    // through dequeueReusableAnnotationView.
    for (auto &queue : m_reusable)
        queue.removeAll(view);
    // Changing the parent hides a widget, which is one reason for the call to show at the end.
    if (view->parentWidget() != this)
        view->setParent(this);
    if (view->annotation() != annotation)
        view->setAnnotation(annotation);
    view->setAttribute(Qt::WA_TransparentForMouseEvents, m_ignoresAnnotationTouches);
    // A reused view may still carry the connection from its last annotation; a second one would
    // position it twice for each change.
    disconnect(view, &AnnotationView::placementChanged, this, nullptr);
    connect(view, &AnnotationView::placementChanged, this, [this, view] { positionView(view); });
    // The delegate may return a view that is still showing another annotation. That annotation
    // loses its entry, so that two annotations never point to one view.
    if (const Annotation *previous = m_annotationOfView.value(view, nullptr);
        previous && previous != annotation.get() && m_views.value(previous) == view)
        m_views.remove(previous);
    m_views.insert(annotation.get(), view);
    m_annotationOfView.insert(view, annotation.get());
    // An annotation can be selected while it is out of sight and has no view. It then appears
    // already selected, without animation.
    if (annotation == m_selected)
        view->setSelected(true, false);
    view->show();
    return view;
}

// Takes a view off the map: both lookups forget it, a callout attached to it closes, and it is
// hidden and deselected before it is queued. It stays a child of the map while it waits for reuse.
void MapViewBase::recycle(AnnotationView *view)
{
    if (!view)
        return;
    const Annotation *annotation = m_annotationOfView.take(view);
    if (annotation && m_views.value(annotation) == view)
        m_views.remove(annotation);
    if (m_callout->annotationView() == view) {
        m_callout->release();
        m_callout->hide();
    }
    disconnect(view, &AnnotationView::placementChanged, this, nullptr);
    view->hide();
    view->setSelected(false, false);
    QList<AnnotationView *> &queue = m_reusable[view->reuseIdentifier()];
    // A view without an identifier could not be asked for again, and a full queue needs no more.
    // Deletion is deferred because the view may be in the middle of handling an event.
    if (view->reuseIdentifier().isEmpty() || queue.size() >= kReusableViewsPerIdentifier)
        view->deleteLater();
    else
        queue.append(view);
}

MapRect MapViewBase::placementMapRect() const
{
    const double margin = kPlacementMargin;
    // A view of 400 by 300 points is searched as 528 by 428, starting at (-64, -64).
    return m_camera.mapRectForRect(QRectF(QPointF(0, 0), m_camera.viewSize).adjusted(-margin, -margin, margin, margin));
}

// Brings the views in line with the camera: those out of range are recycled, missing ones are
// made, and the rest are moved. It runs on each change of the camera, so it asks the index for
// what is near instead of going through the full list.
void MapViewBase::placeAnnotations()
{
    if (m_index.size() == 0 && m_views.isEmpty())
        return;
    const std::vector<AnnotationPtr> inView = m_index.annotationsInMapRect(placementMapRect());
    QSet<const Annotation *> wanted;
    wanted.reserve(qsizetype(inView.size()));
    for (const AnnotationPtr &annotation : inView)
        wanted.insert(annotation.get());
    // Views leave first, so that the ones coming in can reuse them. The selected annotation
    // keeps its view while it is off screen.
    const auto shown = m_views;
    // shown is a copy, since recycle removes entries from m_views during the loop.
    for (auto it = shown.constBegin(); it != shown.constEnd(); ++it) {
        if (!wanted.contains(it.key()) && it.key() != m_selected.get())
            recycle(it.value());
    }
    QList<AnnotationView *> created;
    for (const AnnotationPtr &annotation : inView) {
        AnnotationView *view = m_views.value(annotation.get());
        if (!view) {
            view = makeView(annotation);
            created.append(view);
        }
        positionView(view);
    }
    // Raising the user location and then the selection puts the selected view above both;
    // positionCallout then lifts the callout over everything.
    if (AnnotationView *user = m_views.value(m_userLocation.get()))
        user->raise();
    if (AnnotationView *selected = m_views.value(m_selected.get()))
        selected->raise();
    positionCallout();
    if (!created.isEmpty()) {
        // Earlier location and heading updates found no view to set, so a fresh one gets its
        // accuracy circle and direction now.
        if (created.contains(m_views.value(m_userLocation.get())))
            updateUserLocationView();
        // The delegate is told once per batch, after the views have been placed, so it finds them
        // at their final positions.
        if (m_delegate)
            m_delegate->didAddAnnotationViews(this, created);
    }
}

void MapViewBase::positionView(AnnotationView *view)
{
    const Annotation *annotation = m_annotationOfView.value(view, nullptr);
    if (!annotation || !m_index.contains(annotation))
        return;
    const QPointF centre = m_camera.pointForMapPoint(m_index.mapPointOf(annotation)) + view->centerOffset();
    const QRect placed = view->placementRect();
    // It is the centre of the placement rectangle, not of the widget, that lands on the map point.
    // With a centre of (100, 100) and a rectangle at (10, 0) of 20 by 40, the widget goes to (80,
    // 80), leaving extra parts such as a badge out of the reckoning.
    const QPoint at(int(std::lround(centre.x() - placed.x() - placed.width() / 2.0)),
                    int(std::lround(centre.y() - placed.y() - placed.height() / 2.0)));
    // A move to where the view stands would still make the map work out again what covers it.
    if (view->pos() != at)
        view->move(at);
    if (m_callout->annotationView() == view)
        positionCallout();
}

void MapViewBase::annotationMoved(const Annotation *annotation)
{
    if (!m_index.contains(annotation)) {
        // The user location is not indexed until it is switched on and has a location, so its
        // first one arrives here and puts it on the map.
        if (annotation == m_userLocation.get() && m_showsUserLocation && m_userLocation->location()) {
            m_index.insert(m_userLocation);
            placeAnnotations();
        }
        return;
    }
    // The index has to be updated first, because positionView and the check below read the map
    // point from it and not from the annotation.
    m_index.update(annotation);
    if (AnnotationView *view = m_views.value(annotation))
        positionView(view);
    else if (placementMapRect().contains(m_index.mapPointOf(annotation)))
        placeAnnotations(); // it came into sight; one moving out of sight changes nothing shown
}

void MapViewBase::positionCallout()
{
    AnnotationView *view = m_callout->annotationView();
    if (!view || !m_callout->isVisible())
        return;
    // The tip is the middle of the view's top edge plus its offset, and the callout stands on it.
    // A view at (100, 200) that is 30 wide puts the tip at (115, 200) without an offset; a callout
    // of 80 by 40 then goes to (75, 160).
    const QPointF tip = QPointF(view->x() + view->width() / 2.0, view->y()) + view->calloutOffset();
    m_callout->move(QPoint(int(std::lround(tip.x() - m_callout->width() / 2.0)),
                           int(std::lround(tip.y() - m_callout->height()))));
    m_callout->raise();
}

void MapViewBase::selectAnnotation(const AnnotationPtr &annotation, bool animated)
{
    if (!annotation || annotation == m_selected)
        return;
    // Only one annotation is selected at a time, so the old one is let go, and the delegate told,
    // before the new one takes its place.
    if (m_selected)
        deselectAnnotation(m_selected, animated);
    m_selected = annotation;
    AnnotationView *view = m_views.value(annotation.get());
    // Out of sight there is no view to mark or report. The selection is kept all the same, and
    // makeView applies it when the annotation comes into view.
    if (!view)
        return;
    view->setSelected(true, animated);
    view->raise();
    if (view->canShowCallout() && !annotation->title().isEmpty()) {
        // The callout is shown before it is placed, because positionCallout does nothing while it
        // is hidden.
        m_callout->present(view);
        m_callout->show();
        positionCallout();
    }
    if (m_delegate)
        m_delegate->didSelectAnnotationView(this, view);
}

void MapViewBase::deselectAnnotation(const AnnotationPtr &given, bool animated)
{
    // A copy: callers pass the selection itself, which is cleared below.
    const AnnotationPtr annotation = given;
    if (!annotation || annotation != m_selected)
        return;
    // Cleared before placeAnnotations runs below, which would otherwise keep the view for being
    // selected.
    m_selected.reset();
    AnnotationView *view = m_views.value(annotation.get());
    if (m_callout->annotationView() == view || !view) {
        m_callout->release();
        m_callout->hide();
    }
    if (!view)
        return;
    view->setSelected(false, animated);
    if (m_delegate)
        m_delegate->didDeselectAnnotationView(this, view);
    // Off screen, it was only kept for being selected.
    placeAnnotations();
}

std::vector<AnnotationPtr> MapViewBase::selectedAnnotations() const
{
    if (!m_selected)
        return {};
    return {m_selected};
}

void MapViewBase::setIgnoresAnnotationTouches(bool ignores)
{
    m_ignoresAnnotationTouches = ignores;
    // This covers the views now shown; makeView applies the same setting to those that come later,
    // including reused ones.
    for (AnnotationView *view : std::as_const(m_views))
        view->setAttribute(Qt::WA_TransparentForMouseEvents, ignores);
}

AnnotationView *MapViewBase::annotationViewAt(const QPointF &point) const
{
    if (m_ignoresAnnotationTouches)
        return nullptr;
    // childAt returns the innermost widget, which may be a part of an annotation view, so the
    // search climbs towards the map. A hit inside the callout ends it, since the callout is not
    // the annotation itself.
    for (QWidget *hit = childAt(point.toPoint()); hit && hit != this; hit = hit->parentWidget()) {
        if (auto *view = qobject_cast<AnnotationView *>(hit))
            return m_annotationOfView.contains(view) ? view : nullptr;
        if (hit == m_callout)
            return nullptr;
    }
    return nullptr;
}

bool MapViewBase::touchesMapAt(const QPointF &point) const
{
    QWidget *hit = childAt(point.toPoint());
    if (!hit)
        return true;
    // Annotation views are part of the map; anything else laid on it (a callout, a button)
    // keeps its own touches.
    for (QWidget *widget = hit; widget && widget != this; widget = widget->parentWidget()) {
        if (widget == m_callout)
            return false;
        if (qobject_cast<AnnotationView *>(widget))
            return true;
    }
    return false;
}

// --- user location ----------------------------------------------------------------------------

void MapViewBase::setLocationManager(LocationManager *manager)
{
    if (m_locationManager == manager)
        return;
    if (m_locationManager && m_locationManager->delegate() == this)
        m_locationManager->setDelegate(nullptr);
    m_locationManager = manager;
    // While the location is not shown, the manager is only remembered. setShowsUserLocation
    // connects and starts it later.
    if (manager && m_showsUserLocation) {
        manager->setDelegate(this);
        manager->startUpdatingLocation();
        manager->startUpdatingHeading();
    }
}

void MapViewBase::setShowsUserLocation(bool shows)
{
    if (shows == m_showsUserLocation)
        return;
    m_showsUserLocation = shows;
    m_userLocation->setUpdating(shows);
    if (shows) {
        if (m_delegate)
            m_delegate->mapViewWillStartLocatingUser(this);
        if (m_locationManager) {
            m_locationManager->setDelegate(this);
            m_locationManager->startUpdatingLocation();
            m_locationManager->startUpdatingHeading();
        }
        // A location already known is shown at once. Otherwise annotationMoved adds the annotation
        // when the first one arrives.
        if (m_userLocation->location()) {
            m_index.insert(m_userLocation);
            placeAnnotations();
        }
        return;
    }
    if (m_locationManager) {
        m_locationManager->stopUpdatingLocation();
        m_locationManager->stopUpdatingHeading();
    }
    if (m_selected == m_userLocation)
        deselectAnnotation(m_selected, false);
    m_index.remove(m_userLocation.get());
    // No placement pass follows here, so the view has to be recycled by hand.
    if (AnnotationView *view = m_views.value(m_userLocation.get()))
        recycle(view);
    if (m_delegate)
        m_delegate->mapViewDidStopLocatingUser(this);
}

bool MapViewBase::isUserLocationVisible() const
{
    return m_showsUserLocation && m_userLocation->location()
        && visibleMapRect().contains(MapPointForCoordinate(m_userLocation->coordinate()));
}

void MapViewBase::updateUserLocation(const Location &location)
{
    if (!location.coordinate().isValid())
        return;
    m_userLocation->setLocation(location); // moves the view through coordinateChanged
    updateUserLocationView();
    // While tracking, each location brings the map back to the user. changeCamera also stops a
    // running animation, including the one setUserTrackingMode began.
    if (m_trackingMode != UserTrackingMode::None) {
        MapCamera target = m_camera;
        target.center = MapPointForCoordinate(location.coordinate());
        changeCamera(target, false);
    }
    if (m_delegate && m_showsUserLocation)
        m_delegate->didUpdateUserLocation(this, m_userLocation.get());
}

void MapViewBase::updateUserHeading(const Heading &heading)
{
    m_userLocation->setHeading(heading);
    if (m_trackingMode == UserTrackingMode::FollowWithHeading) {
        // A negative true heading counts as unknown, and the magnetic one stands in: -1 and 80
        // give 80.
        const double direction = heading.trueHeading >= 0 ? heading.trueHeading : heading.magneticHeading;
        setCameraHeading(direction);
    }
    // Needed even after the camera was turned: applyCamera skips its own update when the heading
    // it ends on is the same, and without heading tracking the camera does not turn at all.
    updateUserLocationView();
    if (m_delegate && m_showsUserLocation)
        m_delegate->didUpdateUserLocation(this, m_userLocation.get());
}

void MapViewBase::updateUserLocationView()
{
    auto *view = qobject_cast<UserLocationView *>(m_views.value(m_userLocation.get()));
    if (!view)
        return;
    const std::optional<Location> location = m_userLocation->location();
    if (location && location->horizontalAccuracy() > 0) {
        // Uses the latitude of the location, not of the view's centre, since that is where the
        // circle lies. An accuracy of 30 metres at 2 metres per point gives a radius of 15 points.
        const double metresPerPoint =
            MetersPerMapPointAtLatitude(location->coordinate().latitude) / m_camera.zoomScale();
        view->setAccuracyRadius(location->horizontalAccuracy() / metresPerPoint);
    } else {
        view->setAccuracyRadius(0);
    }
    const std::optional<Heading> heading = m_userLocation->heading();
    if (heading && heading->headingAccuracy >= 0) {
        const double direction = heading->trueHeading >= 0 ? heading->trueHeading : heading->magneticHeading;
        // The arrow is drawn relative to the turned map: facing 90 with the camera at 30 gives 60
        // on screen. A negative accuracy marks the heading as unusable, and no direction is passed
        // on.
        view->setHeadingOnScreen(direction - m_camera.heading);
    } else {
        view->setHeadingOnScreen(std::nullopt);
    }
}

void MapViewBase::setUserTrackingMode(UserTrackingMode mode, bool animated)
{
    if (mode == m_trackingMode)
        return;
    m_trackingMode = mode;
    // Centre and heading are changed in one camera move, so an animated start does not cancel
    // itself half way. Switching tracking off leaves the camera where it is.
    if (mode != UserTrackingMode::None && m_userLocation->location()) {
        MapCamera target = m_camera;
        target.center = MapPointForCoordinate(m_userLocation->coordinate());
        if (mode == UserTrackingMode::FollowWithHeading && m_userLocation->heading()) {
            const Heading heading = *m_userLocation->heading();
            target.heading = heading.trueHeading >= 0 ? heading.trueHeading : heading.magneticHeading;
        }
        changeCamera(target, animated);
    }
    if (m_delegate)
        m_delegate->didChangeUserTrackingMode(this, mode, animated);
}

void MapViewBase::didUpdateLocations(LocationManager *, const LocationList &locations)
{
    // Of a batch only the last location is used; the ones before it are passed over.
    if (!locations.isEmpty())
        updateUserLocation(locations.last());
}

void MapViewBase::didUpdateHeading(LocationManager *, const Heading &heading)
{
    updateUserHeading(heading);
}

void MapViewBase::didFailWithError(LocationManager *, const LocationError &error)
{
    if (m_delegate)
        m_delegate->didFailToLocateUserWithError(this, error);
}

// --- input ------------------------------------------------------------------------------------

void MapViewBase::setUpGestures()
{
    m_pan = new PanGestureRecognizer(this);
    // Refused while another interaction runs. Touches are handled in handleTouch, which sets its
    // own interaction, so one finger does not pan the map twice.
    m_pan->setShouldBegin([this](GestureRecognizer &) { return m_scrollEnabled && m_interaction == Interaction::None; });
    m_pan->setAction([this](GestureRecognizer &recognizer) {
        switch (recognizer.state()) {
        case GestureRecognizer::State::Began:
            // Stopping comes first, so that the saved start camera stands still and the
            // animation's change is closed before the pan opens its own. Tracking ends as well, or
            // the next location would pull the map back. The first translation is applied by
            // falling through.
            stopCameraAnimation();
            m_interaction = Interaction::Pan;
            m_gestureStartCamera = m_camera;
            beginCameraChange(false);
            userMovedCamera();
            [[fallthrough]];
        case GestureRecognizer::State::Changed: {
            const QPointF moved = m_pan->translationInView(this);
            const QPointF centre(m_camera.viewSize.width() / 2, m_camera.viewSize.height() / 2);
            MapCamera camera = m_gestureStartCamera;
            // Worked out from the start of the drag each time, so rounding does not add up. After
            // a drag of 50 points to the right, the centre shows what lay 50 points to its left.
            camera.center = m_gestureStartCamera.mapPointForPoint(centre - moved);
            applyCamera(camera);
            break;
        }
        case GestureRecognizer::State::Ended:
            m_interaction = Interaction::None;
            // The glide opens its change before the pan closes its own. The depth goes from 1 to
            // 2, back to 1, and reaches 0 when the glide ends, which is when the delegate is told.
            // A cancelled pan does not glide.
            glide(m_pan->velocityInView(this));
            endCameraChange();
            break;
        default:
            m_interaction = Interaction::None;
            endCameraChange();
            break;
        }
    });

    m_tap = new TapGestureRecognizer(this);
    m_tap->setShouldBegin([this](GestureRecognizer &recognizer) { return touchesMapAt(recognizer.locationInView(this)); });
    m_tap->setAction([this](GestureRecognizer &recognizer) { handleTap(recognizer.locationInView(this)); });

    m_longPress = new LongPressGestureRecognizer(this);
    m_longPress->setShouldBegin([this](GestureRecognizer &recognizer) {
        const QPointF point = recognizer.locationInView(this);
        // An annotation keeps long presses to itself, and a press during a drag or pinch does not
        // count.
        return touchesMapAt(point) && !annotationViewAt(point) && m_interaction == Interaction::None;
    });
    m_longPress->setAction([this](GestureRecognizer &recognizer) {
        // The state changes again as the press goes on and ends; reacting to the first alone
        // reports one press once.
        if (recognizer.state() == GestureRecognizer::State::Began && m_delegate)
            m_delegate->didLongPressMap(this, convertPointToCoordinate(recognizer.locationInView(this)));
    });

    m_pinch = new PinchGestureRecognizer(this);
    m_pinch->setShouldBegin([this](GestureRecognizer &) { return m_zoomEnabled; });
    m_pinch->setAction([this](GestureRecognizer &recognizer) {
        switch (recognizer.state()) {
        case GestureRecognizer::State::Began:
            stopCameraAnimation();
            m_interaction = Interaction::Pinch;
            m_gestureStartCamera = m_camera;
            m_gestureAnchor = recognizer.locationInView(this);
            // Set after stopCameraAnimation, which would clear it. The zooms passed during the
            // pinch then ask for no tiles.
            m_deferTileRequests = true;
            beginCameraChange(false);
            [[fallthrough]];
        case GestureRecognizer::State::Changed: {
            MapCamera camera = m_gestureStartCamera;
            // One level doubles the scale, so the pinch counts by its logarithm: fingers twice as
            // far apart add 1, and half as far take 1 away.
            camera.zoomLevel = std::clamp(m_gestureStartCamera.zoomLevel + std::log2(m_pinch->scale()),
                                          minimumZoomLevel(), m_maximumZoomLevel);
            // The map point under the spot where the pinch began is held at that spot, so moving
            // both fingers along does not pan the map here.
            applyCamera(cameraKeeping(camera, m_gestureStartCamera.mapPointForPoint(m_gestureAnchor), m_gestureAnchor));
            break;
        }
        default:
            m_interaction = Interaction::None;
            m_deferTileRequests = false;
            endCameraChange();
            break;
        }
    });
}

// Lets the map run on after a drag. The caller must still have its own change open and must have
// stopped any earlier animation. The zoom stays the same, so tiles are requested along the way.
void MapViewBase::glide(const QPointF &velocity)
{
    QPointF travel = velocity * kInertiaSeconds;
    const double length = std::hypot(travel.x(), travel.y());
    if (length < 1)
        return;
    // Scaling both parts keeps the direction: a travel of 3000 points is multiplied by 1500 / 3000
    // = 0.5.
    if (length > kMaxGlidePoints)
        travel *= kMaxGlidePoints / length;
    const QPointF centre(m_camera.viewSize.width() / 2, m_camera.viewSize.height() / 2);
    MapCamera target = m_camera;
    target.center = m_camera.mapPointForPoint(centre - travel);
    // The glide runs inside the pan's change, so the region settles once, where it stops.
    beginCameraChange(false);
    auto *context = new QObject(this);
    m_animation = context;
    const MapCamera from = m_camera;
    Animation::animateSteps(
        context, 0.6, Animation::Curve::EaseOut,
        [this, context, from, target](double t) {
            if (m_animation == context)
                applyCamera(MapCamera::interpolate(from, target, t));
        },
        [this, context](bool) {
            if (m_animation != context)
                return;
            m_animation = nullptr;
            context->deleteLater();
            endCameraChange();
        });
}

void MapViewBase::userMovedCamera()
{
    // Tracking and a hand on the map would pull against each other, so the first movement of a pan
    // or touch switches tracking off and the delegate hears of it.
    if (m_trackingMode != UserTrackingMode::None)
        setUserTrackingMode(UserTrackingMode::None, true);
}

void MapViewBase::setUserRotating(bool rotating)
{
    if (rotating == m_userRotating)
        return;
    m_userRotating = rotating;
    emit userRotatingChanged(rotating);
}

// A tap on the bare map is held back for the double-tap interval, since only time tells whether it
// was single. If a second one comes close by, the first is withdrawn and the map zooms; if none
// comes, the scheduled call reports it. Taps on annotations select at once and do not wait.
void MapViewBase::handleTap(const QPointF &point)
{
    const double now = Clock::currentTime();
    // The test for a pending tap matters: a tap that hit an annotation leaves none, so it does not
    // count as the first half of a double tap.
    const bool second = m_pendingTap != 0 && now - m_lastTapTime <= TapGestureRecognizer::multiTapInterval()
                        && distance(point, m_lastTapPoint) <= TapGestureRecognizer::kMultiTapDistance;
    if (second) {
        // A double tap on the map zooms in on that spot and is no tap of its own.
        RunLoop::main().cancel(m_pendingTap);
        m_pendingTap = 0;
        // With nothing pending, a third quick tap starts afresh and does not zoom again.
        m_lastTapTime = -1;
        if (m_zoomEnabled)
            zoomAround(point, kDoubleTapZoomStep, true);
        return;
    }
    if (AnnotationView *view = annotationViewAt(point)) {
        // A disabled view still swallows the tap, so the map beneath does not react to it.
        if (view->isEnabled())
            selectAnnotation(view->annotation(), true);
        return;
    }
    if (m_selected)
        deselectAnnotation(m_selected, true);
    // A tap elsewhere settles the one before: it was a single tap.
    if (m_pendingTap) {
        RunLoop::main().cancel(m_pendingTap);
        m_pendingTap = 0;
        if (m_delegate)
            m_delegate->didTapMap(this, m_pendingTapCoordinate);
    }
    m_lastTapTime = now;
    m_lastTapPoint = point;
    const LocationCoordinate2D coordinate = convertPointToCoordinate(point);
    // The coordinate is fixed now, because the map may move before the tap is reported. It is
    // stored as well as captured, for the case where a later tap elsewhere has to report this one
    // early.
    m_pendingTapCoordinate = coordinate;
    m_pendingTap = RunLoop::main().schedule(
        TapGestureRecognizer::multiTapInterval(),
        [this, coordinate] {
            m_pendingTap = 0;
            if (m_delegate)
                m_delegate->didTapMap(this, coordinate);
        },
        RunLoopMode::Common, this);
}

void MapViewBase::wheelEvent(QWheelEvent *event)
{
    // Qt counts a common wheel notch as 120, and finer devices send less: 30 is a quarter of a
    // notch and zooms by a quarter of the step.
    const double notches = event->angleDelta().y() / 120.0;
    if (!m_zoomEnabled || notches == 0) {
        // Ignoring the event passes it on to the parent widget, so a surrounding scroll area can
        // still use it.
        event->ignore();
        return;
    }
    stopCameraAnimation();
    zoomAround(event->position(), notches * kWheelNotchLevels, false);
    event->accept();
}

// A drag with the right button turns the map about the centre, as two fingers do.
void MapViewBase::mousePressEvent(QMouseEvent *event)
{
    // Other buttons go to the base class. A turn cannot begin during a pan or touch, as both would
    // overwrite the same saved start camera.
    if (event->button() != Qt::RightButton || !m_rotateEnabled || m_interaction != Interaction::None) {
        QWidget::mousePressEvent(event);
        return;
    }
    stopCameraAnimation();
    m_interaction = Interaction::Rotate;
    m_gestureStartCamera = m_camera;
    m_rotateStart = event->position();
    beginCameraChange(false);
    setUserRotating(true);
    event->accept();
}

void MapViewBase::mouseMoveEvent(QMouseEvent *event)
{
    if (m_interaction != Interaction::Rotate) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPointF centre(m_camera.viewSize.width() / 2, m_camera.viewSize.height() / 2);
    // Screen y grows downwards, so these angles grow clockwise. Moving the pointer from right of
    // the centre to below it takes the angle from 0 to 90, and the heading falls by 90 from where
    // it started.
    const QPointF a = m_rotateStart - centre, b = event->position() - centre;
    // Within one point of the centre the angle has no useful meaning and would make the map spin
    // wildly.
    if (std::hypot(a.x(), a.y()) < 1 || std::hypot(b.x(), b.y()) < 1)
        return;
    // Turning the pointer clockwise turns the map clockwise, so the heading falls.
    const double turned = (std::atan2(b.y(), b.x()) - std::atan2(a.y(), a.x())) / kDegrees;
    MapCamera camera = m_gestureStartCamera;
    camera.heading = m_gestureStartCamera.heading - turned;
    applyCamera(camera);
    event->accept();
}

void MapViewBase::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_interaction != Interaction::Rotate || event->button() != Qt::RightButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_interaction = Interaction::None;
    setUserRotating(false);
    endCameraChange();
    event->accept();
}

bool MapViewBase::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        // The events are answered here and not passed to the base class. Qt sends the updates that
        // follow only to a widget that accepted the start of the touch.
        handleTouch(static_cast<QTouchEvent *>(event));
        return true;
    case QEvent::NativeGesture: {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::RotateNativeGesture && m_rotateEnabled) {
            // Each step of the trackpad gesture is a complete change of its own, so no state has
            // to survive between events. The value is a step and not a total, which is why it is
            // taken from the current heading.
            beginCameraChange(false);
            setUserRotating(true);
            MapCamera camera = m_camera;
            camera.heading -= gesture->value();
            applyCamera(camera);
            setUserRotating(false);
            endCameraChange();
            return true;
        }
        break;
    }
    case QEvent::ScreenChangeInternal:
        // The window may have moved to a screen with another pixel ratio, for which tile images
        // need a different size.
        m_compositor->setDevicePixelRatio(devicePixelRatioF());
        update();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void MapViewBase::handleTouch(QTouchEvent *event)
{
    const auto type = event->type();
    QList<QPointF> points;
    // Lifted fingers are left out. When one of two goes up, the count falls to 1 and the gesture
    // starts again with the remaining finger.
    for (const QEventPoint &point : event->points())
        if (point.state() != QEventPoint::Released)
            points.append(point.position());
    event->accept();
    const double now = Clock::currentTime();

    if (type == QEvent::TouchCancel) {
        if (m_interaction == Interaction::Touch) {
            m_interaction = Interaction::None;
            setUserRotating(false);
            endCameraChange();
        }
        return;
    }
    if (type == QEvent::TouchBegin) {
        stopCameraAnimation();
        m_touch = TouchState{};
        m_interaction = Interaction::Touch;
        beginCameraChange(false);
    }
    // Updates can arrive after the interaction has ended or another has taken over, and they are
    // ignored.
    if (m_interaction != Interaction::Touch)
        return;

    if (type == QEvent::TouchEnd || points.isEmpty()) {
        const QPointF last = event->points().isEmpty() ? m_touch.lastPoint : event->points().first().position();
        m_interaction = Interaction::None;
        m_deferTileRequests = false;
        setUserRotating(false);
        // A touch that never moved far enough is a tap. Only a single-finger movement glides on;
        // after two fingers the last velocity says little about a throw. As with the pan, the
        // glide starts before the change is closed.
        if (!m_touch.moved)
            handleTap(last);
        else if (m_touch.points == 1)
            glide(m_touch.velocity);
        endCameraChange();
        return;
    }

    // A change in the number of fingers starts the gesture again from where the map is.
    if (int(points.size()) != m_touch.points) {
        m_touch.points = int(points.size());
        // These values are the base line for the updates to come, so the map does not jump when
        // the centre between the fingers shifts with their number. This event itself moves
        // nothing.
        m_touch.startCamera = m_camera;
        QPointF centroid;
        for (const QPointF &p : points)
            centroid += p;
        m_touch.startCentroid = centroid / double(points.size());
        if (points.size() >= 2) {
            const QPointF d = points[1] - points[0];
            m_touch.startDistance = std::hypot(d.x(), d.y());
            m_touch.startAngle = std::atan2(d.y(), d.x());
            m_deferTileRequests = true;
        }
        m_touch.lastPoint = m_touch.startCentroid;
        m_touch.lastTime = now;
        return;
    }

    QPointF centroid;
    for (const QPointF &p : points)
        centroid += p;
    centroid /= double(points.size());
    // One finger may wobble within this distance and still count as a tap. Once it has gone
    // further, later movements are followed without a threshold, even back to the start.
    if (!m_touch.moved && distance(centroid, m_touch.startCentroid) <= TouchDispatcher::kSlop && points.size() == 1)
        return;
    if (!m_touch.moved) {
        m_touch.moved = true;
        userMovedCamera();
    }
    // Velocity comes from the last two updates. Two events with the same time would divide by
    // zero, so the earlier value is kept.
    if (now > m_touch.lastTime)
        m_touch.velocity = (centroid - m_touch.lastPoint) / (now - m_touch.lastTime);
    m_touch.lastPoint = centroid;
    m_touch.lastTime = now;

    MapCamera camera = m_touch.startCamera;
    if (points.size() >= 2 && m_touch.startDistance > 0) {
        const QPointF d = points[1] - points[0];
        // Works like the pinch recogniser: going from 100 to 200 points apart adds log2(2) = 1
        // level. The outer condition keeps two touches at the same spot from dividing by zero.
        if (m_zoomEnabled)
            camera.zoomLevel = std::clamp(camera.zoomLevel + std::log2(std::hypot(d.x(), d.y()) / m_touch.startDistance),
                                          minimumZoomLevel(), m_maximumZoomLevel);
        double turned = (std::atan2(d.y(), d.x()) - m_touch.startAngle) / kDegrees;
        // The angle jumps where atan2 wraps. Going from 179 to -179 degrees reads as -358, which
        // this turns into the 2 degrees really moved.
        turned = std::remainder(turned, 360.0);
        // Fingers turn a little during any pinch, so rotation waits for the threshold. Once passed
        // it stays on for this set of fingers, even if they turn back, and the whole angle since
        // the start is applied.
        if (m_rotateEnabled && (m_touch.rotating || std::abs(turned) >= kRotationThreshold)) {
            m_touch.rotating = true;
            setUserRotating(true);
            camera.heading = m_touch.startCamera.heading - turned;
        }
    }
    if (!m_scrollEnabled && points.size() == 1)
        return;
    // The map point under the fingers' start stays under the fingers.
    const MapPoint anchor = m_touch.startCamera.mapPointForPoint(m_touch.startCentroid);
    // With scrolling off, two fingers can still zoom and turn, but about the place where they
    // started and without dragging the map along.
    applyCamera(cameraKeeping(camera, anchor, m_scrollEnabled ? centroid : m_touch.startCentroid));
}

// --- drawing ----------------------------------------------------------------------------------

void MapViewBase::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Fills the gaps where no tile is ready yet. The order matters: tiles cover the background and
    // the decorations cover the tiles. Annotation views and the callout are child widgets, which
    // Qt paints above all of this.
    painter.fillRect(rect(), backgroundFor(m_mapType));
    m_compositor->paint(painter, m_camera);
    drawDecorations(painter);
}

void MapViewBase::drawDecorations(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The compass appears only while the map is turned.
    if (m_showsCompass && m_camera.heading != 0) {
        const QPointF centre(width() - 28, 28);
        painter.setPen(QPen(platform::systemColor(platform::SystemColor::MapPlateRim), 1));
        painter.setBrush(platform::systemColor(platform::SystemColor::MapPlate));
        painter.drawEllipse(centre, 18, 18);
        painter.save();
        painter.translate(centre);
        // The needle turns against the heading: at 90, with east at the top, north points left.
        // The shapes below are laid out around (0, 0), the middle of the plate.
        painter.rotate(-m_camera.heading);
        QPainterPath north, south;
        north.moveTo(0, -13);
        north.lineTo(5, 0);
        north.lineTo(-5, 0);
        north.closeSubpath();
        south.moveTo(0, 13);
        south.lineTo(5, 0);
        south.lineTo(-5, 0);
        south.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(platform::systemColor(platform::SystemColor::MapMarker));
        painter.drawPath(north);
        painter.setBrush(platform::systemColor(platform::SystemColor::MapMarkerInactive));
        painter.drawPath(south);
        painter.restore();
    }
    if (m_showsScale) {
        // The longest round length (1, 2 or 5 times a power of ten metres) within 100 points.
        const double perPoint = metersPerPoint();
        const double most = 100 * perPoint;
        // At 3.7 metres per point, 100 points cover 370 metres. The power of ten is 100; 500 is
        // too long, 200 fits, and the line becomes 200 / 3.7, about 54 points. Trying 5 before 2
        // finds the longest, and if neither fits the power itself stays.
        double length = std::pow(10.0, std::floor(std::log10(most)));
        for (double factor : {5.0, 2.0})
            if (length * factor <= most) {
                length *= factor;
                break;
            }
        const double points = length / perPoint;
        const QPointF start(10, height() - 14);
        painter.setPen(QPen(platform::systemColor(platform::SystemColor::MapInk), 2));
        painter.drawLine(start, start + QPointF(points, 0));
        painter.drawLine(start, start + QPointF(0, -5));
        painter.drawLine(start + QPointF(points, 0), start + QPointF(points, -5));
        const QString label = length >= 1000 ? QStringLiteral("%1 km").arg(length / 1000) : QStringLiteral("%1 m").arg(length);
        painter.drawText(start + QPointF(4, -4), label);
    }
}

void MapViewBase::resizeEvent(QResizeEvent *event)
{
    // Does not go through applyCamera, which compares against the map's own size and could find
    // nothing changed. The centre is kept, and regionChanged is emitted each time because another
    // size shows another region.
    QWidget::resizeEvent(event);
    MapCamera camera = m_camera;
    camera.viewSize = size();
    m_camera.viewSize = size(); // the limits depend on the size
    m_camera = normalised(camera);
    placeAnnotations();
    scheduleTileRequest();
    emit regionChanged();
}

void MapViewBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The widget may be on another screen than when it was built. Requests that came due while it
    // was hidden were dropped, so the present camera is asked for now.
    m_compositor->setDevicePixelRatio(devicePixelRatioF());
    scheduleTileRequest();
}

} // namespace platform
