#include "Platform/Device/LocalNotification.h"

#include "Platform/Foundation/Shared.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcLocalNotification, "pendari.platform.notification")

namespace platform {
namespace {

struct PresenterSlot
{
    std::mutex mutex;
    LocalNotification::Presenter presenter;
};

const QString kService = QStringLiteral("org.freedesktop.Notifications");

// The desktop's notification service, asked without waiting for its answer.
bool showOnDesktop(const QString &body, const QString &sound)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kService))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/Notifications"),
                                                      kService, QStringLiteral("Notify"));
    QVariantMap hints;
    if (!sound.isEmpty())
        hints.insert(QStringLiteral("sound-name"), sound);
    call << QCoreApplication::applicationName() << quint32(0) << QString() << QCoreApplication::applicationName()
         << body << QStringList() << hints << qint32(-1);
    return bus.send(call);
}

} // namespace

void LocalNotification::fire(const QString &body, const QString &sound)
{
    Presenter presenter;
    {
        auto &slot = Shared<PresenterSlot>::instance();
        std::lock_guard lock(slot.mutex);
        presenter = slot.presenter;
    }
    if (presenter) {
        presenter(body, sound);
        return;
    }
    if (showOnDesktop(body, sound))
        return;
    static std::once_flag told;
    std::call_once(told, [] { qCInfo(lcLocalNotification) << "no desktop notification service; notices go to the log"; });
    qCDebug(lcLocalNotification).noquote() << "notice:" << body; // may be personal text
}

void LocalNotification::setPresenter(Presenter presenter)
{
    auto &slot = Shared<PresenterSlot>::instance();
    std::lock_guard lock(slot.mutex);
    slot.presenter = std::move(presenter);
}

} // namespace platform
