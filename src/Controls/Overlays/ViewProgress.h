#pragma once

#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include "Platform/Foundation/Shared.h"

class ProgressHUD;

// The icon of a short message. Values are the ones the screens were written against.
enum class MessageStatus : unsigned {
    Plain = 0,     // the text alone
    Success = 1,   // a check mark
    Failed = 2,    // an error cross: loading or parsing failed
    Error = 3,     // an error cross: no network, no permission, a file too large or missing
    Warning = 4,   // a warning sign
    Indicator = 5, // the spinner stays
};

namespace platform {
class ActivityIndicatorView;
class ViewController;
}

// The loading overlay, short messages and error memory of a view. The state lives on the
// view itself; every call is for the main thread except showMessageWithStatus and
// showCheckmark, which hand themselves over to it.
class ViewProgress
{
public:
    static ProgressHUD *progressView(QWidget *view);
    static bool isLoading(const QWidget *view);
    static void setIsLoading(QWidget *view, bool loading);
    static void startLoading(QWidget *view) { startLoadingWithText(view, QString()); }
    static void startLoadingWithText(QWidget *view, const QString &text);
    static void stopLoading(QWidget *view) { stopLoadingAnimated(view, true); }
    static void stopLoadingAnimated(QWidget *view, bool animated);

    static constexpr double kMessageDuration = 2.0;
    // A view shows one message at a time: a new message (plain or with a status) hides the
    // one still showing on the same view at once.
    static ProgressHUD *showMessage(QWidget *view, const QString &text);
    // Over the key window's root screen: for answers that outlive the screen that asked.
    static ProgressHUD *showMessageOnKeyWindow(const QString &text);
    static ProgressHUD *showMessage(QWidget *view, const QString &text, double duration);
    static ProgressHUD *showMessage(QWidget *view, const QString &text, bool enableUserInteraction);
    static ProgressHUD *showMessage(QWidget *view, const QString &text, double duration, bool enableUserInteraction);
    static void showMessageWithStatus(QWidget *view, const QString &text, MessageStatus status);
    static void showCheckmark(QWidget *view);
    // Not shown again while the same text was shown on this view within the last 2 seconds.
    static void displayErrorMessage(QWidget *view, const QString &text, qint64 errorCode);
    static void hudGestureRecognized(ProgressHUD *hud);

    static QString lastErrorMessage(const QWidget *view);
    static void setLastErrorMessage(QWidget *view, const QString &text);
    static double lastErrorMessageTime(const QWidget *view);
    static void setLastErrorMessageTime(QWidget *view, double seconds);

    static constexpr int kActivityIndicatorTag = 9988873;
    static platform::ActivityIndicatorView *activityIndicator(QWidget *view);
    static void startActivityIndicator(QWidget *view);
    static void stopActivityIndicator(QWidget *view);
};

// The same calls on a screen act on its root view; plus two plain alerts.
class ViewControllerProgress
{
public:
    static ProgressHUD *progressView(platform::ViewController *screen);
    static bool isLoading(platform::ViewController *screen);
    static void setIsLoading(platform::ViewController *screen, bool loading);
    static void startLoading(platform::ViewController *screen);
    static void startLoadingWithText(platform::ViewController *screen, const QString &text);
    static void stopLoading(platform::ViewController *screen);
    static void stopLoadingAnimated(platform::ViewController *screen, bool animated);
    static void showCheckmark(platform::ViewController *screen);
    static void showMessageWithStatus(platform::ViewController *screen, const QString &text, MessageStatus status);
    static ProgressHUD *showMessage(platform::ViewController *screen, const QString &text);
    static ProgressHUD *showMessage(platform::ViewController *screen, const QString &text, double duration);
    static void displayErrorMessage(platform::ViewController *screen, const QString &text, qint64 errorCode);

    static void showMessageWithTitle(platform::ViewController *screen, const QString &title, const QString &message,
                                     const QString &cancelButtonTitle);
    // Index 0 is the cancel button, 1 the other button.
    static void showMessageWithTitle(platform::ViewController *screen, const QString &title, const QString &message,
                                     std::function<void(int buttonIndex)> delegate,
                                     const QString &cancelButtonTitle, const QString &otherButtonTitle);
    static void presentViewControllerWithContext(platform::ViewController *screen,
                                                 platform::ViewController *presented, bool animated,
                                                 std::function<void()> completion);
};

// Whether the keyboard is up and how tall it is.
class KeyboardStateListener : public QObject
{
    Q_OBJECT
public:
    static KeyboardStateListener &sharedInstance();
    bool isVisible() const { return m_visible; }
    QSizeF keyboardSize() const { return m_size; }

private:
    KeyboardStateListener();
    friend class platform::Shared<KeyboardStateListener>;
    quint64 m_showToken = 0;
    quint64 m_hideToken = 0;
    bool m_visible = false;
    QSizeF m_size;
};
