#pragma once

#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Map/Services/Sources/KRMapSource.h"
#include "Map/Services/Terrain/TerrainMapHost.h"
#include "Map/Screens/UserLocation/QXCompassView.h"
#include "Map/Screens/UserLocation/UserCompassAnnotationView.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Map/Annotation.h"
#include "Platform/Map/MapCamera.h"
#include "Platform/Map/MapViewDelegate.h"
#include "Platform/Map/Overlay.h"

#include <QImage>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTransform>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class ContourTaskRemindView;
class KRMapViewDelegate;
class KRTileOverlay;
class KRUserLocation;
class MapScaleBar;
class QAbstractButton;
class RadarView;
class _MYMapView;

namespace platform {
class AnnotationView;
class OverlayRenderer;
class PointAnnotation;
class Timer;
} // namespace platform

// Broadcasts of map views, on the default notification centre.
inline const QString kKRMapViewRotationChangedNotification = QStringLiteral("kKRMapViewRotationChangedNotification");
inline const QString kMapViewRegionChangedNotification = QStringLiteral("kMapViewRegionChangedNotification");

// The one map every map screen embeds. It wraps a clustering platform map (_MYMapView) and
// adds tile sources in three coordinate systems, a private data model mirrored into the map
// together with the common data every map shows, its own user marker with heading arrow and
// compass ring, a compass button and disc, radar rings, a scale bar, a transient zoom label,
// two tool columns and the terrain layers.
//
// Every coordinate it takes or gives is in the coordinate system of its current source.
class KRMapView : public QWidget, public TerrainMapHost, public KRLocationServiceDelegate,
                  private platform::MapViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(double zoomLevel READ zoomLevel NOTIFY zoomLevelChanged)
public:
    enum UserTrackingMode { TrackingNone = 0, TrackingFollow = 1, TrackingFollowWithHeading = 2 };
    enum CompassType { CompassRing = 0, CompassDisc = 1, CompassNone = 2 };

    static constexpr double kDefaultZoomLevel = 15;
    static constexpr int kContourBannerTag = 100110;
    static inline const QString kUserLocationReuseIdentifier = QStringLiteral("KRUserLocationAnnotationView");
    static inline const QString kPlatformUserLocationReuseIdentifier = QStringLiteral("UserLocationAnnotationView");
    // The fixed centre of a map made before the first fix, in GCJ-02.
    static constexpr double kDefaultCenterLatitude = 39.915151;
    static constexpr double kDefaultCenterLongitude = 116.397191;

    explicit KRMapView(QWidget *parent = nullptr);
    ~KRMapView() override;

    // The defaults new views copy: tracking mode, user marker, zoom, scroll and rotation
    // switches, tool margins. Never shown; it has no inner map.
    static KRMapView &appearance();
    bool isAppearance() const { return m_isAppearance; }

    // --- Construction and lifecycle -------------------------------------------------------
    virtual void viewWillAppear() {}
    void viewWillDisappear();
    void fetchMapSetting();
    QImage takeSnapshot();
    static QImage imageWithView(QWidget *view);

    // --- Map source ----------------------------------------------------------------------
    KRMapSourcePtr mapSource() const;
    void setMapSource(const KRMapSourcePtr &source);
    void updateMapTileWithSource(const KRMapSourcePtr &source);
    void mapTypeChangedTo(const KRMapSourcePtr &source);
    KRTileOverlay *tileOverlay() const { return m_tileOverlay.get(); }
    bool onlyLoadLocalResource() const { return m_onlyLoadLocalResource; }
    void setOnlyLoadLocalResource(bool onlyLocal);
    bool ignoreCommonMapType() const { return m_ignoreCommonMapType; }
    void setIgnoreCommonMapType(bool ignore);
    bool ignoreCommonOverlay() const { return m_ignoreCommonOverlay; }
    void setIgnoreCommonOverlay(bool ignore);
    bool ignoreCommonAnnotation() const { return m_ignoreCommonAnnotation; }
    void setIgnoreCommonAnnotation(bool ignore);

    KRMapViewDelegate *delegate() const { return m_delegate; }
    // The first delegate set reloads the annotations and overlays.
    void setDelegate(KRMapViewDelegate *delegate);

    // --- Geometry (attached: the inner map; detached: the caches) -------------------------
    platform::LocationCoordinate2D centerCoordinate() const;
    // An invalid coordinate is logged and ignored.
    void setCenterCoordinate(const platform::LocationCoordinate2D &coordinate, bool animated = false);
    platform::CoordinateRegion region() const;
    void setRegion(const platform::CoordinateRegion &region, bool animated = false);
    platform::MapRect visibleMapRect() const override;
    void setVisibleMapRect(const platform::MapRect &rect);
    // Passed to the inner map; the cached rect is left alone.
    void setVisibleMapRect(const platform::MapRect &rect, bool animated);
    void setVisibleMapRect(const platform::MapRect &rect, const platform::EdgeInsets &padding, bool animated);
    // The whole-number level while attached.
    double zoomLevel() const override;
    // The inner map's fractional level (the cached level while detached).
    double zoomLevelFloat() const;
    // Clamped to the limits; the inner map gets the level truncated to a whole number.
    void setZoomLevel(double level, bool animated = false);
    double minZoomLevel();
    double maxZoomLevel();
    platform::LocationCoordinate2D userMapCoordinate() const;
    platform::LocationCoordinate2D userLocationForCurrentMapType() const;
    KRUserLocation *userLocation() const;

    // Pass-through switches.
    bool isRotateEnabled() const;
    void setRotateEnabled(bool enabled);
    bool isPitchEnabled() const;
    void setPitchEnabled(bool enabled);
    bool showsBuildings() const;
    void setShowsBuildings(bool shows);
    bool showsPointsOfInterest() const;
    void setShowsPointsOfInterest(bool shows);
    bool clusterByGroup() const;
    void setClusterByGroup(bool byGroup);
    bool igoreAnnotationTouchEvent() const;
    void setIgoreAnnotationTouchEvent(bool ignore);
    // Stored only: the inner map always zooms and scrolls.
    bool isZoomEnabled() const { return m_zoomEnabled; }
    void setZoomEnabled(bool enabled) { m_zoomEnabled = enabled; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }

    _MYMapView *baseMapView() const { return m_baseMapView; }
    KRMapViewData *mapViewData() const { return m_mapViewData.get(); }
    bool isActivedSharedView() const;
    qint32 overlooking() const { return m_overlooking; }
    void setOverlooking(qint32 overlooking) { m_overlooking = overlooking; }

    // --- Annotations, groups and overlays -------------------------------------------------
    void addAnnotation(const platform::AnnotationPtr &annotation);
    void addAnnotations(const KRAnnotationList &annotations);
    void addAnnotations(const KRAnnotationList &annotations, bool allowClustering);
    void addAnnotationsToGroup(const KRAnnotationList &annotations, qint64 groupId);
    void removeAnnotation(const platform::AnnotationPtr &annotation);
    void removeAnnotations(const KRAnnotationList &annotations);
    void removeAnnotations(const KRAnnotationList &annotations, bool fromAllGroups);
    void removeAnnotationsFromGroup(const KRAnnotationList &annotations, qint64 groupId);
    void removeAnnotationGroup(qint64 groupId);
    void removeAllAnnotations();
    void hideAnnotationsInGroup(qint64 groupId);
    void showAnnotationsInGroup(qint64 groupId);
    bool isGroupHidden(qint64 groupId) const { return m_hiddenGroups.contains(groupId); }
    KRAnnotationList annotations() const;
    QList<qint64> groups() const;
    KRAnnotationList annotationsInGroup(qint64 groupId) const;
    virtual void reloadAnnotations();
    void reloadMapOerlaysAndAnnotations();

    void addOverlay(const KROverlayPtr &overlay);
    void addOverlays(const KROverlayList &overlays);
    void removeOverlay(const KROverlayPtr &overlay);
    void removeOverlays(const KROverlayList &overlays);
    void insertOverlay(const KROverlayPtr &overlay, qsizetype index);
    // replacement takes the place of the first of old and shows their tiles until its own are
    // drawn: a line made again with more points does not blink.
    void replaceOverlays(const KROverlayList &old, const KROverlayPtr &replacement);
    // The view's own overlays: not the tiles, the common overlays or the terrain layers.
    KROverlayList overlays() const;
    virtual void reloadOverlays();
    // Mirrors the common lines into the inner map again; subclasses take theirs off after it.
    virtual void reloadCommTracks();
    const KROverlayList &mirroredCommonOverlays() const { return m_commonOverlays; }

    void selectAnnotation(const platform::AnnotationPtr &annotation, bool animated);
    void deselectAnnotation(const platform::AnnotationPtr &annotation, bool animated);
    KRAnnotationList selectedAnnotations() const;
    platform::AnnotationView *viewForAnnotation(const platform::Annotation *annotation) const;
    platform::AnnotationView *dequeueReusableAnnotationViewWithIdentifier(const QString &identifier);
    void showAnnotations(const KRAnnotationList &annotations, bool animated);
    KRAnnotationList annotationsInMapRect(const platform::MapRect &rect) const;
    bool isSelectedAnnotationViewFront() const { return m_selectedViewFront; }
    void setIsSelectedAnnotationViewFront(bool front) { m_selectedViewFront = front; }

    // Conversions. Points and rects belong to view, this map view when none is given.
    platform::LocationCoordinate2D convertPointToCoordinateFromView(const QPointF &point,
                                                                    const QWidget *view = nullptr) const;
    QPointF convertCoordinateToPointToView(const platform::LocationCoordinate2D &coordinate,
                                           const QWidget *view = nullptr) const;
    platform::CoordinateRegion convertRectToRegionFromView(const QRectF &rect, const QWidget *view = nullptr) const;
    QRectF convertRegionToRectToView(const platform::CoordinateRegion &region, const QWidget *view = nullptr) const;
    platform::MapRect mapRectThatFits(const platform::MapRect &rect) const;
    static platform::MapRect MKMapRectForCoordinateRegion(const platform::CoordinateRegion &region);
    platform::CoordinateRegion regionThatFits(const platform::CoordinateRegion &region) const;

    // --- User location, heading, rotation and decorations ---------------------------------
    bool showsUserLocation() const { return m_showsUserLocation; }
    void setShowsUserLocation(bool shows);
    void updateLocationData(KRUserLocation *userLocation);
    void didUpdateUserLocation(KRUserLocation *userLocation) override;
    void didUpdateUserHeading(KRUserLocation *userLocation) override;
    QTransform userArrowTransform() const;
    QTransform compassTransformByOriginalDegree(double degrees) const;
    // What the marker's arrow and compass ring are turned by now.
    QTransform arrowTransform() const { return m_arrowTransform; }
    QTransform ringTransform() const { return m_ringTransform; }
    void updateUserAccuracyView();
    std::shared_ptr<platform::PointAnnotation> userLocationAnnotation() const { return m_userAnnotation; }
    UserCompassAnnotationView *userLocationAnnotationView() const { return m_userAnnotationView; }

    int userTrackingMode() const { return m_userTrackingMode; }
    void setUserTrackingMode(int mode);
    // The camera heading, degrees clockwise from north.
    double rotation() const;
    void setRotation(double degrees);
    bool userRotating() const { return m_userRotating; }
    void setUserRotating(bool rotating) { m_userRotating = rotating; }
    virtual void updateRotations() {}
    virtual void updateViewForMapRotation() {}
    bool showsCompass() const { return m_showsCompass; }
    void setShowsCompass(bool shows);
    void compassViewTapped();
    QAbstractButton *compassButton() const { return m_compassButton; }
    // The turn shown on the compass button, in degrees.
    double compassButtonAngle() const { return m_compassAngle; }
    int compassType() const { return m_compassType; }
    void setCompassType(int type);
    QXCompassView *compassView() const { return m_compassView; }
    int mapOrientation() const { return m_mapOrientation; }
    void setMapOrientation(int orientation) { m_mapOrientation = orientation; }

    QLabel *zoomLevelLabel() const { return m_zoomLevelLabel; }
    // Made and styled by the screen; the map only sets its text, shows and hides it.
    void setZoomLevelLabel(QLabel *label);
    void showZoomLevel(double level);
    void hideZoomLevelLabel();

    QList<QWidget *> leftToolItems() const { return m_leftToolItems; }
    void setLeftToolItems(const QList<QWidget *> &items);
    QList<QWidget *> rightToolItems() const { return m_rightToolItems; }
    void setRightToolItems(const QList<QWidget *> &items);
    void layoutLeftItems();
    void layoutRightItems();
    platform::EdgeInsets mapToolsMargin() const { return m_mapToolsMargin; }
    void setMapToolsMargin(const platform::EdgeInsets &margin);

    // --- Contour and road-network layers --------------------------------------------------
    void setShowContourLines(bool show);
    bool showContourLines() const { return contourLoader() != nullptr; }
    std::shared_ptr<ContourLoadHelper> getContourLoaderHelper() const { return contourLoader(); }
    void setLoadOfflineContour(bool offline);
    bool loadOfflineContour() const;
    void loadRoad();
    void reLoadRoad();

    double contourProgress() const { return m_contourProgress; }
    void setContourProgress(double progress) { m_contourProgress = progress; }
    qint64 downloadingTifID() const { return m_downloadingTifID; }
    void setDownloadingTifID(qint64 tifId) { m_downloadingTifID = tifId; }
    double roadProgress() const { return m_roadProgress; }
    void setRoadProgress(double progress) { m_roadProgress = progress; }
    qint64 downloadingRoadID() const { return m_downloadingRoadID; }
    void setDownloadingRoadID(qint64 roadId) { m_downloadingRoadID = roadId; }
    // Handed to the banner together with the id and progress set before.
    void setContourDownloadStatus(int status);
    int contourDownloadStatus() const;
    void setRoadDownloadStatus(int status);
    int roadDownloadStatus() const;
    ContourTaskRemindView *contourBanner() const { return m_contourBanner; }

    bool ignoreRemindDownload() const { return m_ignoreRemindDownload; }
    void setIgnoreRemindDownload(bool ignore) { m_ignoreRemindDownload = ignore; }
    bool ignoreContourShouldDisplay() const { return m_ignoreContourShouldDisplay; }
    void setIgnoreContourShouldDisplay(bool ignore) { m_ignoreContourShouldDisplay = ignore; }
    bool ignoreRoadShouldDisplay() const { return m_ignoreRoadShouldDisplay; }
    void setIgnoreRoadShouldDisplay(bool ignore) { m_ignoreRoadShouldDisplay = ignore; }
    bool mandatoryShowRoadNet() const { return m_mandatoryShowRoadNet; }
    void setMandatoryShowRoadNet(bool mandatory) { m_mandatoryShowRoadNet = mandatory; }
    bool isJustShowCanDownloadMapType() const { return m_isJustShowCanDownloadMapType; }
    void setIsJustShowCanDownloadMapType(bool just) { m_isJustShowCanDownloadMapType = just; }

    // TerrainMapHost: the terrain layers draw into the inner map.
    void addLineOverlays(const QList<CombinedPolyLinePtr> &overlays) override;
    void removeLineOverlays(const QList<CombinedPolyLinePtr> &overlays) override;
    void insertTileOverlay(KRPolyLine2ImageTileOverlay *overlay, int index) override;
    void removeTileOverlay(KRPolyLine2ImageTileOverlay *overlay) override;

    // --- Scale bar and radar rings --------------------------------------------------------
    // Metres per screen point east-west at half the screen height; computed and stored.
    double meterPerPixel();
    void setMeterPerPixel(double meters) { m_meterPerPixel = meters; }
    // 10, 20 or 50 times a power of ten, at most what 60 points cover; computed and stored.
    double meterPerRule();
    void setMeterPerRule(double meters) { m_meterPerRule = meters; }
    static double ruleLengthForMeterPerPixel(double meterPerPixel);
    void reloadMapScaleView();
    // Refreshes the scale bar at 30 frames a second while the region changes.
    platform::Timer *scaleViewDisplaylink();
    bool isScaleDisplayLinkRunning() const;
    void invalidateScaleDisplayLink();
    bool showRadar() const { return m_showRadar; }
    void setShowRadar(bool show);
    void refreshRadar();
    RadarView *radarView() const { return m_radarView; }
    bool hideMapScaleView() const { return m_hideMapScaleView; }
    void setHideMapScaleView(bool hide);
    QRectF mapScaleFrame() const { return m_mapScaleFrame; }
    // The null rect brings back the default frame at the next layout.
    void setMapScaleFrame(const QRectF &frame);
    MapScaleBar *mapScaleView() const { return m_mapScaleView; }
    void setMapScaleView(MapScaleBar *bar) { m_mapScaleView = bar; }

    // The sources a user may choose: the built-ins the platform map drew itself have no
    // tiles here and are left out.
    static QList<KRMapSourcePtr> selectableMapSources();
    static bool isSelectableMapSource(const KRMapSource *source);
    // The common source from the stored choice ("10005" when none, or when the stored one
    // cannot be shown), given to the shared map data; and the appearance defaults of every
    // map view. Called once at start-up by the application shell.
    static void setupDefaultMapSource();

signals:
    void zoomLevelChanged();

protected:
    // Subclasses extend the construction, calling the base first.
    virtual void initialSetup();
    // A change of the shared annotations reaches the inner map as that change alone;
    // subclasses that keep some off the map remove them again after it.
    virtual void commonAnnotationsChanged(const AnnotationsChangedInfoPtr &info);
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct AppearanceTag
    {
    };
    explicit KRMapView(AppearanceTag);
    friend struct KRMapViewAppearanceHolder;

    // Construction steps.
    void prepareMapView();
    void addDecorations();
    void centreOnStart();
    void observeSettings();
    void observeCurrentSource();
    void sourcePropertiesMayHaveChanged();
    void commonMapSourceChanged();
    void limitsChanged() { m_minZoomStale = m_maxZoomStale = true; }
    void teardown();

    // Inner map.
    void innerAddOverlay(const KROverlayPtr &overlay);
    void innerInsertOverlay(const KROverlayPtr &overlay, qsizetype index);
    void innerRemoveOverlay(platform::Overlay *overlay);
    void innerAddAnnotations(const KRAnnotationList &annotations, bool reclusterNow);
    void innerRemoveAnnotations(const KRAnnotationList &annotations);
    void restoreAnnotations();
    void removeCommonAnnotationsFromInnerMap();
    void turnCompassButton(double degrees);
    void layoutColumn(const QList<QWidget *> &items, bool left);
    void setToolItemsMapView(const QList<QWidget *> &items, KRMapView *map);
    void placeDecorationsFor(const QSize &size);
    void regionWillChange(bool animated);
    void regionDidChange(bool animated);
    void headingChanged();
    void applyMarkerStyle();
    void applyArrowTransform(const QTransform &transform, bool animated);
    void applyRingTransform(const QTransform &transform);
    void changeCompassFrame(int bannerRows);
    void listenToCommonOverlays(bool listen);
    void listenToCommonAnnotations(bool listen);

    // platform::MapViewDelegate of the inner map.
    void regionWillChangeAnimated(platform::MapViewBase *mapView, bool animated) override;
    void regionDidChangeAnimated(platform::MapViewBase *mapView, bool animated) override;
    void mapViewWillStartLoadingMap(platform::MapViewBase *mapView) override;
    void mapViewDidFailLoadingMap(platform::MapViewBase *mapView, const QString &error) override;
    platform::AnnotationView *viewForAnnotation(platform::MapViewBase *mapView,
                                                const platform::AnnotationPtr &annotation) override;
    void didAddAnnotationViews(platform::MapViewBase *mapView, const QList<platform::AnnotationView *> &views) override;
    void didSelectAnnotationView(platform::MapViewBase *mapView, platform::AnnotationView *view) override;
    void didDeselectAnnotationView(platform::MapViewBase *mapView, platform::AnnotationView *view) override;
    void calloutAccessoryControlTapped(platform::MapViewBase *mapView, platform::AnnotationView *view,
                                       QWidget *control) override;
    std::shared_ptr<platform::OverlayRenderer> rendererForOverlay(platform::MapViewBase *mapView,
                                                                  platform::Overlay *overlay) override;
    void mapViewWillStartLocatingUser(platform::MapViewBase *mapView) override;
    void mapViewDidStopLocatingUser(platform::MapViewBase *mapView) override;
    void didFailToLocateUserWithError(platform::MapViewBase *mapView, const platform::LocationError &error) override;
    void didChangeUserTrackingMode(platform::MapViewBase *mapView, platform::UserTrackingMode mode,
                                   bool animated) override;
    void didTapMap(platform::MapViewBase *mapView, const platform::LocationCoordinate2D &coordinate) override;
    void didLongPressMap(platform::MapViewBase *mapView, const platform::LocationCoordinate2D &coordinate) override;

    bool m_isAppearance = false;
    std::unique_ptr<KRMapViewData> m_mapViewData;
    _MYMapView *m_baseMapView = nullptr;
    std::unique_ptr<KRTileOverlay> m_tileOverlay;
    QPointer<KRMapViewData> m_observedCommonData;
    KRMapViewDelegate *m_delegate = nullptr;
    KRMapSourcePtr m_observedSource;
    // What the current source looked like when last drawn, to tell which property changed.
    quint32 m_sourceCoordinateSystem = 0;
    qint64 m_sourceTileSize = 0;
    QString m_sourceTemplate;
    double m_sourceMinZoom = 0;
    double m_sourceMaxZoom = 0;

    platform::LocationCoordinate2D m_cachedCenter;
    platform::CoordinateRegion m_cachedRegion;
    platform::MapRect m_cachedVisibleRect;
    float m_cachedZoomLevel = float(kDefaultZoomLevel);
    float m_minZoomLevel = 2;
    float m_maxZoomLevel = 20;
    bool m_minZoomStale = true;
    bool m_maxZoomStale = true;

    bool m_showsUserLocation = false;
    bool m_zoomEnabled = true;
    bool m_scrollEnabled = true;
    bool m_rotateEnabled = false; // the appearance instance's own switch
    int m_userTrackingMode = TrackingNone;
    int m_compassType = CompassRing;
    bool m_showsCompass = true;
    int m_mapOrientation = 1;
    platform::EdgeInsets m_mapToolsMargin{10, 10, 10, 10};
    QList<QWidget *> m_leftToolItems;
    QList<QWidget *> m_rightToolItems;
    bool m_onlyLoadLocalResource = false;
    bool m_ignoreCommonMapType = true;
    bool m_ignoreCommonOverlay = true;
    bool m_ignoreCommonAnnotation = true;
    bool m_selectedViewFront = false;
    QList<qint64> m_hiddenGroups;
    KROverlayList m_commonOverlays;
    // Lines the terrain layers put on the inner map, kept alive while shown.
    QList<CombinedPolyLinePtr> m_terrainLines;

    std::shared_ptr<platform::PointAnnotation> m_userAnnotation;
    QPointer<UserCompassAnnotationView> m_userAnnotationView;
    QTransform m_arrowTransform;
    QTransform m_ringTransform;
    quint64 m_markerMoves = 0; // the newest move of the marker wins
    quint64 m_arrowTurns = 0;  // and the newest turn of its arrow
    bool m_layingOutTools = false;
    quint64 m_commonOverlaysObserver = 0;
    quint64 m_commonSourceObserver = 0;
    quint64 m_commonAnnotationsObserver = 0;
    QAbstractButton *m_compassButton = nullptr;
    double m_compassAngle = 0;
    QPointer<QXCompassView> m_compassView;
    QPointer<QLabel> m_zoomLevelLabel;
    double m_lastShownZoomLevel = -1;
    quint64 m_hideZoomLabel = 0;
    bool m_userRotating = false;
    double m_rotationStartAngle = 0;

    MapScaleBar *m_mapScaleView = nullptr;
    QRectF m_mapScaleFrame;
    bool m_hideMapScaleView = false;
    RadarView *m_radarView = nullptr;
    bool m_showRadar = false;
    platform::Timer *m_scaleDisplayLink = nullptr;
    bool m_scaleDisplayLinkRunning = false;
    double m_meterPerPixel = 0;
    double m_meterPerRule = 0;
    qint32 m_overlooking = 0;

    ContourTaskRemindView *m_contourBanner = nullptr;
    bool m_ignoreRemindDownload = false;
    bool m_ignoreContourShouldDisplay = false;
    bool m_ignoreRoadShouldDisplay = false;
    bool m_mandatoryShowRoadNet = false;
    bool m_isJustShowCanDownloadMapType = false;
    qint64 m_downloadingTifID = 0;
    double m_contourProgress = 0;
    qint64 m_downloadingRoadID = 0;
    double m_roadProgress = 0;
    bool m_roadSettingObserved = false;
    quint64 m_pendingLoadRoad = 0;

    QList<quint64> m_settingObservers;
    QList<quint64> m_roadObservers;
};
