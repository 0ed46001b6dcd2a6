#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <mutex>
#include <optional>

namespace platform {

// The push service's client kit. No push service is reachable here, so the client answers
// as the kit does without one: registering marks the application registered but no device
// token ever arrives, and unregistering clears the mark. Payloads reach it from a push source
// of the application's (the message socket) and go to the application delegate as remote
// notifications. An optional recorder hears each call (tests install one).
class PushClient
{
public:
    using Recorder = std::function<void(const QString &event)>;

    static PushClient &sharedClient();

    bool isRegisteredForRemoteNotifications() const;
    void registerForRemoteNotifications();
    void unregisterForRemoteNotifications();

    // A payload is outside input: a JSON object of at most this many bytes.
    static constexpr int kMaxPayloadBytes = 4096;
    // Parses the payload and hands it to the application delegate on the main thread (while
    // registered); false, with a log line that tells only its size, when it is refused.
    bool receivePayload(const QByteArray &json);
    static std::optional<QVariantMap> parsePayload(const QByteArray &json, QString *error = nullptr);

    void setRecorder(Recorder recorder);

private:
    void record(const QString &event);

    mutable std::mutex m_mutex;
    bool m_registered = false;
    Recorder m_recorder;
};

} // namespace platform
