#include "Platform/Device/PushClient.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/Application.h"
#include "Platform/Foundation/RepeatLog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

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

std::optional<QVariantMap> PushClient::parsePayload(const QByteArray &json, QString *error)
{
    auto fail = [error](const QString &why) -> std::optional<QVariantMap> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (json.isEmpty())
        return fail(QStringLiteral("empty payload"));
    if (json.size() > kMaxPayloadBytes)
        return fail(QStringLiteral("payload of %1 bytes is over %2").arg(json.size()).arg(kMaxPayloadBytes));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("payload of %1 bytes is not JSON").arg(json.size()));
    if (!document.isObject())
        return fail(QStringLiteral("payload of %1 bytes is not an object").arg(json.size()));
    return document.object().toVariantMap();
}

bool PushClient::receivePayload(const QByteArray &json)
{
    if (!isRegisteredForRemoteNotifications()) {
        qCInfo(lcPush) << "a push payload arrived while not registered; dropped";
        return false;
    }
    QString error;
    const std::optional<QVariantMap> payload = parsePayload(json, &error);
    if (!payload) {
        qCWarningRepeated(lcPush).noquote() << "push payload refused:" << error;
        return false;
    }
    record(QStringLiteral("payload"));
    const QVariantMap delivered = *payload;
    Dispatch::runOnMain([delivered] {
        Application &application = Application::sharedApplication();
        if (ApplicationDelegate *delegate = application.delegate())
            delegate->didReceiveRemoteNotification(application, delivered);
    });
    return true;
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
