#pragma once

#include "Platform/Device/LocationManager.h"
#include "Platform/Map/AnnotationIndex.h"
#include "Platform/Map/AnnotationView.h"
#include "Platform/Map/MapCamera.h"
#include "Platform/Map/MapTileCompositor.h"
#include "Platform/Map/MapViewDelegate.h"
#include "Platform/Map/UserLocation.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QTouchEvent;

namespace platform {

class LongPressGestureRecognizer;
class PanGestureRecognizer;
class PinchGestureRecognizer;
class TapGestureRecognizer;

// The map widget: a Web-Mercator map that pans (with inertia), zooms (wheel, pinch, double
// tap; fractional levels), turns, and shows tile overlays, drawn overlays, annotation views
// with callouts and the user's location.
//
// The widget stays thin: overlay tiles are fetched or drawn on workers (MapTileCompositor)
// and the main thread only composites finished images; turning the map turns the composited
// tiles. Annotation views are child widgets found through a grid index for the visible rect
// each time the camera moves, so a camera step costs what is on screen.
class MapViewBase : public QWidget, private LocationManagerDelegate
{
    Q_OBJECT
    Q_PROPERTY(double zoomLevel READ zoomLevel NOTIFY regionChanged)
    Q_PROPERTY(double cameraHeading READ cameraHeading NOTIFY cameraHeadingChanged)
public:
    static constexpr double kDefaultAnimationDuration = 0.35;
    static constexpr double kDoubleTapZoomStep = 1.0;
    // Levels one notch (120 eighths of a degree) of the wheel zooms by.
    static constexpr double kWheelNotchLevels = 0.5;
    // Seconds of the glide after a pan: the finger's speed times this is how far it goes.
    static constexpr double kInertiaSeconds = 0.3;
    // A two-finger turn below this many degrees is a pinch, not a rotation.
    static constexpr double kRotationThreshold = 8.0;
    static inline const QString kDefaultPinIdentifier = QStringLiteral("pin");
    static inline const QString kUserLocationIdentifier = QStringLiteral("userLocation");

    explicit MapViewBase(QWidget *parent = nullptr);
    ~MapViewBase() override;

    MapViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(MapViewDelegate *delegate) { m_delegate = delegate; }

    // Camera, region and zoom.
    MapCamera camera() const { return m_camera; }
    void setCamera(const MapCamera &camera, bool animated = false);
    LocationCoordinate2D centerCoordinate() const;
    // An invalid coordinate is ignored.
    void setCenterCoordinate(const LocationCoordinate2D &coordinate, bool animated = false);
    double zoomLevel() const { return m_camera.zoomLevel; }
    // Keeps the centre.
    void setZoomLevel(double level, bool animated = false);
    double zoomScale() const { return m_camera.zoomScale(); }
    double minimumZoomLevel() const;
    double maximumZoomLevel() const { return m_maximumZoomLevel; }
    void setMinimumZoomLevel(double level);
    void setMaximumZoomLevel(double level);
    double cameraHeading() const { return m_camera.heading; }
    void setCameraHeading(double degrees, bool animated = false);
    // Kept for callers that tilt; the map itself is always drawn flat.
    double pitch() const { return m_pitch; }
    void setPitch(double degrees);

    CoordinateRegion region() const { return m_camera.region(); }
    // The region's longitude span fills the view's width unless its latitude span needs more.
    void setRegion(const CoordinateRegion &region, bool animated = false);
    CoordinateRegion regionThatFits(const CoordinateRegion &region) const;
    MapRect visibleMapRect() const { return m_camera.visibleMapRect(); }
    void setVisibleMapRect(const MapRect &rect, bool animated = false);
    void setVisibleMapRect(const MapRect &rect, const EdgeInsets &padding, bool animated);
    MapRect mapRectThatFits(const MapRect &rect, const EdgeInsets &padding = {}) const;
    void showAnnotations(const std::vector<AnnotationPtr> &annotations, bool animated);

    // Conversions. A point or rect belongs to fromView / toView, this map when none is given.
    LocationCoordinate2D convertPointToCoordinate(const QPointF &point, const QWidget *fromView = nullptr) const;
    QPointF convertCoordinateToPoint(const LocationCoordinate2D &coordinate, const QWidget *toView = nullptr) const;
    CoordinateRegion convertRectToRegion(const QRectF &rect, const QWidget *fromView = nullptr) const;
    QRectF convertRegionToRect(const CoordinateRegion &region, const QWidget *toView = nullptr) const;
    MapPoint mapPointForPoint(const QPointF &point) const { return m_camera.mapPointForPoint(point); }
    QPointF pointForMapPoint(const MapPoint &mapPoint) const { return m_camera.pointForMapPoint(mapPoint); }
    // Metres one screen point spans at the centre.
    double metersPerPoint() const;

    // Switches.
    MapType mapType() const { return m_mapType; }
    void setMapType(MapType type);
    bool showsBuildings() const { return m_showsBuildings; }
    void setShowsBuildings(bool shows) { m_showsBuildings = shows; }
    bool showsPointsOfInterest() const { return m_showsPointsOfInterest; }
    void setShowsPointsOfInterest(bool shows) { m_showsPointsOfInterest = shows; }
    bool isZoomEnabled() const { return m_zoomEnabled; }
    void setZoomEnabled(bool enabled) { m_zoomEnabled = enabled; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool isRotateEnabled() const { return m_rotateEnabled; }
    // Turning rotation off also turns the map back to north up.
    void setRotateEnabled(bool enabled);
    bool isPitchEnabled() const { return m_pitchEnabled; }
    void setPitchEnabled(bool enabled) { m_pitchEnabled = enabled; }
    bool showsScale() const { return m_showsScale; }
    void setShowsScale(bool shows);
    // The small compass in the top right corner, shown while the map is turned.
    bool showsCompass() const { return m_showsCompass; }
    void setShowsCompass(bool shows);

    // Overlays. The map does not own them; one destroyed while on the map leaves it.
    void addOverlay(Overlay *overlay, OverlayLevel level = OverlayLevel::AboveLabels);
    void addOverlays(const QList<Overlay *> &overlays, OverlayLevel level = OverlayLevel::AboveLabels);
    // index within the level, clamped to it.
    void insertOverlay(Overlay *overlay, qsizetype index, OverlayLevel level = OverlayLevel::AboveLabels);
    void insertOverlayAbove(Overlay *overlay, Overlay *sibling);
    void insertOverlayBelow(Overlay *overlay, Overlay *sibling);
    void removeOverlay(Overlay *overlay);
    void removeOverlays(const QList<Overlay *> &overlays);
    // replacement takes the place of the lowest of old and the others leave; until its own
    // tiles are drawn it shows theirs, so a line made again with more points never blinks.
    // Without any of old on the map it is added.
    void replaceOverlays(const QList<Overlay *> &old, Overlay *replacement);
    // Bottom to top, lower level first.
    QList<Overlay *> overlays() const;
    QList<Overlay *> overlaysInLevel(OverlayLevel level) const;
    OverlayRenderer *rendererForOverlay(const Overlay *overlay) const;

    // Annotations.
    void addAnnotation(const AnnotationPtr &annotation);
    void addAnnotations(const std::vector<AnnotationPtr> &annotations);
    void removeAnnotation(const AnnotationPtr &annotation);
    void removeAnnotations(const std::vector<AnnotationPtr> &annotations);
    void removeAllAnnotations();
    // Without the user location.
    std::vector<AnnotationPtr> annotations() const;
    std::vector<AnnotationPtr> annotationsInMapRect(const MapRect &rect) const;
    // The view shown for the annotation; none while it is off screen.
    AnnotationView *viewForAnnotation(const Annotation *annotation) const;
    AnnotationView *dequeueReusableAnnotationView(const QString &identifier);
    void selectAnnotation(const AnnotationPtr &annotation, bool animated);
    void deselectAnnotation(const AnnotationPtr &annotation, bool animated);
    std::vector<AnnotationPtr> selectedAnnotations() const;
    // While set, touches on annotation views act as touches on the map.
    bool ignoresAnnotationTouches() const { return m_ignoresAnnotationTouches; }
    void setIgnoresAnnotationTouches(bool ignores);
    CalloutView *calloutView() const { return m_callout; }

    // The user's location: fed from the location manager while shown, or set directly.
    bool showsUserLocation() const { return m_showsUserLocation; }
    void setShowsUserLocation(bool shows);
    UserLocation *userLocation() const { return m_userLocation.get(); }
    bool isUserLocationVisible() const;
    // Not owned; while the user location is shown the map is its delegate and runs updates.
    void setLocationManager(LocationManager *manager);
    LocationManager *locationManager() const { return m_locationManager; }
    void updateUserLocation(const Location &location);
    void updateUserHeading(const Heading &heading);
    UserTrackingMode userTrackingMode() const { return m_trackingMode; }
    void setUserTrackingMode(UserTrackingMode mode, bool animated = false);

    // The tile pipeline: statistics, cache size, its thread pool.
    MapTileCompositor &tileCompositor() { return *m_compositor; }
    // A finger, the mouse or an animation is moving the camera.
    bool isUserInteracting() const { return m_interaction != Interaction::None; }
    bool isUserRotating() const { return m_userRotating; }

signals:
    // After every step of the camera, animated or not.
    void regionChanged();
    void cameraHeadingChanged(double heading);
    void userRotatingChanged(bool rotating);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

    // Subclasses that show annotations of their own (clusters) hear of every settled camera.
    virtual void regionDidSettle() {}

private:
    enum class Interaction { None, Pan, Pinch, Touch, Rotate };
    struct OverlayEntry
    {
        QPointer<Overlay> overlay;
        OverlayLevel level = OverlayLevel::AboveLabels;
        std::shared_ptr<OverlayRenderer> renderer;
    };
    struct TouchState
    {
        MapCamera startCamera;
        QPointF startCentroid;
        double startDistance = 0;
        double startAngle = 0;
        int points = 0;
        bool moved = false;
        bool rotating = false;
        QPointF lastPoint;
        double lastTime = 0;
        QPointF velocity;
    };

    // Camera changes.
    void applyCamera(MapCamera camera);
    MapCamera normalised(MapCamera camera) const;
    void changeCamera(const MapCamera &target, bool animated, double duration = kDefaultAnimationDuration);
    void beginCameraChange(bool animated);
    void endCameraChange();
    void stopCameraAnimation();
    void zoomAround(const QPointF &point, double levels, bool animated);
    MapCamera cameraKeeping(const MapCamera &from, const MapPoint &mapPoint, const QPointF &atPoint) const;
    void glide(const QPointF &velocity);
    void userMovedCamera();
    void setUserRotating(bool rotating);

    // Tiles.
    // replacement, when given, takes over the tiles of the replaced renderers.
    void rebuildLayers(const OverlayRenderer *replacement = nullptr,
                       const std::vector<const OverlayRenderer *> &replaced = {});
    void scheduleTileRequest();
    std::shared_ptr<OverlayRenderer> makeRenderer(Overlay *overlay);
    void overlayDestroyed(QObject *object);

    // Annotations.
    void placeAnnotations();
    // Where annotations get views: the visible rect and a margin around it.
    MapRect placementMapRect() const;
    void positionView(AnnotationView *view);
    AnnotationView *makeView(const AnnotationPtr &annotation);
    void recycle(AnnotationView *view);
    void annotationMoved(const Annotation *annotation);
    void positionCallout();
    AnnotationView *annotationViewAt(const QPointF &point) const;
    bool touchesMapAt(const QPointF &point) const;
    void updateUserLocationView();

    // Input.
    void setUpGestures();
    void handleTap(const QPointF &point);
    void handleTouch(QTouchEvent *event);
    void drawDecorations(QPainter &painter);

    // LocationManagerDelegate
    void didUpdateLocations(LocationManager *manager, const LocationList &locations) override;
    void didUpdateHeading(LocationManager *manager, const Heading &heading) override;
    void didFailWithError(LocationManager *manager, const LocationError &error) override;

    MapViewDelegate *m_delegate = nullptr;
    MapCamera m_camera;
    double m_minimumZoomLevel = 0;
    double m_maximumZoomLevel = 21;
    double m_pitch = 0;
    MapType m_mapType = MapType::Standard;
    bool m_showsBuildings = true;
    bool m_showsPointsOfInterest = true;
    bool m_zoomEnabled = true;
    bool m_scrollEnabled = true;
    bool m_rotateEnabled = true;
    bool m_pitchEnabled = false;
    bool m_showsScale = false;
    bool m_showsCompass = true;

    // Camera change bookkeeping: one will/did pair per gesture or animation.
    int m_changeDepth = 0;
    bool m_changeAnimated = false;
    QPointer<QObject> m_animation;
    bool m_deferTileRequests = false;
    bool m_tileRequestPending = false;
    Interaction m_interaction = Interaction::None;
    bool m_userRotating = false;

    MapTileCompositor *m_compositor;
    std::vector<OverlayEntry> m_overlays;

    AnnotationIndex m_index;
    std::vector<AnnotationPtr> m_annotations; // in the order added
    QHash<const Annotation *, AnnotationView *> m_views;
    // The other way round, so placing V views costs V look-ups, not V scans.
    QHash<const AnnotationView *, const Annotation *> m_annotationOfView;
    QHash<QString, QList<AnnotationView *>> m_reusable;
    AnnotationPtr m_selected;
    CalloutView *m_callout;
    bool m_ignoresAnnotationTouches = false;

    std::shared_ptr<UserLocation> m_userLocation;
    bool m_showsUserLocation = false;
    QPointer<LocationManager> m_locationManager;
    UserTrackingMode m_trackingMode = UserTrackingMode::None;

    PanGestureRecognizer *m_pan = nullptr;
    TapGestureRecognizer *m_tap = nullptr;
    LongPressGestureRecognizer *m_longPress = nullptr;
    PinchGestureRecognizer *m_pinch = nullptr;
    MapCamera m_gestureStartCamera;
    QPointF m_gestureAnchor;
    TouchState m_touch;
    QPointF m_rotateStart;
    double m_lastTapTime = -1;
    QPointF m_lastTapPoint;
    quint64 m_pendingTap = 0;
    LocationCoordinate2D m_pendingTapCoordinate;
};

} // namespace platform
