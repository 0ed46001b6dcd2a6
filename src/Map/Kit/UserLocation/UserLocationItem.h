#pragma once

#include "Map/Screens/ToolItems/KRMapViewToolItem.h"
#include "Platform/Device/Location.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"

#include <QPointer>
#include <QString>

class QPushButton;

// The locate-me button of a map's tool column. The first tap centres the map on the user;
// further taps switch following with heading on and off; panning, pinching or double-tapping
// the map leaves the centred state. Without a position it spins until a fix arrives or ten
// seconds pass.
class UserLocationItem : public KRMapViewToolItem
{
    Q_OBJECT
public:
    static constexpr double kSide = 35;
    static constexpr int kIconSide = 24;
    static constexpr double kLocateTimeout = 10;
    static inline const QString kIdleIcon = QStringLiteral("map_location.png");

    explicit UserLocationItem(QWidget *parent = nullptr);
    ~UserLocationItem() override;

    void setMapView(KRMapView *mapView) override;

    // The button's action.
    void gotoUserLocation();
    void locationChangedHandler();
    void movingStatusChangedHandler(const platform::Notification &notification);
    void updateButtonIcon();
    void resetUserLocationButton();
    // A touch on the map: a double tap, or a pan or pinch that has just begun, leaves the
    // centred state.
    enum class MapGesture { DoubleTap, PanBegan, PinchBegan };
    void panHandler(MapGesture gesture);
    void getLocationFailed();
    // The map's own touches are never held up by the item's watching.
    static bool shouldRecognizeSimultaneously() { return true; }

    QPushButton *button() const { return m_button; }
    void setButton(QPushButton *button);
    bool canStartFollowing() const { return m_canStartFollowing; }
    // The name of the icon shown now.
    QString buttonIconName() const { return m_iconName; }
    // Whether the map's pans, pinches and double taps are being watched (only while centred).
    bool gesturesEnabled() const { return m_gesturesEnabled; }

private:
    class MapGestureWatcher;

    void setGesturesEnabled(bool enabled);
    void stopSpinning();
    void centreMap(const platform::LocationCoordinate2D &coordinate);

    QPushButton *m_button = nullptr;
    bool m_canStartFollowing = false;
    bool m_gesturesEnabled = false;
    QString m_iconName;
    platform::PerformId m_failure = 0;
    MapGestureWatcher *m_watcher = nullptr;
    platform::ObserverToken m_movingToken = 0;
    QMetaObject::Connection m_trackingConnection;
};
