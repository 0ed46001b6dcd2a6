/*
 * Drives the socket session against a loopback server and checks requests, pushes, framing,
 * time-outs and lost connections. A test sets how the server answers, connects, sends through
 * session() and then looks at what the server received and at the callbacks and notes the recorder
 * kept. Network results arrive on other threads, so they are waited for, while refusals made
 * inside a call are checked right after it. Time limits are tested by stopping the platform clock
 * and moving it by hand.
 */
#include "Messaging/Services/Socket/SocketSessionFixture.h"

#include "Account/Services/AccountManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"

#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/UserDefaults.h"

#include "support/CategoryLog.h"
#include "support/TestUtilities.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QSet>
#include <QThread>
#include <QtEndian>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>
#include <optional>

using testing_support::LoopbackSocketServer;
using testing_support::SocketPacketRecord;
using testing_support::SocketReply;
using testing_support::waitUntil;

namespace {
constexpr quint16 kKeepAlive = 339;
constexpr quint16 kSendMessage = 333; // M, 1
constexpr quint16 kMessagePush = 845; // M, 3

// Numbers a request or push by its payload, so that a test can tell which packets arrived and in
// what order. The race test below decodes the same four little-endian bytes.
QByteArray payloadNumber(int n)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(n, bytes.data());
    return bytes;
}
} // namespace

// No wait stands between the call and the check, because the refusal has to call back before
// sendData returns. The next index staying at 1 shows that a refused request takes no number.
TEST_F(SocketSessionTest, RequestsWhileClosedFailAtOnceWithoutUsingAnIndex)
{
    session().sendData({}, kKeepAlive, recorder().block(QStringLiteral("closed")));
    const auto answer = recorder().answer(QStringLiteral("closed"));
    ASSERT_TRUE(answer) << "answered at once";
    EXPECT_EQ(answer->code, KorvaneIMSocketHandle::kNoConnectionCode);
    EXPECT_EQ(answer->text, QStringLiteral("网络或服务器连接断开，请检查网络或稍后重试"));
    EXPECT_EQ(session().nextIndex(), 1);
}

TEST_F(SocketSessionTest, RequestCarriesUserSessionAndIndexAndGetsItsResponse)
{
    // The reply echoes the request with a mark added, so the answer can only have come from this
    // payload.
    server().route(kSendMessage, [](const SocketPacketRecord &request) {
        return SocketReply{0, QString(), request.payload + QByteArray("!")};
    });
    // Observers go in before the connection opens; the connected note is posted during the opening
    // and would be missed afterwards.
    observeSessionNotes();
    ASSERT_TRUE(connectSession());
    EXPECT_TRUE(recorder().notes().contains(kApplicationSocketConnectedNote));

    session().sendData(QByteArray("hello"), kSendMessage, recorder().block(QStringLiteral("send")));
    ASSERT_TRUE(waitUntil([&] { return recorder().answer(QStringLiteral("send")).has_value(); }));
    EXPECT_EQ(recorder().answer(QStringLiteral("send"))->data, QByteArray("hello!"));

    const auto requests = server().requestsFor(kSendMessage);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].userId, 1001u);
    EXPECT_EQ(requests[0].session, sessionBytes());
    EXPECT_EQ(requests[0].index, 1);
    EXPECT_EQ(requests[0].payload, QByteArray("hello"));
    EXPECT_TRUE(session().lastCommunication().has_value());
    EXPECT_EQ(session().waitingResponseCount(), 0);
}

TEST_F(SocketSessionTest, RequestsMadeWhileOpeningWaitAndGoOutInOrder)
{
    // The server records requests without replying, so nothing but the five sends plays a part in
    // the test.
    server().setAnswerUnrouted(false);
    // The opening is deliberately not waited for: the sends below may run before the socket is
    // ready and must be kept, not refused. Payload 0 then goes out with index 1, payload 4 with
    // index 5.
    session().socketConnect();
    for (int i = 0; i < 5; ++i)
        session().sendData(payloadNumber(i), kSendMessage);
    ASSERT_TRUE(waitUntil([&] { return server().requestsFor(kSendMessage).size() == 5; }));
    const auto requests = server().requestsFor(kSendMessage);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(requests[i].payload, payloadNumber(i));
        EXPECT_EQ(requests[i].index, i + 1);
    }
}

TEST_F(SocketSessionTest, PushIsBroadcastThenAnswered)
{
    observeSessionNotes();
    ASSERT_TRUE(connectSession());
    server().push(kMessagePush, QByteArray("body"), 9, 1001);
    // The note and the answer travel by different ways, one inside the process and one through the
    // server, so both are awaited before either is read.
    ASSERT_TRUE(waitUntil([&] { return !server().pushAnswers().isEmpty() && recorder().notes().contains(kSeverDataPushNote); }));
    const SocketPacketRecord answer = server().pushAnswers().first();
    // The answer keeps the push's letter and index and takes the next operation: 845 is M with 3,
    // 1101 is M with 4.
    EXPECT_EQ(answer.command(), 1101) << "M, operation 4";
    EXPECT_EQ(answer.index, 9);
    EXPECT_EQ(answer.errorCode, 0);
    const QVariantMap push = recorder().noteInfos(kSeverDataPushNote).first();
    EXPECT_EQ(push.value(QStringLiteral("command")).toUInt(), kMessagePush);
    EXPECT_EQ(push.value(QStringLiteral("userData")).toByteArray(), QByteArray("body"));
}

TEST_F(SocketSessionTest, PacketsAreCutOutOfArbitraryChunks)
{
    observeSessionNotes();
    ASSERT_TRUE(connectSession());
    auto pushBytes = [](int n) {
        // The first 8 body bytes stand where the user id goes and do not appear in userData. With
        // the 4-byte number and the 28-byte header a packet is 40 bytes long.
        QByteArray body(8, '\0');
        body += payloadNumber(n);
        return LoopbackSocketServer::frame('M', 3, qint16(n), 3, body);
    };
    // Two whole packets in one chunk, then one packet in three pieces (the first shorter than a
    // header), then a packet followed at once by the start of the next.
    server().sendRaw(pushBytes(1) + pushBytes(2));
    const QByteArray third = pushBytes(3);
    server().sendRaw(third.left(10));
    // TCP keeps no write boundaries, so the pauses give each piece time to arrive as a chunk of
    // its own.
    spin(30);
    // This brings the total to 25 bytes, still 3 short of a header, so the length field is there
    // but the packet cannot be read yet.
    server().sendRaw(third.mid(10, 15));
    spin(30);
    server().sendRaw(third.mid(25));
    const QByteArray fifth = pushBytes(5);
    // Thirty bytes of the fifth packet are a whole header and 2 bytes of body: its length is
    // known, but 10 bytes are still to come.
    server().sendRaw(pushBytes(4) + fifth.left(30));
    spin(30);
    server().sendRaw(fifth.mid(30));
    ASSERT_TRUE(waitUntil([&] { return recorder().noteInfos(kSeverDataPushNote).size() == 5; }));
    QList<QByteArray> payloads;
    for (const QVariantMap &push : recorder().noteInfos(kSeverDataPushNote))
        payloads.append(push.value(QStringLiteral("userData")).toByteArray());
    std::sort(payloads.begin(), payloads.end()); // handled concurrently, in any order
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(payloads.contains(payloadNumber(n))) << n;
    EXPECT_FALSE(recorder().notes().contains(kSocketLostConnectionUnexpectedlyNote));
}

// Each case breaks the stream in its own way and must end the same: the waiting request fails, the
// loss is reported, the session stays closed and a later connection works from an empty buffer.
TEST_F(SocketSessionTest, UnreadableStreamClosesAndLeavesTheReconnectToTheApplication)
{
    // A 36-byte push that is valid as it stands. The cases change single fields of it: the length
    // at byte 23, the body offset at byte 2 or the first byte.
    const QByteArray plausible = LoopbackSocketServer::frame('M', 3, 1, 3, QByteArray(8, '\0'));
    struct Case { QByteArray bytes; const char *why; };
    // The length 0A00 is 10, less than the header alone. The bytes 0090 are 0x9000, which is
    // 36,864 unsigned and -28,672 as a signed 16-bit number. An offset of 60 points beyond the
    // packet's 36 bytes.
    const Case cases[] = {
        {QByteArray(plausible).replace(23, 2, QByteArray::fromHex("0A00")), "a header length below 28"},
        {QByteArray::fromHex("22021C4D03") + QByteArray(18, '\0') + QByteArray::fromHex("009003030000"),
         "a negative length (32,768 and more)"},
        {QByteArray(40, char(0xEE)), "garbage bytes"},
        {QByteArray(plausible).replace(2, 1, QByteArray(1, char(60))), "a body offset past the packet"},
        {QByteArray(plausible).replace(0, 1, QByteArray(1, 'G')), "garbage with a plausible header"},
    };
    observeSessionNotes();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(connectSession());
        server().setAnswerUnrouted(false);
        // A request left waiting makes the close visible to a caller: the loss has to answer it,
        // since the server will not.
        session().sendData({}, kSendMessage, recorder().block(QLatin1String(c.why)));
        ASSERT_TRUE(waitUntil([&] { return !server().requestsFor(kSendMessage).isEmpty(); }));
        server().sendRaw(c.bytes);
        ASSERT_TRUE(waitUntil([&] { return recorder().answer(QLatin1String(c.why)).has_value(); }));
        EXPECT_EQ(recorder().answer(QLatin1String(c.why))->code, KorvaneIMSocketHandle::kNoConnectionCode);
        EXPECT_TRUE(recorder().notes().contains(kSocketLostConnectionUnexpectedlyNote));
        EXPECT_EQ(session().status(), KorvaneIMSocketHandle::Closed);

        // The loss goes to the application's one backing-off chain of reconnections; the
        // session does not open again by itself. The next connection starts clean.
        const int accepted = server().acceptedCount();
        spin(100);
        EXPECT_EQ(server().acceptedCount(), accepted) << "no reconnection outside the chain";
        // The recorder is emptied after each case, so the one note counted is that of this case's
        // own first connection.
        EXPECT_EQ(recorder().notes().count(kApplicationSocketConnectedNote), 1);
        ASSERT_TRUE(connectSession());
        EXPECT_FALSE(recorder().notes().contains(kSeverDataPushNote)) << "nothing misaligned was read";
        server().setAnswerUnrouted(true);
        // Also clears the unanswered request of this case; otherwise the next case's wait for a
        // request would end at once on the old one.
        server().clearPackets();
        session().sendData({}, kKeepAlive, recorder().block(QStringLiteral("after")));
        ASSERT_TRUE(waitUntil([&] { return recorder().answer(QStringLiteral("after")).has_value(); }));
        EXPECT_EQ(recorder().answer(QStringLiteral("after"))->code, 0);
        session().closeSocket();
        server().dropConnections();
        // Comes after both ends are shut, so that the notes and answers of this case do not count
        // towards the next.
        recorder().clear();
    }

    // A server that answers every connection with bad bytes after a good packet: each loss is
    // one report, and never a reconnection of the session's own, however many good packets
    // came before.
    ASSERT_TRUE(connectSession());
    // Taken after the first connection is open. Rounds 1 and 2 each open one more, which is the +
    // 2 expected at the end.
    const int accepted = server().acceptedCount();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        if (round > 0)
            ASSERT_TRUE(connectSession());
        // The good exchange comes before the bad bytes on purpose: success on a connection must
        // not earn the session a reconnection of its own.
        session().sendData({}, kKeepAlive, recorder().block(QStringLiteral("good %1").arg(round)));
        ASSERT_TRUE(waitUntil([&] { return recorder().answer(QStringLiteral("good %1").arg(round)).has_value(); }));
        server().sendRaw(cases[4].bytes);
        ASSERT_TRUE(waitUntil([&] { return session().status() == KorvaneIMSocketHandle::Closed; }));
        spin(50);
    }
    EXPECT_EQ(server().acceptedCount(), accepted + 2) << "only the connections asked for";
    EXPECT_EQ(recorder().notes().count(kSocketLostConnectionUnexpectedlyNote), 3);
}

TEST_F(SocketSessionTest, AConnectionSilentAfterAKeepAliveIsReportedLost)
{
    observeSessionNotes();
    server().setAnswerUnrouted(false); // the server reads but never answers: half-open
    ASSERT_TRUE(connectSession());
    // Setting the clock to its own present time stops it. The silence is then measured only by the
    // advances below, however long the test really takes.
    platform::Clock::setNow(platform::Clock::now());
    session().sendData({}, KorvaneIMSocketHandle::kKeepAliveCommand);
    ASSERT_TRUE(waitUntil([&] { return !server().requestsFor(KorvaneIMSocketHandle::kKeepAliveCommand).isEmpty(); }));
    platform::Clock::advance(KorvaneIMSocketHandle::kSilenceLimitSeconds - 1);
    spin(20);
    EXPECT_EQ(session().status(), KorvaneIMSocketHandle::Open) << "not before twice the keep-alive interval";
    // One second short of the limit and then two more put the silence one second past it.
    platform::Clock::advance(2);
    ASSERT_TRUE(waitUntil([&] { return session().status() == KorvaneIMSocketHandle::Closed; }));
    EXPECT_TRUE(recorder().notes().contains(kSocketLostConnectionUnexpectedlyNote)) << "the chain reconnects";
    const int accepted = server().acceptedCount();
    spin(50);
    EXPECT_EQ(server().acceptedCount(), accepted) << "not by the session itself";

    // A connection that answers, by its reply or any byte, is left open.
    server().setAnswerUnrouted(true);
    recorder().clear();
    ASSERT_TRUE(connectSession());
    session().sendData({}, KorvaneIMSocketHandle::kKeepAliveCommand);
    // Two, because the keep-alive of the first connection is still in the server's record.
    ASSERT_TRUE(waitUntil([&] { return server().requestsFor(KorvaneIMSocketHandle::kKeepAliveCommand).size() == 2; }));
    // Gives the reply time to reach the session before the clock jumps; a reply still on its way
    // would look like silence.
    spin(50);
    platform::Clock::advance(KorvaneIMSocketHandle::kSilenceLimitSeconds + 1);
    spin(20);
    EXPECT_EQ(session().status(), KorvaneIMSocketHandle::Open);
    EXPECT_FALSE(recorder().notes().contains(kSocketLostConnectionUnexpectedlyNote));
}

// A request whose connection is lost between the registration of its callback and the
// queueing of its packet is either told of the failure or sent, never told and then sent on
// the next connection (where a resend would double it). Senders race a loss made on another
// thread, round after round; what each next connection carries is checked.
TEST_F(SocketSessionTest, ARequestToldOfALostConnectionIsNeverSentOnTheNextOne)
{
    server().route(kSendMessage, [](const SocketPacketRecord &) { return SocketReply{}; });
    QMutex mutex;
    // Callbacks run on the senders' threads or the session's workers, so the set is touched only
    // under the mutex.
    QSet<int> failed;
    std::atomic<int> told{0}, started{0};
    int leftOver = 0;
    for (int round = 0; round < 60 && leftOver == 0; ++round) {
        ASSERT_TRUE(connectSession());
        // Keeps the numbers distinct over the whole test: each round has its own thousand, the
        // second sender starts at 500 and neither sends more than 400. Round 3, second sender, i =
        // 7 gives 3507.
        const int base = round * 1000;
        std::atomic<bool> stop{false};
        std::vector<std::thread> senders;
        for (int t = 0; t < 2; ++t)
            senders.emplace_back([&, t] {
                for (int i = 0; !stop && i < 400; ++i) {
                    const int n = base + t * 500 + i;
                    // Counted before the send, since the callback may run inside it. Once the
                    // senders are joined the count is final, and told can be compared with it.
                    ++started;
                    session().sendData(payloadNumber(n), kSendMessage, [&, n](qint32 code, const QString &, const QByteArray &) {
                        if (code != 0) {
                            QMutexLocker lock(&mutex);
                            failed.insert(n);
                        }
                        ++told;
                    });
                }
            });
        // The delay grows by 37 microseconds a round, from 200 to 2,383, so that the loss falls on
        // a different point of the sending each time.
        std::this_thread::sleep_for(std::chrono::microseconds(200 + 37 * round));
        // Called from the test's thread to run against the senders, which are still inside
        // sendData.
        session().socketDidLostConnection(nullptr, QStringLiteral("lost in the test"));
        stop = true;
        for (std::thread &sender : senders)
            sender.join();
        ASSERT_TRUE(waitUntil([&] { return told == started; })) << "every request hears once";
        // The server stops reading the old connection, so only what the next one carries is
        // counted, however late the old one's last writes come; the opening is tried again
        // when it meets the old connection's end.
        server().dropConnections();
        server().clearPackets();
        ASSERT_TRUE(waitUntil([&] { return connectSession(); }));
        // The marker is sent after anything left over from the lost connection. Once it is
        // answered, leftovers that went out ahead of it are already in the server's record and the
        // check below can see them.
        session().sendData({}, kKeepAlive, recorder().block(QStringLiteral("marker %1").arg(round)));
        ASSERT_TRUE(waitUntil([&] { return recorder().answer(QStringLiteral("marker %1").arg(round)).has_value(); }));
        ASSERT_EQ(recorder().answer(QStringLiteral("marker %1").arg(round))->code, 0) << "the next connection carried it";
        QMutexLocker lock(&mutex);
        for (const SocketPacketRecord &request : server().requestsFor(kSendMessage)) {
            const int n = qFromLittleEndian<qint32>(request.payload.constData());
            if (failed.contains(n)) {
                ++leftOver;
                ADD_FAILURE() << n << " was told it failed and still went out on the next connection";
            }
        }
    }
    QMutexLocker lock(&mutex);
    // Without a single failed request the loops above would have nothing to compare and would pass
    // without testing the race.
    EXPECT_FALSE(failed.isEmpty()) << "the losses came while requests were sent";
}

TEST_F(SocketSessionTest, PacketsInLineWhenTheConnectionChangesGoOutOnTheNewOne)
{
    // The connection's thread is held right after the first connect while a request without
    // callback is handed to it (accepted, its write not yet done), a second one queues behind
    // it and a third, with a callback, too; then the stream turns unreadable, on that thread.
    QSemaphore held, released;
    std::atomic<int> connects{0};
    platform::NotificationCenter::defaultCenter().addObserver(kApplicationSocketConnectedNote, nullptr,
                                                              [&](const platform::Notification &) {
        // Only the first connection is held and spoiled. The second passes through, but is counted
        // for the wait further down.
        if (connects++ != 0)
            return;
        held.release();
        released.acquire();
        const QByteArray garbage = LoopbackSocketServer::frame('M', 3, 1, 3, QByteArray(8, '\0')).replace(0, 1, "G");
        // Runs inside the observer, so the connection's thread meets the bad bytes before it can
        // return to the requests lined up for it.
        session().didRevceivedStream(nullptr, garbage);
    });
    // Declared after the semaphores, so it runs before they are destroyed when an assertion leaves
    // the test early. After a normal release the extra one goes unused.
    const auto unblock = qScopeGuard([&] { released.release(); }); // never leave the thread held
    server().setAnswerUnrouted(false);
    session().socketConnect();
    ASSERT_TRUE(waitUntil([&] { return held.available() > 0; }));
    session().sendData(QByteArray("handed over"), kSendMessage);
    session().sendData(QByteArray("queued"), kSendMessage);
    // This request has a callback and so is told of the loss; sending it later would make a retry
    // by its caller arrive twice. The two without a callback have nobody to retry them and must be
    // carried over.
    session().sendData(QByteArray("told"), kSendMessage, recorder().block(QStringLiteral("told")));
    released.release();

    // The application's chain opens the next connection after the loss.
    ASSERT_TRUE(waitUntil([&] { return recorder().answer(QStringLiteral("told")).has_value(); }));
    ASSERT_TRUE(waitUntil([&] { return session().status() == KorvaneIMSocketHandle::Closed; }));
    session().socketConnect();
    ASSERT_TRUE(waitUntil([&] { return connects == 2 && server().requestsFor(kSendMessage).size() == 2; }));
    server().setAnswerUnrouted(true);
    // Sent last on the new connection, so its answer shows that the packets in line before it have
    // gone out. A third request would be in the record by now.
    session().sendData({}, kKeepAlive, recorder().block(QStringLiteral("marker")));
    ASSERT_TRUE(waitUntil([&] { return recorder().answer(QStringLiteral("marker")).has_value(); }));
    const auto requests = server().requestsFor(kSendMessage);
    ASSERT_EQ(requests.size(), 2) << "each once, and not the one whose caller heard of the failure";
    EXPECT_EQ(requests[0].payload, QByteArray("handed over"));
    EXPECT_EQ(requests[1].payload, QByteArray("queued"));
    EXPECT_EQ(recorder().answer(QStringLiteral("told"))->code, KorvaneIMSocketHandle::kNoConnectionCode);
    EXPECT_EQ(server().acceptedCount(), 2);
}

TEST_F(SocketSessionTest, RequestsWithoutCallbackRefusedWhileClosedAreReported)
{
    testing_support::CategoryLog log("pendari.socket", true);
    // Nobody can be told of these refusals through a callback, so the log is the only trace. The
    // first is warned about at once and the total of 3 follows when a connection opens.
    for (int i = 0; i < 3; ++i)
        session().sendData({}, kKeepAlive);
    EXPECT_EQ(log.lines().size(), 1) << "one warning per closed spell:\n" << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("without a callback was not sent")));
    EXPECT_EQ(session().nextIndex(), 1) << "nothing was queued";
    ASSERT_TRUE(connectSession());
    ASSERT_TRUE(waitUntil([&] { return log.lines().size() == 2; }));
    EXPECT_TRUE(log.lines().last().contains(QStringLiteral("3 requests without a callback were not sent")))
        << log.lines().last().toStdString();
}

TEST_F(SocketSessionTest, PortsOutsideTheTcpRangeAreRefused)
{
    const qint64 live = server().port();
    struct Case { QVariant port; const char *why; };
    // The large ports are built from the live one so that a narrowing conversion would connect.
    // With a live port of 50000, 115536 cut to 16 bits is 50000 again, and 2^32 + 50000 cut to 32
    // bits is too.
    const Case cases[] = {
        {QStringLiteral("0"), "zero"},
        {QStringLiteral("-1"), "negative"},
        {QString::number(65536 + live), "past 65,535: cut to 16 bits it names the live server"},
        {QString::number((qint64(1) << 32) + live), "past 32 bits"},
        {QStringLiteral("abc"), "not a number"},
        {65536 + live, "a stored number past 65,535"},
    };
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    for (const Case &c : cases) {
        defaults.setObject(c.port, kSocketPortSetting);
        std::optional<bool> outcome;
        // The outcome is read directly after the call, so a refused port has to be reported before
        // socketConnect returns.
        session().socketConnect([&](bool opened) { outcome = opened; });
        EXPECT_EQ(outcome, std::optional<bool>(false)) << c.why << ": refused at once";
        EXPECT_EQ(session().status(), KorvaneIMSocketHandle::Closed) << c.why;
    }
    // The same setting with a good port connects, which shows that the refusals came from the
    // values and not from the way they are stored.
    defaults.setObject(QString::number(live), kSocketPortSetting);
    ASSERT_TRUE(connectSession());
    EXPECT_EQ(server().acceptedCount(), 1) << "only the good port reached the server";
}

TEST_F(SocketSessionTest, ServerClosingMidPacketFailsWaitingRequests)
{
    observeSessionNotes();
    ASSERT_TRUE(connectSession());
    server().setAnswerUnrouted(false);
    session().sendData({}, kSendMessage, recorder().block(QStringLiteral("waiting")));
    ASSERT_TRUE(waitUntil([&] { return !server().requestsFor(kSendMessage).isEmpty(); }));
    // Sends 35 of 48 bytes: the header and 7 of the 20 body bytes. It carries index 1, that of the
    // waiting request, and an incomplete packet must not count as its response.
    server().sendRaw(LoopbackSocketServer::frame('M', 2, 1, 2, QByteArray(20, '\0')).left(35));
    // Lets the fragment reach the session before the connection ends, so the loss really falls in
    // the middle of a packet.
    spin(30);
    server().dropConnections();
    ASSERT_TRUE(waitUntil([&] { return recorder().answer(QStringLiteral("waiting")).has_value(); }));
    EXPECT_EQ(recorder().answer(QStringLiteral("waiting"))->code, KorvaneIMSocketHandle::kNoConnectionCode);
    EXPECT_TRUE(recorder().notes().contains(kSocketLostConnectionUnexpectedlyNote));
    EXPECT_EQ(session().status(), KorvaneIMSocketHandle::Closed);
}

TEST_F(SocketSessionTest, UnansweredRequestTimesOut)
{
    server().setAnswerUnrouted(false);
    ASSERT_TRUE(connectSession());
    // The clock is stopped before the request is made, so its waiting time starts from a fixed
    // moment.
    platform::Clock::setNow(platform::Clock::now());
    session().sendData({}, kSendMessage, recorder().block(QStringLiteral("slow")));
    ASSERT_TRUE(waitUntil([&] { return !server().requestsFor(kSendMessage).isEmpty(); }));
    platform::Clock::advance(KorvaneIMSocketHandle::kResponseTimeoutSeconds - 1);
    EXPECT_FALSE(recorder().answer(QStringLiteral("slow")).has_value());
    // Takes the wait to one second past the limit. The answer is checked without waiting, so
    // moving the clock has to run the expiry itself.
    platform::Clock::advance(2);
    ASSERT_TRUE(recorder().answer(QStringLiteral("slow")).has_value());
    EXPECT_EQ(recorder().answer(QStringLiteral("slow"))->code, KorvaneIMSocketHandle::kTimedOutCode);

    // A late response for it, or one for an index nobody waits for, is dropped.
    server().sendRaw(LoopbackSocketServer::frame('M', 2, 1, 2, LoopbackSocketServer::responseBody({})));
    server().sendRaw(LoopbackSocketServer::frame('M', 2, 7, 2, LoopbackSocketServer::responseBody({})));
    spin(50);
    EXPECT_EQ(recorder().answers().size(), 1);
}

TEST_F(SocketSessionTest, ExpiredLoginIsReported)
{
    observeSessionNotes();
    server().route(kSendMessage, [](const SocketPacketRecord &) {
        return SocketReply{KorvaneIMSocketHandle::kLoginExpiredCode, QStringLiteral("登录已过期"), {}};
    });
    ASSERT_TRUE(connectSession());
    session().sendData({}, kSendMessage, recorder().block(QStringLiteral("expired")));
    ASSERT_TRUE(waitUntil([&] { return !recorder().noteInfos(kUserLogExpiredNoteName).isEmpty(); }));
    // The answer is read without a wait of its own, so the caller must have heard by the time the
    // expiry note is recorded.
    EXPECT_EQ(recorder().answer(QStringLiteral("expired"))->code, 8800);
    EXPECT_EQ(recorder().noteInfos(kUserLogExpiredNoteName).first().value(QStringLiteral("errorMessage")).toString(),
              QStringLiteral("登录已过期"));

    // An 8800 for an index nobody waits for still reports the expiry.
    server().sendRaw(LoopbackSocketServer::frame('M', 2, 7, 2, LoopbackSocketServer::responseBody({8800, {}, {}})));
    ASSERT_TRUE(waitUntil([&] { return recorder().noteInfos(kUserLogExpiredNoteName).size() == 2; }));
    EXPECT_TRUE(recorder().noteInfos(kUserLogExpiredNoteName).last().value(QStringLiteral("errorMessage")).toString().isEmpty())
        << "no text";

    // Without session bytes nothing is sent and the login is reported expired.
    AccountManager::saveAuthCode(std::nullopt);
    session().sendData({}, kSendMessage, recorder().block(QStringLiteral("nosession")));
    EXPECT_EQ(recorder().answer(QStringLiteral("nosession"))->code, KorvaneIMSocketHandle::kNoSessionCode);
    EXPECT_EQ(recorder().noteInfos(kUserLogExpiredNoteName).size(), 3);
    // The earlier request had used index 1, so a next index of 1 shows that the numbering started
    // again.
    EXPECT_EQ(session().nextIndex(), 1);
}

// Whatever ends the wait (a close, a request made without a session, a lost connection), every
// waiting caller hears once, with 1111, on a worker of the session rather than inside the call
// that cancelled; neither its time-out nor a late reply answers it again.
TEST_F(SocketSessionTest, EveryCancelledRequestHearsOnceOffTheCancellingThread)
{
    struct Heard
    {
        QString tag;
        qint32 code = 0;
        // Kept only to be compared with the test's own thread; the pointer is not followed.
        QThread *thread = nullptr;
    };
    QMutex mutex;
    QList<Heard> heard;
    // Makes a callback that notes its tag, code and thread. The tag is captured by value because
    // the callback may run long after this call has returned.
    auto block = [&](const QString &tag) {
        return [&, tag](qint32 code, const QString &, const QByteArray &) {
            QMutexLocker lock(&mutex);
            heard.append({tag, code, QThread::currentThread()});
        };
    };
    auto heardCount = [&] {
        QMutexLocker lock(&mutex);
        return heard.size();
    };
    struct Case
    {
        const char *name;
        std::function<void()> cancel;
        bool restartsIndexes;
        bool refusesItsOwn; // the request that cancels is refused itself
    };
    // Closing and a missing session both end the login's numbering, so indexes start again at 1; a
    // lost connection leaves them alone. In the second case the cancelling request is refused as
    // well and adds a third answer.
    const Case cases[] = {
        {"closed", [&] { session().closeSocket(); }, true, false},
        {"no session", [&] {
             AccountManager::saveAuthCode(std::nullopt);
             session().sendData({}, kSendMessage, block(QStringLiteral("refused")));
         }, true, true},
        {"connection lost", [&] { server().dropConnections(); }, false, false},
    };
    server().setAnswerUnrouted(false);
    observeSessionNotes();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in each round, because the case without a session deletes the code that a login
        // saves.
        logIn();
        ASSERT_TRUE(connectSession());
        server().clearPackets();
        recorder().clear();
        {
            QMutexLocker lock(&mutex);
            heard.clear();
        }
        platform::Clock::setNow(platform::Clock::now());
        session().sendData({}, kSendMessage, block(QStringLiteral("first")));
        session().sendData({}, kSendMessage, block(QStringLiteral("second")));
        ASSERT_TRUE(waitUntil([&] { return server().requestsFor(kSendMessage).size() == 2; }));
        const QList<SocketPacketRecord> sent = server().requestsFor(kSendMessage);

        c.cancel();
        // The two waiting requests, and the refused one where there is one.
        const qsizetype answers = c.refusesItsOwn ? 3 : 2;
        ASSERT_TRUE(waitUntil([&] { return heardCount() >= answers; }));
        EXPECT_EQ(session().waitingResponseCount(), 0);
        if (c.restartsIndexes) {
            EXPECT_EQ(session().nextIndex(), 1);
        }
        // A late reply to each where the connection is still open, and their time-outs.
        for (const SocketPacketRecord &request : sent)
            server().sendRaw(LoopbackSocketServer::frame('M', 2, request.index, 2, LoopbackSocketServer::responseBody({})));
        // Moves past the time-out of both requests. Had either stayed registered, it would now be
        // answered a second time and its tag would be listed twice.
        platform::Clock::advance(KorvaneIMSocketHandle::kResponseTimeoutSeconds + 1);
        spin(50);
        // The next round has to connect again, and that needs a clock that runs.
        platform::Clock::resume();

        QMutexLocker lock(&mutex);
        QStringList tags;
        for (const Heard &answer : std::as_const(heard)) {
            tags << answer.tag;
            if (answer.tag == QLatin1String("refused")) {
                EXPECT_EQ(answer.code, KorvaneIMSocketHandle::kNoSessionCode);
                // The refused request is the exception: it was never waiting, so it hears inside
                // sendData on the caller's own thread.
                EXPECT_EQ(answer.thread, QThread::currentThread()) << "refused at once";
                continue;
            }
            EXPECT_EQ(answer.code, KorvaneIMSocketHandle::kNoConnectionCode) << answer.tag.toStdString();
            EXPECT_NE(answer.thread, QThread::currentThread()) << answer.tag.toStdString() << " heard inside the cancel";
        }
        // The workers may answer in either order, so only the set of tags and their number are
        // compared.
        tags.sort();
        QStringList expected{QStringLiteral("first"), QStringLiteral("second")};
        if (c.refusesItsOwn)
            expected.append(QStringLiteral("refused"));
        expected.sort();
        EXPECT_EQ(tags, expected) << "each once";
        EXPECT_EQ(recorder().noteInfos(kUserLogExpiredNoteName).size(), c.refusesItsOwn ? 1 : 0);
    }
}

TEST_F(SocketSessionTest, ServerDroppingEveryFewPacketsLosesNoRequest)
{
    // The server drops the connection after every third request; the sender resends what
    // failed once the session is open again.
    int seen = 0;
    server().route(kSendMessage, [&](const SocketPacketRecord &) -> std::optional<SocketReply> {
        if (++seen % 3 == 0) {
            // Queued, so the connection is dropped from the server's event loop after this handler
            // has returned and not while its packet is still being handled.
            QMetaObject::invokeMethod(&server(), [&] { server().dropConnections(); }, Qt::QueuedConnection);
            // No value means no reply, so the sender can learn of this request's fate only through
            // the lost connection.
            return std::nullopt;
        }
        return SocketReply{};
    });
    constexpr int kCount = 20;
    QMutex mutex;
    QSet<int> delivered;
    QList<int> toSend;
    for (int i = 0; i < kCount; ++i)
        toSend.append(i);
    // A number belongs to exactly one place: in toSend, in flight or in delivered. A failure puts
    // it back in toSend for the next round.
    auto send = [&](int n) {
        session().sendData(payloadNumber(n), kSendMessage, [&, n](qint32 code, const QString &, const QByteArray &) {
            QMutexLocker lock(&mutex);
            if (code == 0)
                delivered.insert(n);
            else
                toSend.append(n);
        });
    };
    // Each round waits until every request sent has heard, so a round that meets a connection
    // already dropped costs one round, however slow the machine; the bound only ends a fault.
    for (int round = 0; round < 200 && delivered.size() < kCount; ++round) {
        if (session().status() == KorvaneIMSocketHandle::Closed) {
            ASSERT_TRUE(connectSession());
        }
        // The numbers are taken out under the lock and sent without it. A request refused at once
        // calls back inside sendData, and the callback locks the same mutex, so holding it here
        // would block for good.
        QList<int> batch;
        {
            QMutexLocker lock(&mutex);
            batch.swap(toSend);
        }
        for (int n : batch)
            send(n);
        ASSERT_TRUE(waitUntil([&] {
            QMutexLocker lock(&mutex);
            // The two sizes add up to 20 only when nothing is in flight. That is also why the
            // loop's condition can read delivered without the lock.
            return delivered.size() + toSend.size() == kCount;
        })) << "every request hears, delivered or failed";
    }
    EXPECT_EQ(delivered.size(), kCount);
    // Every third request gets no reply, so 20 deliveries need at least 29 requests at the server,
    // 9 of which end in a drop.
    EXPECT_GT(server().acceptedCount(), 3) << "the connection was dropped and opened again";
}
