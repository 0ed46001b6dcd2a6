#pragma once

#include <QString>
#include <QVariantMap>

// Posted every second by the application delegate, with the delegate as the object: the clock
// of every timer counted in ticks.
inline const QString kHeartBeatNote = QStringLiteral("kHeartBeatNote");
// Posted by the shell for every received notification that did not come through the push
// service.
inline const QString kReceivedUserNotificationNote = QStringLiteral("receivedUserNotificationNote");
struct ReceivedUserNotificationNote
{
    static const QString &name() { return kReceivedUserNotificationNote; }
    QVariantMap payload; // as the notification brought it
};
// The key of the jump address the splash advertisement hands to the main start.
inline const QString openWebPageUrlKey = QStringLiteral("openWebPageUrlKey");

// Launch option keys: the URL the application was started with, and the source of an opened URL.
inline const QString UIApplicationLaunchOptionsURLKey = QStringLiteral("UIApplicationLaunchOptionsURLKey");
inline const QString UIApplicationLaunchOptionsRemoteNotificationKey =
    QStringLiteral("UIApplicationLaunchOptionsRemoteNotificationKey");
inline const QString UIApplicationOpenURLOptionsSourceApplicationKey =
    QStringLiteral("UIApplicationOpenURLOptionsSourceApplicationKey");
