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
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadDefaultBackend();
    return QNetworkInformation::instance();
}
} // namespace

InternetReachability::InternetReachability(QObject *parent)
    : QObject(parent)
{
}

void InternetReachability::startNotifier()
{
    QNetworkInformation *info = networkInformation();
    if (!info)
        return;
    auto changed = [this] { emit statusChanged(currentReachabilityStatus()); };
    connect(info, &QNetworkInformation::reachabilityChanged, this, changed);
    connect(info, &QNetworkInformation::transportMediumChanged, this, changed);
}

InternetReachability::Status InternetReachability::currentReachabilityStatus() const
{
    if (statusOverride())
        return statusOverride()();
    const QNetworkInformation *info = networkInformation();
    if (!info)
        return ReachableViaWWAN;
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
        return NotReachable;
    case QNetworkInformation::Reachability::Unknown:
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        break;
    }
    // A wired desktop connection counts as Wi-Fi: neither is metered.
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::WiFi:
    case QNetworkInformation::TransportMedium::Ethernet:
        return ReachableViaWiFi;
    default:
        return ReachableViaWWAN;
    }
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
    statusOverride() = std::move(status);
}
