#include "Messaging/Services/Socket/SocketSessionFixture.h"

#include "Messaging/Services/Socket/SocketCom.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"

#include "support/CategoryLog.h"
#include "support/TestUtilities.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QtEndian>

#include <atomic>

using testing_support::LoopbackSocketServer;
using testing_support::SocketPacketRecord;
using testing_support::waitUntil;

namespace {
constexpr quint16 kFloodPush = 0x0151;    // module Q, operation 1: nobody's, handled in order
constexpr quint16 kTeamFlagPush = 0x5F5A; // Z, 95: "sharing off", a push without a time
constexpr quint16 kKeepAlive = 339;

QByteArray numbered(int n, int size)
{
    QByteArray bytes(size, 'x');
    qToLittleEndian<qint32>(n, bytes.data());
    return bytes;
}

int numberOf(const QByteArray &bytes)
{
    return bytes.size() >= 4 ? qFromLittleEndian<qint32>(bytes.constData()) : -1;
}

QByteArray unrequestedAnswers(int count, int firstIndex)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += LoopbackSocketServer::frame('M', 2, qint16(firstIndex + i), 2, LoopbackSocketServer::responseBody({}));
    return bytes;
}

// Holds the handlers of one push command until released; records what they took, in order.
class HeldPushes
{
public:
    explicit HeldPushes(quint16 command)
    {
        m_token = platform::NotificationCenter::defaultCenter().observe<SeverDataPushNote>(
            [this, command](const SeverDataPushNote &note) {
                if (!note.push || note.push->command.word() != command)
                    return;
                if (m_holding)
                    m_gate.acquire();
                QMutexLocker lock(&m_mutex);
                m_taken.append(numberOf(note.push->userData));
            });
    }
    ~HeldPushes()
    {
        release();
        platform::NotificationCenter::defaultCenter().removeObserver(m_token);
    }
    void release()
    {
        if (m_holding.exchange(false))
            m_gate.release(1 << 20);
    }
    QList<int> taken() const
    {
        QMutexLocker lock(&m_mutex);
        return m_taken;
    }

private:
    quint64 m_token = 0;
    std::atomic<bool> m_holding{true};
    QSemaphore m_gate;
    mutable QMutex m_mutex;
    QList<int> m_taken;
};
} // namespace

// While the handlers are behind, the session holds a bounded amount of what it read and stops
// reading, so the server's writes wait (TCP flow control); once they catch up everything comes,
// in order, each push handled and answered once.
TEST_F(SocketSessionTest, AFloodIsReadNoFasterThanItIsHandledAndNothingIsLost)
{
    KorvaneIMSocketHandle::handlePushesInOrder(quint8(kFloodPush & 0xFF));
    HeldPushes held(kFloodPush);
    ASSERT_TRUE(connectSession());
    constexpr int kPushes = 1000, kSize = 30000; // 30 MB, far past every buffer on the way
    for (int i = 0; i < kPushes; ++i)
        server().push(kFloodPush, numbered(i, kSize), qint16(i), 1001);

    ASSERT_TRUE(waitUntil([&] { return session().isReadingPaused(); }, 10000));
    spin(300);
    const qint64 bound = SocketReceiveBudget::kHighWater + KorvaneIMPackage::kMaxPacketLength + SocketReceiveBudget::kPacketOverhead;
    EXPECT_LE(session().heldUnhandledBytes(), bound) << "what waits for the handlers is bounded";
    EXPECT_GT(server().bytesToWrite(), 10 * 1024 * 1024) << "the server is slowed down, not read into memory";
    EXPECT_TRUE(server().pushAnswers().isEmpty());
    // A keep-alive whose reply waits behind the flood does not make the connection look dead.
    platform::Clock::setNow(platform::Clock::now());
    session().sendData({}, KorvaneIMSocketHandle::kKeepAliveCommand);
    platform::Clock::advance(KorvaneIMSocketHandle::kSilenceLimitSeconds + 1);
    spin(20);
    // Up, whether idle or writing the keep-alive or an answer at that moment.
    const auto up = [&] {
        const auto status = session().status();
        return status == KorvaneIMSocketHandle::Open || status == KorvaneIMSocketHandle::Writing;
    };
    EXPECT_TRUE(up());

    held.release();
    ASSERT_TRUE(waitUntil([&] { return held.taken().size() == kPushes && server().pushAnswers().size() == kPushes; }, 30000))
        << held.taken().size() << " handled, " << server().pushAnswers().size() << " answered";
    QList<int> expected;
    for (int i = 0; i < kPushes; ++i)
        expected.append(i);
    EXPECT_EQ(held.taken(), expected) << "each once, in the order sent";
    // The last answer's claim ends once the connection has confirmed it left.
    EXPECT_TRUE(waitUntil([&] { return session().heldUnhandledBytes() == 0; }));
    EXPECT_FALSE(session().isReadingPaused());
    EXPECT_TRUE(up()) << "a flood of pushes is endured, not cut";
}

// A server that reads none of the answers to its pushes has them wait in the session, counted
// with what it read: past the bound the reading stops, so neither the answers nor the pushes
// behind them fill the memory. Once the server reads again every push is answered, once.
TEST_F(SocketSessionTest, AnswersTheServerDoesNotReadStopTheReadingOfItsPushes)
{
    constexpr quint16 kNobodysPush = 0x0152; // module R, operation 1
    ASSERT_TRUE(connectSession());
    server().setReading(false);
    constexpr int kPushes = 60000;
    for (int i = 0; i < kPushes; ++i)
        server().push(kNobodysPush, numbered(i, 8), qint16(i), 1001);

    ASSERT_TRUE(waitUntil([&] { return session().isReadingPaused(); }, 30000)) << "the answers piled up unbounded";
    spin(300);
    // Past the mark: at most the rest of one chunk of the smallest packets.
    const qint64 bound = SocketReceiveBudget::kHighWater
                         + (SocketCom::kReadChunkSize / KorvaneIMPackage::kHeaderLength + 1)
                               * (KorvaneIMPackage::kHeaderLength + SocketReceiveBudget::kPacketOverhead);
    // The reading may have taken up again for a moment as the kernel took some answers; what
    // matters is that what the session holds stays bounded.
    EXPECT_LE(session().heldUnhandledBytes(), bound) << "what waits to be written is bounded";

    server().setReading(true);
    ASSERT_TRUE(waitUntil([&] { return server().pushAnswers().size() >= kPushes; }, 60000))
        << server().pushAnswers().size() << " answered";
    EXPECT_EQ(server().pushAnswers().size(), kPushes) << "each push answered once";
    EXPECT_TRUE(waitUntil([&] { return session().heldUnhandledBytes() == 0 && !session().isReadingPaused(); }));
    // The last answer's write may still be ending.
    EXPECT_TRUE(waitUntil([&] { return session().status() == KorvaneIMSocketHandle::Open; }));
}

// Answers to requests never made, without a pause, close the connection with a clear line; the
// application's back-off opens the next. A few late answers, or a flood that pauses, do not.
TEST_F(SocketSessionTest, AConnectionThatKeepsAnsweringWhatNobodyAskedIsClosed)
{
    observeSessionNotes();
    testing_support::CategoryLog log("pendari.socket", true);
    platform::Clock::setNow(platform::Clock::now());
    ASSERT_TRUE(connectSession());

    // The reply to a keep-alive comes after the answers sent before it: once it is in and
    // nothing waits, they have all been handled.
    const auto sendAndSettle = [&](const QByteArray &bytes, const QString &tag) {
        server().sendRaw(bytes);
        session().sendData({}, kKeepAlive, recorder().block(tag));
        return waitUntil([&] { return recorder().answer(tag).has_value() && session().heldUnhandledBytes() == 0; });
    };
    const int belowLimit = KorvaneIMSocketHandle::kUnrequestedRunLimit - 20;
    ASSERT_TRUE(sendAndSettle(unrequestedAnswers(belowLimit, 1000), QStringLiteral("first")));
    platform::Clock::advance(KorvaneIMSocketHandle::kUnrequestedPauseSeconds + 0.5);
    ASSERT_TRUE(sendAndSettle(unrequestedAnswers(belowLimit, 3000), QStringLiteral("second")));
    EXPECT_EQ(session().status(), KorvaneIMSocketHandle::Open) << "a pause between them ends a run";

    server().sendRaw(unrequestedAnswers(KorvaneIMSocketHandle::kUnrequestedRunLimit + 500, 5000));
    ASSERT_TRUE(waitUntil([&] { return session().status() == KorvaneIMSocketHandle::Closed; }));
    EXPECT_TRUE(log.contains(QStringLiteral("closing the connection: the server keeps sending packets no request asked for (200 without a pause)")))
        << log.lines().join(u'\n').toStdString();
    ASSERT_TRUE(waitUntil([&] { return recorder().notes().contains(kSocketLostConnectionUnexpectedlyNote); }))
        << "the chain reconnects";
    const int accepted = server().acceptedCount();
    spin(100);
    EXPECT_EQ(server().acceptedCount(), accepted) << "not by the session itself";
    EXPECT_EQ(log.lines().filter(QStringLiteral("closing the connection")).size(), 1) << "closed once";

    // What was still queued of the old connection does not close the next one.
    ASSERT_TRUE(connectSession());
    ASSERT_TRUE(waitUntil([&] { return session().heldUnhandledBytes() == 0; }));
    server().clearPackets();
    session().sendData({}, kKeepAlive, recorder().block(QStringLiteral("next")));
    ASSERT_TRUE(waitUntil([&] { return recorder().answer(QStringLiteral("next")).has_value(); }));
    EXPECT_EQ(recorder().answer(QStringLiteral("next"))->code, 0);
    EXPECT_EQ(session().status(), KorvaneIMSocketHandle::Open);
}

// A push whose answer surely reached the server is forgotten: the same bytes later, on another
// connection, are a new event (sharing turned off again after the screen was locked).
TEST_F(SocketSessionTest, APushWithTheBytesOfOneAnsweredLongAgoIsApplied)
{
    observeSessionNotes();
    platform::Clock::setNow(platform::Clock::now());
    const QByteArray sharingOff = QByteArray::fromHex("2a00000000000000") + QByteArray::fromHex("0000") + QByteArray::fromHex("0100");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(connectSession());
        server().push(kTeamFlagPush, sharingOff, qint16(10 + round), 1001);
        ASSERT_TRUE(waitUntil([&] { return server().pushAnswers().size() == round + 1; }));
        EXPECT_EQ(recorder().noteInfos(kSeverDataPushNote).size(), round + 1);
        // The answer's age counts from when the connection reports it written.
        ASSERT_TRUE(waitUntil([&] { return session().unwrittenPushAnswers() == 0; }));
        platform::Clock::advance(KorvaneIMSocketHandle::kAnswerArrivalSeconds + 1);
        // The window is hidden on even rounds (the app closes), the network drops on odd ones.
        if (round % 2 == 0) {
            session().closeSocket();
            server().dropConnections();
        } else {
            server().dropConnections();
            ASSERT_TRUE(waitUntil([&] { return session().status() == KorvaneIMSocketHandle::Closed; }));
        }
        ASSERT_TRUE(waitUntil([&] { return server().connectionCount() == 0; }));
    }
    EXPECT_EQ(recorder().noteInfos(kSeverDataPushNote).size(), 3) << "each event applied";
}

// A push whose answer may not have reached the server (not yet written when the connection
// was lost, or written just before) is that push again when it comes on the next connection:
// answered, not applied twice. A copy after that is an event of its own.
TEST_F(SocketSessionTest, APushWhoseAnswerMayNotHaveArrivedIsAnsweredNotAppliedTwice)
{
    observeSessionNotes();
    platform::Clock::setNow(platform::Clock::now());
    const QByteArray joined = QByteArray::fromHex("2a00000000000000") + QByteArray("member 7 joined");
    const auto applied = [&] { return recorder().noteInfos(kSeverDataPushNote).size(); };

    // Not yet written: the handler is still at work when the connection goes.
    {
        HeldPushes held(kTeamFlagPush);
        ASSERT_TRUE(connectSession());
        server().push(kTeamFlagPush, joined, 20, 1001);
        ASSERT_TRUE(waitUntil([&] { return applied() == 1; })) << "taken by the listeners, not answered yet";
        server().dropConnections();
        ASSERT_TRUE(waitUntil([&] { return session().status() == KorvaneIMSocketHandle::Closed; }));
        held.release();
        ASSERT_TRUE(waitUntil([&] { return held.taken().size() == 1; }));
    }
    ASSERT_TRUE(connectSession());
    ASSERT_TRUE(waitUntil([&] { return server().pushAnswers().size() == 1; })) << "the late answer goes out first";
    server().push(kTeamFlagPush, joined, 21, 1001); // the server's copy
    ASSERT_TRUE(waitUntil([&] { return server().pushAnswers().size() == 2; }));
    EXPECT_EQ(server().pushAnswers().at(1).index, 21) << "the copy is answered";
    spin(50);
    EXPECT_EQ(applied(), 1) << "and not applied";
    platform::Clock::advance(KorvaneIMSocketHandle::kAnswerArrivalSeconds + 1); // its answer has arrived

    // On the same connection the same bytes again are a new event.
    server().push(kTeamFlagPush, joined, 22, 1001);
    ASSERT_TRUE(waitUntil([&] { return applied() == 2 && server().pushAnswers().size() == 3; }));

    // Written just before the loss: the server may not have it either.
    server().dropConnections();
    ASSERT_TRUE(waitUntil([&] { return session().status() == KorvaneIMSocketHandle::Closed; }));
    ASSERT_TRUE(connectSession());
    server().push(kTeamFlagPush, joined, 23, 1001);
    ASSERT_TRUE(waitUntil([&] { return server().pushAnswers().size() == 4; }));
    spin(50);
    EXPECT_EQ(applied(), 2) << "a copy of the one answered just before the loss";

    // Each remembered push stands for one copy; the next connection's event is applied.
    server().push(kTeamFlagPush, joined, 24, 1001);
    ASSERT_TRUE(waitUntil([&] { return applied() == 3; }));
    // Its answer's age counts from when the connection reports it written, which on a loaded
    // machine may come after the push was applied.
    ASSERT_TRUE(waitUntil([&] { return server().pushAnswers().size() == 5 && session().unwrittenPushAnswers() == 0; }));
    platform::Clock::advance(KorvaneIMSocketHandle::kAnswerArrivalSeconds + 1);
    session().closeSocket();
    server().dropConnections();
    ASSERT_TRUE(waitUntil([&] { return server().connectionCount() == 0; }));
    ASSERT_TRUE(connectSession());
    server().push(kTeamFlagPush, joined, 25, 1001);
    ASSERT_TRUE(waitUntil([&] { return applied() == 4; })) << "its answer had long arrived";
}
