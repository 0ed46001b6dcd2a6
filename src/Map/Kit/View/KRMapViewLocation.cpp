// The user marker, heading, tracking modes, rotation, compass, zoom label, region changes and
// tool columns of the map view.
#include "Map/Kit/View/KRMapView.h"

#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Map/Screens/ToolItems/KRMapViewToolItem.h"
#include "Map/Screens/UserLocation/QXCompassView.h"
#include "Map/Screens/UserLocation/UserCompassAnnotationView.h"
#include "Map/Services/Callbacks/KRMapViewDelegate.h"
#include "Map/Screens/View/MapScaleBar.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/Map/Annotation.h"
#include "Platform/UI/Animation.h"
#include "Tracks/Services/Model/KRGeoFunctions.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QPixmap>

#include <cmath>

namespace {

// Explicitly hidden, as a tool item's "hidden" means: a new child not yet shown is not.
bool isExplicitlyHidden(const QWidget *widget)
{
    // Qt marks every new child as hidden, so the hidden flag alone proves nothing. The explicit
    // flag is set once show or hide has been called, so an item that was never touched still gets
    // a place in its column.
    return widget->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget->testAttribute(Qt::WA_WState_Hidden);
}

// Turns the picture a marker label shows. The label's own picture is kept on it the first
// time and again whenever the marker chose another icon (stamp), so turns never compound.
void turnLabel(QLabel *label, const QTransform &transform, quint64 stamp)
{
    if (!label)
        return;
    // While the stamp is unchanged the label holds an already turned picture, so it must not be
    // captured as the source. A missing or different stamp means the picture on the label is a
    // fresh upright one.
    if (!label->property("krTurnStamp").isValid() || label->property("krTurnStamp").toULongLong() != stamp) {
        label->setProperty("krUnturned", label->pixmap());
        label->setProperty("krTurnStamp", QVariant::fromValue(stamp));
    }
    const QPixmap unturned = label->property("krUnturned").value<QPixmap>();
    // Stored before the empty picture check, so the label carries its latest turn even when there
    // is nothing to draw.
    label->setProperty("krTransform", transform);
    if (unturned.isNull())
        return;
    label->setAlignment(Qt::AlignCenter);
    QPixmap turned = unturned.transformed(transform, Qt::SmoothTransformation);
    // The turned picture takes the pixel ratio of its source, so it keeps the same logical scale
    // on dense screens.
    turned.setDevicePixelRatio(unturned.devicePixelRatio());
    label->setPixmap(turned);
}

// Reads the angle back from a pure rotation, where m11 is the cosine and m12 the sine. The result
// lies between -180 and 180, so a turn of 270 comes back as -90.
double transformAngle(const QTransform &transform)
{
    return std::atan2(transform.m12(), transform.m11()) * 180 / M_PI;
}

} // namespace

// ---- the user marker ------------------------------------------------------------------------

void KRMapView::setShowsUserLocation(bool shows)
{
    m_showsUserLocation = shows;
    if (m_isAppearance)
        return;
    KRUserLocation *user = userLocation();
    // A marker needs a fix to stand on. With no fix yet, a call with true falls through to the
    // removal below, and the marker appears once didUpdateUserLocation brings a position.
    if (shows && user && user->location()) {
        if (!m_userAnnotation)
            m_userAnnotation = std::make_shared<platform::PointAnnotation>(userLocationForCurrentMapType());
        addAnnotation(m_userAnnotation);
        return;
    }
    // The annotation is taken off the map but the pointer is not reset here, so a later call can
    // add the same object again.
    if (m_userAnnotation)
        removeAnnotation(m_userAnnotation);
}

// Moves the marker to the newest fix over one second and posts the move notification when the
// animation reports its end. With no marker to move, the notification goes out at once.
void KRMapView::updateLocationData(KRUserLocation *user)
{
    updateUserAccuracyView();
    if (!user || !user->location())
        return;
    // The fix is copied because the notification may be posted a second later, when the user
    // object can already hold another one.
    const platform::Location fix = *user->location();
    // Each fix takes a new number and the steps compare it with the counter. If fix 6 arrives
    // while glide 5 runs, the remaining steps of 5 return without touching the marker.
    const quint64 move = ++m_markerMoves;
    const auto posted = [fix] {
        platform::NotificationCenter::defaultCenter().post(DidMoveMyLocationNote{fix});
    };
    if (!m_userAnnotation) {
        posted();
        return;
    }
    const platform::LocationCoordinate2D from = m_userAnnotation->coordinate();
    const platform::LocationCoordinate2D to = userLocationForCurrentMapType();
    // A weak pointer keeps the running animation from holding the annotation alive after the map
    // has let go of it.
    std::weak_ptr<platform::PointAnnotation> weak = m_userAnnotation;
    const bool glide = from.isValid() && to.isValid();
    platform::Animation::animateSteps(
        this, 1.0, platform::Animation::Curve::EaseInOut,
        [this, weak, from, to, move, glide](double t) {
            // A newer fix takes the marker over; this glide stops steering it.
            const auto annotation = weak.lock();
            if (!annotation || move != m_markerMoves)
                return;
            // The last step sets the exact target rather than an interpolated one. If either end
            // is invalid there is nothing to interpolate, so the first step already jumps to the
            // target.
            if (!glide || t >= 1) {
                annotation->setCoordinate(to);
                return;
            }
            // Latitude and longitude are blended separately: from 10 to 12 degrees, a t of 0.25
            // gives 10.5.
            annotation->setCoordinate({from.latitude + (to.latitude - from.latitude) * t,
                                       from.longitude + (to.longitude - from.longitude) * t});
        },
        [posted](bool) { posted(); });
}

// Handles a new fix in a fixed order: the marker is made if needed and starts its glide, the
// delegate is told, and then the camera and arrow follow according to the tracking mode.
// setUserTrackingMode also calls it to replay the last fix.
void KRMapView::didUpdateUserLocation(KRUserLocation *user)
{
    if (m_isAppearance || !user || !user->location())
        return;
    if (!m_userAnnotation)
        setShowsUserLocation(true);
    updateLocationData(user);
    if (m_delegate)
        m_delegate->didUpdateUserLocation(this, user, true);
    // Turning depends on a changed position. A repeated fix at the same place may recentre the map
    // but leaves the direction as it was.
    const bool moved = positionDifferentFromLocation(*user->location(), user->previousLocation());
    if (!m_userAnnotationView || !m_baseMapView)
        return;
    // Centre where the marker is going, not where its glide starts.
    const platform::LocationCoordinate2D target = userLocationForCurrentMapType();
    switch (m_userTrackingMode) {
    case TrackingFollowWithHeading:
        m_baseMapView->setCenterCoordinate(target, false);
        if (moved) {
            // Uses the same offset of 90 as userArrowTransform, so in moving mode the two cancel
            // out. A moving heading of 30 turns the map to 120, and the arrow gets 120 - 120 = 0
            // and stays upright.
            setRotation(user->movingHeadingDegree() + 90);
            turnCompassButton(-rotation());
        }
        break;
    case TrackingFollow:
        // Recentring is held back while m_userRotating is set, but the arrow below still turns.
        if (!m_userRotating)
            m_baseMapView->setCenterCoordinate(target, false);
        if (moved)
            applyArrowTransform(userArrowTransform(), true);
        break;
    case TrackingNone:
        if (moved)
            applyArrowTransform(userArrowTransform(), true);
        break;
    default:
        break;
    }
}

void KRMapView::didUpdateUserHeading(KRUserLocation *user)
{
    if (!isActivedSharedView() || !user)
        return;
    const std::optional<platform::Heading> heading = user->heading();
    // In moving mode the arrow takes its direction from travel, so heading updates must turn
    // neither the arrow nor the map. The compass ring and disc are updated regardless.
    const bool movingMarker = m_userAnnotationView && m_userAnnotationView->movingMode();
    if ((m_userTrackingMode == TrackingNone || m_userTrackingMode == TrackingFollow) && !movingMarker)
        applyArrowTransform(userArrowTransform(), false);
    if (m_userTrackingMode == TrackingFollowWithHeading && !movingMarker && heading) {
        m_baseMapView->setCameraHeading(heading->trueHeading);
        turnCompassButton(-rotation());
    }
    // Without a heading the ring and disc fall back to 0 instead of keeping an old value.
    const double magnetic = heading ? heading->magneticHeading : 0;
    const QTransform ring = compassTransformByOriginalDegree(magnetic);
    applyRingTransform(ring);
    if (m_compassView) {
        m_compassView->setDiscTransform(ring);
        // The remainder of a negative number is negative in C++, hence the second step: -10
        // becomes 350. Fractions are cut, so 359.6 shows as 359.
        m_compassView->setAngleString(QStringLiteral("%1°").arg((int(magnetic) % 360 + 360) % 360));
    }
}

// Gives the arrow's angle on screen, which is the direction minus the map's own turn: a heading of
// 90 on a map turned by 30 draws at 60. With no direction known the arrow points to the map's
// north.
QTransform KRMapView::userArrowTransform() const
{
    KRUserLocation *user = userLocation();
    double angle = 0;
    if (m_userAnnotationView && m_userAnnotationView->movingMode())
        angle = user ? user->movingHeadingDegree() + 90 : 0;
    else if (user && user->heading())
        angle = user->heading()->trueHeading;
    QTransform transform;
    transform.rotate(angle - rotation());
    return transform;
}

QTransform KRMapView::compassTransformByOriginalDegree(double degrees) const
{
    const double a = m_mapOrientation == 3 ? 90 : m_mapOrientation == 4 ? -90 : 0;
    // Adding 3600, ten full turns, keeps ordinary negative sums positive before the remainder is
    // taken. With orientation 3 and 30 degrees, 3720 leaves 120 and the turn is 240. A sum of 0
    // gives 360, which draws the same as 0.
    const double turn = 360 - double(qint64(std::trunc(a + degrees + 3600)) % 360);
    QTransform transform;
    transform.rotate(turn);
    return transform;
}

void KRMapView::updateUserAccuracyView()
{
    if (m_userAnnotationView)
        m_userAnnotationView->updateAccuracylayerWithMapScale(meterPerPixel());
}

// Records the arrow's new turn and draws it at once or in steps. The 540 and 180 in the step
// calculation pick the shorter way: from 170 to -170 gives 200 - 180 = 20 degrees forward rather
// than 340 back.
void KRMapView::applyArrowTransform(const QTransform &transform, bool animated)
{
    // Must be read before the field is overwritten, because the animated turn starts from the
    // previous target.
    const double from = transformAngle(m_arrowTransform);
    m_arrowTransform = transform;
    // Counted for immediate turns too, so that one of them also stops an animation still running.
    const quint64 turn = ++m_arrowTurns;
    if (!animated || !m_userAnnotationView) {
        if (m_userAnnotationView)
            turnLabel(m_userAnnotationView->arrowView(), transform, m_userAnnotationView->iconReloadCount());
        return;
    }
    // The short way round, over 0.3 s; a newer turn takes over.
    double delta = std::fmod(transformAngle(transform) - from + 540, 360) - 180;
    // The marker view can be deleted during the animation; this guarded pointer then becomes null
    // and the steps do nothing.
    QPointer<UserCompassAnnotationView> view = m_userAnnotationView.data();
    platform::Animation::animateSteps(this, 0.3, platform::Animation::Curve::EaseInOut, [this, view, from, delta, turn](double t) {
        if (!view || turn != m_arrowTurns)
            return;
        QTransform step;
        step.rotate(from + delta * t);
        // The reload count is read at every step, so an icon swapped in the middle of a turn is
        // picked up as the new source picture. The final step uses the stored transform itself,
        // not a recomputed angle.
        turnLabel(view->arrowView(), t >= 1 ? m_arrowTransform : step, view->iconReloadCount());
    });
}

void KRMapView::applyRingTransform(const QTransform &transform)
{
    // The ring always passes stamp 0, so its picture is captured once and every later turn starts
    // from that copy.
    m_ringTransform = transform;
    if (m_userAnnotationView)
        turnLabel(m_userAnnotationView->compassView(), transform, 0);
}

void KRMapView::applyMarkerStyle()
{
    if (!m_userAnnotationView)
        return;
    const auto &settings = SettingManager::defaultManager();
    KRUserLocation *user = userLocation();
    m_userAnnotationView->setDefaultIconType(settings.defaultArrowType());
    m_userAnnotationView->setMovingIconType(settings.movingArrowType());
    // Moving mode needs both the user object's state and the setting. This and the icon types are
    // set before the label is turned, so that the reload count passed below is the current one.
    m_userAnnotationView->setMovingMode(user && user->isMovingMode() && settings.ismovingMode());
    // A new icon comes upright; give it the current turn again.
    turnLabel(m_userAnnotationView->arrowView(), m_arrowTransform, m_userAnnotationView->iconReloadCount());
}

// ---- tracking, rotation, compass ------------------------------------------------------------

void KRMapView::setUserTrackingMode(int mode)
{
    // The mode is kept even when there is no inner map to apply it to.
    m_userTrackingMode = mode;
    if (m_isAppearance || !m_baseMapView)
        return;
    switch (mode) {
    case TrackingNone:
        applyArrowTransform(userArrowTransform(), false);
        m_baseMapView->setCameraHeading(0);
        m_baseMapView->setPitch(0);
        break;
    case TrackingFollow:
        m_baseMapView->setCameraHeading(0);
        m_baseMapView->setPitch(0);
        break;
    case TrackingFollowWithHeading:
        // Here the map turns instead of the arrow, so the arrow is set upright.
        applyArrowTransform(QTransform(), false);
        m_baseMapView->setCameraHeading(0);
        m_baseMapView->setPitch(60);
        m_baseMapView->setShowsCompass(false);
        break;
    default:
        break;
    }
    if (m_userAnnotationView)
        m_userAnnotationView->setFollowing(mode == TrackingFollow || mode == TrackingFollowWithHeading);
    // Runs after the camera heading has been set, because rotation() reads it back from the inner
    // map.
    turnCompassButton(-rotation());
    // Replays the last known fix and heading so the camera follows at once instead of waiting for
    // the next update. Both calls return early on a null user. The replay also reaches the
    // delegate and posts the move notification again.
    if (mode != TrackingNone) {
        didUpdateUserLocation(userLocation());
        didUpdateUserHeading(userLocation());
    }
}

bool KRMapView::isRotateEnabled() const
{
    // The inner map's own state wins; the stored flag answers only while there is no inner map.
    return m_baseMapView ? m_baseMapView->isRotateEnabled() : m_rotateEnabled;
}

void KRMapView::setRotateEnabled(bool enabled)
{
    m_rotateEnabled = enabled;
    if (!m_baseMapView)
        return;
    m_baseMapView->setRotateEnabled(enabled);
    // A map that can no longer be rotated by hand is put back to north, or it would stay at
    // whatever angle it had.
    if (!enabled) {
        setRotation(0);
        turnCompassButton(0);
    }
}

double KRMapView::rotation() const
{
    return m_baseMapView ? m_baseMapView->cameraHeading() : 0;
}

void KRMapView::setRotation(double degrees)
{
    if (m_baseMapView)
        m_baseMapView->setCameraHeading(degrees);
}

// The notification goes out first, so its observers run before the compass button and the rest of
// the view have caught up.
void KRMapView::headingChanged()
{
    platform::NotificationCenter::defaultCenter().post(kKRMapViewRotationChangedNotification, this);
    // The button shows north wherever the map has been turned: by a finger, a tracking mode
    // or a call.
    turnCompassButton(-rotation());
    updateViewForMapRotation();
}

// Callers pass the negative of the map's rotation: a map turned by 30 gives the button -30, which
// keeps its needle on north. The angle is also kept in a field when there is no button.
void KRMapView::turnCompassButton(double degrees)
{
    m_compassAngle = degrees;
    if (auto *button = m_compassButton) {
        // The button class lives in KRMapView.cpp; it reads the angle through a property.
        button->setProperty("angle", degrees);
        // update is a slot of QWidget, so it can be called by name without knowing the button's
        // class.
        QMetaObject::invokeMethod(button, "update");
    }
}

void KRMapView::setShowsCompass(bool shows)
{
    m_showsCompass = shows;
    if (m_compassButton)
        m_compassButton->setVisible(shows);
}

void KRMapView::compassViewTapped()
{
    // Leaving tracking also sets heading and pitch to 0, so a tap both ends following and
    // straightens the map.
    setUserTrackingMode(TrackingNone);
}

void KRMapView::changeCompassFrame(int rows)
{
    // Each row moves the button down by 20: no rows put its top at 10, two rows at 50.
    if (m_compassButton)
        m_compassButton->setGeometry(10, 10 + 20 * rows, 40, 40);
}

// Ring and disc exclude each other. The ring belongs to the marker view and is only shown or
// hidden, while the disc is a child of the map, made on demand and deleted when another known type
// is chosen.
void KRMapView::setCompassType(int type)
{
    m_compassType = type;
    QWidget *ring = m_userAnnotationView ? m_userAnnotationView->compassView() : nullptr;
    switch (type) {
    case CompassRing:
    case CompassNone:
        if (ring)
            ring->setVisible(type == CompassRing);
        if (m_compassView) {
            m_compassView->hide();
            delete m_compassView;
        }
        break;
    case CompassDisc:
        if (ring)
            ring->hide();
        if (!m_compassView) {
            m_compassView = new QXCompassView(QRectF(rect()), this);
            // Above the map and its radar, below the buttons.
            m_compassView->stackUnder(m_compassButton);
        }
        if (m_compassView->parentWidget() != this)
            m_compassView->setParent(this);
        // The geometry is set on every call, so a disc that already exists also takes the map's
        // current size.
        m_compassView->setGeometry(rect());
        m_compassView->show();
        break;
    default:
        break;
    }
    reloadAnnotations();
}

// ---- region changes and the zoom label ------------------------------------------------------

void KRMapView::regionWillChangeAnimated(platform::MapViewBase *, bool animated)
{
    regionWillChange(animated);
}

void KRMapView::regionDidChangeAnimated(platform::MapViewBase *, bool animated)
{
    regionDidChange(animated);
}

void KRMapView::regionWillChange(bool animated)
{
    scaleViewDisplaylink();
    m_scaleDisplayLinkRunning = true;
    // Redraws the scale bar 30 times a second while the region changes. The common run loop mode
    // lets it keep ticking during user interaction.
    scaleViewDisplaylink()->start(1.0 / 30, true, [this] { reloadMapScaleView(); }, platform::RunLoopMode::Common);
    if (m_delegate)
        m_delegate->regionWillChangeAnimated(this, animated);
}

void KRMapView::regionDidChange(bool animated)
{
    if (m_scaleDisplayLink)
        m_scaleDisplayLink->invalidate();
    m_scaleDisplayLinkRunning = false;
    // The inner map has already run its clustering pass for the settled camera.
    const double level = zoomLevel();
    // The label appears only when the level differs from the last one shown, so plain panning does
    // not bring it up. The signal and notification below are sent either way.
    if (level != m_lastShownZoomLevel) {
        m_lastShownZoomLevel = level;
        showZoomLevel(level);
    }
    if (m_delegate)
        m_delegate->regionDidChangeAnimated(this, animated);
    emit zoomLevelChanged();
    platform::NotificationCenter::defaultCenter().post(kMapViewRegionChangedNotification);
    refreshRadar();
    // The repeating refresh has been stopped by now, so this last call makes the bar match the
    // settled region.
    reloadMapScaleView();
}

void KRMapView::setZoomLevelLabel(QLabel *label)
{
    m_zoomLevelLabel = label;
}

void KRMapView::showZoomLevel(double level)
{
    // A hide left over from an earlier call would cut the new text short. With levels shown at 0
    // and 0.6 seconds, the old hide would strike at 1.0; cancelling it leaves the label up until
    // 1.6.
    if (m_hideZoomLabel)
        platform::RunLoop::main().cancel(m_hideZoomLabel);
    m_hideZoomLabel = 0;
    if (!m_zoomLevelLabel)
        return;
    // The bytes are held in a variable because asprintf reads them through a raw pointer. A
    // translation must keep exactly one integer placeholder, and the level is cut to a whole
    // number, so 14.9 shows as 14.
    const QByteArray format = KRLocalizedString(QStringLiteral("%d级")).toUtf8();
    m_zoomLevelLabel->setText(QString::asprintf(format.constData(), int(level)));
    if (m_zoomLevelLabel->parentWidget() != this)
        m_zoomLevelLabel->setParent(this);
    m_zoomLevelLabel->setWindowOpacity(1);
    // Needed after the change of parent above, since Qt hides a widget when it is given a new
    // parent.
    m_zoomLevelLabel->show();
    m_zoomLevelLabel->raise();
    m_hideZoomLabel = platform::RunLoop::main().schedule(1.0, [this] {
        // Cleared first, so that a later showZoomLevel does not try to cancel a task that has
        // already run.
        m_hideZoomLabel = 0;
        hideZoomLevelLabel();
    }, platform::RunLoopMode::Default, this);
}

void KRMapView::hideZoomLevelLabel()
{
    if (m_zoomLevelLabel)
        m_zoomLevelLabel->hide();
}

// ---- tool columns ---------------------------------------------------------------------------

void KRMapView::setToolItemsMapView(const QList<QWidget *> &items, KRMapView *map)
{
    for (QWidget *item : items)
        if (auto *tool = qobject_cast<KRMapViewToolItem *>(item))
            tool->setMapView(map);
}

namespace {

// Items that leave a column stop reporting to the map; the new ones start. The items belong to
// the screens that made them, so one deleted while still in a column leaves it at once.
void replaceToolItems(KRMapView *map, QList<QWidget *> &column, const QList<QWidget *> &items)
{
    for (QWidget *item : std::as_const(column)) {
        // Items present in both lists are passed over here, so they are not hidden and shown
        // again.
        if (!item || items.contains(item))
            continue;
        QObject::disconnect(item, &QObject::destroyed, map, nullptr);
        // The filter comes off before the item is hidden below; otherwise that hide would set off
        // a layout of the old column.
        item->removeEventFilter(map);
        if (auto *tool = qobject_cast<KRMapViewToolItem *>(item))
            tool->setMapView(nullptr);
        // Hidden rather than unparented: a parentless widget shown later would be a window.
        item->hide();
    }
    column = items;
    for (QWidget *item : items) {
        // An item that stays in the column is already connected, so the old connection is dropped
        // first to avoid a second one. Installing the same event filter again needs no such care,
        // as Qt keeps just one.
        QObject::disconnect(item, &QObject::destroyed, map, nullptr);
        QObject::connect(item, &QObject::destroyed, map, [&column, item] { column.removeAll(item); });
        item->installEventFilter(map);
        if (auto *tool = qobject_cast<KRMapViewToolItem *>(item))
            tool->setMapView(map);
    }
}

} // namespace

void KRMapView::setLeftToolItems(const QList<QWidget *> &items)
{
    replaceToolItems(this, m_leftToolItems, items);
    layoutLeftItems();
}

void KRMapView::setRightToolItems(const QList<QWidget *> &items)
{
    replaceToolItems(this, m_rightToolItems, items);
    layoutRightItems();
}

void KRMapView::layoutLeftItems()
{
    layoutColumn(m_leftToolItems, true);
}

void KRMapView::layoutRightItems()
{
    layoutColumn(m_rightToolItems, false);
}

// Stacks the items from top to bottom so that the last one ends at the bottom margin, with gaps of
// 10. Explicitly hidden items take no space.
void KRMapView::layoutColumn(const QList<QWidget *> &items, bool left)
{
    if (items.isEmpty() || m_isAppearance)
        return;
    // Showing an item below sends an event back to eventFilter, which would start another layout
    // in the middle of this one. The flag blocks that.
    m_layingOutTools = true;
    double stack = 0;
    for (const QWidget *item : items)
        if (item && !isExplicitlyHidden(item))
            stack += item->height() + 10;
    // The stack counts one gap too many, hence the -10. At height 600 with a bottom margin of 20,
    // two items 40 high give a stack of 100 and a start of 490; they sit at 490 and 540 and end at
    // 580.
    double y = height() - (stack - 10 + m_mapToolsMargin.bottom);
    for (QWidget *item : items) {
        if (!item || isExplicitlyHidden(item))
            continue;
        // Right-hand items are lined up by their right edges, so their widths may differ.
        const double x = left ? m_mapToolsMargin.left : width() - m_mapToolsMargin.right - item->width();
        if (item->parentWidget() != this)
            item->setParent(this);
        // A child made after the map was shown stays hidden until shown; a column item is shown.
        if (!item->isVisible() && isVisible())
            item->show();
        item->setGeometry(int(std::lround(x)), int(std::lround(y)), item->width(), item->height());
        item->raise();
        y += item->height() + 10;
    }
    m_layingOutTools = false;
}

void KRMapView::setMapToolsMargin(const platform::EdgeInsets &margin)
{
    m_mapToolsMargin = margin;
    layoutLeftItems();
    layoutRightItems();
}

bool KRMapView::eventFilter(QObject *watched, QEvent *event)
{
    // Showing or hiding a single item lays out its column again, closing or opening the gap.
    if (!m_layingOutTools && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        auto *item = qobject_cast<QWidget *>(watched);
        if (item && m_leftToolItems.contains(item))
            layoutLeftItems();
        else if (item && m_rightToolItems.contains(item))
            layoutRightItems();
    }
    // The event is only observed here and goes on to the base class, so the item still handles it.
    return QWidget::eventFilter(watched, event);
}
