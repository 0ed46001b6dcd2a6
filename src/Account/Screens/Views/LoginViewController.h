#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Account/Screens/Views/BindPhoneViewController.h"
#include "Account/Screens/Views/RegisterViewController.h"

#include <QPointer>

class QXNormalLoginView;
class QXPhoneLoginView;
class QPushButton;
class TouchButton;
class QXThirdPartLoginView;
class LoginViewController;

class LoginViewControllerDelegate
{
public:
    virtual ~LoginViewControllerDelegate() = default;
    virtual void didLoginFinished(LoginViewController *container) = 0;
};

// The login container: the password login and the phone-code login, flipped in turn, with
// registration in the bar. The rest of the application asks for a login through
// popOutLogInViewController.
class LoginViewController : public KorvaViewController,
                            public RegisterViewControllerDelegate,
                            public BindPhoneViewControllerDelegate
{
    Q_OBJECT
public:
    explicit LoginViewController(QObject *parent = nullptr);
    ~LoginViewController() override;

    // Presents a new container in its own navigation controller over the top screen.
    static LoginViewController *popOutLogInViewController();
    // True once any container's view has loaded in this process.
    static bool hasShownLoginScreen();

    QXNormalLoginView *normalLoginView() const { return m_normalLoginView; }
    QXPhoneLoginView *phoneLoginView() const { return m_phoneLoginView; }
    bool isShowingPhoneLogin() const { return m_showingPhone; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void changeToPhoneLogin(double duration);
    void changeToNormalLogin(double duration);
    void leftBarButtonClick();
    void registerButtonClick();

    void registerViewController(RegisterViewController *screen, const QString &account) override;
    void bindPhoneViewController(BindPhoneViewController *screen, bool finished, const QString &phoneNumber) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void takePhoneNumber(const QString &number);

    QXNormalLoginView *m_normalLoginView = nullptr;
    QXPhoneLoginView *m_phoneLoginView = nullptr;
    bool m_showingPhone = false;
    QPointer<QObject> m_delegate;
};

// The full-screen welcome page shown when nobody is logged in: log in, register, the social
// platforms, or use the application directly.
class QXMainLoginViewController : public KorvaViewController,
                                  public LoginViewControllerDelegate,
                                  public BindPhoneViewControllerDelegate
{
    Q_OBJECT
public:
    explicit QXMainLoginViewController(QObject *parent = nullptr);
    ~QXMainLoginViewController() override;

    // Presents a new entry screen in its own navigation controller over the top screen.
    static QXMainLoginViewController *presentLoginEntry();

    bool hideNavigationBarOnViewAppear() override { return true; }

    // The logo's top and the two gaps for a main screen of the given height.
    struct Metrics
    {
        double top, buttonPadding, thirdPartYPos;
    };
    static Metrics metricsForHeight(int height);

    QPushButton *loginButton() const { return m_loginButton; }
    QPushButton *registerButton() const { return m_registerButton; }
    TouchButton *directlyEnterButton() const { return m_directlyEnterButton; }
    QXThirdPartLoginView *thirdPartView() const { return m_thirdPartView; }
    QWidget *logoView() const { return m_logo; }

    void loginButtonClick();
    void registerButtonClick();
    void loginThirdPlatform(int accountType);
    void directlyEnterButtonClick();
    void didFinishedLogin();

    void didLoginFinished(LoginViewController *container) override;
    void bindPhoneViewController(BindPhoneViewController *screen, bool finished, const QString &phoneNumber) override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QWidget *m_logo = nullptr;
    QPushButton *m_loginButton = nullptr;
    QPushButton *m_registerButton = nullptr;
    QXThirdPartLoginView *m_thirdPartView = nullptr;
    TouchButton *m_directlyEnterButton = nullptr;
};
