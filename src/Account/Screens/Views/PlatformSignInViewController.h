#pragma once

#include "Account/Services/NSSnsInfo.h"
#include "Account/Screens/Views/AccountScreenKit.h"

class LoginTextField;
class QLineEdit;
class QPushButton;

// Where a new user chooses the account name and password after the phone was confirmed: it
// registers the account, logs in with it and goes on to the profile completion.
class PlatformSignInViewController : public AccountFormViewController
{
    Q_OBJECT
public:
    static constexpr int kSignInButtonTag = 100;
    static constexpr int kMaxPasswordLength = 16;

    explicit PlatformSignInViewController(QObject *parent = nullptr);
    ~PlatformSignInViewController() override;

    QString thirdPartyAccount;
    quint32 accountType = 0;
    QString userName;
    NSSnsInfoPtr snsInfo;
    QString phoneNumber;
    QString validCode;
    QString unionId;

    QLineEdit *nameField() const;
    QLineEdit *passwordField() const;
    LoginTextField *nameRow() const { return m_nameRow; }
    QPushButton *signInButton() const { return m_signInButton; }
    QPushButton *secretButton() const { return m_secretButton; }
    KeyboardHandler *keyboardHandler();
    // Whether the account now exists on the server: a retry then only logs in again.
    bool hasRegistered() const { return m_registered; }

    // The name's length with every space removed, a character above code 127 counting 2.
    static int measuredNameLength(const QString &name);
    bool checkInputValid() const;
    void updateLoginButtonState();
    void signInButtonClick();
    void signIn(const QString &name, const QString &password);
    void handleResponseErrorMsg(const QString &text);
    void secretButtonDidPressed();
    void closeKeyboard() override;

protected:
    void viewDidLoad() override;
    void buildForm() override;
    // Editing the name takes its tip away.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void logIn(const QString &name, const QString &password);

    LoginTextField *m_nameRow = nullptr;
    LoginTextField *m_passwordRow = nullptr;
    QPushButton *m_secretButton = nullptr;
    QPushButton *m_signInButton = nullptr;
    KeyboardHandler *m_keyboardHandler = nullptr;
    bool m_registered = false;
    QString m_registeredName;
};
