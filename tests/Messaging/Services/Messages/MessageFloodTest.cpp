#include "Messaging/Services/Messages/MessagingFixture.h"

#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Platform/Foundation/NotificationCenter.h"

#include "support/TestUtilities.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QtEndian>

#include <atomic>

using testing_support::LoopbackSocketServer;
using testing_support::waitUntil;

namespace {
constexpr quint16 kFloodPush = 0x0151; // module Q: nobody's, handled in order

QByteArray textBody(const QString &text)
{
    KorvaneIMPackageData data;
    data.addStringData(text);
    return data.data();
}
} // namespace

// The server floods the socket with pushes nobody handles quickly and with answers to requests
// never made; a chat message pushed in the middle of it is stored once, shown once and
// answered like any other, and nothing of the flood is lost.
TEST_F(MessagingTest, AChatPushDuringAFloodIsStoredOnceAndAnswered)
{
    KorvaneIMSocketHandle::handlePushesInOrder(quint8(kFloodPush & 0xFF));
    QSemaphore gate;
    std::atomic<bool> holding{true};
    std::atomic<int> flooded{0};
    const quint64 token = platform::NotificationCenter::defaultCenter().observe<SeverDataPushNote>(
        [&](const SeverDataPushNote &note) {
            if (!note.push || note.push->command.word() != kFloodPush)
                return;
            if (holding)
                gate.acquire();
            ++flooded;
        });
    const auto release = [&] {
        if (holding.exchange(false))
            gate.release(1 << 20);
    };
    const auto stop = qScopeGuard([&] { // never leave a handler held, whatever fails
        release();
        platform::NotificationCenter::defaultCenter().removeObserver(token);
    });
    ASSERT_TRUE(connectSession());
    makePeerAFriend();

    constexpr int kHalf = 400, kSize = 30000;
    const auto flood = [&](int first) {
        for (int i = first; i < first + kHalf; ++i) {
            QByteArray body(kSize, 'f');
            qToLittleEndian<qint32>(i, body.data());
            server().push(kFloodPush, body, qint16(i), kMe);
            if (i % 8 == 0) // 100 in all, well under the run that closes a connection
                server().sendRaw(LoopbackSocketServer::frame('M', 2, qint16(9000 + i), 2, LoopbackSocketServer::responseBody({})));
        }
    };
    flood(0);
    peerSends(incoming(kMe, 0, kPeer, 0, kServerTimeMs + 500, textBody(QStringLiteral("still there?"))));
    flood(kHalf);
    ASSERT_TRUE(waitUntil([&] { return session().isReadingPaused(); }, 10000)) << "the flood outran its handler";

    release();
    ASSERT_TRUE(waitUntil([&] { return flooded == 2 * kHalf && observer()->received().size() == 1; }, 30000))
        << flooded << " of the flood handled";
    const auto chatAnswers = [&] {
        int count = 0;
        for (const auto &answer : server().pushAnswers())
            count += answer.command() == MessageHandler::kReceiveMessagePush + 0x100 ? 1 : 0;
        return count;
    };
    ASSERT_TRUE(waitUntil([&] { return chatAnswers() == 1 && server().pushAnswers().size() == 2 * kHalf + 1; }, 10000));
    const QList<KorvaIMMessagePtr> stored = conversationWithPeer();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first()->displayString(), QStringLiteral("still there?"));
    spin(100);
    EXPECT_EQ(observer()->received().size(), 1) << "shown once";
    EXPECT_EQ(chatAnswers(), 1) << "answered once";
    EXPECT_EQ(session().status(), KorvaneIMSocketHandle::Open);
}
