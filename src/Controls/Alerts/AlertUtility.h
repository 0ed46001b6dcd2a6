#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace platform {
class AlertController;
struct AlertAction;
}

// One-line ways to tell or ask the user something with the platform's alert, shown over the
// topmost screen of the key window.
class UIAlertViewUtility
{
public:
    using SelectionBlock = std::function<void(int buttonIndex)>;

    // The single button "确定". May be called from any thread: off the main thread the alert is
    // handed over to it and nullptr comes back, since the alert does not exist yet.
    static platform::AlertController *showAlert(const QString &title, const QString &msg);
    static platform::AlertController *showMsg(const QString &msg);
    // The same, closed as by its button after the given whole seconds.
    static platform::AlertController *showAlert(const QString &title, const QString &msg, unsigned duration);
    static platform::AlertController *showMsg(const QString &msg, unsigned duration);

    // A question: "否" (index 0) and "是" (index 1). Main thread only.
    static platform::AlertController *showMsg(const QString &msg, const QString &detailText);
    static platform::AlertController *showYesOrNoWithMsg(const QString &msg, SelectionBlock actionBlock);
    static platform::AlertController *showYesOrNoWithMsg(const QString &msg, const QString &detailText,
                                                         SelectionBlock actionBlock);

    // A cancel button (index 0) and one other (index 1). Main thread only.
    static platform::AlertController *showAlert(const QString &title, const QString &msg, const QString &cancelTitle,
                                                const QString &otherTitle, SelectionBlock actionBlock);

    // The given buttons, as they are. Main thread only; nullptr when there is no screen to show
    // it over.
    static platform::AlertController *presentAlert(const QString &title, const QString &message,
                                                   const QList<platform::AlertAction> &actions);

    // Called with the button's index once the alert has gone.
    static void setSelectionBlock(platform::AlertController *alert, SelectionBlock block);
    static SelectionBlock selectionBlock(const platform::AlertController *alert);
};
