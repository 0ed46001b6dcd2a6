#pragma once

#include "Account/Services/NSSnsInfo.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class KorvaViewController;
class LoginTextField;
class LoginPlatformView;
class QPushButton;
class QLineEdit;

namespace platform {
class ScrollView;
class Timer;
}

// The social-platform login shared by the entry screen and the password view: authorise with
// the platform, ask the server about the account, then log in, or bind a phone first for an
// account that is new. Overlays go on the given view; screens open from the host.
class SocialLoginFlow
{
public:
    // Runs after a successful login, before the host closes.
    static void loginThirdPlatform(KorvaViewController *host, QWidget *overlayView, int accountType,
                                   std::function<void()> loggedIn);
    // Opens the phone binding screen for a social account that has no phone yet.
    static void showBindPhoneViewControllerWithAccountType(int accountType, const QString &userName,
                                                           const NSSnsInfoPtr &snsInfo, KorvaViewController *host);
    // Hides the view's overlay and shows the failure message when there is a text.
    static void showErrorMessage(QWidget *view, const QString &text);
};

// The password login: account and password rows, login, find-password, the switch to the
// phone login, a tip and the social-platform row.
class QXNormalLoginView : public QWidget
{
    Q_OBJECT
public:
    QXNormalLoginView(const QRect &frame, KorvaViewController *host, QWidget *parent = nullptr);

    QLineEdit *textField1() const;
    QLineEdit *textField2() const;
    QPushButton *loginButton() const { return m_loginButton; }
    QPushButton *findPasswordButton() const { return m_findPasswordButton; }
    QPushButton *phoneLoginButton() const { return m_phoneLoginButton; }
    LoginPlatformView *platformView() const { return m_platformView; }

    std::function<void(bool)> completionBlock;
    std::function<void(QPushButton *)> actionBlock;

    void registerViewController(const QString &account);
    bool checkInputValid() const;
    void updateLoginButtonState();
    void closeKeyboard();
    void loginButtonClick();
    void findPasswordButtonClick();
    void loginThirdPlatform(int accountType);

private:
    void initViews();
    void fillInitialValues();

    QPointer<KorvaViewController> m_host;
    platform::ScrollView *m_scrollView = nullptr;
    LoginTextField *m_accountRow = nullptr;
    LoginTextField *m_passwordRow = nullptr;
    QPushButton *m_loginButton = nullptr;
    QPushButton *m_findPasswordButton = nullptr;
    QPushButton *m_phoneLoginButton = nullptr;
    LoginPlatformView *m_platformView = nullptr;
};

// The phone-code login: number and SMS code rows, the send-code button with its 60-second
// countdown, login and the switch back to the password login.
class QXPhoneLoginView : public QWidget
{
    Q_OBJECT
public:
    QXPhoneLoginView(const QRect &frame, KorvaViewController *host, QWidget *parent = nullptr);
    ~QXPhoneLoginView() override;

    QLineEdit *textField1() const;
    QLineEdit *textField2() const;
    QPushButton *loginButton() const { return m_loginButton; }
    QPushButton *authCodeButton() const { return m_authCodeButton; }
    QPushButton *passwordLoginButton() const { return m_passwordLoginButton; }
    qint64 times() const { return m_times; }

    std::function<void(bool)> completionBlock;
    std::function<void(QPushButton *)> actionBlock;

    QString phoneNumber() const { return m_phoneNumber; }
    void setPhoneNumber(const QString &number);
    void authCodeButtonClick();
    void loginButtonClick();
    void startTimer();
    void stopTimer();
    void updateTime();
    void closeKeyboard();

private:
    void initViews();

    QPointer<KorvaViewController> m_host;
    platform::ScrollView *m_scrollView = nullptr;
    LoginTextField *m_phoneRow = nullptr;
    LoginTextField *m_codeRow = nullptr;
    QPushButton *m_loginButton = nullptr;
    QPushButton *m_authCodeButton = nullptr;
    QPushButton *m_passwordLoginButton = nullptr;
    platform::Timer *m_timer = nullptr;
    qint64 m_times = 0;
    QString m_phoneNumber;
};
