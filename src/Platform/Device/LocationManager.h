#pragma once

#include "Platform/Device/Location.h"
#include "Platform/Device/LocationSource.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

class LocationManager;

enum class AuthorizationStatus {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    AuthorizedAlways = 3,
    AuthorizedWhenInUse = 4,
};

enum class ActivityType { Other = 1, AutomotiveNavigation = 2, Fitness = 3, OtherNavigation = 4 };

// Accuracy modes, in metres.
inline constexpr double kLocationAccuracyBest = -1;
inline constexpr double kLocationAccuracyKilometer = 1000;
inline constexpr double kDistanceFilterNone = -1;

// Told of what a LocationManager learns, on the main thread.
class LocationManagerDelegate
{
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void didUpdateLocations(LocationManager *manager, const LocationList &locations) {}
    virtual void didUpdateHeading(LocationManager *manager, const Heading &heading) {}
    virtual void didFailWithError(LocationManager *manager, const LocationError &error) {}
    virtual void didChangeAuthorizationStatus(LocationManager *manager, AuthorizationStatus status) {}
};

// Fixes and headings from a LocationSource, thinned by the distance filter and gated by the
// permission state. The permission state is simulated and process-wide: authorised by
// default, changed by tests (or a future permission prompt) through the static setters.
class LocationManager : public QObject
{
    Q_OBJECT
public:
    using SourceFactory = std::function<std::unique_ptr<LocationSource>()>;

    explicit LocationManager(QObject *parent = nullptr);
    ~LocationManager() override;

    void setDelegate(LocationManagerDelegate *delegate) { m_delegate = delegate; }
    LocationManagerDelegate *delegate() const { return m_delegate; }

    double desiredAccuracy() const { return m_desiredAccuracy; }
    void setDesiredAccuracy(double metres);
    // Metres a fix must move from the last delivered one; kDistanceFilterNone delivers all.
    double distanceFilter() const { return m_distanceFilter; }
    void setDistanceFilter(double metres) { m_distanceFilter = metres; }
    // Degrees a derived heading must turn before it is delivered again.
    double headingFilter() const { return m_headingFilter; }
    void setHeadingFilter(double degrees) { m_headingFilter = degrees; }
    bool pausesLocationUpdatesAutomatically() const { return m_pauses; }
    void setPausesLocationUpdatesAutomatically(bool pauses) { m_pauses = pauses; }
    ActivityType activityType() const { return m_activityType; }
    void setActivityType(ActivityType type) { m_activityType = type; }
    bool allowsBackgroundLocationUpdates() const { return m_background; }
    void setAllowsBackgroundLocationUpdates(bool allows) { m_background = allows; }

    // The last fix delivered and the last heading delivered.
    std::optional<Location> location() const { return m_location; }
    std::optional<Heading> heading() const { return m_heading; }

    void startUpdatingLocation();
    void stopUpdatingLocation();
    void startUpdatingHeading();
    void stopUpdatingHeading();
    bool isUpdatingLocation() const { return m_updatingLocation; }
    bool isUpdatingHeading() const { return m_updatingHeading; }

    // The simulated prompt: an undetermined permission becomes the one asked for.
    void requestAlwaysAuthorization();
    void requestWhenInUseAuthorization();

    // The source; a manager without one makes the default source when updates start.
    void setSource(std::unique_ptr<LocationSource> source);
    LocationSource *source() const { return m_source.get(); }

    static AuthorizationStatus authorizationStatus();
    static bool locationServicesEnabled();
    static bool headingAvailable();
    // Whether fixes can come from anywhere here: an installed source, an NMEA source named
    // by PENDARI_NMEA_SOURCE, or a positioning plugin that needs no parameters.
    static bool hasLocationSource();
    // Every live manager's delegate hears of a change.
    static void setAuthorizationStatus(AuthorizationStatus status);
    static void setLocationServicesEnabled(bool enabled);
    // Makes the source of managers that have none; the default is Qt Positioning.
    static void setDefaultSourceFactory(SourceFactory factory);

private:
    void ensureSource();
    void connectSource();
    bool mayDeliver() const;
    void receiveLocations(const LocationList &locations);
    void receiveHeading(const Heading &heading);
    void receiveError(const LocationError &error);
    void deriveHeading(const Location &location);
    void authorizationChanged();
    static void requestAuthorization(AuthorizationStatus wanted);

    LocationManagerDelegate *m_delegate = nullptr;
    std::unique_ptr<LocationSource> m_source;
    double m_desiredAccuracy = kLocationAccuracyBest;
    double m_distanceFilter = kDistanceFilterNone;
    double m_headingFilter = 1;
    bool m_pauses = true;
    ActivityType m_activityType = ActivityType::Other;
    bool m_background = false;
    bool m_updatingLocation = false;
    bool m_updatingHeading = false;
    std::optional<Location> m_location;
    std::optional<Heading> m_heading;
};

} // namespace platform
