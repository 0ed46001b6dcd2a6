#include "Platform/Device/PushClient.h"

#include "Platform/Foundation/Shared.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPush, "pendari.push")

namespace platform {

PushClient &PushClient::sharedClient()
{
    return Shared<PushClient>::instance();
}

bool PushClient::isRegisteredForRemoteNotifications() const
{
    std::lock_guard lock(m_mutex);
    return m_registered;
}

void PushClient::registerForRemoteNotifications()
{
    {
        std::lock_guard lock(m_mutex);
        m_registered = true;
    }
    qCDebug(lcPush) << "registered for remote notifications; no push service hands out a token here";
    record(QStringLiteral("register"));
}

void PushClient::unregisterForRemoteNotifications()
{
    {
        std::lock_guard lock(m_mutex);
        m_registered = false;
    }
    qCDebug(lcPush) << "unregistered from remote notifications";
    record(QStringLiteral("unregister"));
}

void PushClient::setRecorder(Recorder recorder)
{
    std::lock_guard lock(m_mutex);
    m_recorder = std::move(recorder);
}

void PushClient::record(const QString &event)
{
    Recorder recorder;
    {
        std::lock_guard lock(m_mutex);
        recorder = m_recorder;
    }
    if (recorder)
        recorder(event);
}

} // namespace platform
