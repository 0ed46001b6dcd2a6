#pragma once

#include "Account/Screens/Views/AccountScreenKit.h"

class QLineEdit;
class QPushButton;

// The first screen of a password reset: the number bound to the account, to which the server
// sends a code (option 0) or, on the older path, the password itself (option 1).
class ResetPasswordViewController : public AccountFormViewController
{
    Q_OBJECT
public:
    explicit ResetPasswordViewController(QObject *parent = nullptr);

    quint32 option = 0;

    QLineEdit *phoneField() const { return m_phoneField; }
    QPushButton *sendButton() const { return m_sendButton; }

    void sendToGetCodeButtonClick();
    void leftBarButtonItemClick();
    void showAuthCodeViewController();

protected:
    void viewDidLoad() override;
    void buildForm() override;

private:
    QLineEdit *m_phoneField = nullptr;
    QPushButton *m_sendButton = nullptr;
};
