#pragma once

#include "Account/Screens/Views/AccountScreenKit.h"
#include "Account/Screens/Views/SetNewPasswordViewController.h"

class QLineEdit;

namespace platform {
class BarButtonItem;
}

// The reset's code screen: the server checks the code before a new password may be set.
class ResetAuthCodeViewController : public AccountFormViewController, public SetNewPasswordViewControllerDelegate
{
    Q_OBJECT
public:
    explicit ResetAuthCodeViewController(QObject *parent = nullptr);

    QString phoneNumber;

    QLineEdit *codeField() const { return m_codeField; }
    platform::BarButtonItem *nextItem() const { return m_nextItem; }

    void rightNextStepBarButtonClick();
    void didResetWithNewPassword(SetNewPasswordViewController *screen, const QString &password) override;

protected:
    void viewDidLoad() override;
    void buildForm() override;

private:
    QLineEdit *m_codeField = nullptr;
    platform::BarButtonItem *m_nextItem = nullptr;
};
