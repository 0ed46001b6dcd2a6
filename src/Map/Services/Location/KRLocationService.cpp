/*
 * Filters device fixes, spreads them and decides when to warn that location cannot be used. A fix
 * enters through didUpdateLocations, which filters it, or refrashFakeLocation, which does not;
 * acceptLocations then marks the status located, passes each fix to the user location, delegate,
 * notification centre and disk, judges movement and asks for the district. Status changes after
 * start-up go through setStatus, which can raise or dismiss the alert. The moving state ends by
 * delayed calls that new movement restarts. Nearly everything needs the location manager, so the
 * constructor creates it.
 */
#include "Map/Services/Location/KRLocationService.h"

#include "Base/Lifecycle/DeclaredLinks.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Platform/Device/LocationReplay.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QNetworkInformation>

#include <cmath>
#include <cstdint>

Q_LOGGING_CATEGORY(lcLocationService, "pendari.map.location")
// Where the user is: debug only, off unless enabled
// (QT_LOGGING_RULES="pendari.map.location.private.debug=true").
Q_LOGGING_CATEGORY(lcLocationPrivate, "pendari.map.location.private", QtInfoMsg)

using platform::AuthorizationStatus;
using platform::Location;
using platform::LocationManager;
using platform::NotificationCenter;

namespace {
// Fixes worse than this are dropped once the run has a fix.
constexpr double kWorstAcceptedAccuracy = 200.0;
// The user counts as moving until this long passes without a changed position.
constexpr double kMovingTimeout = 20.0;

// A failed fix still counts as usable: it says nothing against the permission, so it brings up no
// alert.
bool isUsable(quint32 status)
{
    return status == KRLocationStatusLocated || status == KRLocationStatusLocating || status == KRLocationStatusFailed;
}

// Stricter than hasAuthoredForLocation: a status neither granted nor refused fails here but passes
// there.
bool isAuthorized(AuthorizationStatus status)
{
    return status == AuthorizationStatus::AuthorizedAlways || status == AuthorizationStatus::AuthorizedWhenInUse;
}

// Location services on, and this application neither denied nor restricted.
bool hasAuthoredForLocation()
{
    const AuthorizationStatus status = LocationManager::authorizationStatus();
    return LocationManager::locationServicesEnabled() && status != AuthorizationStatus::Denied
           && status != AuthorizationStatus::Restricted;
}

bool networkReachable()
{
    // The backend is loaded on first use. With none available, or in any state but disconnected,
    // the network counts as reachable, so warningFor does not blame flight mode.
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadDefaultBackend();
    const QNetworkInformation *info = QNetworkInformation::instance();
    return !info || info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

// Positions compared to the sixth decimal, truncated toward zero, as the moving rule has it.
bool samePosition(const Location &a, const Location &b)
{
    // 31.2304561 and 31.2304567 both become 31230456 and count as one place. Even 180 degrees
    // gives 180000000, well inside 32 bits.
    auto micro = [](double degrees) { return static_cast<std::int32_t>(degrees * 1000000); };
    return micro(a.coordinate().latitude) == micro(b.coordinate().latitude)
           && micro(a.coordinate().longitude) == micro(b.coordinate().longitude);
}
} // namespace

KRLocationService &KRLocationService::sharedService() { return platform::Shared<KRLocationService>::instance(); }

KRLocationService::KRLocationService()
    : m_lastLocationPath(QDir(platform::Paths::documents()).filePath(QStringLiteral("lastLocation")))
{
    initParameters();
}

KRLocationService::~KRLocationService()
{
    // The delayed moving-state calls capture this and the manager holds it as delegate, so both
    // ties are cut before the members go.
    platform::Dispatch::cancelAll(this);
    if (m_locationManager)
        m_locationManager->setDelegate(nullptr);
}

void KRLocationService::initParameters()
{
    m_locationManager = std::make_unique<LocationManager>();
    m_locationManager->setDelegate(this);
    switchLocatingAccuracy(0);
    m_locationManager->setPausesLocationUpdatesAutomatically(false);
    m_locationManager->setActivityType(platform::ActivityType::Fitness);
    m_locationManager->setAllowsBackgroundLocationUpdates(true);

    // The first status is set quietly: nobody can have asked yet.
    if (!LocationManager::locationServicesEnabled())
        m_status = KRLocationStatusServicesOff;
    else if (isAuthorized(LocationManager::authorizationStatus()))
        m_status = m_locationManager->location() ? KRLocationStatusLocated : KRLocationStatusLocating;
    else
        m_status = KRLocationStatusNotAllowed;
}

void KRLocationService::switchLocatingAccuracy(int mode)
{
    if (mode == 0) {
        m_locationManager->setDesiredAccuracy(platform::kLocationAccuracyBest);
        m_locationManager->setDistanceFilter(10);
    } else {
        m_locationManager->setDesiredAccuracy(platform::kLocationAccuracyKilometer);
        m_locationManager->setDistanceFilter(100);
    }
}

void KRLocationService::startUserLocationService()
{
    m_locationManager->requestAlwaysAuthorization();
    if (m_running)
        return;
    m_locationManager->startUpdatingHeading();
    m_locationManager->startUpdatingLocation();
    m_running = true;
    qCInfo(lcLocationService) << "location updates started";
}

void KRLocationService::stopUserLocationService()
{
    m_locationManager->stopUpdatingHeading();
    m_locationManager->stopUpdatingLocation();
    m_running = false;
    qCInfo(lcLocationService) << "location updates stopped";
}

void KRLocationService::refreshLocation() { m_locationManager->startUpdatingLocation(); }

bool KRLocationService::startReplay(const QString &path, double speedFactor, QString *error)
{
    QString why;
    auto replay = platform::LocationReplay::fromFile(path, speedFactor, &why);
    // The file is read before the source is swapped, so a failed replay leaves the current source
    // in place.
    if (!replay) {
        qCWarning(lcLocationService) << "cannot replay" << why;
        if (error)
            *error = why;
        return false;
    }
    qCInfo(lcLocationService) << "replaying" << replay->fixCount() << "fixes of" << path << "at" << speedFactor << "x";
    m_locationManager->setSource(std::move(replay));
    return true;
}

// --- Status and warnings

void KRLocationService::setStatus(quint32 status)
{
    // The new value is stored before the note goes out, so a listener that asks status() gets it.
    // Setting the same code again is silent.
    const quint32 old = m_status;
    m_status = status;
    if (old == status)
        return;
    NotificationCenter::defaultCenter().post(kKRDidLocationServiceStatuChangedNote);
    // Between two unusable codes the alert already on screen says enough.
    const bool bothUnusable = old >= 2 && old <= 4 && status >= 2 && status <= 4;
    // From locating to not allowed (1 to 3) this may show the alert, and back (3 to 1) it
    // dismisses it; from services off to not allowed (2 to 3) it is skipped.
    if (!bothUnusable)
        makeSureLocationServiceCanUseWithWarning(true);
}

// Returns whether location is usable, whatever happens to the alert; warn only decides whether the
// alert may be shown or dismissed.
bool KRLocationService::makeSureLocationServiceCanUseWithWarning(bool warn, const QString &message)
{
    if (isUsable(m_status)) {
        // The pointer is not cleared here: as a QPointer it turns null when the alert is
        // destroyed, and until then no second alert is shown.
        if (warn && m_locationServiceAlert && m_alertPresenter)
            m_alertPresenter->dismissAlert(m_locationServiceAlert.data());
        return true;
    }
    if (!warn || m_locationServiceAlert)
        return false;
    const std::optional<KRLocationServiceWarning> warning = warningFor(message);
    if (!warning)
        return false;
    if (!m_alertPresenter) {
        qCWarning(lcLocationService) << "location cannot be used:" << warning->message;
        return false;
    }
    m_locationServiceAlert = m_alertPresenter->showAlert(*warning);
    return false;
}

// Picks the cause in order: allowed and online (no warning), allowed but offline, then refused or
// switched off. A given message replaces only the body text; title and buttons still follow the
// cause.
std::optional<KRLocationServiceWarning> KRLocationService::warningFor(const QString &message) const
{
    KRLocationServiceWarning warning;
    if (hasAuthoredForLocation()) {
        // Allowed, yet no fix possible: most likely flight mode.
        const bool reachable = m_reachable ? m_reachable() : networkReachable();
        if (reachable)
            return std::nullopt;
        warning.title = KRLocalizedString(QStringLiteral("提示"));
        warning.message = !message.isEmpty() ? message : KRLocalizedString(QStringLiteral("请关闭飞行模式或打开无线局域网来确定您的位置"));
        warning.buttons = {KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("现在设置"))};
        warning.settingsAction = KRLocationServiceWarning::OpenPrefsRoot;
        return warning;
    }
    const bool servicesOn = LocationManager::locationServicesEnabled();
    warning.title = KRLocalizedString(QStringLiteral("打开定位开关"));
    if (!message.isEmpty()) {
        warning.message = message;
    } else if (servicesOn) {
        QString appName = QCoreApplication::applicationName();
        if (appName.isEmpty())
            appName = QStringLiteral("Pendari");
        // One replace fills both placeholders, the settings path and the quoted name, so a
        // translation has to keep the %@ marks.
        warning.message = KRLocalizedString(QStringLiteral("请进入系统［设置］>［%@］>［位置］，允许“%@”访问您的位置信息"))
                              .replace(QStringLiteral("%@"), appName);
    } else {
        warning.message = KRLocalizedString(QStringLiteral("请进入系统［设置］>［隐私］>［定位服务］中打开开关，并允许“维克萨途岚宝”使用定位服务"));
    }
    if (servicesOn) {
        warning.buttons = {KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("现在设置"))};
        warning.settingsAction = KRLocationServiceWarning::OpenLocationSettings;
    } else {
        warning.buttons = {KRLocalizedString(QStringLiteral("确定"))};
    }
    return warning;
}

// --- The stored last fix

KRUserLocation *KRLocationService::userLocation()
{
    // Made on first use, owned by the service and seeded from disk, so a stored position is there
    // before the first fix of the run. m_latestLocation is not seeded, so the accuracy filter and
    // the district lookup go by this run's fixes.
    if (!m_userLocation) {
        m_userLocation = new KRUserLocation(this);
        m_userLocation->setLocation(latestUserLocation());
    }
    return m_userLocation;
}

std::optional<Location> KRLocationService::latestUserLocation() const
{
    const std::optional<QVariant> root = platform::KeyedArchiver::unarchiveObjectWithFile(m_lastLocationPath);
    if (!root)
        return std::nullopt;
    return Location::fromVariantMap(root->toMap());
}

bool KRLocationService::saveLocation(const Location &location)
{
    QString error;
    if (!platform::KeyedArchiver::archiveRootObject(location.toVariantMap(), m_lastLocationPath, &error)) {
        qCWarning(lcLocationService) << "cannot store the last fix:" << error;
        return false;
    }
    return true;
}

// --- Fixes

void KRLocationService::didUpdateLocations(LocationManager *, const platform::LocationList &locations)
{
    if (locations.isEmpty())
        return;
    // The first fix of a run is taken however poor; later poor ones would make the marker jump.
    if (m_latestLocation && locations.last().horizontalAccuracy() > kWorstAcceptedAccuracy)
        return;
    // The last fix speaks for the whole batch: once a fix is held, accuracies 500 and 50 are both
    // taken, 50 and 500 both dropped. Exactly 200 m passes.
    acceptLocations(locations);
}

void KRLocationService::refrashFakeLocation(const Location &location) { acceptLocations({location}); }

void KRLocationService::acceptLocations(const platform::LocationList &locations)
{
    if (locations.isEmpty())
        return;
    // Set before the fixes are passed on, so a warning still on screen is dismissed first; this
    // also ends a failed state.
    setStatus(KRLocationStatusLocated);
    m_latestLocation = locations.last();
    for (const Location &location : locations)
        updateCurrentLocation(location);
    updateMovingState();
    lookUpDistrictIfNeeded();
}

// Also called by changeToStaticStatus with a made-up standing fix. The user location is updated
// first because the delegate and the note both draw on it.
void KRLocationService::updateCurrentLocation(const std::optional<Location> &location)
{
    if (!location)
        return;
    m_latestLocation = location;
    KRUserLocation *user = userLocation();
    user->setLocation(location);
    if (m_delegate)
        m_delegate->didUpdateUserLocation(user);

    NotificationCenter::defaultCenter().post(LocationDidUpdateNote{*location, user->previousLocation()}, this);

    // Written at every fix rather than at exit, so a sudden end keeps the last position; a failed
    // write is logged and does not stop the flow.
    saveLocation(*location);
}

// Runs two countdowns: one restarts only on changed positions with a positive speed, the other on
// every changed position. A fix with speed 2 at second 0 and a changed one with speed 0 at second
// 10 end moving mode at 20 and moving at 30.
void KRLocationService::updateMovingState()
{
    KRUserLocation *user = userLocation();
    const auto current = user->location();
    const auto previous = user->previousLocation();
    if (!current)
        return;
    // An unchanged position restarts neither countdown, so both can run out while fixes keep
    // coming. Without a previous position the fix counts as changed.
    if (previous && samePosition(*current, *previous))
        return;

    if (current->speed() > 0) {
        platform::Dispatch::cancel(m_movingModeEnd);
        user->setIsMovingMode(true);
        m_movingModeEnd = platform::Dispatch::after(kMovingTimeout, [this] { cancelMovingMode(); }, this);
    }
    platform::Dispatch::cancel(m_staticChange);
    user->setIsMoving(true);
    m_staticChange = platform::Dispatch::after(kMovingTimeout, [this] { changeToStaticStatus(); }, this);
}

void KRLocationService::cancelMovingMode()
{
    m_movingModeEnd = 0;
    userLocation()->setIsMovingMode(false);
}

// Runs 20 seconds after the last changed position. The standing fix goes to updateCurrentLocation,
// not acceptLocations, so it leaves the status alone and starts no new countdown.
void KRLocationService::changeToStaticStatus()
{
    m_staticChange = 0;
    KRUserLocation *user = userLocation();
    if (const auto fix = user->location()) {
        // Listeners see the user stand still, and the stored fix says so too.
        updateCurrentLocation(Location(fix->coordinate(), fix->altitude(), fix->horizontalAccuracy(),
                                       fix->verticalAccuracy(), fix->course(), 0, platform::Clock::now()));
    }
    user->setIsMoving(false);
}

// --- Heading, errors, permission

void KRLocationService::didUpdateHeading(LocationManager *, const platform::Heading &heading)
{
    m_latestHeading = heading;
    KRUserLocation *user = userLocation();
    user->setHeading(heading);
    if (m_delegate)
        m_delegate->didUpdateUserHeading(user);
    NotificationCenter::defaultCenter().post(HeadingDidUpdateNote{heading}, this);
}

void KRLocationService::didFailWithError(LocationManager *, const platform::LocationError &error)
{
    qCWarning(lcLocationService) << "locating failed:" << error.message;
    // Services off and not allowed are kept, since they name the cause better than a failure; the
    // next accepted fix leads back to located.
    if (m_status == KRLocationStatusLocated || m_status == KRLocationStatusLocating)
        setStatus(KRLocationStatusFailed);
}

void KRLocationService::didChangeAuthorizationStatus(LocationManager *, AuthorizationStatus status)
{
    // Permission alone gives no position, so the status is locating until a fix is accepted.
    setStatus(isAuthorized(status) ? KRLocationStatusLocating : KRLocationStatusNotAllowed);
}

// --- District

void KRLocationService::lookUpDistrictIfNeeded()
{
    if (m_district || m_districtLookupInProgress || !m_latestLocation || !m_geoCoder)
        return;
    // Set before the call, because a geocoder that answers at once clears it inside m_geoCoder;
    // set afterwards it would stay true and block later lookups.
    m_districtLookupInProgress = true;
    m_geoCoder(m_latestLocation->coordinate());
}

void KRLocationService::onGetReverseGeoCodeResult(const std::optional<KRLocationDistrict> &addressDetail,
                                                  const QString &error)
{
    // Cleared for failures too: with m_district still empty, the next accepted fix asks again.
    m_districtLookupInProgress = false;
    if (!error.isEmpty() || !addressDetail)
        return;
    m_district = addressDetail;
    qCDebug(lcLocationPrivate).noquote()
        << QStringLiteral("当前地区:%1 %2 %3").arg(addressDetail->province, addressDetail->city, addressDetail->county);
    NotificationCenter::defaultCenter().post(KRDidUpdateDistricNote, this);
}

// Start-up fills these; the launch test checks that it did.
namespace {
// The checks are lambdas, so declaring a link does not itself call sharedService() during static
// initialisation. Without a presenter warnings only reach the log; without a geocoder no district
// is looked up.
const DeclaredLink kAlertPresenterLink("KRLocationService.alertPresenter",
                                       [] { return KRLocationService::sharedService().hasAlertPresenter(); });
const DeclaredLink kReachabilityLink("KRLocationService.reachabilityCheck",
                                     [] { return KRLocationService::sharedService().hasReachabilityCheck(); });
const DeclaredLink kGeoCoderLink("KRLocationService.reverseGeoCoder",
                                 [] { return KRLocationService::sharedService().hasReverseGeoCoder(); });
const DeclaredLink kPlaceMarkLink("KRLocationService.placeMarkGeocoder",
                                  [] { return bool(KRLocationService::sharedService().placeMarkGeocoder()); });
} // namespace
