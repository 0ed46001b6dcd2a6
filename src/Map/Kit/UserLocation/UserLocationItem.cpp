/*
 * Brings the map to the user's position and, on a further tap, makes it follow the user with
 * heading. A tap without a known position starts a spinner and a timeout; the next location note
 * or the timeout ends that wait. A tap with a position centres the map and sets
 * m_canStartFollowing, which turns the following taps into a follow toggle. While that flag is
 * set, a watcher listens for gestures on the map, and the first one clears the flag again. The
 * icon is derived from the map's tracking mode, the flag and whether the user is moving.
 */
#include "Map/Kit/UserLocation/UserLocationItem.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Controls/Icons/Icons.h"
#include "Map/Kit/View/KRMapView.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/TouchDispatcher.h"

#include <QApplication>
#include <QIcon>
#include <QInputEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPushButton>
#include <QTouchEvent>

#include <cmath>

namespace {

// No position: (0, 0), or the invalid coordinate the map gives before the first fix.
bool isZero(const platform::LocationCoordinate2D &coordinate)
{
    return !coordinate.isValid() || (coordinate.latitude == 0 && coordinate.longitude == 0);
}

// Walks up the parents from the object to the map. The walk ends at a window, so a dialog whose
// parent lies in the map does not count as part of it; the map is compared first, so it is found
// even when it is a window itself.
bool isInside(const QObject *object, const QWidget *map)
{
    for (const QObject *o = object; o; o = o->parent()) {
        if (o == map)
            return true;
        if (o->isWidgetType() && static_cast<const QWidget *>(o)->isWindow())
            return false;
    }
    return false;
}

} // namespace

// Watches the map's own touches without taking any of them: the map keeps panning, pinching
// and zooming as always while the item hears that a double tap, a pan or a pinch began. The
// map's recognizers claim touches for themselves, so a second recognizer on the map would
// steal them; an application-wide event filter that never consumes cannot.
class UserLocationItem::MapGestureWatcher : public QObject
{
public:
    // The item is the watcher's parent, so a watcher still in place is destroyed along with it.
    MapGestureWatcher(UserLocationItem *item, QWidget *map) : QObject(item), m_item(item), m_map(map)
    {
        qApp->installEventFilter(this);
    }
    ~MapGestureWatcher() override { qApp->removeEventFilter(this); }

    QWidget *map() const { return m_map; }
    // Ends the watch at once; the watcher itself goes later, since this may run inside its
    // own event filter.
    void stop()
    {
        // With the item cleared, both eventFilter and report do nothing more, even if this call
        // came from the middle of handling an event.
        m_item = nullptr;
        qApp->removeEventFilter(this);
        deleteLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sits on the application and sees the events of every object in its thread, so
        // those outside the map are dropped here.
        if (!m_item || !m_map || !isInside(watched, m_map))
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            pressed(static_cast<QMouseEvent *>(event));
            break;
        case QEvent::MouseMove: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // One press reports at most one pan, and only after the pointer has gone further than
            // the slop from where it was pressed; smaller shakes remain a tap.
            if (m_pressed && !m_panReported && (mouse->buttons() & Qt::LeftButton)) {
                const QPointF delta = mouse->globalPosition() - m_pressPoint;
                if (std::hypot(delta.x(), delta.y()) > platform::TouchDispatcher::kSlop) {
                    m_panReported = true;
                    report(MapGesture::PanBegan);
                }
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            m_pressed = false;
            break;
        case QEvent::MouseButtonDblClick:
            // An unaccepted double click is passed on to the parent widget and comes by here again
            // with the same timestamp, so the stamp keeps it from counting twice.
            if (static_cast<QMouseEvent *>(event)->timestamp() != m_lastDoubleTap) {
                m_lastDoubleTap = static_cast<QMouseEvent *>(event)->timestamp();
                report(MapGesture::DoubleTap);
            }
            break;
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
            // A single finger is no pinch; two or more points on the screen are.
            if (static_cast<QTouchEvent *>(event)->pointCount() >= 2)
                report(MapGesture::PinchBegan);
            break;
        case QEvent::NativeGesture:
            if (static_cast<QNativeGestureEvent *>(event)->gestureType() == Qt::ZoomNativeGesture)
                report(MapGesture::PinchBegan);
            break;
        case QEvent::Wheel:
            // The wheel is the desktop's pinch: it zooms the map about the pointer.
            report(MapGesture::PinchBegan);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void pressed(const QMouseEvent *mouse)
    {
        // A press travels up from a child to the map; count it once.
        if (mouse->timestamp() == m_pressStamp && m_pressed)
            return;
        m_pressStamp = mouse->timestamp();
        const double now = platform::Clock::currentTime();
        const QPointF at = mouse->globalPosition();
        const QPointF fromLast = at - m_lastTapPoint;
        // The map counts double taps the same way.
        const bool second = now - m_lastTapTime <= platform::TapGestureRecognizer::multiTapInterval()
                            && std::hypot(fromLast.x(), fromLast.y()) <= platform::TapGestureRecognizer::kMultiTapDistance;
        m_pressed = true;
        m_panReported = false;
        m_pressPoint = at;
        m_lastTapPoint = at;
        // A completed pair leaves -1 instead of its time, so a third quick press is not measured
        // against the second.
        m_lastTapTime = second ? -1 : now;
        if (second)
            report(MapGesture::DoubleTap);
    }

    void report(MapGesture gesture)
    {
        if (m_item)
            m_item->panHandler(gesture);
    }

    // Guarded pointers, since the map may be destroyed while the filter is still installed;
    // eventFilter checks both before it does anything.
    QPointer<UserLocationItem> m_item;
    QPointer<QWidget> m_map;
    bool m_pressed = false;
    bool m_panReported = false;
    QPointF m_pressPoint;
    quint64 m_pressStamp = 0;
    quint64 m_lastDoubleTap = 0;
    double m_lastTapTime = -1;
    QPointF m_lastTapPoint;
};

UserLocationItem::UserLocationItem(QWidget *parent) : KRMapViewToolItem(parent)
{
    resize(int(kSide), int(kSide));
    auto *button = new QPushButton(this);
    button->setFlat(true);
    // The glyph lies on a white plate, as the map's other tool buttons.
    button->setStyleSheet(QStringLiteral("QPushButton { border: 0.5px solid %1; border-radius: 3px; background: white; }")
                              .arg(Palette::css(PaletteRole::Divider)));
    setButton(button);

    auto *spinner = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::Gray);
    // The spinner shows only while a wait for a position runs, and its animating state serves as
    // the mark of that wait.
    spinner->setHidesWhenStopped(true);
    setSpinView(spinner);
    spinner->move((width() - spinner->width()) / 2, (height() - spinner->height()) / 2);
    spinner->raise();

    platform::NotificationCenter::defaultCenter().observe<LocationDidUpdateNote>(
        this, &KRLocationService::sharedService(), [this](const LocationDidUpdateNote &) { locationChangedHandler(); });
    updateButtonIcon();
}

// Ends what could still call back into the item: the pending timeout, the moving status observer
// and the map connection.
UserLocationItem::~UserLocationItem()
{
    if (m_failure)
        platform::RunLoop::main().cancel(m_failure);
    if (m_movingToken)
        platform::NotificationCenter::defaultCenter().removeObserver(m_movingToken);
    disconnect(m_trackingConnection);
}

// The item owns its button: the former one is deleted and the new one becomes a child with the
// item's size and click handler. A null button leaves the item without one.
void UserLocationItem::setButton(QPushButton *button)
{
    if (button == m_button)
        return;
    delete m_button;
    m_button = button;
    if (!m_button)
        return;
    m_button->setParent(this);
    m_button->setGeometry(0, 0, int(kSide), int(kSide));
    m_button->setIconSize(QSize(kIconSide, kIconSide));
    m_button->show();
    connect(m_button, &QPushButton::clicked, this, &UserLocationItem::gotoUserLocation);
    // updateButtonIcon skips a name it has already set, so without this the new button would stay
    // without an icon.
    m_iconName.clear();
    updateButtonIcon();
}

// Takes down the connection, watcher and observer of the former map before the base class stores
// the new one, then sets them up again. Passing null only takes them down. m_canStartFollowing is
// kept across the change, so the new map is watched at once if it was set.
void UserLocationItem::setMapView(KRMapView *map)
{
    if (map == mapView())
        return;
    disconnect(m_trackingConnection);
    setGesturesEnabled(false);
    if (m_movingToken) {
        platform::NotificationCenter::defaultCenter().removeObserver(m_movingToken);
        // Zero marks that no observer is registered, which the destructor relies on as well.
        m_movingToken = 0;
    }
    KRMapViewToolItem::setMapView(map);
    if (!map) {
        updateButtonIcon();
        return;
    }
    // The map has no note of its tracking mode; its camera moves whenever the mode does.
    if (platform::MapViewBase *inner = map->baseMapView())
        m_trackingConnection = connect(inner, &platform::MapViewBase::regionChanged, this,
                                       &UserLocationItem::updateButtonIcon);
    m_movingToken = platform::NotificationCenter::defaultCenter().addObserver(
        this, kKRUserLocationMovingStatusChangedNotification, KRLocationService::sharedService().userLocation(),
        [this](const platform::Notification &note) { movingStatusChangedHandler(note); });
    setGesturesEnabled(m_canStartFollowing);
    updateButtonIcon();
}

// Keeps at most one watcher, aimed at the inner map view if there is one and otherwise at the map
// itself. Without a map, enabling has no effect.
void UserLocationItem::setGesturesEnabled(bool enabled)
{
    m_gesturesEnabled = enabled && mapView();
    QWidget *target = nullptr;
    if (m_gesturesEnabled)
        target = mapView()->baseMapView() ? static_cast<QWidget *>(mapView()->baseMapView())
                                          : static_cast<QWidget *>(mapView());
    // A watcher already on the right widget is kept, along with its record of the current press.
    if (m_watcher && m_watcher->map() == target)
        return;
    if (m_watcher) {
        // Stopped rather than deleted, as this may be running inside the watcher's own event
        // filter by way of panHandler.
        m_watcher->stop();
        m_watcher = nullptr;
    }
    if (target)
        m_watcher = new MapGestureWatcher(this, target);
}

// Taps in a row with a known position: the first centres the map, the second starts following with
// heading, the third ends it. After a drag on the map the next tap centres again.
void UserLocationItem::gotoUserLocation()
{
    KRLocationService &service = KRLocationService::sharedService();
    // A fresh position is asked for on every tap, even without a map.
    service.refreshLocation();
    KRMapView *map = mapView();
    if (!map)
        return;
    if (m_canStartFollowing) {
        map->setUserTrackingMode(map->userTrackingMode() == KRMapView::TrackingFollowWithHeading
                                     ? KRMapView::TrackingNone
                                     : KRMapView::TrackingFollowWithHeading);
        updateButtonIcon();
        return;
    }
    const platform::LocationCoordinate2D user = map->userLocationForCurrentMapType();
    if (isZero(user)) {
        if (service.makeSureLocationServiceCanUseWithWarning(false))
            return;
        // Further taps during a wait neither restart the spinner nor schedule a second timeout.
        if (spinView() && !spinView()->isAnimating()) {
            spinView()->startAnimating();
            m_failure = platform::RunLoop::main().schedule(kLocateTimeout, [this] {
                // The timeout has fired, so its token is cleared first and stopSpinning has
                // nothing to cancel.
                m_failure = 0;
                getLocationFailed();
            }, platform::RunLoopMode::Default, this);
        }
        return;
    }
    // Ends a wait left from an earlier tap, so that its timeout cannot report a failure after the
    // map has been centred.
    stopSpinning();
    centreMap(user);
    m_canStartFollowing = true;
    setGesturesEnabled(true);
    updateButtonIcon();
}

// Location notes matter only during a wait; at other times they leave the map where it is. Success
// centres the map but does not set m_canStartFollowing, so the next tap centres once more before
// following can begin.
void UserLocationItem::locationChangedHandler()
{
    if (!spinView() || !spinView()->isAnimating())
        return;
    if (m_failure) {
        platform::RunLoop::main().cancel(m_failure);
        m_failure = 0;
    }
    KRMapView *map = mapView();
    const platform::LocationCoordinate2D user = map ? map->userLocationForCurrentMapType()
                                                    : platform::LocationCoordinate2D{};
    // A note that still brings no usable position ends the wait as failed at once, without waiting
    // for the timeout.
    if (isZero(user)) {
        getLocationFailed();
        return;
    }
    stopSpinning();
    centreMap(user);
}

void UserLocationItem::movingStatusChangedHandler(const platform::Notification &)
{
    updateButtonIcon();
}

// Reached from the timeout and from a note without a position. The message needs a map to show on;
// the spinner stops either way.
void UserLocationItem::getLocationFailed()
{
    if (KRMapView *map = mapView())
        ViewProgress::showMessage(map, KRLocalizedString(QStringLiteral("无法获取当前位置")), 2.0);
    stopSpinning();
}

void UserLocationItem::panHandler(MapGesture)
{
    // Every gesture the watcher reports has just begun: a double tap, a pan or a pinch.
    resetUserLocationButton();
}

// Goes back to the state in which a tap centres the map. The watcher is dropped too, as there is
// nothing to reset until the next such tap. The map's tracking mode is not touched here.
void UserLocationItem::resetUserLocationButton()
{
    m_canStartFollowing = false;
    setGesturesEnabled(false);
    updateButtonIcon();
}

void UserLocationItem::updateButtonIcon()
{
    const KRMapView *map = mapView();
    const KRUserLocation *user = KRLocationService::sharedService().userLocation();
    const bool moving = user && user->isMoving();
    QString name;
    // The tracking mode goes before the flag: while the map follows, the follow icon shows
    // whatever the flag says. With no following, the flag set and the user moving, the name is
    // icon-notfollow-move.
    if (map && map->userTrackingMode() == KRMapView::TrackingFollowWithHeading)
        name = moving ? QStringLiteral("icon-follow-move") : QStringLiteral("icon-follow-static");
    else if (m_canStartFollowing)
        name = moving ? QStringLiteral("icon-notfollow-move") : QStringLiteral("icon-notfollow-static");
    else
        name = kIdleIcon;
    // This runs on each region change of the map, so an unchanged name returns before a picture is
    // loaded.
    if (name == m_iconName || !m_button)
        return;
    m_iconName = name;
    m_button->setIcon(QIcon(QPixmap::fromImage(Icons::imageForName(name, kIconSide))));
}

// Cancels the timeout along with the spinner, so no failure message comes after the wait is over.
void UserLocationItem::stopSpinning()
{
    if (m_failure) {
        platform::RunLoop::main().cancel(m_failure);
        m_failure = 0;
    }
    if (spinView())
        spinView()->stopAnimating();
}

void UserLocationItem::centreMap(const platform::LocationCoordinate2D &coordinate)
{
    if (KRMapView *map = mapView())
        map->setCenterCoordinate(coordinate, false);
}
