#pragma once

#include "Platform/Foundation/ApplicationLifecycle.h"
#include "Platform/Foundation/Shared.h"

#include <QByteArray>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class QLocalServer;

namespace platform {

class Application;
class Window;

// The option of a handed-over URL that names its sender (the source application option of an
// opened URL) and the one that marks it as handed over.
inline const QString HandOverSourceApplicationKey = QStringLiteral("UIApplicationOpenURLOptionsSourceApplicationKey");
inline const QString HandOverKey = QStringLiteral("handedOver");

// What the application tells its delegate. Every callback is optional.
class ApplicationDelegate
{
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunchingWithOptions(Application &, const QVariantMap &options) { return true; }
    // A URL handed to this application (its own scheme, or from a second process).
    virtual bool openURL(Application &, const QUrl &url, const QVariantMap &options) { return false; }
    virtual void applicationDidBecomeActive(Application &) {}
    virtual void applicationWillResignActive(Application &) {}
    virtual void applicationDidEnterBackground(Application &) {}
    virtual void applicationWillEnterForeground(Application &) {}
    virtual void applicationWillTerminate(Application &) {}
    virtual void applicationDidReceiveMemoryWarning(Application &) {}
    // Remote and local notifications: the push service's device token, a failed
    // registration, a received push payload, and a local notification's user info.
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(Application &, const QByteArray &token) {}
    virtual void didFailToRegisterForRemoteNotificationsWithError(Application &, const QString &error) {}
    virtual void didReceiveRemoteNotification(Application &, const QVariantMap &payload) {}
    virtual void didReceiveLocalNotification(Application &, const QVariantMap &userInfo) {}
};

// The running application: its delegate and lifecycle, the key window, URL opening, the
// idle-timer flag, the icon badge, and the hand-over of URLs from a second process.
class Application : public QObject
{
    Q_OBJECT
public:
    enum class State { Active = 0, Inactive = 1, Background = 2 };

    static Application &sharedApplication();

    ApplicationDelegate *delegate() const { return m_delegate; }
    void setDelegate(ApplicationDelegate *delegate) { m_delegate = delegate; }

    // Runs didFinishLaunchingWithOptions, then makes the application active.
    bool launch(const QVariantMap &options = {});
    State applicationState() const { return m_state; }
    // Moves through the lifecycle, telling the delegate and posting the notifications of
    // every step on the way (Active → Inactive → Background and back).
    void setApplicationState(State state);
    void terminate();
    void simulateMemoryWarning();

    // On the desktop the background is the key window minimised or hidden, the session
    // locked, or the platform's hidden or suspended state; a focus change alone is none, so a
    // window behind another keeps its socket and location updates.
    void setSessionLocked(bool locked);
    bool isSessionLocked() const { return m_sessionLocked; }

    Window *keyWindow() const;

    // Schemes this application answers itself ("pendari" for pendari://...).
    void registerURLScheme(const QString &scheme);
    bool handlesURL(const QUrl &url) const;
    // Opens url: our own schemes go to the delegate, everything else to the opener, which by
    // default is the desktop's (QDesktopServices). Tests install a recording opener.
    bool openURL(const QUrl &url);
    // Our own schemes, the web ones, and any scheme (text messages, calls and mail too) an
    // installed program of the desktop is associated with.
    bool canOpenURL(const QUrl &url) const;
    static bool desktopHandlesScheme(const QString &scheme);
    void setExternalURLOpener(std::function<bool(const QUrl &)> opener) { m_opener = std::move(opener); }
    // A URL arriving from outside (another process, a notification): to the delegate.
    bool handleOpenURL(const QUrl &url, const QVariantMap &options = {});

    bool isIdleTimerDisabled() const { return m_idleTimerDisabled; }
    void setIdleTimerDisabled(bool disabled);
    int applicationIconBadgeNumber() const { return m_badge; }
    // Negative numbers count as 0 (no badge).
    void setApplicationIconBadgeNumber(int number);

    // Single instance: the first process to call this with a name serves it and returns true;
    // a later one returns false and should pass its URLs with sendURLsToPrimaryInstance.
    bool becomePrimaryInstance(const QString &serverName);
    // The server name of the application of a home folder, the same for every process of
    // this user that names the same folder.
    static QString instanceNameForHome(const QString &home);
    // source names a program of this user that sends on its own behalf (the widget); a second
    // start passes on URLs of unknown origin and names none. The primary hands the URLs to the
    // delegate with HandOverSourceApplicationKey set to the source, when there is one.
    static bool sendURLsToPrimaryInstance(const QString &serverName, const QList<QUrl> &urls,
                                          int timeoutMs = 2000, const QString &source = {});
    void stopServingInstance();

    static constexpr int kMaxHandOverBytes = 64 * 1024;

    // The language the application's texts are written in. The toolkit's own words (month and
    // weekday names on date wheels, the default back item) follow it, not the machine's locale.
    QLocale locale() const { return m_locale; }
    void setLocale(const QLocale &locale) { m_locale = locale; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void idleTimerDisabledChanged(bool disabled);
    void applicationIconBadgeNumberChanged(int number);
    void applicationStateChanged(platform::Application::State state);

private slots:
    void screenSaverActiveChanged(bool active);

private:
    Application();
    ~Application() override;
    friend class Shared<Application>;
    void step(State to);
    void followDesktop();
    void watchSessionLock();
    void readHandOver(class QLocalSocket *socket);

    ApplicationDelegate *m_delegate = nullptr;
    State m_state = State::Inactive;
    bool m_launched = false;
    bool m_platformHidden = false;
    bool m_windowHidden = false;
    bool m_sessionLocked = false;
    QStringList m_schemes;
    std::function<bool(const QUrl &)> m_opener;
    bool m_idleTimerDisabled = false;
    int m_badge = 0;
    QLocalServer *m_server = nullptr;
    QLocale m_locale{QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China};
};

} // namespace platform
