/*
 * Turns a service alert's data into something on screen, by one of two routes chosen by its look.
 * The standard route passes on every button in order, while the card route uses only the first
 * cancel and the first default button. Both wrap a button's action and link into one function
 * through serviceAlertChoice(), and both return the object that shows the alert.
 */
#include "Controls/Alerts/KitAlertPresenter.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Alerts/AlertView.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"

namespace {

// The result points into the alert's own button list, so it is valid only while that alert lives
// unchanged. Null when no button has the role.
const ServiceAlert::Button *firstServiceAlertButton(const ServiceAlert &alert, ServiceAlert::Button::Role role)
{
    for (const ServiceAlert::Button &button : alert.buttons) {
        if (button.role == role)
            return &button;
    }
    return nullptr;
}

// The button's action, then its link; empty when the button has neither.
std::function<void()> serviceAlertChoice(const ServiceAlert::Button &button)
{
    if (!button.action && button.link.isEmpty())
        return {};
    // Captures copies, because the tap can come long after the caller's alert is gone.
    return [action = button.action, link = button.link] {
        if (action)
            action();
        if (link.isEmpty())
            return;
        platform::Application &application = platform::Application::sharedApplication();
        // A link the system cannot open is skipped silently; the action has run by then.
        if (application.canOpenURL(link))
            application.openURL(link);
    };
}

AlertView::Action serviceAlertCardAction(const ServiceAlert::Button *button)
{
    std::function<void()> run = button ? serviceAlertChoice(*button) : std::function<void()>();
    // An empty function must be passed on as empty. Wrapped in the lambda it would look callable
    // and throw std::bad_function_call on the tap.
    if (!run)
        return {};
    return [run](AlertView *) { run(); };
}

QObject *showStandardServiceAlert(const ServiceAlert &alert)
{
    QList<platform::AlertAction> actions;
    for (const ServiceAlert::Button &button : alert.buttons) {
        platform::AlertAction action;
        action.title = button.title;
        action.style = button.role == ServiceAlert::Button::Role::Cancel ? platform::AlertAction::Style::Cancel
                                                   : platform::AlertAction::Style::Default;
        // A button with neither action nor link keeps an unset handler.
        if (std::function<void()> run = serviceAlertChoice(button))
            action.handler = [run](const platform::AlertAction &) { run(); };
        actions.append(action);
    }
    return UIAlertViewUtility::presentAlert(alert.title, alert.message, actions);
}

QObject *showServiceAlertCard(const ServiceAlert &alert)
{
    const ServiceAlert::Button *cancel = firstServiceAlertButton(alert, ServiceAlert::Button::Role::Cancel);
    const ServiceAlert::Button *other = firstServiceAlertButton(alert, ServiceAlert::Button::Role::Default);
    // A role without a button passes a null title to the card.
    const QString cancelTitle = cancel ? cancel->title : QString();
    const QString otherTitle = other ? other->title : QString();
    AlertView *card = alert.look == ServiceAlert::Look::StyledCard
                          ? new QXAlertView(alert.title, alert.message, cancelTitle, otherTitle)
                          : new AlertView(alert.title, alert.message, cancelTitle, otherTitle);
    // Nobody else holds it: it goes when it closes.
    card->setAttribute(Qt::WA_DeleteOnClose);
    card->setCancelButtonAction(serviceAlertCardAction(cancel));
    card->setOtherButtonAction(serviceAlertCardAction(other));
    card->show();
    // The card can delete itself on closing, so a caller that keeps this result should hold it in
    // a QPointer.
    return card;
}

} // namespace

QObject *KitAlertPresenter::show(const ServiceAlert &alert)
{
    return alert.look == ServiceAlert::Look::Standard ? showStandardServiceAlert(alert) : showServiceAlertCard(alert);
}

void KitAlertPresenter::install()
{
    ServiceAlerts::install(std::make_shared<KitAlertPresenter>());
}
