#pragma once

#include <QString>

#include <functional>
#include <mutex>

namespace platform {

// The push service's client kit. No push service is reachable here, so the client answers
// as the kit does without one: registering marks the application registered but no device
// token ever arrives, and unregistering clears the mark. An optional recorder hears each
// call (tests install one).
class PushClient
{
public:
    using Recorder = std::function<void(const QString &event)>;

    static PushClient &sharedClient();

    bool isRegisteredForRemoteNotifications() const;
    void registerForRemoteNotifications();
    void unregisterForRemoteNotifications();

    void setRecorder(Recorder recorder);

private:
    void record(const QString &event);

    mutable std::mutex m_mutex;
    bool m_registered = false;
    Recorder m_recorder;
};

} // namespace platform
