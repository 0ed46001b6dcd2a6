/*
 * Starts a loopback server, points the session at it and keeps what the session reports for the
 * test to poll. Answers are kept under a tag and notifications under a name, in two lists behind
 * one mutex, because they may arrive on other threads. SetUp leaves the user logged in but not
 * connected. A test calls observeSessionNotes first if it wants notifications, then
 * connectSession.
 */
#include "Messaging/Services/Socket/SocketSessionFixture.h"

#include "Account/Services/AccountManager.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/LocalFileManager.h"

#include "support/TestUtilities.h"

#include <atomic>

// The block keeps the recorder's address, so the recorder must outlive the requests given one.
// Each call appends, even for a tag already answered.
KorvaneIMSocketHandle::ResponseBlock SocketRecorder::block(const QString &tag)
{
    return [this, tag](qint32 code, const QString &text, const QByteArray &data) {
        QMutexLocker lock(&m_mutex);
        m_answers.append({tag, SocketAnswer{code, text, data}});
    };
}

QList<QPair<QString, SocketAnswer>> SocketRecorder::answers() const
{
    QMutexLocker lock(&m_mutex);
    return m_answers;
}

std::optional<SocketAnswer> SocketRecorder::answer(const QString &tag) const
{
    QMutexLocker lock(&m_mutex);
    // The earliest entry wins. A test that reuses a tag without clear() gets the old answer back
    // at once, so a wait on it proves nothing.
    for (const auto &entry : m_answers) {
        if (entry.first == tag)
            return entry.second;
    }
    return std::nullopt;
}

void SocketRecorder::note(const QString &name, const QVariantMap &info)
{
    QMutexLocker lock(&m_mutex);
    m_notes.append({name, info});
}

QStringList SocketRecorder::notes() const
{
    QMutexLocker lock(&m_mutex);
    QStringList names;
    for (const auto &entry : m_notes)
        names.append(entry.first);
    return names;
}

QList<QVariantMap> SocketRecorder::noteInfos(const QString &name) const
{
    QMutexLocker lock(&m_mutex);
    QList<QVariantMap> infos;
    for (const auto &entry : m_notes) {
        if (entry.first == name)
            infos.append(entry.second);
    }
    return infos;
}

void SocketRecorder::clear()
{
    // Empties both lists under one lock. A request still in flight can append again afterwards.
    QMutexLocker lock(&m_mutex);
    m_answers.clear();
    m_notes.clear();
}

void SocketSessionTest::spin(int ms)
{
    testing_support::waitUntil([] { return false; }, ms);
}

void SocketSessionTest::SetUp()
{
    PendariTest::SetUp();
    LocalFileManager::initFileDirectories();
    ServerEnvironment::registerDefaultNetworkSetting();
    m_server = std::make_unique<testing_support::LoopbackSocketServer>();
    ASSERT_TRUE(m_server->listen());
    // Written only after listen() succeeded, so the port is the one in use. A failed assertion
    // leaves SetUp here, without the login.
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(QStringLiteral("127.0.0.1"), kSocketServerSetting);
    defaults.setObject(QString::number(m_server->port()), kSocketPortSetting);
    logIn();
}

void SocketSessionTest::TearDown()
{
    platform::Clock::resume();
    if (KorvaneIMSocketHandle *handle = &session())
        handle->closeSocket();
    PendariTest::TearDown();
    m_server.reset();
}

QByteArray SocketSessionTest::sessionBytes()
{
    return QByteArray::fromHex("00112233445566778899aabbccddeeff");
}

void SocketSessionTest::logIn()
{
    auto user = std::make_shared<KorvaIMPositionUserInfo>();
    user->uid = 1001;
    // The same sixteen bytes as sessionBytes(), in hex. Code, flag and user are in place before
    // the session is installed.
    AccountManager::saveAuthCode(QStringLiteral("00112233445566778899AABBCCDDEEFF"));
    AccountManager::setHasLoggedIn(true);
    AccountManager::saveLoggedUserInfo(user);
    AccountManager::installMessagingSession();
}

bool SocketSessionTest::connectSession()
{
    // Shared with the callback, which may still come after the wait below has given up and this
    // function has returned. It stays -1 until then, and -1 counts as failure.
    auto outcome = std::make_shared<std::atomic<int>>(-1);
    const qint8 status = session().status();
    // Read before socketConnect, which may change both. With one connection accepted earlier and
    // the session closed, the count must reach 2; if the session was not closed, a held connection
    // is enough.
    const bool opening = status == KorvaneIMSocketHandle::Closed;
    const int accepted = server().acceptedCount();
    session().socketConnect([outcome](bool opened) { *outcome = opened ? 1 : 0; });
    testing_support::waitUntil([&] { return *outcome >= 0; });
    // A new connection counts once the server holds it, not while an earlier one it has not
    // seen end yet stands for it: what the test sends next is read as this one's.
    return *outcome == 1 && testing_support::waitUntil([&] {
        return server().connectionCount() > 0 && (!opening || server().acceptedCount() > accepted);
    });
}

// Call it once per test: the observers add up, so a second call would record each notification
// twice.
void SocketSessionTest::observeSessionNotes()
{
    auto &center = platform::NotificationCenter::defaultCenter();
    for (const QString &name : {kApplicationSocketConnectedNote, kSocketLostConnectionInitiativelyNote})
        center.addObserver(name, nullptr, [this, name](const platform::Notification &) { m_recorder.note(name); });
    center.observe<SocketLostConnectionUnexpectedlyNote>([this](const SocketLostConnectionUnexpectedlyNote &note) {
        m_recorder.note(kSocketLostConnectionUnexpectedlyNote, {{QStringLiteral("faulty"), note.faulty}});
    });
    center.observe<SeverDataPushNote>([this](const SeverDataPushNote &note) {
        // A note without a push is still recorded, with an empty map, so the size of noteInfos
        // counts every note.
        QVariantMap info;
        if (note.push) {
            info.insert(QStringLiteral("command"), note.push->command.word());
            info.insert(QStringLiteral("userData"), note.push->userData);
        }
        m_recorder.note(kSeverDataPushNote, info);
    });
    center.observe<UserLogExpiredNote>([this](const UserLogExpiredNote &note) {
        m_recorder.note(kUserLogExpiredNoteName, {{QStringLiteral("errorMessage"), note.errorMessage}});
    });
}
