/*
 * Reduces what Qt reports about the network to three states: not reachable, Wi-Fi or cellular. The
 * current state is computed afresh on each request: an override answers first if one is set,
 * otherwise the backend's values are copied into Facts and statusFor() decides. After
 * startNotifier(), backend changes trigger the same computation and emit its result. The override
 * is shared by every instance.
 */
#include "Base/Network/InternetReachability.h"

#include <QNetworkInformation>

namespace {
std::function<InternetReachability::Status()> &statusOverride()
{
    static std::function<InternetReachability::Status()> status;
    return status;
}

QNetworkInformation *networkInformation()
{
    // Qt has no instance until a backend is loaded, and loading can fail, so callers must handle
    // null.
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadDefaultBackend();
    return QNetworkInformation::instance();
}
} // namespace

InternetReachability::InternetReachability(QObject *parent)
    : QObject(parent)
{
}

// Call it once per object: a second call would connect again and emit every change twice. Without
// a backend nothing is connected and statusChanged never comes from here.
void InternetReachability::startNotifier()
{
    QNetworkInformation *info = networkInformation();
    if (!info)
        return;
    // The status depends on all three properties, so each signal recomputes it whole instead of
    // using its own argument. The same status may be emitted twice in a row, for example when
    // Wi-Fi gives way to an unmetered cable.
    auto changed = [this] { emit statusChanged(currentReachabilityStatus()); };
    connect(info, &QNetworkInformation::reachabilityChanged, this, changed);
    connect(info, &QNetworkInformation::transportMediumChanged, this, changed);
    connect(info, &QNetworkInformation::isMeteredChanged, this, changed);
}

InternetReachability::Status InternetReachability::statusFor(const std::optional<Facts> &facts)
{
    // Nothing to ask: assume the desktop's usual unmetered line rather than block every download.
    if (!facts)
        return ReachableViaWiFi;
    // Only Disconnected means unreachable; Unknown, Local and Site go on to be judged by medium
    // and metering.
    if (facts->reachability == Facts::Reachability::Disconnected)
        return NotReachable;
    // A phone line is metered whatever the backend says of it.
    if (facts->medium == Facts::Medium::Cellular)
        return ReachableViaWWAN;
    // A known answer outranks the medium: metered Ethernet gives ReachableViaWWAN, and Bluetooth
    // reported as unmetered gives ReachableViaWiFi. The Bluetooth rule below applies only when
    // this is empty.
    if (facts->metered)
        return *facts->metered ? ReachableViaWWAN : ReachableViaWiFi;
    // A Bluetooth link is a phone's tethering; any other medium counts as unmetered.
    return facts->medium == Facts::Medium::Bluetooth ? ReachableViaWWAN : ReachableViaWiFi;
}

InternetReachability::Status InternetReachability::currentReachabilityStatus() const
{
    // The override replaces the whole decision, so neither the backend nor statusFor() is
    // consulted.
    if (statusOverride())
        return statusOverride()();
    const QNetworkInformation *info = networkInformation();
    if (!info)
        return statusFor(std::nullopt);
    Facts facts;
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Unknown: facts.reachability = Facts::Reachability::Unknown; break;
    case QNetworkInformation::Reachability::Disconnected: facts.reachability = Facts::Reachability::Disconnected; break;
    case QNetworkInformation::Reachability::Local: facts.reachability = Facts::Reachability::Local; break;
    case QNetworkInformation::Reachability::Site: facts.reachability = Facts::Reachability::Site; break;
    case QNetworkInformation::Reachability::Online: facts.reachability = Facts::Reachability::Online; break;
    }
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet: facts.medium = Facts::Medium::Ethernet; break;
    case QNetworkInformation::TransportMedium::Cellular: facts.medium = Facts::Medium::Cellular; break;
    case QNetworkInformation::TransportMedium::WiFi: facts.medium = Facts::Medium::WiFi; break;
    case QNetworkInformation::TransportMedium::Bluetooth: facts.medium = Facts::Medium::Bluetooth; break;
    default: facts.medium = Facts::Medium::Unknown; break;
    }
    // isMetered() is a plain bool and cannot say "unknown", so it is read only where supported;
    // otherwise the empty value lets the medium decide.
    if (info->supports(QNetworkInformation::Feature::Metered))
        facts.metered = info->isMetered();
    return statusFor(facts);
}

QString InternetReachability::statusText() const
{
    switch (currentReachabilityStatus()) {
    case NotReachable:
        return QStringLiteral("No Connection");
    case ReachableViaWiFi:
        return QStringLiteral("WiFi");
    case ReachableViaWWAN:
        break;
    }
    return QStringLiteral("Cellular");
}

void InternetReachability::setStatusOverride(std::function<Status()> status)
{
    // Emits nothing; the new function shows at the next status query.
    statusOverride() = std::move(status);
}
