#pragma once

#include "Account/Services/NSSnsInfo.h"
#include "Account/Screens/Views/AccountScreenKit.h"
#include "Account/Screens/Views/AuthCodeViewController.h"

class QLineEdit;
class QPushButton;
class BindPhoneViewController;
#include "Controls/Menus/CommonPopView.h"

class BindPhoneViewControllerDelegate
{
public:
    virtual ~BindPhoneViewControllerDelegate() = default;
    virtual void bindPhoneViewController(BindPhoneViewController *screen, bool finished, const QString &phoneNumber) = 0;
};

// The one screen where a mobile number is typed and a code asked for whenever a phone is
// needed: binding or re-verifying the account's phone (mode 1), the partner outing site (2),
// verifying a number (3) or finishing a social-platform login (4). It checks the number with
// the server, warns where the server says so, has the code sent and hands over to the code
// screen, whose report it passes on before it closes.
class BindPhoneViewController : public AccountFormViewController, public AuthCodeViewControllerDelegate
{
    Q_OBJECT
public:
    static constexpr int kSendButtonTag = 100;

    explicit BindPhoneViewController(QObject *parent = nullptr);
    ~BindPhoneViewController() override;

    // Held weakly: a screen that closed before the report hears nothing.
    BindPhoneViewControllerDelegate *delegate() const;
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    QString toVerifyPhoneNum;
    QString remainMsg;
    QString naviTitle;
    quint32 authCodeType = 0;
    QString userName;
    qint32 accountType = 0;
    qint32 flag = 0;
    NSSnsInfoPtr snsInfo;

    QLineEdit *phoneField() const { return m_phoneField; }
    QPushButton *sendButton() const { return m_sendButton; }
    CommonPopView *warningPopup() const { return m_popup; }

    bool checkInputValid() const;
    void updateButtonState();
    void sendButtonClick();
    void getMobileAuothCodeWithThirdpartyAccount(const QString &number);
    void showAuthCodeViewController();
    void showErrorMessage(const QString &text);

    void authCodeViewController(AuthCodeViewController *screen, bool finished, const QString &phoneNumber) override;

protected:
    void viewDidLoad() override;
    void buildForm() override;

private:
    void checkAccountByPhone(const QString &number);
    void checkPhoneForSocialLogin(const QString &number);
    void showBindWarning(const QVariantMap &reply, std::function<void()> proceed);

    QLineEdit *m_phoneField = nullptr;
    QPushButton *m_sendButton = nullptr;
    QPointer<CommonPopView> m_popup;
    QPointer<QObject> m_delegate;
};
