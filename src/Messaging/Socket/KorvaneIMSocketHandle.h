#pragma once

#include "Messaging/Socket/KorvaneIMPackage.h"
#include "Messaging/Socket/SocketComDelegate.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QThreadPool;
class SocketCom;

inline const QString kApplicationSocketConnectedNote = QStringLiteral("ApplicationSocketConnectedNotification");
inline const QString kSocketLostConnectionUnexpectedlyNote =
    QStringLiteral("SocketHandleDidLostConnectionUnexpectedlyNotification");
inline const QString kSocketLostConnectionInitiativelyNote =
    QStringLiteral("SocketHandleDidLostConnectionInitiativelyNotification");
inline const QString kSeverDataPushNote = QStringLiteral("SeverDataPushNotification");
inline const QString kUserLogExpiredNoteName = QStringLiteral("userLogExpiredNoteName");
inline const QString kErrorMessageKey = QStringLiteral("errorMessage");

// The one session with the message server: frames requests with the user's id, session and
// an index, writes one packet at a time and queues the rest (answers to pushes first), cuts
// the received bytes into packets, matches responses to their callbacks, answers and
// broadcasts pushes, and reports lost connections and an expired login.
class KorvaneIMSocketHandle : public QObject, public SocketComDelegate
{
public:
    // (error code, error text or null, payload or null); called once, off the main thread.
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

    static QString noConnectionText();
    static QString noSessionText();
    static QString timedOutText();

    KorvaneIMSocketHandle();
    ~KorvaneIMSocketHandle() override;

    static KorvaneIMSocketHandle &defaultHandler();

    void socketConnect(ConnectCompletion completion = {});
    void closeSocket();
    void sendData(const QByteArray &data, quint16 command, ResponseBlock response = {});
    // Answers a push now, or queues the answer; false when it could not be written at once.
    bool responseForPakage(const KorvaneIMPackageSend &push, const QByteArray &data, qint32 errorCode,
                           const QString &errorMsg);
    void cancelAllRequest();

    qint8 status() const { return m_status.load(); }
    std::optional<QDateTime> lastCommunication() const;
    int waitingResponseCount() const;
    qint16 nextIndex() const;
    quint64 clientUserID() const;
    std::optional<QByteArray> clientSession() const;

    // SocketComDelegate, on the connection's thread.
    void didRevceivedStream(SocketCom *socket, const QByteArray &chunk) override;
    void socketIsReadyForSendData(SocketCom *socket) override;
    void socketDidLostConnection(SocketCom *socket, const QString &reason) override;

private:
    struct Waiting
    {
        ResponseBlock block;
        quint64 serial = 0;
    };

    bool writePacket(const QByteArray &bytes);
    bool writeNextWaitingPacket();
    void failWaitingRequests();
    void handleReceivedStreamData(const QByteArray &chunk);
    void framingError(const QString &reason);
    void handleResponse(const QByteArray &packet);
    void handlePush(const QByteArray &packet);
    void expireWaiting(qint16 index, quint64 serial);
    std::optional<Waiting> takeWaiting(qint16 index);

    std::unique_ptr<SocketCom> m_socket;
    QThreadPool *m_streamHandleQueue = nullptr;
    std::atomic<qint8> m_status{Closed};

    mutable QMutex m_mapMutex;
    QHash<qint16, Waiting> m_reqResMap;
    qint16 m_localIndex = 1;
    quint64 m_nextSerial = 1;

    mutable QRecursiveMutex m_queueMutex;
    QList<QByteArray> m_reqWaittingQueue;
    QList<QByteArray> m_resWaittingQueue;

    QRecursiveMutex m_streamMutex;
    QByteArray m_unCompletedData;
    mutable QMutex m_timeMutex;
    std::optional<QDateTime> m_lastCommunication;
};
