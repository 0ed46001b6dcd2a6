#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace platform {

// Notices shown outside the application: at once or at a date (our own scheduler over the
// run loop, so tests move platform::Clock instead of waiting), through the desktop's
// notification service (freedesktop notifications over D-Bus) when the session has one, else
// written to the log (once said why). A notice that falls due while the application is active
// also reaches the application delegate's local-notification entry, as the phone hands it
// over. Tests may install a recorder in place of the desktop.
class LocalNotification
{
public:
    using Presenter = std::function<void(const QString &body, const QString &sound)>;
    using Identifier = quint64;

    struct Request
    {
        QString body;
        QString sound; // empty: the default sound
        std::optional<QDateTime> fireDate; // none, or not in the future: now
        QVariantMap userInfo;
    };

    struct Pending
    {
        Identifier identifier = 0;
        QDateTime fireDate;
        QString body;
    };

    // body: the text; sound: its name, empty for the default sound.
    static void fire(const QString &body, const QString &sound = {});
    static void setPresenter(Presenter presenter);

    // Shows the notice now or when its date comes; 0 when it was shown at once.
    static Identifier schedule(const Request &request);
    static bool cancel(Identifier identifier);
    static void cancelAll();
    static QList<Pending> pendingNotifications();

    // Whether the desktop session offers a notification service.
    static bool isServiceAvailable();

    // The arguments of the desktop's Notify call for a notice. The body is other people's text (a sender's
    // name, a message); a service that draws body markup gets it with &, < and > escaped, so
    // that it shows as the text it is, never as markup.
    static QVariantList desktopNotifyArguments(const QString &body, const QString &sound, bool serviceDrawsMarkup);
};

} // namespace platform
