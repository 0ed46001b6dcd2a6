#include "Navigation/Engine/NavigationEnvironment.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/AlertView.h"
#include "Platform/Foundation/Dispatch.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcNavigationEnvironment, "pendari.navigation.environment")

namespace {

AlertView *messageAlert(const QString &message)
{
    auto *alert = new AlertView(QString(), message, QStringLiteral("确定"), QString());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setCancelButtonAction([](AlertView *shown) { shown->deleteLater(); });
    alert->show();
    return alert;
}

} // namespace

NavigationEnvironment NavigationEnvironment::defaults()
{
    NavigationEnvironment environment;
    environment.recordingStatus = [] { return 0; };
    environment.isInternetReachable = [] {
        return InternetReachability().currentReachabilityStatus() != InternetReachability::NotReachable;
    };
    environment.playVibration = [] { qCInfo(lcNavigationEnvironment) << "vibrate"; };
    // The false result tells the caller that nothing was played.
    environment.playVoiceAtPath = [](const QString &path) {
        qCInfo(lcNavigationEnvironment) << "no voice player for" << path;
        return false;
    };
    environment.showMessage = [](const QString &message) -> QObject * { return messageAlert(message); };
    environment.showMessageForDuration = [](const QString &message, double seconds) {
        // The user may close the alert before the time is up. The guarded pointer is then null and
        // the timer does nothing, where a raw pointer would delete the alert twice.
        QPointer<AlertView> alert = messageAlert(message);
        platform::Dispatch::after(seconds, [alert] {
            if (alert)
                alert->deleteLater();
        });
    };
    return environment;
}
