#include "Controls/Alerts/AlertUtility.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/ObjectChildren.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Window.h"

#include <QAbstractButton>
#include <QLoggingCategory>
#include <QPointer>

using platform::AlertAction;
using platform::AlertController;
using platform::Dispatch;

Q_LOGGING_CATEGORY(lcAlertUtility, "pendari.controls.alerts")

namespace {

// The callback kept on the alert itself, so it lives exactly as long as the alert.
class SelectionHolder : public QObject
{
public:
    explicit SelectionHolder(QObject *parent) : QObject(parent) { setObjectName(QStringLiteral("kr_selectionBlock")); }
    UIAlertViewUtility::SelectionBlock block;
};

SelectionHolder *holderOf(const AlertController *alert)
{
    return alert ? platform::directChildOfType<SelectionHolder>(alert, QStringLiteral("kr_selectionBlock"))
                 : nullptr;
}

platform::ViewController *topScreen()
{
    platform::Window *window = platform::Window::keyWindow();
    platform::ViewController *top = window ? window->rootViewController() : nullptr;
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

AlertController *present(const QString &title, const QString &msg, const QList<AlertAction> &actions)
{
    platform::ViewController *top = topScreen();
    if (!top) {
        qCWarning(lcAlertUtility) << "no screen to show an alert over";
        return nullptr;
    }
    auto *alert = new AlertController(title, msg, AlertController::Style::Alert);
    for (const AlertAction &action : actions)
        alert->addAction(action);
    top->presentViewController(alert, true);
    return alert;
}

AlertController *presentOk(const QString &title, const QString &msg)
{
    return present(title, msg, {{KRLocalizedString(QStringLiteral("确定")), AlertAction::Style::Cancel, {}}});
}

} // namespace

AlertController *UIAlertViewUtility::showAlert(const QString &title, const QString &msg)
{
    if (Dispatch::isMainThread())
        return presentOk(title, msg);
    Dispatch::asyncOnMain([title, msg] { presentOk(title, msg); });
    return nullptr;
}

AlertController *UIAlertViewUtility::presentAlert(const QString &title, const QString &message,
                                                  const QList<AlertAction> &actions)
{
    return present(title, message, actions);
}

AlertController *UIAlertViewUtility::showMsg(const QString &msg)
{
    return showAlert(QString(), msg);
}

AlertController *UIAlertViewUtility::showAlert(const QString &title, const QString &msg, unsigned duration)
{
    auto closeLater = [duration](AlertController *alert) {
        if (!alert)
            return;
        QPointer<AlertController> weak(alert);
        // Closing an alert the user already closed does nothing.
        Dispatch::after(duration, [weak] {
            if (weak && !weak->isBeingDismissed() && !weak->actionButtons().isEmpty())
                weak->actionButtons().constFirst()->click();
        }, alert);
    };
    if (Dispatch::isMainThread()) {
        AlertController *alert = presentOk(title, msg);
        closeLater(alert);
        return alert;
    }
    Dispatch::asyncOnMain([title, msg, closeLater] { closeLater(presentOk(title, msg)); });
    return nullptr;
}

AlertController *UIAlertViewUtility::showMsg(const QString &msg, unsigned duration)
{
    return showAlert(QString(), msg, duration);
}

AlertController *UIAlertViewUtility::showMsg(const QString &msg, const QString &detailText)
{
    return present(msg, detailText,
                   {{KRLocalizedString(QStringLiteral("否")), AlertAction::Style::Cancel, {}},
                    {KRLocalizedString(QStringLiteral("是")), AlertAction::Style::Default, {}}});
}

AlertController *UIAlertViewUtility::showYesOrNoWithMsg(const QString &msg, SelectionBlock actionBlock)
{
    return showYesOrNoWithMsg(msg, QString(), std::move(actionBlock));
}

AlertController *UIAlertViewUtility::showYesOrNoWithMsg(const QString &msg, const QString &detailText,
                                                        SelectionBlock actionBlock)
{
    AlertController *alert = showMsg(msg, detailText);
    setSelectionBlock(alert, std::move(actionBlock));
    return alert;
}

AlertController *UIAlertViewUtility::showAlert(const QString &title, const QString &msg, const QString &cancelTitle,
                                               const QString &otherTitle, SelectionBlock actionBlock)
{
    AlertController *alert =
        present(title, msg, {{cancelTitle, AlertAction::Style::Cancel, {}}, {otherTitle, AlertAction::Style::Default, {}}});
    setSelectionBlock(alert, std::move(actionBlock));
    return alert;
}

void UIAlertViewUtility::setSelectionBlock(AlertController *alert, SelectionBlock block)
{
    if (!alert)
        return;
    SelectionHolder *holder = holderOf(alert);
    if (!holder)
        holder = new SelectionHolder(alert);
    holder->block = std::move(block);
    // The completion runs after the alert has gone.
    SelectionBlock copy = holder->block;
    alert->setCompletion([copy](int index) {
        if (copy)
            copy(index);
    });
}

UIAlertViewUtility::SelectionBlock UIAlertViewUtility::selectionBlock(const AlertController *alert)
{
    const SelectionHolder *holder = holderOf(alert);
    return holder ? holder->block : SelectionBlock();
}
