/*
 * A map widget wraps an inner map widget and feeds it tiles, overlays, annotations, the user's
 * position and a set of decorations. Values such as centre, region and zoom are kept twice:
 * setters store them here and pass them on while the inner map is this view's child, and getters
 * read the inner map then and the stored copy otherwise. A change of the shared map source comes
 * in as a notification and runs through setMapSource, which swaps the tiles, reloads the content,
 * tells the delegate and converts the centre. The setup order matters: own data, inner map,
 * decorations, then source, defaults and observers. teardown undoes this while the inner map still
 * exists. One appearance instance has no inner map and just carries start values for new views.
 */
#include "Map/Kit/View/KRMapView.h"

#include "Controls/Style/Palette.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Map/Services/Overlays/KRPolylineWrapper.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Map/Services/Terrain/ContourLoadHelper.h"
#include "Map/Kit/Terrain/ContourTaskRemindView.h"
#include "Map/Services/Terrain/RoadNetLoadHelper.h"
#include "Map/Services/Tiles/KRTileOverlay.h"
#include "Map/Screens/ToolItems/KRMapViewToolItem.h"
#include "Map/Services/Callbacks/KRMapViewDelegate.h"
#include "Map/Screens/View/MapScaleBar.h"
#include "Map/Screens/View/RadarView.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/Timer.h"
#include "Tracks/Services/Model/KRGeoFunctions.h"
#include "Map/Screens/MapStyle.h"
#include "Settings/Services/SettingsNotes.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScreen>
#include <QToolButton>

#include <cmath>

Q_LOGGING_CATEGORY(lcMapView, "pendari.map.view")

using platform::LocationCoordinate2D;

// The appearance instance lives with the other shared instances, so tests start afresh.
struct KRMapViewAppearanceHolder
{
    KRMapView view{KRMapView::AppearanceTag{}};
};

namespace {

// Without a primary screen a fixed 375 by 667 stands in, so the zoom limits computed from this
// size still come out finite.
QSizeF screenSize()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->geometry().size();
    return {375, 667};
}

// The small compass of the button: a ring with a red north needle.
QIcon smallCompassIcon()
{
    // The image holds 80 by 80 pixels but is drawn in a 40 by 40 coordinate system, so the icon
    // stays sharp on dense screens.
    constexpr int kScale = 2;
    constexpr int kSide = 40;
    QImage image(kSide * kScale, kSide * kScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Has to be set before the painter starts, since the painter takes its coordinate scale from
    // the image; set later, the ring would fill a quarter of the picture.
    image.setDevicePixelRatio(kScale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Palette::color(PaletteRole::Shadow), 1));
    p.setBrush(Palette::color(PaletteRole::Frost));
    p.drawEllipse(QRectF(2, 2, 36, 36));
    // Both needle halves share the base from (15, 20) to (25, 20), whose middle (20, 20) is the
    // centre of the image. The button turns the icon about its centre, so the needle pivots there
    // and does not swing around.
    QPainterPath north;
    north.moveTo(20, 7);
    north.lineTo(25, 20);
    north.lineTo(15, 20);
    north.closeSubpath();
    QPainterPath south;
    south.moveTo(20, 33);
    south.lineTo(25, 20);
    south.lineTo(15, 20);
    south.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(MapStyle::droppedPin());
    p.drawPath(north);
    p.setBrush(Palette::color(PaletteRole::SecondaryTextMid));
    p.drawPath(south);
    return QIcon(QPixmap::fromImage(image));
}

// A button whose icon turns with the map: the painter is turned about the centre.
class CompassButton : public QToolButton
{
public:
    explicit CompassButton(QWidget *parent) : QToolButton(parent)
    {
        setObjectName(QStringLiteral("compassButton"));
        setAutoRaise(true);
        setFocusPolicy(Qt::NoFocus);
        m_icon = smallCompassIcon();
    }
protected:
    // Replaces the whole tool button painting: the base class is not called, so no frame or text
    // is drawn, just the turned icon.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The origin moves to the middle before the turn, because a painter rotates about its
        // origin. In the other order the icon would swing around the top left corner.
        p.translate(width() / 2.0, height() / 2.0);
        // KRMapView keeps the turn in the "angle" property.
        p.rotate(property("angle").toDouble());
        // Centred on the moved origin: a button of 40 by 40 gives a target from -20 to 20 both
        // ways.
        const QRect target(-width() / 2, -height() / 2, width(), height());
        m_icon.paint(&p, target);
    }

private:
    QIcon m_icon;
};

} // namespace

// ---- construction ---------------------------------------------------------------------------

KRMapView::KRMapView(QWidget *parent) : QWidget(parent)
{
    initialSetup();
}

// Skips initialSetup, so this instance has neither an inner map nor data of its own. Getters that
// ask isActivedSharedView therefore answer with the stored members set here, and methods that
// would observe or lay out something test m_isAppearance first.
KRMapView::KRMapView(AppearanceTag) : QWidget(nullptr), m_isAppearance(true)
{
    resize(0, 0);
    m_showsUserLocation = true;
    m_cachedZoomLevel = float(kDefaultZoomLevel);
    m_zoomEnabled = true;
    m_rotateEnabled = false;
    m_scrollEnabled = true;
    m_mapToolsMargin = {10, 10, 10, 10};
    m_userTrackingMode = TrackingNone;
}

KRMapView &KRMapView::appearance()
{
    return platform::Shared<KRMapViewAppearanceHolder>::instance().view;
}

// The order carries weight. setMapSource returns at once without m_mapViewData, the delegate needs
// the inner map, and the decorations must exist before the compass and the download states are set
// on them.
void KRMapView::initialSetup()
{
    m_mapViewData = std::make_unique<KRMapViewData>();
    prepareMapView();
    m_baseMapView->setDelegate(this);
    addDecorations();
    setShowsCompass(true);
    setContourDownloadStatus(0);
    setRoadDownloadStatus(0);

    // Passing false starts the listening to the shared data. The notifications tell of changes, so
    // the source in force now is fetched by hand just below.
    setIgnoreCommonMapType(false);
    setIgnoreCommonOverlay(false);
    setIgnoreCommonAnnotation(false);
    setMapSource(KRMapViewData::sharedInstance().mapSource());

    // The defaults are copied once. A later change to the appearance instance does not reach a
    // view that is already built. The start zoom comes from the constant, not from the appearance.
    const KRMapView &defaults = appearance();
    setShowsUserLocation(defaults.showsUserLocation());
    setZoomLevel(kDefaultZoomLevel);
    setZoomEnabled(defaults.isZoomEnabled());
    setRotateEnabled(defaults.isRotateEnabled());
    setScrollEnabled(defaults.isScrollEnabled());
    setUserTrackingMode(defaults.userTrackingMode());
    m_mapToolsMargin = defaults.mapToolsMargin();

    centreOnStart();
    setAttribute(Qt::WA_AcceptTouchEvents);

    // Each of these observers is registered with this view as owner, which lets teardown drop them
    // together with a single removeObserver(this).
    auto &center = platform::NotificationCenter::defaultCenter();
    center.observe<TerrainBannerRowsNote>(this, [this](const TerrainBannerRowsNote &note) { changeCompassFrame(note.showNum); });
    KRLocationService &service = KRLocationService::sharedService();
    center.observe<LocationDidUpdateNote>(this, &service, [this](const LocationDidUpdateNote &) {
        didUpdateUserLocation(KRLocationService::sharedService().userLocation());
    });
    center.observe<HeadingDidUpdateNote>(this, &service, [this](const HeadingDidUpdateNote &) {
        didUpdateUserHeading(KRLocationService::sharedService().userLocation());
    });
    // The note may concern a different source than the one shown, so the two pointers are compared
    // before anything is rebuilt.
    center.observe<MapfontsizeDidChangedNote>(this, [this](const MapfontsizeDidChangedNote &note) {
        if (m_observedSource && note.source == m_observedSource)
            sourcePropertiesMayHaveChanged();
    });
    // The source manager's screens edit the shown source in place and save it there.
    center.observe<MapSourceDidUpdateNote>(this, [this](const MapSourceDidUpdateNote &note) {
        if (m_observedSource && note.source == m_observedSource)
            sourcePropertiesMayHaveChanged();
    });

    limitsChanged();
    observeSettings();
    // Loading the roads waits one second after the setup. The id is cleared as soon as the task
    // runs, since it then names nothing pending; until then cancelAll(this) in teardown can still
    // stop it, so the lambda does not run on a destroyed view.
    m_pendingLoadRoad = platform::RunLoop::main().schedule(1.0, [this] {
        m_pendingLoadRoad = 0;
        loadRoad();
    }, platform::RunLoopMode::Default, this);
}

// A second call does nothing, so there is one inner map and its signals are connected once.
void KRMapView::prepareMapView()
{
    if (m_baseMapView)
        return;
    m_baseMapView = new _MYMapView(this);
    m_baseMapView->setGeometry(rect());
    m_baseMapView->setShowsUserLocation(false);
    m_baseMapView->setPitchEnabled(false);
    // The inner map's own little compass would sit beside ours.
    m_baseMapView->setShowsCompass(false);
    m_baseMapView->setClusterByGroup(true);
    m_baseMapView->setClusterSize(platform::ClusteringMapView::kDefaultClusterSize);
    connect(m_baseMapView, &platform::MapViewBase::cameraHeadingChanged, this, [this] { headingChanged(); });
    // When the user begins to turn the map, the start angle is noted in radians with its sign
    // reversed: a rotation of 90 degrees is kept as about -1.571.
    connect(m_baseMapView, &platform::MapViewBase::userRotatingChanged, this, [this](bool rotating) {
        m_userRotating = rotating;
        if (rotating)
            m_rotationStartAngle = -rotation() * M_PI / 180;
    });
}

// The decorations are children created after the inner map, and Qt stacks later siblings on top,
// so they stay visible above it. Creating them before prepareMapView would hide them.
void KRMapView::addDecorations()
{
    auto *compass = new CompassButton(this);
    compass->setGeometry(10, 10, 40, 40);
    connect(compass, &QToolButton::clicked, this, [this] { compassViewTapped(); });
    m_compassButton = compass;

    // Starting 26 above the lower edge with a height of 16 leaves a gap of 10 below the bar.
    // placeDecorationsFor repeats the same numbers on a resize.
    m_mapScaleView = new MapScaleBar(QRectF(50, height() - 26, 200, 16), this);
    m_mapScaleView->setAlign(0);

    m_contourBanner = new ContourTaskRemindView(this);
    m_contourBanner->setProperty("tag", kContourBannerTag);
    // Starts with no height, so it covers nothing; a resize changes its width and keeps whatever
    // height it has by then.
    m_contourBanner->setGeometry(0, 0, width(), 0);
}

// A missing fix and a fix at exactly 0, 0 are treated alike: both lead to the default centre.
void KRMapView::centreOnStart()
{
    KRUserLocation *user = userLocation();
    const std::optional<platform::Location> fix = user ? user->location() : std::nullopt;
    if (!fix || (fix->coordinate().latitude == 0 && fix->coordinate().longitude == 0)) {
        // The default centre is given in GCJ-02, while the converter to the map's system starts
        // from GPS coordinates. It is therefore taken back to WGS-84 first and then converted for
        // the shown source; a direct use would shift the map on a source with another system.
        const LocationCoordinate2D gcj{kDefaultCenterLatitude, kDefaultCenterLongitude};
        const LocationCoordinate2D wgs = KRLocationConverter::gcj02ToWgs84(gcj);
        setCenterCoordinate(KRLocationConverter::mapCoordinateFromGpsCoordinate(wgs, mapSource() ? mapSource()->coordinateSystem() : 0));
        return;
    }
    updateLocationData(user);
    setCenterCoordinate(userLocationForCurrentMapType());
}

// The present values are applied first and the observers added after, because an observer just
// hears of later changes. The tokens are collected so that teardown can hand them back.
void KRMapView::observeSettings()
{
    auto &settings = SettingManager::defaultManager();
    setShowContourLines(settings.shouldDisplayContours());
    setShowRadar(settings.shouldDisplayRadar());
    m_settingObservers << settings.addObserver(QStringLiteral("shouldDisplayContours"), [this](const QVariant &, const QVariant &) {
        setShowContourLines(SettingManager::defaultManager().shouldDisplayContours());
    }, this);
    m_settingObservers << settings.addObserver(QStringLiteral("shouldDisplayRadar"), [this](const QVariant &, const QVariant &) {
        setShowRadar(SettingManager::defaultManager().shouldDisplayRadar());
    }, this);
    // The three settings all affect the look of the position marker, so one handler re-applies the
    // style whichever of them changes.
    for (const char *name : {"ismovingMode", "defaultArrowType", "movingArrowType"})
        m_settingObservers << settings.addObserver(QString::fromLatin1(name),
                                                   [this](const QVariant &, const QVariant &) { applyMarkerStyle(); }, this);
    if (KRUserLocation *user = userLocation())
        connect(user, &KRUserLocation::isMovingModeChanged, this, [this] { applyMarkerStyle(); });
}

KRMapView::~KRMapView()
{
    teardown();
}

// Works from the outside in: tool items, settings, loaders, then the content of the inner map, and
// last the pending tasks and notifications. The appearance instance never registered any of this
// and leaves at once.
void KRMapView::teardown()
{
    if (m_isAppearance)
        return;
    m_observedSource.reset();
    for (QWidget *item : m_leftToolItems + m_rightToolItems) {
        // Entries in the columns can be null, so they are tested before use.
        if (!item)
            continue;
        // Children are deleted after the columns are gone.
        QObject::disconnect(item, &QObject::destroyed, this, nullptr);
        // The event filter goes and the item is told that it has no map, so an item that outlives
        // this step holds no pointer to a view on its way out.
        item->removeEventFilter(this);
        if (auto *tool = qobject_cast<KRMapViewToolItem *>(item))
            tool->setMapView(nullptr);
    }
    // At program end the shared settings can be gone before the last view. Asking whether they
    // exist avoids calling for them just to remove observers.
    if (platform::Shared<SettingManager>::exists()) {
        for (quint64 token : m_settingObservers + m_roadObservers)
            SettingManager::defaultManager().removeObserver(token);
    }
    m_settingObservers.clear();
    m_roadObservers.clear();
    if (m_baseMapView)
        disconnect(m_baseMapView, nullptr, this, nullptr);
    // The loaders take their layers off the inner map while it still exists.
    setContourLoader(nullptr);
    setRoadLoader(nullptr);
    if (m_baseMapView) {
        // The delegate is cleared before the map is emptied, so removing annotations and overlays
        // cannot call back into a view that is half taken down.
        m_baseMapView->setDelegate(nullptr);
        m_baseMapView->removeAllClusterableAnnotations();
        m_baseMapView->removeOverlays(m_baseMapView->overlays());
    }
    // Freed after the inner map has let go of its overlays: the map was given a bare pointer to
    // this layer, which would dangle in the other order.
    m_tileOverlay.reset();
    m_observedCommonData = nullptr;
    platform::RunLoop::main().cancelAll(this);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    invalidateScaleDisplayLink();
}

// ---- lifecycle ------------------------------------------------------------------------------

void KRMapView::viewWillDisappear()
{
    if (!isActivedSharedView())
        return;
    fetchMapSetting();
    invalidateScaleDisplayLink();
}

// Copies the inner map's state into the stored members, from which the getters answer once the
// inner map is no longer this view's child. It has to run while the map still is; afterwards the
// test returns early and the last copy stays.
void KRMapView::fetchMapSetting()
{
    if (!isActivedSharedView())
        return;
    m_cachedCenter = m_baseMapView->centerCoordinate();
    m_cachedRegion = m_baseMapView->region();
    m_scrollEnabled = m_baseMapView->isScrollEnabled();
    m_cachedVisibleRect = m_baseMapView->visibleMapRect();
    m_rotateEnabled = m_baseMapView->isRotateEnabled();
    m_zoomEnabled = m_baseMapView->isZoomEnabled();
    m_cachedZoomLevel = float(m_baseMapView->wholeZoomLevel());
}

// Draws the widget and its children into an image in device pixels: a widget of 200 by 100 at a
// ratio of 2 gives 400 by 200 pixels. A null widget gives a null image.
QImage KRMapView::imageWithView(QWidget *view)
{
    if (!view)
        return {};
    const qreal scale = view->devicePixelRatioF();
    QImage image(view->size() * scale, view->testAttribute(Qt::WA_OpaquePaintEvent)
                                           ? QImage::Format_RGB32
                                           : QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // The buffer of a new image is uninitialised, so it is filled before rendering; otherwise
    // parts the widget does not paint would show leftover memory.
    image.fill(Qt::transparent);
    view->render(&image);
    return image;
}

QImage KRMapView::takeSnapshot()
{
    if (!isActivedSharedView())
        return {};
    return imageWithView(this);
}

// The inner map counts as this view's own just while it is its child. Most reads and writes of map
// state ask this first and fall back to the stored members, so code that moves the inner map to
// another parent changes where those values come from.
bool KRMapView::isActivedSharedView() const
{
    return m_baseMapView && m_baseMapView->parentWidget() == this;
}

// ---- map source -----------------------------------------------------------------------------

KRMapSourcePtr KRMapView::mapSource() const
{
    return m_mapViewData ? m_mapViewData->mapSource() : nullptr;
}

void KRMapView::setMapSource(const KRMapSourcePtr &source)
{
    if (!m_mapViewData)
        return;
    // Remembered before the data is overwritten, because both the comparison and the conversion of
    // the centre need it. Sources are compared by pointer: an edit inside the same source stops
    // here and is handled by sourcePropertiesMayHaveChanged.
    const KRMapSourcePtr old = mapSource();
    m_mapViewData->setMapSource(source);
    if (source == old)
        return;
    observeCurrentSource();
    if (isActivedSharedView())
        updateMapTileWithSource(source);
    reloadMapOerlaysAndAnnotations();
    mapTypeChangedTo(source);
    const quint32 from = old ? old->coordinateSystem() : 0;
    const quint32 to = source ? source->coordinateSystem() : 0;
    // The centre still holds numbers of the old system at this point, so it is converted and set
    // again to keep the same place in the middle. It comes last, which means the delegate is told
    // of the switch before the centre is corrected.
    setCenterCoordinate(KRMapViewData::convertCoordinate(centerCoordinate(), from, to), false);
}

// Keeps plain copies of the source's values beside the pointer. The source is edited in place, so
// its earlier values could not be read from it once a change is announced. Without a source the
// copies are zero and empty.
void KRMapView::observeCurrentSource()
{
    m_observedSource = mapSource();
    m_sourceCoordinateSystem = m_observedSource ? m_observedSource->coordinateSystem() : 0;
    m_sourceTileSize = m_observedSource ? m_observedSource->tileSize() : 0;
    m_sourceTemplate = m_observedSource ? m_observedSource->tileUrlTemplate() : QString();
    m_sourceMinZoom = m_observedSource ? m_observedSource->minZoomScale() : 0;
    m_sourceMaxZoom = m_observedSource ? m_observedSource->maxZoomScale() : 0;
}

void KRMapView::sourcePropertiesMayHaveChanged()
{
    const KRMapSourcePtr source = m_observedSource;
    if (!source)
        return;
    // The old copies are saved before observeCurrentSource overwrites them; after that call there
    // would be nothing left to compare with.
    const quint32 oldSystem = m_sourceCoordinateSystem;
    const qint64 oldTileSize = m_sourceTileSize;
    const QString oldTemplate = m_sourceTemplate;
    const double oldMinZoom = m_sourceMinZoom;
    const double oldMaxZoom = m_sourceMaxZoom;
    observeCurrentSource();
    const bool tilesChanged = oldTileSize != source->tileSize() || oldTemplate != source->tileUrlTemplate()
                              || oldMinZoom != source->minZoomScale() || oldMaxZoom != source->maxZoomScale();
    // The tile layer is rebuilt just for a change that affects it. A note that alters, say,
    // nothing but a name leaves the tiles on screen alone.
    if (tilesChanged && isActivedSharedView())
        updateMapTileWithSource(source);
    if (oldSystem == source->coordinateSystem())
        return;
    // As on a switch: the shared and the own data convert, then the map shows them again,
    // keeps the place under the centre and lets the screen redraw what it drew itself.
    KRMapViewData::sharedInstance().mapSourceCoordinateSystemDidChange();
    m_mapViewData->mapSourceCoordinateSystemDidChange();
    if (m_userAnnotation && userLocation() && userLocation()->location()) {
        // A glide begun before the change would land in the old system.
        ++m_markerMoves;
        m_userAnnotation->setCoordinate(userLocationForCurrentMapType());
    }
    reloadMapOerlaysAndAnnotations();
    mapTypeChangedTo(source);
    setCenterCoordinate(KRMapViewData::convertCoordinate(centerCoordinate(), oldSystem, source->coordinateSystem()));
}

// Takes the old layer off the map before freeing it, adopts the zoom limits of the new source and
// picks the base map. A null source ends after the removal and leaves the limits as they were.
void KRMapView::updateMapTileWithSource(const KRMapSourcePtr &source)
{
    if (m_tileOverlay) {
        innerRemoveOverlay(m_tileOverlay.get());
        m_tileOverlay.reset();
    }
    if (!source)
        return;
    // The new limit is stored before the current zoom is brought within it. With the map at 18 and
    // a source that ends at 16, the zoom is set to 16.
    m_maxZoomLevel = float(source->maxZoomScale());
    if (zoomLevel() > m_maxZoomLevel)
        setZoomLevel(m_maxZoomLevel);
    m_minZoomLevel = float(source->minZoomScale());
    if (zoomLevel() < m_minZoomLevel)
        setZoomLevel(m_minZoomLevel);
    if (!m_baseMapView)
        return;

    // Three cases: a source with a template gets its own tile layer; without one, id 10001 selects
    // the satellite map, and the rest get the standard map, with buildings for id 10000 alone.
    const QString urlTemplate = source->tileUrlTemplate();
    if (!urlTemplate.isEmpty()) {
        m_baseMapView->setMapType(platform::MapType::Standard);
        m_baseMapView->setShowsBuildings(false);
        m_tileOverlay = std::make_unique<KRTileOverlay>(urlTemplate);
        m_tileOverlay->setMapType(source);
        m_tileOverlay->setMinimumZ(int(source->minZoomScale()));
        m_tileOverlay->setMaximumZ(int(source->maxZoomScale()));
        m_tileOverlay->setCanReplaceMapContent(true);
        m_tileOverlay->setOnlyLoadLocalResource(m_onlyLoadLocalResource);
        // Index 0 puts the tiles at the bottom of the overlays, so tracks and other lines stay
        // visible above them.
        m_baseMapView->insertOverlay(m_tileOverlay.get(), 0);
    } else if (source->uuid() == QLatin1String("10001")) {
        m_baseMapView->setMapType(platform::MapType::Satellite);
        m_baseMapView->setShowsBuildings(false);
    } else {
        m_baseMapView->setMapType(platform::MapType::Standard);
        m_baseMapView->setShowsBuildings(source->uuid() == QLatin1String("10000"));
    }
    // The map is tilted by 60 degrees while following with heading and lies flat in the other
    // modes. It is set again here because the base map type may just have changed.
    m_baseMapView->setPitch(m_userTrackingMode == TrackingFollowWithHeading ? 60 : 0);
}

void KRMapView::mapTypeChangedTo(const KRMapSourcePtr &source)
{
    if (m_delegate)
        m_delegate->mapSourceDidChanged(this, source);
}

// The tile layer receives this flag when it is built, so a change rebuilds the layer for the
// current source. Without a source the flag waits for the next one.
void KRMapView::setOnlyLoadLocalResource(bool onlyLocal)
{
    m_onlyLoadLocalResource = onlyLocal;
    if (const KRMapSourcePtr source = mapSource())
        updateMapTileWithSource(source);
}

// ---- following the common data --------------------------------------------------------------

void KRMapView::setIgnoreCommonMapType(bool ignore)
{
    m_ignoreCommonMapType = ignore;
    if (ignore) {
        if (m_commonSourceObserver)
            platform::NotificationCenter::defaultCenter().removeObserver(m_commonSourceObserver);
        m_commonSourceObserver = 0;
        m_observedCommonData = nullptr;
        return;
    }
    // The observed data doubles as a mark that listening is on, so a repeated call with false adds
    // no second observer.
    if (m_observedCommonData || m_isAppearance)
        return;
    m_observedCommonData = &KRMapViewData::sharedInstance();
    m_commonSourceObserver = platform::NotificationCenter::defaultCenter().addObserver(
        this, kKRCommonMapSourceDidChangeNotification, m_observedCommonData.data(),
        [this](const platform::Notification &) { commonMapSourceChanged(); });
}

void KRMapView::commonMapSourceChanged()
{
    if (!m_observedCommonData)
        return;
    const KRMapSourcePtr common = m_observedCommonData->mapSource();
    // Setting a source that is already shown is avoided, which also makes repeated notes harmless.
    if (common != mapSource())
        setMapSource(common);
}

// An earlier observer is removed before a new one is added, so calling this twice with true still
// gives one reload for each change.
void KRMapView::listenToCommonOverlays(bool listen)
{
    auto &center = platform::NotificationCenter::defaultCenter();
    if (m_commonOverlaysObserver) {
        center.removeObserver(m_commonOverlaysObserver);
        m_commonOverlaysObserver = 0;
    }
    if (!listen)
        return;
    KRMapViewData *shared = &KRMapViewData::sharedInstance();
    m_commonOverlaysObserver = center.observe<MapViewOverlaysChangedNote>(
        this, shared, [this](const MapViewOverlaysChangedNote &) { reloadCommTracks(); });
}

void KRMapView::listenToCommonAnnotations(bool listen)
{
    auto &center = platform::NotificationCenter::defaultCenter();
    if (m_commonAnnotationsObserver) {
        center.removeObserver(m_commonAnnotationsObserver);
        m_commonAnnotationsObserver = 0;
    }
    if (!listen)
        return;
    KRMapViewData *shared = &KRMapViewData::sharedInstance();
    m_commonAnnotationsObserver = center.observe<MapViewAnnotationsChangedNote>(
        this, shared, [this](const MapViewAnnotationsChangedNote &note) { commonAnnotationsChanged(note.info); });
}

void KRMapView::commonAnnotationsChanged(const AnnotationsChangedInfoPtr &info)
{
    // One more track's marks must not take every annotation off and put it back: what stays
    // keeps its view and its cluster. A change the note does not describe reloads.
    if (!info || !isActivedSharedView() || m_ignoreCommonAnnotation) {
        reloadAnnotations();
        return;
    }
    // The note carries general objects; those that are not annotations are left out, and if
    // nothing remains there is nothing to do.
    KRAnnotationList changed;
    for (const std::shared_ptr<QObject> &object : info->changedObjects())
        if (auto annotation = std::dynamic_pointer_cast<platform::Annotation>(object))
            changed.append(annotation);
    if (changed.isEmpty())
        return;
    const KRMapViewData &shared = KRMapViewData::sharedInstance();
    if (info->action() == DataChangedInfo::Removed) {
        // Still shown through the view's own data or another shared list: it stays.
        QSet<const platform::Annotation *> held;
        // Collects what must remain, by address. Hidden groups are left out, as their annotations
        // are not shown through them. Take an annotation removed from group 3 that is also in
        // group 7: it stays while group 7 is visible and goes if group 7 is hidden.
        const auto hold = [&](const KRAnnotationList &list) {
            for (const platform::AnnotationPtr &annotation : list)
                held.insert(annotation.get());
        };
        hold(shared.annotations());
        for (qint64 group : shared.groups())
            if (!m_hiddenGroups.contains(group))
                hold(shared.annotationsInGroup(group).value_or(KRAnnotationList{}));
        hold(m_mapViewData->annotations());
        for (qint64 group : m_mapViewData->groups())
            if (!m_hiddenGroups.contains(group))
                hold(m_mapViewData->annotationsInGroup(group).value_or(KRAnnotationList{}));
        KRAnnotationList gone;
        for (const platform::AnnotationPtr &annotation : std::as_const(changed))
            if (!held.contains(annotation.get()))
                gone.append(annotation);
        innerRemoveAnnotations(gone);
        return;
    }
    // Additions to a hidden group are not put on the map.
    if (const std::optional<qint64> group = info->groupId()) {
        if (!m_hiddenGroups.contains(*group))
            innerAddAnnotations(changed, true);
        return;
    }
    // The data skips an annotation it holds already, so only those it holds now are new.
    // As a reload puts them, they stand alone but for the interest points, which cluster
    // among themselves.
    const KRAnnotationList &ungrouped = shared.annotations();
    KRAnnotationList added;
    std::vector<platform::AnnotationPtr> standAlone;
    for (const platform::AnnotationPtr &annotation : std::as_const(changed)) {
        if (!ungrouped.contains(annotation))
            continue;
        added.append(annotation);
        if (annotation->groupTag() != KRMapViewData::kCommonInterestPointTag)
            standAlone.push_back(annotation);
    }
    // Marked before they are added, so that the inner map already knows on their arrival that they
    // take no part in clustering.
    m_baseMapView->addIgnoredAnnotations(standAlone);
    innerAddAnnotations(added, true);
}

// Puts one overlay in the place of several, first in the view's own data and then on the inner
// map. Without data or a replacement nothing changes, so the old overlays are not lost.
void KRMapView::replaceOverlays(const KROverlayList &old, const KROverlayPtr &replacement)
{
    if (!m_mapViewData || !replacement)
        return;
    const KROverlayList held = m_mapViewData->overlays();
    // Starts past the end and falls to the lowest index among the old overlays. With A, B, C, D
    // held and B and D replaced it goes from 4 to 1, and the result is A, new, C. If none of the
    // old ones is held, the replacement is appended.
    qsizetype at = held.size();
    bool wrapped = qobject_cast<KRPolylineWrapper *>(replacement.get()) != nullptr;
    for (const KROverlayPtr &overlay : old) {
        if (const qsizetype index = held.indexOf(overlay); index >= 0)
            at = std::min(at, index);
        wrapped = wrapped || qobject_cast<KRPolylineWrapper *>(overlay.get());
    }
    if (!old.isEmpty())
        m_mapViewData->removeOverlays(old);
    // The lowest index has no removed overlay before it, so it still names the same place after
    // the removal. The clamp keeps it within the shortened list.
    m_mapViewData->insertOverlay(replacement, std::min(at, m_mapViewData->overlays().size()));
    if (!m_baseMapView)
        return;
    // A wrapper shows a line of its own: it goes the plain way.
    if (wrapped || !isActivedSharedView()) {
        for (const KROverlayPtr &overlay : old)
            innerRemoveOverlay(overlay.get());
        if (isActivedSharedView())
            innerAddOverlay(replacement);
        return;
    }
    // The inner map takes bare pointers. The caller's list still shares ownership of the old
    // overlays during this call, so they stay alive although the data has already dropped them.
    QList<platform::Overlay *> shown;
    for (const KROverlayPtr &overlay : old)
        if (overlay)
            shown.append(overlay.get());
    m_baseMapView->replaceOverlays(shown, replacement.get());
}

// Ignoring stops the listening and takes the shared overlays off the map at once. Turning it back
// on just starts listening: the overlays return with the next reload, not from this call.
void KRMapView::setIgnoreCommonOverlay(bool ignore)
{
    m_ignoreCommonOverlay = ignore;
    if (m_isAppearance)
        return;
    listenToCommonOverlays(!ignore);
    if (ignore) {
        for (const KROverlayPtr &overlay : std::as_const(m_commonOverlays))
            innerRemoveOverlay(overlay.get());
        m_commonOverlays.clear();
    }
}

void KRMapView::setIgnoreCommonAnnotation(bool ignore)
{
    m_ignoreCommonAnnotation = ignore;
    if (m_isAppearance)
        return;
    listenToCommonAnnotations(!ignore);
    if (ignore)
        removeCommonAnnotationsFromInnerMap();
}

// Going from no delegate to one reloads annotations and overlays, after the pointer is stored so
// that the reload can use it. Replacing one delegate by another, or clearing it, reloads nothing.
void KRMapView::setDelegate(KRMapViewDelegate *delegate)
{
    const bool first = delegate && !m_delegate;
    m_delegate = delegate;
    if (first) {
        reloadAnnotations();
        reloadOverlays();
    }
}

// ---- geometry -------------------------------------------------------------------------------

LocationCoordinate2D KRMapView::centerCoordinate() const
{
    return isActivedSharedView() ? m_baseMapView->centerCoordinate() : m_cachedCenter;
}

void KRMapView::setCenterCoordinate(const LocationCoordinate2D &coordinate, bool animated)
{
    // An invalid coordinate leaves both the stored centre and the map as they are. Callers such as
    // centreOnStart can thus pass on a position without testing it.
    if (!coordinate.isValid()) {
        // The value itself stays out of the log: it may be near a real position.
        qCWarning(lcMapView) << "Invalid Coordinate";
        return;
    }
    m_cachedCenter = coordinate;
    if (isActivedSharedView())
        m_baseMapView->setCenterCoordinate(coordinate, animated);
}

platform::CoordinateRegion KRMapView::region() const
{
    return isActivedSharedView() ? m_baseMapView->region() : m_cachedRegion;
}

void KRMapView::setRegion(const platform::CoordinateRegion &region, bool animated)
{
    m_cachedRegion = region;
    if (isActivedSharedView())
        m_baseMapView->setRegion(region, animated);
}

platform::MapRect KRMapView::visibleMapRect() const
{
    return isActivedSharedView() ? m_baseMapView->visibleMapRect() : m_cachedVisibleRect;
}

void KRMapView::setVisibleMapRect(const platform::MapRect &rect)
{
    m_cachedVisibleRect = rect;
    if (isActivedSharedView())
        m_baseMapView->setVisibleMapRect(rect, false);
}

void KRMapView::setVisibleMapRect(const platform::MapRect &rect, bool animated)
{
    if (m_baseMapView)
        m_baseMapView->setVisibleMapRect(rect, animated);
}

void KRMapView::setVisibleMapRect(const platform::MapRect &rect, const platform::EdgeInsets &padding, bool animated)
{
    if (m_baseMapView)
        m_baseMapView->setVisibleMapRect(rect, padding, animated);
}

double KRMapView::zoomLevel() const
{
    return isActivedSharedView() ? double(m_baseMapView->wholeZoomLevel()) : double(m_cachedZoomLevel);
}

double KRMapView::zoomLevelFloat() const
{
    return isActivedSharedView() ? m_baseMapView->zoomLevelFloat() : double(m_cachedZoomLevel);
}

// The level is brought within the limits before it is stored. The stored copy keeps the fraction
// while the inner map gets whole levels: 15.7 is stored as 15.7 and shown as 15.
void KRMapView::setZoomLevel(double level, bool animated)
{
    if (level > maxZoomLevel())
        level = maxZoomLevel();
    else if (level < minZoomLevel())
        level = minZoomLevel();
    m_cachedZoomLevel = float(level);
    // A negative value converted to unsigned would be undefined, hence the floor at zero.
    if (isActivedSharedView())
        m_baseMapView->setWholeZoomLevel(unsigned(std::max(0.0, level)), animated);
}

// Computed when first asked for after the limit went stale. At level z the world is 256 times 2^z
// wide, and the result is the lowest level from 2 up at which it covers the screen both ways. A
// screen of 1920 by 1080 needs a factor of 7.5, so z ends at 3, where 2^3 is 8.
double KRMapView::minZoomLevel()
{
    if (m_minZoomStale && !m_isAppearance) {
        const QSizeF screen = screenSize();
        int z = 2;
        while (std::pow(2.0, z) < screen.width() / 256 || std::pow(2.0, z) < screen.height() / 256)
            ++z;
        m_minZoomLevel = float(z);
        m_minZoomStale = false;
    }
    return m_minZoomLevel;
}

double KRMapView::maxZoomLevel()
{
    if (m_maxZoomStale && !m_isAppearance) {
        LocationCoordinate2D centre = centerCoordinate();
        if (!centre.isValid())
            centre = {0, 0};
        const platform::CoordinateRegion fitted = regionThatFits({centre, {0, 0}});
        const double span = fitted.span.longitudeDelta;
        // A span of zero or one that is not finite would make the logarithm useless. The earlier
        // limit is then returned and stays marked as stale, so the next call tries again.
        if (span > 0 && std::isfinite(span)) {
            m_maxZoomLevel = float(std::round(std::log2(screenSize().width() / 256 / span * 360)));
            m_maxZoomStale = false;
        }
    }
    return m_maxZoomLevel;
}

LocationCoordinate2D KRMapView::userMapCoordinate() const
{
    KRUserLocation *user = userLocation();
    return user ? user->coordinate() : platform::kLocationCoordinate2DInvalid;
}

// Gives the user's position in the coordinate system of the shown source, which is the one the
// inner map expects. An invalid position is returned unconverted, so the caller can still
// recognise it with isValid.
LocationCoordinate2D KRMapView::userLocationForCurrentMapType() const
{
    const LocationCoordinate2D gps = userMapCoordinate();
    if (!gps.isValid())
        return gps;
    return KRLocationConverter::mapCoordinateFromGpsCoordinate(gps, mapSource() ? mapSource()->coordinateSystem() : 0);
}

KRUserLocation *KRMapView::userLocation() const
{
    return KRLocationService::sharedService().userLocation();
}

// ---- pass-through switches ------------------------------------------------------------------

bool KRMapView::isPitchEnabled() const
{
    // Without an inner map, as on the appearance instance, the getters of this section answer
    // false and the setters drop the value; nothing is stored for later.
    return m_baseMapView && m_baseMapView->isPitchEnabled();
}

void KRMapView::setPitchEnabled(bool enabled)
{
    if (m_baseMapView)
        m_baseMapView->setPitchEnabled(enabled);
}

bool KRMapView::showsBuildings() const
{
    return m_baseMapView && m_baseMapView->showsBuildings();
}

void KRMapView::setShowsBuildings(bool shows)
{
    if (m_baseMapView)
        m_baseMapView->setShowsBuildings(shows);
}

bool KRMapView::showsPointsOfInterest() const
{
    return m_baseMapView && m_baseMapView->showsPointsOfInterest();
}

void KRMapView::setShowsPointsOfInterest(bool shows)
{
    if (m_baseMapView)
        m_baseMapView->setShowsPointsOfInterest(shows);
}

bool KRMapView::clusterByGroup() const
{
    return m_baseMapView && m_baseMapView->clusterByGroup();
}

void KRMapView::setClusterByGroup(bool byGroup)
{
    if (m_baseMapView)
        m_baseMapView->setClusterByGroup(byGroup);
}

bool KRMapView::igoreAnnotationTouchEvent() const
{
    return m_baseMapView && m_baseMapView->igoreAnnotationTouchEvent();
}

void KRMapView::setIgoreAnnotationTouchEvent(bool ignore)
{
    if (m_baseMapView)
        m_baseMapView->setIgoreAnnotationTouchEvent(ignore);
}

// ---- layout ---------------------------------------------------------------------------------

void KRMapView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_isAppearance)
        return;
    limitsChanged();
    placeDecorationsFor(event->size());
}

// Uses the size handed in and lays out whichever parts exist, so it can run before the optional
// views are created. The tool columns come last.
void KRMapView::placeDecorationsFor(const QSize &size)
{
    if (m_baseMapView)
        m_baseMapView->setGeometry(0, 0, size.width(), size.height());
    if (m_radarView)
        m_radarView->setGeometry(0, 0, size.width(), size.height());
    if (m_compassView)
        m_compassView->setGeometry(0, 0, size.width(), size.height());
    if (m_contourBanner)
        m_contourBanner->setGeometry(0, 0, size.width(), m_contourBanner->height());
    // A frame set for the scale bar wins over the default. Without one the bar follows the lower
    // edge: a height of 667 puts it at 641 to 657.
    if (m_mapScaleView)
        m_mapScaleView->setGeometry(m_mapScaleFrame.isNull() ? QRect(50, size.height() - 26, 200, 16)
                                                             : m_mapScaleFrame.toRect());
    layoutLeftItems();
    layoutRightItems();
}

// ---- sources a user may choose, start-up --------------------------------------------------

bool KRMapView::isSelectableMapSource(const KRMapSource *source)
{
    // The platform's own map types drew these two; there are no tiles for them here.
    return source && source->uuid() != QLatin1String("10000") && source->uuid() != QLatin1String("10001");
}

QList<KRMapSourcePtr> KRMapView::selectableMapSources()
{
    QList<KRMapSourcePtr> sources;
    for (const KRMapSourcePtr &source : KRMapSourceManager::defaultManager().allMapSources())
        if (isSelectableMapSource(source.get()))
            sources.append(source);
    return sources;
}

// Meant to run before map views are built, since they copy the appearance values and the shared
// source in their setup.
void KRMapView::setupDefaultMapSource()
{
    auto &settings = SettingManager::defaultManager();
    auto &catalogue = KRMapSourceManager::defaultManager();
    const QString stored = settings.defaultMapSourceId();
    // Stays null for an empty or unknown id. isSelectableMapSource answers false for null, so both
    // cases reach the default through the same test below.
    KRMapSourcePtr source = stored.isEmpty() ? nullptr : catalogue.getMapSourceWithId(stored);
    // The platform's own two maps are no choice here: the stored choice moves to the default.
    // An id the catalogue lacks is shown with the default but stays stored.
    if (stored.isEmpty() || (source && !isSelectableMapSource(source.get())))
        settings.setDefaultMapSourceId(KRMapSourceManager::kDefaultMapSourceId);
    if (!isSelectableMapSource(source.get()))
        source = catalogue.getMapSourceWithId(KRMapSourceManager::kDefaultMapSourceId);
    // Views that follow the shared data hear of this and switch; a view built later reads it in
    // initialSetup.
    KRMapViewData::sharedInstance().setMapSource(source);

    KRMapView &defaults = appearance();
    defaults.setUserTrackingMode(TrackingNone);
    defaults.setZoomLevel(kDefaultZoomLevel);
    defaults.setShowsUserLocation(true);
    // The user's rotation setting reaches new views through the appearance instance, because
    // initialSetup copies isRotateEnabled from it.
    defaults.setRotateEnabled(settings.enableMapRotate());
    TrackPolyline::setDefaultPolylineStrokeWidth(settings.otherTrackLineWidth());
}

