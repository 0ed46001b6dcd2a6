#pragma once

#include "Account/Screens/Views/AccountScreenKit.h"

class ChoiceView;
class QLineEdit;
class QPushButton;
class RegisterViewController;

class RegisterViewControllerDelegate
{
public:
    virtual ~RegisterViewControllerDelegate() = default;
    virtual void registerViewController(RegisterViewController *screen, const QString &account) = 0;
};

// The first screen of a new account made with a mobile number: the number, the terms kept
// accepted, and a check with the server before the verification code is sent.
class RegisterViewController : public AccountFormViewController
{
    Q_OBJECT
public:
    static constexpr int kSendButtonTag = 100;

    explicit RegisterViewController(QObject *parent = nullptr);

    // Held weakly.
    RegisterViewControllerDelegate *delegate() const;
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    QLineEdit *phoneField() const { return m_phoneField; }
    ChoiceView *agreementRow() const { return m_agreementRow; }
    QPushButton *sendButton() const { return m_sendButton; }
    QPushButton *termsButton() const { return m_termsButton; }

    // The terms-of-use page on the maker's web site.
    static QString termsOfUseUrl();

    bool checkInputValid() const;
    void updateButtonState();
    void protocalButtonClick();
    void sendNumberToRegisterButtonClick();
    void handleResponseError(const QString &text);
    void showAuthCodeViewController();

protected:
    void viewDidLoad() override;
    void buildForm() override;

private:
    QLineEdit *m_phoneField = nullptr;
    ChoiceView *m_agreementRow = nullptr;
    QPushButton *m_termsButton = nullptr;
    QPushButton *m_sendButton = nullptr;
    QString m_suggestedName;
    QPointer<QObject> m_delegate;
};
