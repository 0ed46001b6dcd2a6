#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// Posted on the main thread when the reachability changes; the object is the monitor and the
// user info holds "status" (an InternetReachability::Status).
inline const QString kReachabilityChangedNotification = QStringLiteral("kNetworkReachabilityChangedNotification");

// Whether the internet can be reached and over what, from Qt's network information, with a
// change signal. Without a backend the network counts as reachable over an unknown medium.
class InternetReachability : public QObject
{
    Q_OBJECT
public:
    enum Status { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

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
