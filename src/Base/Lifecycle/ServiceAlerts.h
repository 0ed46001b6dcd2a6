#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QObject;

// An alert raised by a service, which knows nothing of the widgets: the kit's presenter, which
// start-up installs, shows it.
struct ServiceAlert
{
    struct Button
    {
        enum class Role { Cancel, Default };
        QString title;
        Role role = Role::Default;
        // Runs when the button is chosen; none only closes the alert.
        std::function<void()> action;
        // Opened by the application after the action, when it can open it (a settings page).
        QUrl link;
    };

    // The toolkit's alert over the topmost screen, or a card laid over the key window, plain
    // or in the program's own style. A card has room for the first cancel button and the first
    // other one.
    enum class Look { Standard, Card, StyledCard };

    QString title;
    QString message;
    QList<Button> buttons;
    Look look = Look::Standard;
};

class ServiceAlertPresenter
{
public:
    virtual ~ServiceAlertPresenter() = default;
    // On the main thread. The alert shown, which deleting takes away; nullptr when there is
    // nothing to show it over.
    virtual QObject *show(const ServiceAlert &alert) = 0;
};

namespace ServiceAlerts {
// nullptr takes the presenter away.
void install(std::shared_ptr<ServiceAlertPresenter> presenter);
bool installed();
// From any thread: on the main thread the alert shown comes back; off it the alert is handed
// to the main thread and nullptr comes back. Without a presenter the call is logged, none of
// its texts with it, and nothing is shown.
QObject *show(const ServiceAlert &alert);
// The standard alert with the one button "确定".
QObject *showMessage(const QString &title, const QString &message);
} // namespace ServiceAlerts
