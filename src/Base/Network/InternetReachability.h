#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Posted on the main thread when the reachability changes, as a ReachabilityChangedNote.
inline const QString kReachabilityChangedNotification = QStringLiteral("kNetworkReachabilityChangedNotification");

// Whether the internet can be reached and over what, from Qt's network information, with a
// change signal. "Wi-Fi" stands for a connection that is not metered, as "download on Wi-Fi
// only" means it: a wired desktop, an unknown medium and a machine without a network backend
// count as Wi-Fi; a cellular line, and any connection the backend reports metered, do not.
class InternetReachability : public QObject
{
    Q_OBJECT
public:
    enum Status { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

    // What a network backend tells; no backend at all is a std::nullopt facts.
    struct Facts
    {
        enum class Reachability { Unknown, Disconnected, Local, Site, Online };
        enum class Medium { Unknown, Ethernet, Cellular, WiFi, Bluetooth };
        Reachability reachability = Reachability::Unknown;
        Medium medium = Medium::Unknown;
        // Empty where the backend cannot tell.
        std::optional<bool> metered;
    };
    static Status statusFor(const std::optional<Facts> &facts);

    explicit InternetReachability(QObject *parent = nullptr);

    // Follows the system from now on; changes come as statusChanged.
    void startNotifier();
    Status currentReachabilityStatus() const;
    bool isReachableViaWiFi() const { return currentReachabilityStatus() == ReachableViaWiFi; }
    // "WiFi", "Cellular" or "No Connection", as the device report names it.
    QString statusText() const;

    // Tests decide what the network looks like; an empty function goes back to the system.
    static void setStatusOverride(std::function<Status()> status);

signals:
    void statusChanged(InternetReachability::Status status);
};

struct ReachabilityChangedNote
{
    static const QString &name() { return kReachabilityChangedNotification; }
    InternetReachability::Status status = InternetReachability::NotReachable;
};
