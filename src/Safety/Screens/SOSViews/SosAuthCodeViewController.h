#pragma once

#include "Platform/UI/ViewController.h"

#include <QPointer>

class QLabel;
class SosButton;
class QLineEdit;
class SosAuthCodeViewController;

namespace platform {
class ScrollView;
class Timer;
}

namespace platform {
class BarButtonItem;
}

class SosAuthCodeViewControllerDelegate
{
public:
    virtual ~SosAuthCodeViewControllerDelegate() = default;
    // The code was accepted (success is always true).
    virtual void checkAuthcodeFinished(SosAuthCodeViewController *screen, bool success, const QString &phoneNumber)
    {
        Q_UNUSED(screen);
        Q_UNUSED(success);
        Q_UNUSED(phoneNumber);
    }
};

// The code sent to a contact's number: six characters checked with the server, and a resend
// after a 60-second countdown. Presented in a stack of its own; closing it changes nothing.
class SosAuthCodeViewController : public platform::ViewController
{
    Q_OBJECT
public:
    static constexpr int kCountdownSeconds = 60;
    static constexpr int kCodeLength = 6;

    explicit SosAuthCodeViewController(QObject *parent = nullptr);
    ~SosAuthCodeViewController() override;

    QString phoneNumber() const { return m_phoneNumber; }
    void setPhoneNumber(const QString &phone) { m_phoneNumber = phone; }
    // Not owned; a delegate that is a QObject is forgotten when it goes.
    void setDelegate(SosAuthCodeViewControllerDelegate *delegate);

    QLineEdit *codeField() const { return m_codeField; }
    SosButton *resendButton() const { return m_resendButton; }
    platform::BarButtonItem *confirmButton() const { return m_confirmButton; }
    unsigned remainingSeconds() const { return m_remaining; }
    bool isCountingDown() const;

    void initTimer();
    // One second of the countdown.
    void count();
    void updateButtonState();
    void sendButtonClick();
    void rightBarButtonClick();
    void leftBarButtonClick();

protected:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    QString m_phoneNumber;
    SosAuthCodeViewControllerDelegate *m_delegate = nullptr;
    QLineEdit *m_codeField = nullptr;
    SosButton *m_resendButton = nullptr;
    QLabel *m_explanation = nullptr;
    QWidget *m_line = nullptr;
    QPointer<platform::ScrollView> m_scroll;
    platform::BarButtonItem *m_confirmButton = nullptr;
    unsigned m_remaining = 0;
    QPointer<platform::Timer> m_timer;
    QPointer<QObject> m_delegateGuard;
};
