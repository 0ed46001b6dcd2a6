#pragma once

#include "Messaging/Services/Socket/SocketSessionFixture.h"

#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Messages/MessageHandler.h"

#include "support/LoopbackHttpServer.h"

#include <QMap>
#include <QMutex>

// Points the per-user stores at the user's folder, as logging in does.
void openUserStores(qint64 uid);

// Records what the dispatcher tells its observers, from any thread.
class RecordingObserver : public MessageHandleDelegate
{
public:
    bool shouldMarkMessageAsRead(const KorvaIMMessagePtr &message) override;
    void willSendMessage(MessageHandler &, const KorvaIMMessagePtr &message) override;
    void didReceiveMessage(MessageHandler &, const KorvaIMMessagePtr &message) override;
    void didChangeStatusOfMessage(MessageHandler &, const KorvaIMMessagePtr &message) override;

    QList<KorvaIMMessagePtr> received() const;
    int changes() const;
    qint64 showsChatter = 0; // the conversation "on screen"

private:
    mutable QMutex m_mutex;
    QList<KorvaIMMessagePtr> m_received;
    int m_changes = 0;
};

// The second user of the loopback: the message server relays what the app sends to peer
// 2002, acknowledges with its own time and keeps the peer's messages for the app while the
// app is offline, handing them over in order on "ready for offline data" (S, 5), with every
// push of the peer's that the app left unanswered.
class MessagingTest : public SocketSessionTest
{
protected:
    static constexpr qint64 kMe = 1001;
    static constexpr qint64 kPeer = 2002;
    static constexpr quint16 kReadyForOfflineData = 1363;
    static constexpr qint64 kServerTimeMs = 1700000000123;

    void SetUp() override;
    void TearDown() override;

    testing_support::LoopbackHttpServer &http() { return *m_http; }
    std::shared_ptr<RecordingObserver> observer() { return m_observer; }

    // The incoming wire form the server pushes: header with the time in milliseconds, the
    // body bytes, then the sender's basic record (its uid is the sender's unless given).
    static QByteArray incoming(qint64 receiver, quint8 receiverType, qint64 sender, quint8 type, qint64 timeMs,
                               const QByteArray &body, const QString &senderName = QStringLiteral("Ann"),
                               qint64 recordUid = 0);
    // The peer sends: pushed at once while the app is online, else kept for later.
    void peerSends(const QByteArray &wire);
    void makePeerAFriend();
    QList<KorvaIMMessagePtr> conversationWithPeer();

    QList<testing_support::SocketPacketRecord> sentChats() const { return m_sentChats; }

private:
    std::unique_ptr<testing_support::LoopbackHttpServer> m_http;
    std::shared_ptr<RecordingObserver> m_observer;
    void pushToApp(const QByteArray &wire);

    QList<QByteArray> m_kept;
    QMap<qint16, QByteArray> m_pushed; // by push index, until "ready for offline data"
    qint16 m_nextPushIndex = 100;
    QList<testing_support::SocketPacketRecord> m_sentChats;
};
