/*
 * Passes alerts from services to whichever presenter is installed. The presenter sits in a shared
 * hook behind a mutex; show() uses it directly on the main thread and otherwise queues the alert
 * there, so the presenter is looked up when the alert is about to appear, not when it was
 * requested.
 */
#include "Base/Lifecycle/ServiceAlerts.h"

#include "Base/BaseLogging.h"
#include "Base/Lifecycle/DeclaredLinks.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"

#include <mutex>

namespace {

// A shared instance, so a test's presenter goes with the test.
class ServiceAlertsHook
{
public:
    std::shared_ptr<ServiceAlertPresenter> presenter()
    {
        // The returned copy shares ownership, so a presenter replaced during a show() call lives
        // until that call ends.
        std::lock_guard lock(m_mutex);
        return m_presenter;
    }
    void setPresenter(std::shared_ptr<ServiceAlertPresenter> presenter)
    {
        std::lock_guard lock(m_mutex);
        m_presenter = std::move(presenter);
    }

private:
    std::mutex m_mutex;
    std::shared_ptr<ServiceAlertPresenter> m_presenter;
};

ServiceAlertsHook &serviceAlertsHook()
{
    return platform::Shared<ServiceAlertsHook>::instance();
}

QObject *showServiceAlertOnMain(const ServiceAlert &alert)
{
    const std::shared_ptr<ServiceAlertPresenter> presenter = serviceAlertsHook().presenter();
    if (!presenter) {
        // The texts may name people or carry a server's words: the count says enough.
        qCWarning(lcBase) << "no alert presenter installed: an alert of" << alert.buttons.size()
                          << "buttons is not shown";
        return nullptr;
    }
    return presenter->show(alert);
}

// The check runs when DeclaredLinks::missing() asks, not at declaration, so it sees the presenter
// installed by then.
const DeclaredLink kServiceAlertsLink("ServiceAlerts.presenter", [] { return ServiceAlerts::installed(); });

} // namespace

void ServiceAlerts::install(std::shared_ptr<ServiceAlertPresenter> presenter)
{
    serviceAlertsHook().setPresenter(std::move(presenter));
}

bool ServiceAlerts::installed()
{
    return serviceAlertsHook().presenter() != nullptr;
}

QObject *ServiceAlerts::show(const ServiceAlert &alert)
{
    if (platform::Dispatch::isMainThread())
        return showServiceAlertOnMain(alert);
    // The alert is captured by value because the caller's reference may be gone when the main
    // thread runs this.
    platform::Dispatch::asyncOnMain([alert] { showServiceAlertOnMain(alert); });
    return nullptr;
}

QObject *ServiceAlerts::showMessage(const QString &title, const QString &message)
{
    return show({title, message, {{KRLocalizedString(QStringLiteral("确定")), ServiceAlert::Button::Role::Cancel, {}, {}}}});
}
