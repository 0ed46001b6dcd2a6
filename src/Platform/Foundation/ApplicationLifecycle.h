#pragma once

#include <QString>
#include <QVariantMap>

namespace platform {

// Posted through NotificationCenter::defaultCenter() with the application as the object.
inline const QString UIApplicationDidFinishLaunchingNotification = QStringLiteral("UIApplicationDidFinishLaunchingNotification");
inline const QString UIApplicationDidBecomeActiveNotification = QStringLiteral("UIApplicationDidBecomeActiveNotification");
inline const QString UIApplicationWillResignActiveNotification = QStringLiteral("UIApplicationWillResignActiveNotification");
inline const QString UIApplicationDidEnterBackgroundNotification = QStringLiteral("UIApplicationDidEnterBackgroundNotification");
inline const QString UIApplicationWillEnterForegroundNotification = QStringLiteral("UIApplicationWillEnterForegroundNotification");
inline const QString UIApplicationWillTerminateNotification = QStringLiteral("UIApplicationWillTerminateNotification");
inline const QString UIApplicationDidReceiveMemoryWarningNotification = QStringLiteral("UIApplicationDidReceiveMemoryWarningNotification");

// The launch carries the options it was started with (a handed-over file or link, whatever
// the launcher passed).
struct ApplicationDidFinishLaunchingNote
{
    static const QString &name() { return UIApplicationDidFinishLaunchingNotification; }
    QVariantMap launchOptions;
};

// Where the running application is in its lifecycle, for code that has no business with the
// widgets. platform::Application keeps it: inactive until it launches and once it is gone.
// Readable from any thread.
class ApplicationLifecycle
{
public:
    enum class State { Active = 0, Inactive = 1, Background = 2 };

    static State state();
    static bool isActive() { return state() == State::Active; }

    // Only platform::Application sets it.
    static void setState(State state);
};

} // namespace platform
