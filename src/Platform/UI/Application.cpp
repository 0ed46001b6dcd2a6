/*
 * Runs the application's lifecycle, routes URLs and lets a second process pass its URLs to the
 * first. Signals from Qt, window events and the screen saver each set one hidden or locked flag;
 * followDesktop combines the flags into a target state, and setApplicationState walks there
 * through step, which tells the delegate, the notification center and ApplicationLifecycle.
 * Handed-over URLs arrive on a local socket, are split into lines by readHandOver and reach the
 * delegate through handleOpenURL on the main thread. The desktop is followed only after launch, so
 * the delegate should be set before it.
 */
#include "Platform/UI/Application.h"

#include "Platform/Foundation/CalendarDay.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Memory.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QFileInfo>
#include <QStandardPaths>
#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>

#include <cctype>

Q_LOGGING_CATEGORY(lcApplication, "pendari.ui.application")

namespace platform {

namespace {
// Counted per connection, over all its reads.
constexpr int kMaxHandOverUrls = 100;
// A hand-over may begin with this line naming its sender; no URL starts so.
const QByteArray kSourceLinePrefix = QByteArrayLiteral("#source ");
constexpr int kMaxSourceLength = 64;

// Accepts 1 to 64 letters, digits, dots, dashes and underscores, so a name can hold no space or
// line break that would upset the line format. Sender and receiver both apply it.
bool isSourceName(const QByteArray &name)
{
    if (name.isEmpty() || name.size() > kMaxSourceLength)
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
            return false;
    return true;
}
// The same three states, told to the code without widgets.
ApplicationLifecycle::State toLifecycleState(Application::State state)
{
    switch (state) {
    case Application::State::Active: return ApplicationLifecycle::State::Active;
    case Application::State::Inactive: return ApplicationLifecycle::State::Inactive;
    case Application::State::Background: return ApplicationLifecycle::State::Background;
    }
    // Reached only by a value outside the enum.
    return ApplicationLifecycle::State::Inactive;
}

} // namespace

Application &Application::sharedApplication()
{
    return Shared<Application>::instance();
}

Application::Application()
{
    // Before the services start their threads and take their first large blocks.
    Memory::configureAllocator();
}

Application::~Application()
{
    stopServingInstance();
    ApplicationLifecycle::setState(ApplicationLifecycle::State::Inactive);
}

// Returns the delegate's answer, or true without a delegate; the application becomes active even
// when the answer is false. A second call does nothing and returns true.
bool Application::launch(const QVariantMap &options)
{
    if (m_launched)
        return true;
    // Set before the delegate runs, so a launch called from its callback returns at once instead
    // of starting over.
    m_launched = true;
    // The day the launch sees is the first one the day-change note compares with.
    CalendarDayWatcher::shared().start();
    Memory::watchResidentSize();
    // The desktop drives the lifecycle from here on. Qt's inactive state only means that
    // another window has the focus: the user still sees this one, so it stays active.
    if (qApp) {
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            m_platformHidden = state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended;
            followDesktop();
        });
        // On the application object the filter sees the events of its objects, so a key window
        // made later is covered too.
        qApp->installEventFilter(this);
        watchSessionLock();
    }
    const bool ok = m_delegate ? m_delegate->didFinishLaunchingWithOptions(*this, options) : true;
    NotificationCenter::defaultCenter().post(ApplicationDidFinishLaunchingNote{options}, this);
    setApplicationState(State::Active);
    return ok;
}

// Makes one move between neighbouring states. The callbacks for leaving Active, entering
// Background and leaving Background run while m_state still holds the old state; the one for
// becoming active runs after the change. In each case the delegate hears of it before the
// notification's observers.
void Application::step(State to)
{
    auto &center = NotificationCenter::defaultCenter();
    const State from = m_state;
    if (from == State::Active && to == State::Inactive) {
        if (m_delegate)
            m_delegate->applicationWillResignActive(*this);
        center.post(UIApplicationWillResignActiveNotification, this);
    } else if (from == State::Inactive && to == State::Background) {
        if (m_delegate)
            m_delegate->applicationDidEnterBackground(*this);
        center.post(UIApplicationDidEnterBackgroundNotification, this);
    } else if (from == State::Background && to == State::Inactive) {
        if (m_delegate)
            m_delegate->applicationWillEnterForeground(*this);
        center.post(UIApplicationWillEnterForegroundNotification, this);
    }
    m_state = to;
    ApplicationLifecycle::setState(toLifecycleState(to));
    if (from == State::Inactive && to == State::Active) {
        if (m_delegate)
            m_delegate->applicationDidBecomeActive(*this);
        center.post(UIApplicationDidBecomeActiveNotification, this);
        // A day may have passed while in the background, unseen by the sleeping perform.
        if (m_launched)
            CalendarDayWatcher::shared().check();
    }
    emit applicationStateChanged(to);
}

void Application::setApplicationState(State state)
{
    // Active and Background are two steps apart, through Inactive.
    while (m_state != state) {
        if (m_state == State::Inactive)
            step(state);
        else
            step(State::Inactive);
    }
}

void Application::followDesktop()
{
    // One reason is enough for the background, and all must be gone to return: unlocking the
    // session while the window is minimised changes nothing.
    setApplicationState(m_platformHidden || m_windowHidden || m_sessionLocked ? State::Background : State::Active);
}

void Application::setSessionLocked(bool locked)
{
    if (m_sessionLocked == locked)
        return;
    m_sessionLocked = locked;
    // Before launch the flag is only remembered.
    if (m_launched)
        followDesktop();
}

// The bus connections name this slot and its bool argument as text, so a rename here must be made
// there too; the compiler will not notice.
void Application::screenSaverActiveChanged(bool active)
{
    setSessionLocked(active);
}

void Application::watchSessionLock()
{
    // The screen savers of the desktops announce the lock on the session bus; without a bus
    // (a test, a bare X session) the session simply never counts as locked.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The empty service name accepts the signal from whichever program sends it on this path. If
    // both screen savers report the same change, setSessionLocked drops the repeat.
    bus.connect(QString(), QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver"),
                QStringLiteral("ActiveChanged"), this, SLOT(screenSaverActiveChanged(bool)));
    bus.connect(QString(), QStringLiteral("/org/gnome/ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver"),
                QStringLiteral("ActiveChanged"), this, SLOT(screenSaverActiveChanged(bool)));
}

// Returns false on every path, so the events still reach their window. The type test comes first
// because this runs for each event of the application.
bool Application::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowStateChange)
        return false;
    auto *window = qobject_cast<Window *>(watched);
    if (!window || !window->isKeyWindow())
        return false;
    // A Hide event counts as hidden whatever isVisible says at that moment, and a Show event
    // counts as visible unless the window is minimised. For a state change both properties are
    // asked.
    const bool hidden = type == QEvent::Hide || window->isMinimized() || (type != QEvent::Show && !window->isVisible());
    if (hidden != m_windowHidden) {
        m_windowHidden = hidden;
        followDesktop();
    }
    return false;
}

// Only announces the end: the state stays as it is and the process is not stopped here.
void Application::terminate()
{
    if (m_delegate)
        m_delegate->applicationWillTerminate(*this);
    NotificationCenter::defaultCenter().post(UIApplicationWillTerminateNotification, this);
}

void Application::simulateMemoryWarning()
{
    if (m_delegate)
        m_delegate->applicationDidReceiveMemoryWarning(*this);
    NotificationCenter::defaultCenter().post(UIApplicationDidReceiveMemoryWarningNotification, this);
    for (ViewController *controller : allViewControllers())
        controller->didReceiveMemoryWarning();
}

Window *Application::keyWindow() const
{
    return Window::keyWindow();
}

void Application::registerURLScheme(const QString &scheme)
{
    const QString lower = scheme.toLower();
    if (!lower.isEmpty() && !m_schemes.contains(lower))
        m_schemes.append(lower);
}

bool Application::handlesURL(const QUrl &url) const
{
    return url.isValid() && m_schemes.contains(url.scheme().toLower());
}

bool Application::canOpenURL(const QUrl &url) const
{
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    // Text messages, calls and mail need a program of their own; only the desktop's
    // associations tell whether one is there.
    static const QStringList known{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file")};
    // Ordered by cost: the association files are read from disk only when the first two tests
    // fail.
    return handlesURL(url) || known.contains(url.scheme().toLower()) || desktopHandlesScheme(url.scheme());
}

namespace {

// Whether a desktop entry id names an installed entry: "a-b.desktop" may also live as
// "a/b.desktop" below an applications folder.
bool desktopEntryExists(const QString &id, const QStringList &applicationFolders)
{
    // A slash or ".." could lead out of the applications folders, so such ids count as not
    // installed.
    if (id.isEmpty() || id.contains(QLatin1Char('/')) || id.contains(QLatin1String("..")))
        return false;
    QStringList candidates{id};
    // Each candidate turns one dash into a folder: "a-b-c.desktop" also gives "a/b-c.desktop" and
    // "a-b/c.desktop". A dash at the very start ends the search, as it would leave the folder name
    // empty.
    for (qsizetype dash = id.indexOf(QLatin1Char('-')); dash > 0; dash = id.indexOf(QLatin1Char('-'), dash + 1)) {
        QString nested = id;
        nested[dash] = QLatin1Char('/');
        candidates.append(nested);
    }
    for (const QString &folder : applicationFolders)
        for (const QString &candidate : std::as_const(candidates))
            if (QFileInfo(folder + QLatin1Char('/') + candidate).isFile())
                return true;
    return false;
}

} // namespace

bool Application::desktopHandlesScheme(const QString &scheme)
{
    // The association files in their order of precedence; a removal in one holds for itself and
    // every file after it.
    const QString mime = QStringLiteral("x-scheme-handler/") + scheme.toLower();
    const QStringList applicationFolders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    QStringList files;
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        files << folder + QStringLiteral("/mimeapps.list");
    for (const QString &folder : applicationFolders)
        files << folder + QStringLiteral("/mimeapps.list") << folder + QStringLiteral("/defaults.list")
              << folder + QStringLiteral("/mimeinfo.cache");
    // Kept across the files, so a removal read early also holds for the later ones.
    QSet<QString> removed;
    for (const QString &name : std::as_const(files)) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        // Gathered for the whole file before being tested, because the removals may stand below
        // the associations they cancel.
        QStringList offered;
        QString section;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
                section = line.mid(1, line.size() - 2);
                continue;
            }
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            // Skips lines without a key and the keys of other types; for mailto only
            // "x-scheme-handler/mailto" passes.
            if (equals <= 0 || line.left(equals).trimmed() != mime)
                continue;
            const QStringList ids = line.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            if (section == u"Removed Associations") {
                for (const QString &id : ids)
                    removed.insert(id.trimmed());
            } else if (section == u"Default Applications" || section == u"Added Associations"
                       || section == u"MIME Cache") {
                for (const QString &id : ids)
                    offered.append(id.trimmed());
            }
        }
        for (const QString &id : std::as_const(offered))
            if (!removed.contains(id) && desktopEntryExists(id, applicationFolders))
                return true;
    }
    return false;
}

// The result is that of whoever took the URL: the delegate for our own schemes, otherwise the
// installed opener or the desktop.
bool Application::openURL(const QUrl &url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    if (handlesURL(url))
        return handleOpenURL(url);
    if (m_opener)
        return m_opener(url);
    return QDesktopServices::openUrl(url);
}

// The scheme is not compared with the registered ones here, so the delegate must be ready for
// others. Without a delegate the URL counts as not handled.
bool Application::handleOpenURL(const QUrl &url, const QVariantMap &options)
{
    if (!url.isValid())
        return false;
    return m_delegate && m_delegate->openURL(*this, url, options);
}

void Application::setIdleTimerDisabled(bool disabled)
{
    if (m_idleTimerDisabled == disabled)
        return;
    m_idleTimerDisabled = disabled;
    emit idleTimerDisabledChanged(disabled);
}

void Application::setApplicationIconBadgeNumber(int number)
{
    // Clamped before the comparison, so -3 on an empty badge is no change and emits nothing.
    number = std::max(0, number);
    if (m_badge == number)
        return;
    m_badge = number;
    emit applicationIconBadgeNumberChanged(number);
}

// True means that the caller should go on as the main process, even if the socket could not be
// opened and no hand-overs will arrive. While a server is running, a further call keeps it,
// whatever name is given.
bool Application::becomePrimaryInstance(const QString &serverName)
{
    if (m_server)
        return true;
    {
        QLocalSocket probe;
        probe.connectToServer(serverName);
        // An answer within half a second means that another process serves the name.
        if (probe.waitForConnected(500)) {
            probe.disconnectFromServer();
            return false;
        }
    }
    auto *server = new QLocalServer(this);
    // Only this user's processes may hand over URLs.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(serverName)) {
        // A stale socket of a crashed process: nobody answered above, so take its place.
        QLocalServer::removeServer(serverName);
        if (!server->listen(serverName)) {
            qCWarning(lcApplication).noquote() << "cannot serve" << serverName << server->errorString();
            delete server;
            return true;
        }
    }
    m_server = server;
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            // Pending sockets belong to the server; taking them over lets a transfer under way
            // outlive stopServingInstance.
            socket->setParent(this);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readHandOver(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // Data may have come before readyRead was connected, and no signal would follow for
            // it.
            readHandOver(socket);
        }
    });
    return true;
}

void Application::readHandOver(QLocalSocket *socket)
{
    // One URL per line, UTF-8. A sender that goes beyond the limit is cut off.
    QByteArray buffered = socket->property("pendari-buffer").toByteArray() + socket->readAll();
    // Counts the unfinished line together with the new bytes; lines already taken out no longer
    // weigh.
    if (buffered.size() > kMaxHandOverBytes) {
        qCWarning(lcApplication) << "dropping an oversized URL hand-over";
        socket->abort();
        return;
    }
    int handled = socket->property("pendari-count").toInt();
    qsizetype newline;
    while ((newline = buffered.indexOf('\n')) >= 0) {
        const QByteArray line = buffered.left(newline).trimmed();
        buffered.remove(0, newline + 1);
        if (line.isEmpty())
            continue;
        if (line.startsWith(kSourceLinePrefix)) {
            // Only as the first line: a sender cannot change its name half-way.
            const QByteArray name = line.mid(kSourceLinePrefix.size());
            // The count is still 0 only if no URL line came before, and a valid property means
            // that a name was already accepted.
            if (handled == 0 && !socket->property("pendari-source").isValid() && isSourceName(name))
                socket->setProperty("pendari-source", QString::fromLatin1(name));
            else
                qCWarning(lcApplication) << "ignoring a misplaced or bad hand-over source";
            continue;
        }
        if (++handled > kMaxHandOverUrls) {
            socket->abort();
            return;
        }
        const QUrl url(QString::fromUtf8(line), QUrl::StrictMode);
        if (!url.isValid() || url.scheme().isEmpty()) {
            qCWarning(lcApplication) << "ignoring an invalid handed-over URL";
            continue;
        }
        QVariantMap options{{HandOverKey, true}};
        const QString source = socket->property("pendari-source").toString();
        if (!source.isEmpty())
            options.insert(HandOverSourceApplicationKey, source);
        // The lambda holds copies, so it does not depend on the socket still being there when it
        // runs.
        Dispatch::runOnMain([url, options] { Application::sharedApplication().handleOpenURL(url, options); });
    }
    socket->setProperty("pendari-buffer", buffered);
    socket->setProperty("pendari-count", handled);
}

QString Application::instanceNameForHome(const QString &home)
{
    // canonicalPath resolves links, so different spellings of one folder give one name. It is
    // empty for a missing folder, so the home must exist before this is called.
    const QByteArray path = QDir(home).canonicalPath().toUtf8();
    return QStringLiteral("Pendari-") + QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().left(16));
}

// True means that the bytes were written, not that the delegate accepted the URLs. The timeout
// applies to each wait, so with 2000 ms the call can block for about six seconds.
bool Application::sendURLsToPrimaryInstance(const QString &serverName, const QList<QUrl> &urls, int timeoutMs,
                                            const QString &source)
{
    // Characters outside Latin-1 turn into "?", which isSourceName refuses.
    const QByteArray sourceName = source.toLatin1();
    if (!source.isEmpty() && !isSourceName(sourceName))
        return false;
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray payload;
    if (!source.isEmpty())
        payload += kSourceLinePrefix + sourceName + '\n';
    for (const QUrl &url : urls)
        if (url.isValid())
            payload += url.toEncoded() + '\n';
    // The receiver would drop a larger transfer, so nothing is sent at all.
    if (payload.size() > kMaxHandOverBytes)
        return false;
    socket.write(payload);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.disconnectFromServer();
    // The socket may already have closed at once, and then there is nothing to wait for.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

void Application::stopServingInstance()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        // Cleared so that a repeated call does nothing and becomePrimaryInstance can serve again.
        m_server = nullptr;
    }
}

} // namespace platform
