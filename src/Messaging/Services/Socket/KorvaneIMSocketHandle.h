#pragma once

#include "Messaging/Services/Socket/KorvaneIMPackage.h"
#include "Messaging/Services/Socket/SocketComDelegate.h"
#include "Messaging/Services/Socket/SocketReceiveBudget.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>

#include <atomic>
#include <bitset>
#include <functional>
#include <memory>
#include <optional>

class QThreadPool;
class SocketCom;

inline const QString kApplicationSocketConnectedNote = QStringLiteral("ApplicationSocketConnectedNotification");
inline const QString kSocketLostConnectionUnexpectedlyNote =
    QStringLiteral("SocketHandleDidLostConnectionUnexpectedlyNotification");
struct SocketLostConnectionUnexpectedlyNote
{
    static const QString &name() { return kSocketLostConnectionUnexpectedlyNote; }
    // The connection itself was at fault (unreadable bytes, or silence after a keep-alive), so
    // that opening it again is no success yet.
    bool faulty = false;
};
inline const QString kSocketLostConnectionInitiativelyNote =
    QStringLiteral("SocketHandleDidLostConnectionInitiativelyNotification");
// Whether a push may be answered: a listener that could not keep what the push brought (its
// store refused) withholds the answer, so the server keeps it and sends it again. Only
// listeners called on the posting thread (those without an owner on an event loop) are heard.
class PushReceipt
{
public:
    void withhold() { m_withheld = true; }
    bool withheld() const { return m_withheld; }

private:
    std::atomic<bool> m_withheld{false};
};

// A server push; posted on the socket session's worker, and answered once every listener on
// that thread has had it.
inline const QString kSeverDataPushNote = QStringLiteral("SeverDataPushNotification");
struct SeverDataPushNote
{
    static const QString &name() { return kSeverDataPushNote; }
    KorvaneIMPackageSendPtr push;
    // Null when the push was not read off the session.
    std::shared_ptr<PushReceipt> receipt = {};
};
// The login is no longer valid.
inline const QString kUserLogExpiredNoteName = QStringLiteral("userLogExpiredNoteName");
struct UserLogExpiredNote
{
    static const QString &name() { return kUserLogExpiredNoteName; }
    // The text to show; empty when the server gave none.
    QString errorMessage;
};

// The one session with the message server: frames requests with the user's id, session and
// an index, writes one packet at a time and queues the rest (answers to pushes first), cuts
// the received bytes into packets, matches responses to their callbacks, answers and
// broadcasts pushes, and reports lost connections and an expired login.
class KorvaneIMSocketHandle : public QObject, public SocketComDelegate
{
public:
    // (error code, error text or null, payload or null); called once: a response, and the
    // failure of a request the session stops waiting for, on a worker of the session; a refusal
    // at once on the caller's thread; a time-out on the main thread.
    using ResponseBlock = std::function<void(qint32 code, const QString &text, const QByteArray &data)>;
    using ConnectCompletion = std::function<void(bool opened)>;

    enum Status : qint8 { Closed = 0, Opening = 1, Open = 2, Writing = 6 };

    static constexpr qint32 kNoConnectionCode = 1111;
    static constexpr qint32 kTimedOutCode = 1112;
    static constexpr qint32 kNoSessionCode = 1113;
    static constexpr qint32 kLoginExpiredCode = 8800;
    static constexpr quint16 kLoginCommand = 0x014C; // module L, operation 1
    // A request with a callback that hears nothing for this long fails with kTimedOutCode.
    static constexpr double kResponseTimeoutSeconds = 30.0;
    static constexpr int kMaxConcurrentHandlers = 12;
    // Requests without a callback wait across reconnects; past this many the oldest is
    // dropped, with a warning, so that a long time offline cannot fill the memory.
    static constexpr int kMaxWaitingWithoutCallback = 100;
    // The keep-alive the application sends while the session is idle, and how often. A
    // connection that sends no byte within twice that after a keep-alive went out is taken
    // for dead (a half-open connection never reports its loss) and reported lost.
    static constexpr quint16 kKeepAliveCommand = 0x0153;
    static constexpr double kKeepAliveSeconds = 15.0;
    static constexpr double kSilenceLimitSeconds = 2 * kKeepAliveSeconds;
    // A connection that sends this many packets no request asked for (answers to requests
    // never made, packets of no known kind), each within a second of the last, is closed.
    static constexpr int kUnrequestedRunLimit = 200;
    static constexpr double kUnrequestedPauseSeconds = 1.0;
    // An answer to a push that left this long before its connection was lost has reached the
    // server; one that left later, or never, may not have, and the server may send the push
    // again on a later connection. Such a copy is known for this long into that connection.
    static constexpr double kAnswerArrivalSeconds = 3.0;
    static constexpr double kRedeliveryWindowSeconds = 60.0;

    static QString noConnectionText();
    static QString noSessionText();
    static QString timedOutText();

    KorvaneIMSocketHandle();
    ~KorvaneIMSocketHandle() override;
    // Closes the connection and waits for the packets being handled: their answers call into
    // the services that sent them, which a reset of the shared instances destroys.
    void stopForReset();

    static KorvaneIMSocketHandle &defaultHandler();

    void socketConnect(ConnectCompletion completion = {});
    void closeSocket();
    void sendData(const QByteArray &data, quint16 command, ResponseBlock response = {});
    // Answers a push now, or queues the answer; false when it could not be written at once.
    bool responseForPakage(const KorvaneIMPackageSend &push, const QByteArray &data, qint32 errorCode,
                           const QString &errorMsg);
    // Every waiting caller hears kNoConnectionCode; the queue and the indexes start afresh.
    void cancelAllRequest();
    // The pushes of this module letter are handled one at a time in the order they arrived,
    // beside the other modules' pushes; used by features whose pushes change shared records.
    // Process-wide, so a feature may ask before the session exists.
    static void handlePushesInOrder(quint8 module);
    static bool handlesPushesInOrder(quint8 module);

    qint8 status() const { return m_status.load(); }
    std::optional<QDateTime> lastCommunication() const;
    int waitingResponseCount() const;
    qint16 nextIndex() const;
    quint64 clientUserID() const;
    std::optional<QByteArray> clientSession() const;
    // Bytes read off the socket whose packets are not handled yet, and whether reading waits
    // for the handlers.
    qint64 heldUnhandledBytes() const { return m_receiveBudget->held(); }
    // Answers to pushes the connection has not yet reported written: their age starts then.
    int unwrittenPushAnswers() const;
    bool isReadingPaused() const { return m_receiveBudget->isPaused(); }

    // SocketComDelegate, on the connection's thread.
    void didRevceivedStream(SocketCom *socket, const QByteArray &chunk) override;
    void socketIsReadyForSendData(SocketCom *socket) override;
    void socketDidLostConnection(SocketCom *socket, const QString &reason) override;
    void socketDidReturnUnwrittenData(SocketCom *socket, const QByteArray &data) override;

private:
    struct Waiting
    {
        ResponseBlock block;
        quint64 serial = 0;
    };

    // A request waiting to be written. One without a callback has nobody to tell of a
    // failure, so it stays queued when a connection fails and goes out on the next.
    struct QueuedRequest
    {
        QByteArray bytes;
        quint16 command = 0;
        QByteArray userData;
        qint16 index = 0;
        quint64 serial = 0; // of its callback; 0 without one
    };

    // An answer to a push waiting to be written; ack names the push's record (0: none). Until
    // it has left it holds its bytes on the receive budget: a server that reads none of them
    // stops the reading of its pushes instead of filling the queue.
    struct QueuedAnswer
    {
        QByteArray bytes;
        quint64 ack = 0;
        SocketReceiveBudget::PacketPtr claim = {};
    };

    // The one packet handed to the connection whose write has not been confirmed yet.
    struct HandedOver
    {
        QByteArray bytes;
        bool isRequest = false;
        QueuedRequest request;
        quint64 ack = 0;
        SocketReceiveBudget::PacketPtr claim = {};
    };

    void connectionLost(bool connectionsFault = false);
    // Closes a connection that cannot be read on and reports it lost: the application's one
    // chain of reconnections, which backs off, opens the next.
    void dropConnection(const QString &reason, quint64 connection);
    void watchForSilence(quint64 receivedBefore);
    void silenceCheck(quint64 connection, quint64 receivedBefore);
    bool writePacket(const QByteArray &bytes);
    bool writeNextWaitingPacket();
    // What a cancel takes away besides the requests whose callers it answers.
    enum class Sweep {
        KeepUnanswerable, // requests without a callback and answers to pushes wait for the next connection
        Everything,       // the queue, the packet handed over and the indexes start afresh too
    };
    // The one way callbacks leave the table other than by their own response, time-out or
    // refusal: takes every waiting callback out, with the queued requests they belong to,
    // under the queue's lock so that no request registers between the two, and answers each
    // once with kNoConnectionCode on the answer worker.
    void failWaitingRequests(Sweep sweep);
    void answerCancelled(QList<Waiting> waiting);
    void failIfClosedMeanwhile(qint16 index, quint64 serial);
    void refuseWhileClosed(quint16 command, const ResponseBlock &response);
    bool isWaiting(qint16 index, quint64 serial) const;
    void handleReceivedStreamData(const QByteArray &chunk);
    void framingError(const QString &reason);
    // Counts a packet nobody asked for; true when the connection is to be closed for it.
    bool noteUnrequested(quint64 connection);
    void handleResponse(const SocketReceiveBudget::PacketPtr &packet);
    void handlePush(const SocketReceiveBudget::PacketPtr &packet);
    bool queueAnswer(const KorvaneIMPackageSend &push, quint64 ack);
    bool queueAnswerBytes(const QByteArray &bytes, quint64 ack);
    void expireWaiting(qint16 index, quint64 serial);
    // serial 0 takes whatever waits under the index.
    std::optional<Waiting> takeWaiting(qint16 index, quint64 serial = 0);
    bool takeSentWithoutCallback(qint16 index);

    std::unique_ptr<SocketCom> m_socket;
    QThreadPool *m_streamHandleQueue = nullptr;
    // Answers the requests a cancel took away, in the order they were made; never cleared, so
    // that every such caller hears once.
    QThreadPool *m_cancelledAnswers = nullptr;
    std::atomic<qint8> m_status{Closed};
    std::atomic<quint64> m_openingAttempt{0}; // the opening whose end decides the status

    mutable QMutex m_mapMutex;
    QHash<qint16, Waiting> m_reqResMap;
    qint16 m_localIndex = 1;
    quint64 m_nextSerial = 1;
    // Indexes of requests sent without a callback: their answers were asked for too.
    std::bitset<65536> m_sentWithoutCallback;

    mutable QRecursiveMutex m_queueMutex;
    QList<QueuedRequest> m_reqWaittingQueue;
    QList<QueuedAnswer> m_resWaittingQueue;
    std::optional<HandedOver> m_handedOver;
    int m_refusedWhileClosed = 0; // requests without a callback, counted for one warning

    // Ordered modules: the pushes waiting per module, and the modules being drained.
    void enqueueOrderedPush(quint8 module, const SocketReceiveBudget::PacketPtr &packet);
    void drainOrderedPushes(quint8 module, quint64 generation);
    QMutex m_orderedMutex;
    quint64 m_orderedGeneration = 0; // a closed socket drops what waited, and its drains end
    QHash<quint8, QList<SocketReceiveBudget::PacketPtr>> m_orderedPushes;
    QSet<quint8> m_drainingModules;

    // Read and not yet handled: bounded, and the reading waits past the bound.
    std::shared_ptr<SocketReceiveBudget> m_receiveBudget = std::make_shared<SocketReceiveBudget>();
    QMutex m_unrequestedMutex;
    quint64 m_unrequestedConnection = 0;
    int m_unrequestedRun = 0;
    double m_lastUnrequested = 0;

    // The server sends a push again on a later connection when the answer to it did not
    // reach it. A push carries no id, so a copy is known by its bytes: one that comes on a
    // later connection with the bytes of a push whose answer may not have reached the server
    // is that push again: answered, not handled twice. A push whose answer surely arrived is
    // forgotten, so the same bytes later are a new event (sharing turned off a second time).
    struct AnsweredPush
    {
        QByteArray identity;
        quint64 ack = 0;
        quint64 connection = 0;         // it came on
        std::optional<double> answered; // when its answer left
        bool uncertain = false;         // its connection ended before the answer surely arrived
        quint64 lostWith = 0;           // that connection
    };
    static constexpr int kRememberedPushes = 512;
    static QByteArray identityOf(const KorvaneIMPackageSend &push);
    // The push's record, or 0 when it is a copy of one whose answer may not have arrived
    // (that record then stands for this copy).
    quint64 recordPush(const QByteArray &identity, quint64 connection, bool *isCopy);
    void forgetPush(quint64 ack);
    void answerLeft(quint64 ack);
    void pushesConnectionEnded();
    void pruneAnsweredPushes(double now);
    mutable QMutex m_pushesMutex;
    QList<AnsweredPush> m_answeredPushes;
    quint64 m_nextAck = 1;
    quint64 m_lostConnection = 0;
    double m_connectionOpenedAt = 0;

    QRecursiveMutex m_streamMutex;
    QByteArray m_unCompletedData;
    // Counted on the connection's thread, read by the silence check: which connection is open,
    // and how many chunks arrived on it.
    std::atomic<quint64> m_connection{0};
    std::atomic<quint64> m_receivedChunks{0};
    mutable QMutex m_timeMutex;
    std::optional<QDateTime> m_lastCommunication;
};
