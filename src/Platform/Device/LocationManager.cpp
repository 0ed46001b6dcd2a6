/*
 * Passes fixes, headings and errors from a positioning source to a delegate, subject to a
 * simulated permission shared by the managers. The source is created on the first start, or given
 * through setSource, and its signals lead to the receive methods, which check the permission and
 * filter before calling the delegate. Without a compass, headings are derived from the delivered
 * fixes. Permission changes are stored under a mutex and then announced to the live managers.
 */
#include "Platform/Device/LocationManager.h"

#include "Platform/Device/PositioningLocationSource.h"
#include "Platform/Foundation/Shared.h"

#include <QGeoPositionInfoSource>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

Q_LOGGING_CATEGORY(lcLocation, "pendari.platform.location")

namespace platform {

namespace {
// The simulated permission and the live managers that hear of its changes.
struct LocationPermissionState
{
    // Guards the fields below. It is not recursive, so delegates and factories must be called with
    // it released.
    std::mutex mutex;
    AuthorizationStatus status = AuthorizationStatus::AuthorizedAlways;
    bool servicesEnabled = true;
    LocationManager::SourceFactory factory;
    std::vector<QPointer<LocationManager>> managers;
};
LocationPermissionState &permission() { return Shared<LocationPermissionState>::instance(); }

double angleBetween(double a, double b)
{
    // Takes the shorter way round the circle: 350 and 10 differ by 340, which gives 20.
    const double d = std::fmod(std::abs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}
} // namespace

LocationManager::LocationManager(QObject *parent)
    : QObject(parent)
{
    auto &state = permission();
    std::lock_guard lock(state.mutex);
    state.managers.emplace_back(this);
}

LocationManager::~LocationManager()
{
    // A manager may be destroyed after the shared state is gone; there is then no list to leave.
    if (!Shared<LocationPermissionState>::exists())
        return;
    auto &state = permission();
    std::lock_guard lock(state.mutex);
    // Also drops entries whose manager no longer exists.
    std::erase_if(state.managers, [this](const QPointer<LocationManager> &m) { return m.isNull() || m == this; });
}

void LocationManager::setDesiredAccuracy(double metres)
{
    m_desiredAccuracy = metres;
    if (m_source)
        m_source->setDesiredAccuracy(metres);
}

void LocationManager::setSource(std::unique_ptr<LocationSource> source)
{
    // The old source is disconnected before it is stopped, so nothing it emits while stopping
    // reaches this manager.
    if (m_source) {
        m_source->disconnect(this);
        m_source->stopUpdatingLocation();
        m_source->stopUpdatingHeading();
    }
    m_source = std::move(source);
    if (!m_source)
        return;
    connectSource();
    m_source->setDesiredAccuracy(m_desiredAccuracy);
    // The update flags outlive the source, so a replacement takes up whatever was running. With a
    // null source they stay set for the next one.
    if (m_updatingLocation)
        m_source->startUpdatingLocation();
    if (m_updatingHeading && m_source->providesHeading())
        m_source->startUpdatingHeading();
}

void LocationManager::ensureSource()
{
    if (m_source)
        return;
    // The factory is copied so that it runs without the lock and may call the static methods here.
    // One that returns null is not followed by the default source.
    SourceFactory factory;
    {
        auto &state = permission();
        std::lock_guard lock(state.mutex);
        factory = state.factory;
    }
    std::unique_ptr<LocationSource> source = factory ? factory() : PositioningLocationSource::createDefault();
    if (!source) {
        qCWarning(lcLocation) << "no positioning source is available";
        return;
    }
    m_source = std::move(source);
    // Connected before anything is started, so that a first fix or error is not missed.
    connectSource();
    m_source->setDesiredAccuracy(m_desiredAccuracy);
}

void LocationManager::connectSource()
{
    connect(m_source.get(), &LocationSource::locationsUpdated, this, &LocationManager::receiveLocations);
    connect(m_source.get(), &LocationSource::headingUpdated, this, &LocationManager::receiveHeading);
    connect(m_source.get(), &LocationSource::failed, this, &LocationManager::receiveError);
}

void LocationManager::startUpdatingLocation()
{
    ensureSource();
    const bool wasUpdating = m_updatingLocation;
    // Set even when there is no source: the delegate gets an error now, and a later setSource
    // starts the updates.
    m_updatingLocation = true;
    if (m_source && wasUpdating)
        m_source->requestUpdate(); // a second start asks for a fresh fix
    else if (m_source)
        m_source->startUpdatingLocation();
    else
        receiveError({LocationError::LocationUnknown, QStringLiteral("no positioning source")});
}

void LocationManager::stopUpdatingLocation()
{
    m_updatingLocation = false;
    if (m_source)
        m_source->stopUpdatingLocation();
}

void LocationManager::startUpdatingHeading()
{
    ensureSource();
    m_updatingHeading = true;
    // Without a compass nothing is started here; the flag alone makes receiveLocations derive
    // headings, which needs location updates running too.
    if (m_source && m_source->providesHeading())
        m_source->startUpdatingHeading();
}

void LocationManager::stopUpdatingHeading()
{
    m_updatingHeading = false;
    if (m_source && m_source->providesHeading())
        m_source->stopUpdatingHeading();
}

bool LocationManager::mayDeliver() const
{
    const AuthorizationStatus status = authorizationStatus();
    return locationServicesEnabled()
           && (status == AuthorizationStatus::AuthorizedAlways || status == AuthorizationStatus::AuthorizedWhenInUse);
}

void LocationManager::receiveLocations(const LocationList &locations)
{
    // Permission is checked for each delivery, so withdrawing it silences a running source without
    // stopping it.
    if (!m_updatingLocation || !mayDeliver())
        return;
    LocationList passed;
    for (const Location &location : locations) {
        if (!location.coordinate().isValid())
            continue;
        // Compares with the last fix accepted, in this batch or an earlier one, not with the last
        // one received. With a filter of 10 m, fixes at 0, 6 and 12 m along a line pass the first
        // and third: 6 is too near, but 12 is measured from 0.
        const std::optional<Location> &last = passed.isEmpty() ? m_location : std::optional<Location>(passed.last());
        if (last && m_distanceFilter > 0 && location.distanceFromLocation(*last) < m_distanceFilter)
            continue;
        passed.append(location);
    }
    if (passed.isEmpty())
        return;
    // Stored before the delegate is called, and so already current if the delegate reads it.
    m_location = passed.last();
    // The delegate may delete this manager from its callback, so members must not be touched
    // afterwards until this pointer has been checked.
    QPointer<LocationManager> self(this);
    if (m_delegate)
        m_delegate->didUpdateLocations(this, passed);
    if (!self)
        return;
    if (m_updatingHeading && !(m_source && m_source->providesHeading())) {
        for (const Location &location : passed)
            deriveHeading(location);
    }
}

void LocationManager::deriveHeading(const Location &location)
{
    // Standing still, the course is noise.
    if (location.speed() <= 0)
        return;
    const std::optional<Heading> heading = Heading::fromCourse(location);
    if (!heading)
        return;
    // Measured from the last heading delivered, so slow turning adds up until it passes the
    // filter. Headings from a compass go straight to receiveHeading and skip this test.
    if (m_heading && m_headingFilter > 0 && angleBetween(m_heading->trueHeading, heading->trueHeading) < m_headingFilter)
        return;
    receiveHeading(*heading);
}

void LocationManager::receiveHeading(const Heading &heading)
{
    if (!m_updatingHeading || !mayDeliver())
        return;
    m_heading = heading;
    if (m_delegate)
        m_delegate->didUpdateHeading(this, heading);
}

void LocationManager::receiveError(const LocationError &error)
{
    qCWarning(lcLocation) << "location error" << error.code << error.message;
    if (m_delegate)
        m_delegate->didFailWithError(this, error);
}

void LocationManager::authorizationChanged()
{
    // Switched-off location services are reported as Denied, though the stored status stays
    // unchanged and returns when they are switched on again.
    if (m_delegate)
        m_delegate->didChangeAuthorizationStatus(this, locationServicesEnabled() ? authorizationStatus() : AuthorizationStatus::Denied);
}

void LocationManager::requestAlwaysAuthorization() { requestAuthorization(AuthorizationStatus::AuthorizedAlways); }

void LocationManager::requestWhenInUseAuthorization() { requestAuthorization(AuthorizationStatus::AuthorizedWhenInUse); }

void LocationManager::requestAuthorization(AuthorizationStatus wanted)
{
    // Once answered, asking again changes nothing, as on a phone.
    if (authorizationStatus() == AuthorizationStatus::NotDetermined)
        setAuthorizationStatus(wanted);
}

AuthorizationStatus LocationManager::authorizationStatus()
{
    auto &state = permission();
    std::lock_guard lock(state.mutex);
    return state.status;
}

bool LocationManager::locationServicesEnabled()
{
    auto &state = permission();
    std::lock_guard lock(state.mutex);
    return state.servicesEnabled;
}

bool LocationManager::headingAvailable()
{
    // A compass where there is one, the course of the fixes otherwise.
    return true;
}

bool LocationManager::hasLocationSource()
{
    {
        auto &state = permission();
        std::lock_guard lock(state.mutex);
        // An installed factory counts as a source without being tried.
        if (state.factory)
            return true;
    }
    if (!qEnvironmentVariable("PENDARI_NMEA_SOURCE").isEmpty())
        return true;
    QStringList plugins = QGeoPositionInfoSource::availableSources();
    plugins.removeAll(QStringLiteral("nmea")); // reads nothing without a source named
    return !plugins.isEmpty();
}

void LocationManager::setDefaultSourceFactory(SourceFactory factory)
{
    auto &state = permission();
    std::lock_guard lock(state.mutex);
    state.factory = std::move(factory);
}

void LocationManager::setAuthorizationStatus(AuthorizationStatus status)
{
    std::vector<QPointer<LocationManager>> managers;
    {
        auto &state = permission();
        std::lock_guard lock(state.mutex);
        // Setting the same status again notifies nobody.
        if (state.status == status)
            return;
        state.status = status;
        // The list is copied and the lock released before notifying, because authorizationChanged
        // reads the status through the same mutex, and a delegate may create or destroy managers.
        // The QPointer copies turn null for managers destroyed during the loop.
        managers = state.managers;
    }
    for (const auto &manager : managers) {
        if (manager)
            manager->authorizationChanged();
    }
}

void LocationManager::setLocationServicesEnabled(bool enabled)
{
    std::vector<QPointer<LocationManager>> managers;
    {
        auto &state = permission();
        std::lock_guard lock(state.mutex);
        if (state.servicesEnabled == enabled)
            return;
        state.servicesEnabled = enabled;
        // Copied for the same reason as in setAuthorizationStatus: the callbacks take this mutex
        // again.
        managers = state.managers;
    }
    for (const auto &manager : managers) {
        if (manager)
            manager->authorizationChanged();
    }
}

} // namespace platform
