#pragma once

#include "Account/Services/NSSnsInfo.h"
#include "Account/Screens/Views/AccountScreenKit.h"

class QLabel;
class QLineEdit;
class QPushButton;
class AuthCodeViewController;

namespace platform {
class BarButtonItem;
class Timer;
}

class AuthCodeViewControllerDelegate
{
public:
    virtual ~AuthCodeViewControllerDelegate() = default;
    virtual void authCodeViewController(AuthCodeViewController *screen, bool finished, const QString &phoneNumber) = 0;
};

// Where the 6-character code that the server has just sent by SMS is typed, and asked for
// again once the 60-second countdown has run out. Its mode says which call sends the code
// again, which checks it and what follows: registration (0), binding the account's phone
// (1), the partner outing site (2), verifying a number (3), a social-platform login (4).
class AuthCodeViewController : public AccountFormViewController
{
    Q_OBJECT
public:
    static constexpr int kCountdownSeconds = 60;

    explicit AuthCodeViewController(QObject *parent = nullptr);
    ~AuthCodeViewController() override;

    // Held weakly.
    AuthCodeViewControllerDelegate *delegate() const;
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QString phoneNumber;
    QString userName;
    quint32 authCodeType = 0;
    qint32 flag = 0;
    qint32 accountType = 0;
    NSSnsInfoPtr snsInfo;

    QLineEdit *codeField() const { return m_codeField; }
    QPushButton *resendButton() const { return m_resendButton; }
    QLabel *infoLabel() const { return m_infoLabel; }
    platform::BarButtonItem *nextItem() const { return m_nextItem; }
    unsigned seconds() const { return m_seconds; }

    void initTimer();
    void count();
    void updateButtonState();
    void sendButtonClick();
    void requestPhoneCode(const QString &number, qint32 checkType);
    void resendBindQuilboPhoneCode();
    void rightBarButtonClick();
    void bindQuilboPhone();
    void showSignInViewController();
    void startBindingPhoneNumber();
    void leftBarButtonClick();

protected:
    void viewDidLoad() override;
    void buildForm() override;

private:
    void stopTimer();
    void checkCodeAndBindSocialAccount();
    void finishCheck();

    QLabel *m_infoLabel = nullptr;
    QLineEdit *m_codeField = nullptr;
    QPushButton *m_resendButton = nullptr;
    platform::BarButtonItem *m_nextItem = nullptr;
    platform::Timer *m_timer = nullptr;
    unsigned m_seconds = 0;
    QPointer<QObject> m_delegate;
};
