/*
 * Shows notices at once or holds them until their date. A scheduled request waits in a shared list
 * beside a delayed call; when that call runs, fallDue takes the entry out and deliver passes it to
 * fire. There an installed presenter comes first, then the desktop's notification service over
 * D-Bus, then the log. An active application's delegate hears of delivered requests too, but not
 * of direct calls to fire.
 */
#include "Platform/Device/LocalNotification.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/Application.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcLocalNotification, "pendari.platform.notification")

namespace platform {
namespace {

// The presenter has its own mutex, unlike the schedule, so fire and setPresenter may run on
// different threads.
struct PresenterSlot
{
    std::mutex mutex;
    LocalNotification::Presenter presenter;
};

// Notices waiting for their date; main thread only.
struct Schedule
{
    struct Entry
    {
        LocalNotification::Pending pending;
        LocalNotification::Request request;
        // The handle of the delayed call, kept so that cancel and cancelAll can stop it.
        PerformId perform = 0;
    };
    QList<Entry> entries;
    // Starts at 1 because schedule returns 0 for a notice that was not queued.
    LocalNotification::Identifier next = 1;
};

// Serves as both the bus name and the interface name in the method calls below.
const QString kService = QStringLiteral("org.freedesktop.Notifications");

bool desktopServiceRegistered()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The order matters: the interface pointer is tested before it is used, and an unconnected bus
    // ends the test early.
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(kService);
}

const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// Whether the service draws markup in the body, asked once: a service that does not would
// show the escapes themselves.
bool serviceDrawsMarkup(QDBusConnection &bus)
{
    static std::once_flag asked;
    static bool draws = true; // unanswered: escaping is the safe side
    // The first notice may wait here up to 2000 ms for the answer. The result is kept for the life
    // of the process, so a service replaced later is not asked again.
    std::call_once(asked, [&bus] {
        const QDBusMessage answer =
            bus.call(QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("GetCapabilities")),
                     QDBus::Block, 2000);
        if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty())
            draws = answer.arguments().constFirst().toStringList().contains(QStringLiteral("body-markup"));
    });
    return draws;
}

// The desktop's notification service, asked without waiting for its answer.
bool showOnDesktop(const QString &body, const QString &sound)
{
    if (!desktopServiceRegistered())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    call.setArguments(LocalNotification::desktopNotifyArguments(body, sound, serviceDrawsMarkup(bus)));
    // True means the message was queued for sending, not that the notice was shown. A later
    // refusal by the service therefore does not reach fire's log fallback.
    return bus.send(call);
}

// Works character by character, so the ampersands it writes are not escaped a second time: "<b>"
// becomes "&lt;b&gt;" and "&lt;" becomes "&amp;lt;".
QString markupEscaped(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            escaped += QLatin1String("&amp;");
        else if (c == u'<')
            escaped += QLatin1String("&lt;");
        else if (c == u'>')
            escaped += QLatin1String("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

void deliver(const LocalNotification::Request &request)
{
    LocalNotification::fire(request.body, request.sound);
    Application &application = Application::sharedApplication();
    if (application.applicationState() == Application::State::Active && application.delegate())
        application.delegate()->didReceiveLocalNotification(application, request.userInfo);
}

// Finds the entry by identifier, since positions shift as other entries are cancelled or
// delivered. An identifier no longer in the list does nothing.
void fallDue(LocalNotification::Identifier identifier)
{
    auto &schedule = Shared<Schedule>::instance();
    for (qsizetype i = 0; i < schedule.entries.size(); ++i) {
        if (schedule.entries.at(i).pending.identifier != identifier)
            continue;
        // Taken out before delivery, so a delegate that schedules, cancels or lists notices from
        // its callback sees this one as gone and may change the list freely.
        const LocalNotification::Request request = schedule.entries.takeAt(i).request;
        deliver(request);
        return;
    }
}

} // namespace

void LocalNotification::fire(const QString &body, const QString &sound)
{
    Presenter presenter;
    {
        auto &slot = Shared<PresenterSlot>::instance();
        std::lock_guard lock(slot.mutex);
        // Copied so that the presenter runs unlocked; one that calls setPresenter or fire would
        // otherwise deadlock on this mutex.
        presenter = slot.presenter;
    }
    if (presenter) {
        presenter(body, sound);
        return;
    }
    if (showOnDesktop(body, sound))
        return;
    static std::once_flag told;
    std::call_once(told, [] { qCInfo(lcLocalNotification) << "no desktop notification service; notices are not shown"; });
    // The text is the user's own (a message, a name): the log only says a notice was given.
    qCDebug(lcLocalNotification) << "a notice of" << body.size() << "characters was not shown";
}

void LocalNotification::setPresenter(Presenter presenter)
{
    auto &slot = Shared<PresenterSlot>::instance();
    std::lock_guard lock(slot.mutex);
    slot.presenter = std::move(presenter);
}

LocalNotification::Identifier LocalNotification::schedule(const Request &request)
{
    const QDateTime now = Clock::now();
    // A missing, invalid or already reached date means now. The request is captured by value
    // because the caller's reference may not outlive the call.
    if (!request.fireDate || !request.fireDate->isValid() || *request.fireDate <= now) {
        Dispatch::runOnMain([request] { deliver(request); });
        return 0;
    }
    auto &schedule = Shared<Schedule>::instance();
    Schedule::Entry entry;
    entry.pending.identifier = schedule.next++;
    entry.pending.fireDate = request.fireDate->toUTC();
    entry.pending.body = request.body;
    entry.request = request;
    const Identifier identifier = entry.pending.identifier;
    // The delay is in seconds, so 1500 ms becomes 1.5. The call carries the identifier alone; the
    // request stays in the list, where cancel can remove it.
    entry.perform = Dispatch::after(now.msecsTo(*request.fireDate) / 1000.0, [identifier] { fallDue(identifier); });
    schedule.entries.append(entry);
    return identifier;
}

bool LocalNotification::cancel(Identifier identifier)
{
    auto &schedule = Shared<Schedule>::instance();
    for (qsizetype i = 0; i < schedule.entries.size(); ++i) {
        if (schedule.entries.at(i).pending.identifier == identifier) {
            // Removes the entry and stops its delayed call together. A notice already delivered,
            // or the identifier 0, finds no entry and gives false.
            Dispatch::cancel(schedule.entries.takeAt(i).perform);
            return true;
        }
    }
    return false;
}

void LocalNotification::cancelAll()
{
    auto &schedule = Shared<Schedule>::instance();
    for (const Schedule::Entry &entry : std::as_const(schedule.entries))
        Dispatch::cancel(entry.perform);
    schedule.entries.clear();
}

QList<LocalNotification::Pending> LocalNotification::pendingNotifications()
{
    QList<Pending> pending;
    // Reading must not set up a schedule where none has been used yet. Entries come in the order
    // they were scheduled, not by date.
    if (!Shared<Schedule>::exists())
        return pending;
    for (const Schedule::Entry &entry : std::as_const(Shared<Schedule>::instance().entries))
        pending.append(entry.pending);
    return pending;
}

bool LocalNotification::isServiceAvailable()
{
    return desktopServiceRegistered();
}

QVariantList LocalNotification::desktopNotifyArguments(const QString &body, const QString &sound, bool serviceDrawsMarkup)
{
    QVariantMap hints;
    if (!sound.isEmpty())
        hints.insert(QStringLiteral("sound-name"), sound);
    // Order and integer types must match the Notify signature, because Qt derives the D-Bus types
    // from the variants. The 0 replaces no earlier notice, the application name doubles as the
    // title, and -1 leaves the display time to the service.
    return {QCoreApplication::applicationName(), quint32(0), QString(), QCoreApplication::applicationName(),
            serviceDrawsMarkup ? markupEscaped(body) : body, QStringList(), hints, qint32(-1)};
}

} // namespace platform
