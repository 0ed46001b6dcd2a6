/*
 * Declares a form screen that holds two password fields and a done button, and hands the accepted
 * password to its delegate.
 */
#pragma once

#include "Account/Screens/Views/AccountScreenKit.h"

class QLineEdit;
class SetNewPasswordViewController;

namespace platform {
class BarButtonItem;
}

class SetNewPasswordViewControllerDelegate
{
public:
    virtual ~SetNewPasswordViewControllerDelegate() = default;
    virtual void didResetWithNewPassword(SetNewPasswordViewController *screen, const QString &password) = 0;
};

// The reset's last screen: the new password twice, sent with the number and the checked code.
class SetNewPasswordViewController : public AccountFormViewController
{
    Q_OBJECT
public:
    explicit SetNewPasswordViewController(QObject *parent = nullptr);

    // Held weakly.
    SetNewPasswordViewControllerDelegate *delegate() const;
    // Takes a QObject because QPointer can track nothing else, and the delegate interface does not
    // derive from it: an implementer inherits both. The pointer turns null when that object is
    // destroyed.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QString phoneNumber;
    QString authCode;

    // The widgets start out null, so callers must not expect them before the form is built.
    QLineEdit *passwordField() const { return m_first; }
    QLineEdit *repeatField() const { return m_second; }
    platform::BarButtonItem *doneItem() const { return m_doneItem; }

    void rightDoneBarButtonItemClick();

protected:
    void viewDidLoad() override;
    void buildForm() override;

private:
    QLineEdit *m_first = nullptr;
    QLineEdit *m_second = nullptr;
    platform::BarButtonItem *m_doneItem = nullptr;
    QPointer<QObject> m_delegate;
};
