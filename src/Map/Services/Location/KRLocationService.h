#pragma once

#include "Map/Services/Location/SiteInfo.h"
#include "Platform/Device/Location.h"
#include "Platform/Device/LocationManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Shared.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class KRUserLocation;

// Broadcasts of the location service, on the default notification centre; the fixes and
// headings are posted with the service as the object.
inline const QString KRDidUpdateLocationNote = QStringLiteral("KRDidUpdateLocationNote");
struct LocationDidUpdateNote
{
    static const QString &name() { return KRDidUpdateLocationNote; }
    platform::Location location;
    std::optional<platform::Location> previous; // the fix before it, when there was one
};
inline const QString KRDidUpdateHeadingNote = QStringLiteral("KRDidUpdateHeadingNote");
struct HeadingDidUpdateNote
{
    static const QString &name() { return KRDidUpdateHeadingNote; }
    platform::Heading heading;
};
inline const QString kKRDidLocationServiceStatuChangedNote = QStringLiteral("kKRDidLocationServiceStatuChangedNote");
inline const QString kKRUserLocationMovingStatusChangedNotification =
    QStringLiteral("kKRUserLocationMovingStatusChangedNotification");
inline const QString KRDidUpdateDistricNote = QStringLiteral("KRDidUpdateDistricNote");

// Whether location can be used; 0, 1 and 4 count as usable.
enum KRLocationStatus : quint32 {
    KRLocationStatusLocated = 0,
    KRLocationStatusLocating = 1,
    KRLocationStatusServicesOff = 2,
    KRLocationStatusNotAllowed = 3,
    KRLocationStatusFailed = 4,
};

// Told of every accepted fix and heading, besides the notifications.
class KRLocationServiceDelegate
{
public:
    virtual ~KRLocationServiceDelegate() = default;
    virtual void didUpdateUserLocation(KRUserLocation *userLocation) {}
    virtual void didUpdateUserHeading(KRUserLocation *userLocation) {}
};

// Province, city and county of the run's first fix.
struct KRLocationDistrict
{
    QString province;
    QString city;
    QString county;
    friend bool operator==(const KRLocationDistrict &, const KRLocationDistrict &) = default;
};

// The warning shown when location cannot be used. Button 1, when there are two, opens the
// system settings the action names.
struct KRLocationServiceWarning
{
    enum SettingsAction { NoAction = 0, OpenPrefsRoot = 1, OpenLocationSettings = 2 };
    QString title;
    QString message;
    QStringList buttons;
    SettingsAction settingsAction = NoAction;
};

// Shows and dismisses the warning alert; the application installs one that uses its alerts.
class KRLocationServiceAlertPresenter
{
public:
    virtual ~KRLocationServiceAlertPresenter() = default;
    // The alert on screen, watched weakly: the service asks again once it is gone.
    virtual QObject *showAlert(const KRLocationServiceWarning &warning) = 0;
    virtual void dismissAlert(QObject *alert) = 0;
};

// The process-wide source of the device's position and heading: filters fixes, keeps the
// user location, decides whether the user moves, tracks whether location may be used, keeps
// the last fix on disk and broadcasts fixes and headings. Main thread only.
class KRLocationService : public QObject, public platform::LocationManagerDelegate
{
    Q_OBJECT
public:
    static KRLocationService &sharedService();
    ~KRLocationService() override;

    void initParameters();
    // 0: best accuracy, 10 m distance filter; anything else: kilometre accuracy, 100 m.
    void switchLocatingAccuracy(int mode);
    void startUserLocationService();
    void stopUserLocationService();
    void refreshLocation();
    bool isRunning() const { return m_running; }

    // Plays a GPX or NMEA file as the position source from now on, speedFactor times faster
    // than recorded; false with a reason when the file holds no fix.
    bool startReplay(const QString &path, double speedFactor = 1.0, QString *error = nullptr);

    bool makeSureLocationServiceCanUseWithWarning(bool warn, const QString &message = {});

    quint32 status() const { return m_status; }
    void setStatus(quint32 status);

    KRUserLocation *userLocation();
    std::optional<platform::Location> latestUserLocation() const;
    bool saveLocation(const platform::Location &location);
    QString lastLocationPath() const { return m_lastLocationPath; }

    // Feeds one fix into the accepted path as if the device had delivered it, unfiltered.
    void refrashFakeLocation(const platform::Location &location);

    std::optional<KRLocationDistrict> district() const { return m_district; }
    void setDistrict(const std::optional<KRLocationDistrict> &district) { m_district = district; }

    KRLocationServiceDelegate *delegate() const { return m_delegate; }
    void setDelegate(KRLocationServiceDelegate *delegate) { m_delegate = delegate; }

    QObject *locationServiceAlert() const { return m_locationServiceAlert.data(); }
    void setLocationServiceAlert(QObject *alert) { m_locationServiceAlert = alert; }
    void setAlertPresenter(std::shared_ptr<KRLocationServiceAlertPresenter> presenter) { m_alertPresenter = std::move(presenter); }
    bool hasAlertPresenter() const { return m_alertPresenter != nullptr; }
    bool hasReachabilityCheck() const { return bool(m_reachable); }
    bool hasReverseGeoCoder() const { return bool(m_geoCoder); }
    // Whether the network can be reached; the default asks Qt's network information.
    void setReachabilityCheck(std::function<bool()> check) { m_reachable = std::move(check); }

    // The district lookup: asked with the first fix's coordinate, it answers through
    // onGetReverseGeoCodeResult. The search subsystem installs its reverse geocoder here.
    void setReverseGeoCoder(std::function<void(const platform::LocationCoordinate2D &)> geoCoder) { m_geoCoder = std::move(geoCoder); }
    void onGetReverseGeoCodeResult(const std::optional<KRLocationDistrict> &addressDetail, const QString &error);

    // The place of a point for the user location's post places: answered once, on the main
    // thread, with the place or an error text. The search subsystem installs it.
    using PlaceMarkAnswer = std::function<void(const std::optional<KRPlaceMark> &place, const QString &error)>;
    using PlaceMarkGeocoder = std::function<void(const platform::LocationCoordinate2D &, PlaceMarkAnswer)>;
    PlaceMarkGeocoder placeMarkGeocoder() const { return m_placeMarkGeocoder; }
    void setPlaceMarkGeocoder(PlaceMarkGeocoder geocoder) { m_placeMarkGeocoder = std::move(geocoder); }

    platform::LocationManager &locationManager() { return *m_locationManager; }
    std::optional<platform::Location> latestLocation() const { return m_latestLocation; }
    std::optional<platform::Heading> latestHeading() const { return m_latestHeading; }

    // Location-manager delegate answers.
    void didUpdateLocations(platform::LocationManager *manager, const platform::LocationList &locations) override;
    void didUpdateHeading(platform::LocationManager *manager, const platform::Heading &heading) override;
    void didFailWithError(platform::LocationManager *manager, const platform::LocationError &error) override;
    void didChangeAuthorizationStatus(platform::LocationManager *manager, platform::AuthorizationStatus status) override;

private:
    KRLocationService();
    friend class platform::Shared<KRLocationService>;

    void acceptLocations(const platform::LocationList &locations);
    void updateCurrentLocation(const std::optional<platform::Location> &location);
    void updateMovingState();
    void cancelMovingMode();
    void changeToStaticStatus();
    void lookUpDistrictIfNeeded();
    std::optional<KRLocationServiceWarning> warningFor(const QString &message) const;

    std::unique_ptr<platform::LocationManager> m_locationManager;
    std::optional<platform::Location> m_latestLocation;
    std::optional<platform::Heading> m_latestHeading;
    KRUserLocation *m_userLocation = nullptr;
    quint32 m_status = KRLocationStatusLocating;
    bool m_running = false;
    QString m_lastLocationPath;

    std::optional<KRLocationDistrict> m_district;
    bool m_districtLookupInProgress = false;
    std::function<void(const platform::LocationCoordinate2D &)> m_geoCoder;
    PlaceMarkGeocoder m_placeMarkGeocoder;

    KRLocationServiceDelegate *m_delegate = nullptr;
    QPointer<QObject> m_locationServiceAlert;
    std::shared_ptr<KRLocationServiceAlertPresenter> m_alertPresenter;
    std::function<bool()> m_reachable;

    platform::PerformId m_movingModeEnd = 0;
    platform::PerformId m_staticChange = 0;
};
