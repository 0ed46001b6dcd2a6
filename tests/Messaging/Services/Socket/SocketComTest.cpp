#include "Messaging/Services/Socket/SocketCom.h"

#include "support/TestUtilities.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QMutex>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>
#include <functional>
#include <memory>

using testing_support::waitUntil;

namespace {

void spin(int ms)
{
    waitUntil([] { return false; }, ms);
}

struct RecordingDelegate : SocketComDelegate
{
    void didRevceivedStream(SocketCom *, const QByteArray &) override {}
    void socketIsReadyForSendData(SocketCom *) override {}
    void socketDidLostConnection(SocketCom *, const QString &) override { ++lost; }
    void socketDidReturnUnwrittenData(SocketCom *, const QByteArray &) override { ++returned; }
    std::atomic<int> lost{0};
    std::atomic<int> returned{0};
};

// What each connect heard: how often, and the last word.
struct Opening
{
    std::atomic<int> calls{0};
    std::atomic<bool> opened{false};
    SocketCom::OpenCompletion completion()
    {
        return [this](bool ok) {
            opened = ok;
            ++calls;
        };
    }
};

class SocketComTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                m_accepted.append(socket);
        });
        m_com = std::make_unique<SocketCom>();
        m_com->setDelegate(&m_delegate);
    }

    void TearDown() override
    {
        m_com.reset();
        qDeleteAll(m_accepted);
    }

    // Runs on the connection's thread and keeps it there until the returned semaphore is
    // released, so that what the test does meanwhile is queued behind it.
    std::shared_ptr<QSemaphore> holdConnectionThread()
    {
        auto entered = std::make_shared<QSemaphore>();
        auto release = std::make_shared<QSemaphore>();
        onConnectionThread([entered, release] {
            entered->release();
            release->acquire();
        });
        entered->acquire();
        return release;
    }

    // Queued on the connection's thread, behind what is queued there already.
    void onConnectionThread(std::function<void()> work)
    {
        auto *context = new QObject;
        context->moveToThread(m_com->thread_());
        QMetaObject::invokeMethod(context, [context, work = std::move(work)] {
            work();
            delete context;
        }, Qt::QueuedConnection);
    }

    quint16 port() const { return m_server.serverPort(); }

    QTcpServer m_server;
    QList<QTcpSocket *> m_accepted;
    RecordingDelegate m_delegate;
    std::unique_ptr<SocketCom> m_com;
};

} // namespace

TEST_F(SocketComTest, EachConnectHearsOnceAndOnlyTheLastOneOpens)
{
    Opening first, second;
    const auto release = holdConnectionThread();
    m_com->connectToHost(QStringLiteral("127.0.0.1"), port(), first.completion());
    m_com->connectToHost(QStringLiteral("127.0.0.1"), port(), second.completion());
    release->release();
    ASSERT_TRUE(waitUntil([&] { return first.calls == 1 && second.calls == 1; }));
    EXPECT_FALSE(first.opened) << "replaced before it opened";
    EXPECT_TRUE(second.opened);
    EXPECT_TRUE(m_com->isOpen());

    ASSERT_TRUE(waitUntil([&] { return !m_accepted.isEmpty(); }));
    ASSERT_TRUE(m_com->sendData(QByteArray("ping")));
    ASSERT_TRUE(waitUntil([&] { return m_accepted.last()->bytesAvailable() == 4; }));
    EXPECT_EQ(m_accepted.size(), 1) << "the replaced connect never connected";
    EXPECT_EQ(first.calls + second.calls, 2) << "nobody hears twice";
    EXPECT_EQ(m_delegate.lost, 0);
}

// The old connection's end may be read before or after the new connect is taken up on the
// connection's thread; either way it is no loss of the new one, and the new opening's answer
// is its own.
TEST_F(SocketComTest, AnOldConnectionsEndIsNeitherALossNorTheNextOpeningsAnswer)
{
    Opening old;
    m_com->connectToHost(QStringLiteral("127.0.0.1"), port(), old.completion());
    ASSERT_TRUE(waitUntil([&] { return old.calls == 1 && !m_accepted.isEmpty(); }));
    ASSERT_TRUE(old.opened);

    Opening next;
    const auto release = holdConnectionThread();
    m_accepted.first()->abort(); // the server ends the old connection
    m_com->connectToHost(QStringLiteral("127.0.0.1"), port(), next.completion());
    release->release();
    ASSERT_TRUE(waitUntil([&] { return next.calls == 1; }));
    EXPECT_TRUE(next.opened);
    spin(50);
    EXPECT_EQ(m_delegate.lost, 0);
    EXPECT_TRUE(m_com->isOpen());
    EXPECT_EQ(old.calls, 1);
}

TEST_F(SocketComTest, ACloseBeforeTheOpeningEndsItUnopened)
{
    Opening opening;
    {
        const auto release = holdConnectionThread();
        m_com->connectToHost(QStringLiteral("127.0.0.1"), port(), opening.completion());
        // Taken up in the same round of the thread's queue as the connect, before its
        // connection can report open.
        onConnectionThread([this] { m_com->close(); });
        release->release();
    }
    ASSERT_TRUE(waitUntil([&] { return opening.calls == 1; }));
    EXPECT_FALSE(opening.opened);
    spin(50);
    EXPECT_EQ(opening.calls, 1);
    EXPECT_FALSE(m_com->isOpen());
    EXPECT_FALSE(m_com->sendData(QByteArray("late")));
    EXPECT_EQ(m_delegate.lost, 0);
}
