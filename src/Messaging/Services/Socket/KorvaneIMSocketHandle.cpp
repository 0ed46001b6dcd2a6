#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"

#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Socket/SocketCom.h"
#include "Messaging/Services/Users/MessagingAccount.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RepeatLog.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QLoggingCategory>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

Q_LOGGING_CATEGORY(lcSocket, "pendari.socket")

using platform::NotificationCenter;

namespace {
constexpr qint64 kDefaultSocketPort = 7900;

QString unrequestedReason()
{
    return QStringLiteral("the server keeps sending packets no request asked for (%1 without a pause)")
        .arg(KorvaneIMSocketHandle::kUnrequestedRunLimit);
}
} // namespace

QString KorvaneIMSocketHandle::noConnectionText()
{
    return QStringLiteral("网络或服务器连接断开，请检查网络或稍后重试");
}

QString KorvaneIMSocketHandle::noSessionText()
{
    return QStringLiteral("您的登录已经失效，请重新登录");
}

QString KorvaneIMSocketHandle::timedOutText()
{
    return QStringLiteral("服务器响应超时，请稍后重试");
}

KorvaneIMSocketHandle::KorvaneIMSocketHandle()
{
    m_streamHandleQueue = new QThreadPool(this);
    m_streamHandleQueue->setMaxThreadCount(kMaxConcurrentHandlers);
    m_cancelledAnswers = new QThreadPool(this);
    m_cancelledAnswers->setMaxThreadCount(1);
}

KorvaneIMSocketHandle::~KorvaneIMSocketHandle()
{
    stopForReset();
}

void KorvaneIMSocketHandle::stopForReset()
{
    if (m_socket) {
        m_receiveBudget->setReadControl({});
        m_socket->setDelegate(nullptr);
        m_socket.reset(); // joins the connection's thread
    }
    m_streamHandleQueue->clear();
    // A handler may be waiting for the main thread (the HTTP engine hands its calls there), so
    // the main thread serves those calls while it waits, as Dispatch's waits do. The answers
    // to cancelled requests call into their senders as well.
    for (QThreadPool *queue : {m_streamHandleQueue, m_cancelledAnswers}) {
        if (platform::Dispatch::isMainThread()) {
            while (!queue->waitForDone(5))
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        } else {
            queue->waitForDone();
        }
    }
}

KorvaneIMSocketHandle &KorvaneIMSocketHandle::defaultHandler()
{
    return platform::Shared<KorvaneIMSocketHandle>::instance();
}

quint64 KorvaneIMSocketHandle::clientUserID() const
{
    return quint64(MessagingAccount::myUid());
}

std::optional<QByteArray> KorvaneIMSocketHandle::clientSession() const
{
    return MessagingAccount::myAuthData();
}

std::optional<QDateTime> KorvaneIMSocketHandle::lastCommunication() const
{
    QMutexLocker lock(&m_timeMutex);
    return m_lastCommunication;
}

int KorvaneIMSocketHandle::waitingResponseCount() const
{
    QMutexLocker lock(&m_mapMutex);
    return int(m_reqResMap.size());
}

qint16 KorvaneIMSocketHandle::nextIndex() const
{
    QMutexLocker lock(&m_mapMutex);
    return m_localIndex;
}

// ---- connecting and closing

void KorvaneIMSocketHandle::socketConnect(ConnectCompletion completion)
{
    // Claiming the opening is one step, so that two callers never both connect.
    qint8 state = Closed;
    if (!m_status.compare_exchange_strong(state, Opening)) {
        if (state == Open) {
            qCInfo(lcSocket) << "SOCKET already openned";
            if (completion)
                completion(true);
        } else {
            qCInfo(lcSocket) << "SOCKET IS IN opening or opened status!!";
        }
        return;
    }
    const auto &defaults = platform::UserDefaults::standardUserDefaults();
    const QString host = defaults.stringForKey(kSocketServerSetting);
    if (host.isEmpty()) {
        m_status = Closed;
        if (completion)
            completion(false);
        return;
    }
    const QVariant portValue = defaults.objectForKey(kSocketPortSetting);
    const qint64 port = portValue.isValid() ? portValue.toLongLong() : kDefaultSocketPort;
    if (port < 1 || port > 65535) {
        // Cut to 16 bits it would name some other port.
        qCWarning(lcSocket).noquote() << "SOCKET port" << portValue.toString() << "is outside 1-65535; not connecting";
        m_status = Closed;
        if (completion)
            completion(false);
        return;
    }
    if (!m_socket) {
        m_socket = std::make_unique<SocketCom>();
        m_socket->setDelegate(this);
        m_receiveBudget->setReadControl([socket = m_socket.get()](bool paused) { socket->setReadingPaused(paused); });
    }
    const quint64 attempt = ++m_openingAttempt;
    m_socket->connectToHost(host, quint16(port), [this, completion, attempt](bool opened) {
        // On the connection's thread; the session outlives its connection. A close while
        // opening has the last word, and an opening replaced by a later one has none.
        const bool current = attempt == m_openingAttempt.load();
        qint8 expected = Opening;
        if (opened && current && m_status.compare_exchange_strong(expected, Open)) {
            {
                QMutexLocker lock(&m_pushesMutex);
                ++m_connection;
                m_connectionOpenedAt = platform::Clock::currentTime();
            }
            {
                QMutexLocker lock(&m_queueMutex);
                if (m_refusedWhileClosed > 1)
                    qCWarning(lcSocket) << m_refusedWhileClosed << "requests without a callback were not sent while closed";
                m_refusedWhileClosed = 0;
            }
            writeNextWaitingPacket();
        } else {
            opened = false;
            expected = Opening;
            if (current) {
                m_status.compare_exchange_strong(expected, Closed);
                failWaitingRequests(Sweep::KeepUnanswerable);
            }
        }
        if (completion)
            completion(opened);
        if (opened)
            NotificationCenter::defaultCenter().post(kApplicationSocketConnectedNote);
    });
}

void KorvaneIMSocketHandle::closeSocket()
{
    m_status = Closed;
    if (m_socket)
        m_socket->close();
    NotificationCenter::defaultCenter().post(kSocketLostConnectionInitiativelyNote, this);
    // Whoever waits hears of the close: a message in flight is marked failed and can be sent
    // again, instead of staying "sending" with nobody left to answer it.
    failWaitingRequests(Sweep::Everything);
    {
        QMutexLocker lock(&m_streamMutex);
        m_unCompletedData.clear();
    }
    m_streamHandleQueue->clear();
    {
        QMutexLocker lock(&m_orderedMutex);
        ++m_orderedGeneration;
        m_orderedPushes.clear();
        m_drainingModules.clear();
    }
    pushesConnectionEnded();
}

void KorvaneIMSocketHandle::cancelAllRequest()
{
    failWaitingRequests(Sweep::Everything);
    QMutexLocker lock(&m_streamMutex);
    m_unCompletedData.clear();
}

void KorvaneIMSocketHandle::socketDidLostConnection(SocketCom *, const QString &reason)
{
    qCWarning(lcSocket).noquote() << "socket lost:" << reason;
    connectionLost();
}

void KorvaneIMSocketHandle::connectionLost(bool connectionsFault)
{
    m_status = Closed;
    {
        QMutexLocker lock(&m_streamMutex);
        m_unCompletedData.clear();
    }
    pushesConnectionEnded();
    NotificationCenter::defaultCenter().post(SocketLostConnectionUnexpectedlyNote{connectionsFault});
    failWaitingRequests(Sweep::KeepUnanswerable);
}

void KorvaneIMSocketHandle::failWaitingRequests(Sweep sweep)
{
    QList<Waiting> waiting;
    qsizetype dropped = 0;
    {
        // Requests whose callers hear of the failure leave the queue; unless everything goes,
        // those without a callback, and the answers to pushes, go out once the session is open
        // again. One lock over both, as sendData registers and queues under it: a request is
        // either failed and gone, or waits and goes out, never told of a failure and sent anyway.
        QMutexLocker lock(&m_queueMutex);
        if (sweep == Sweep::Everything) {
            dropped = std::count_if(m_reqWaittingQueue.cbegin(), m_reqWaittingQueue.cend(),
                                    [](const QueuedRequest &request) { return request.serial == 0; });
            m_reqWaittingQueue.clear();
            m_handedOver.reset();
        } else {
            m_reqWaittingQueue.removeIf([](const QueuedRequest &request) { return request.serial != 0; });
        }
        QMutexLocker mapLock(&m_mapMutex);
        waiting = m_reqResMap.values();
        m_reqResMap.clear();
        if (sweep == Sweep::Everything) {
            m_localIndex = 1;
            m_sentWithoutCallback.reset();
        }
    }
    if (dropped > 0)
        qCWarning(lcSocket) << "SOCKET requests cancelled: dropped" << dropped << "waiting requests without a callback";
    answerCancelled(std::move(waiting));
}

void KorvaneIMSocketHandle::answerCancelled(QList<Waiting> waiting)
{
    if (waiting.isEmpty())
        return;
    std::sort(waiting.begin(), waiting.end(), [](const Waiting &a, const Waiting &b) { return a.serial < b.serial; });
    // Off the cancelling thread, as a response would come: the cancel may be a sendData call,
    // whose caller must not run other callers' code inside it.
    m_cancelledAnswers->start([waiting = std::move(waiting)] {
        for (const Waiting &entry : waiting)
            entry.block(kNoConnectionCode, noConnectionText(), QByteArray());
    });
}

// ---- sending

void KorvaneIMSocketHandle::refuseWhileClosed(quint16 command, const ResponseBlock &response)
{
    if (response) {
        response(kNoConnectionCode, noConnectionText(), QByteArray());
        return;
    }
    // Nobody hears of it otherwise; the keep-alive would say so every second, so once per
    // closed spell, with the count when the session opens again.
    QMutexLocker lock(&m_queueMutex);
    if (m_refusedWhileClosed++ == 0)
        qCWarning(lcSocket) << "SOCKET closed: request" << command << "without a callback was not sent";
}

void KorvaneIMSocketHandle::sendData(const QByteArray &data, quint16 command, ResponseBlock response)
{
    if (m_status.load() == Closed) {
        refuseWhileClosed(command, response);
        return;
    }
    const std::optional<QByteArray> session = clientSession();
    if (!session && command != kLoginCommand) {
        if (response)
            response(kNoSessionCode, noSessionText(), QByteArray());
        cancelAllRequest();
        NotificationCenter::defaultCenter().post(UserLogExpiredNote{});
        return;
    }
    KorvaneIMPackageSend package;
    package.command = KorvaneIMCommand::fromWord(command);
    package.userID = clientUserID();
    package.session = session.value_or(QByteArray());
    package.userData = data;
    quint64 serial = 0;
    {
        // The callback is registered and the packet queued in one step under the queue's
        // lock, which a lost connection takes to fail both.
        QMutexLocker lock(&m_queueMutex);
        if (!response) {
            // The same request already waiting (a keep-alive during a long opening) stands for it.
            for (const QueuedRequest &waiting : std::as_const(m_reqWaittingQueue)) {
                if (waiting.serial == 0 && waiting.command == command && waiting.userData == data)
                    return;
            }
        }
        {
            QMutexLocker mapLock(&m_mapMutex);
            package.index = m_localIndex;
            m_localIndex = qint16(quint16(m_localIndex) + 1); // all 65,536 values, wrapping
            if (response) {
                // Stored before the write, so that a quick response finds it.
                serial = m_nextSerial++;
                m_reqResMap.insert(package.index, Waiting{std::move(response), serial});
            } else {
                m_sentWithoutCallback.set(quint16(package.index));
            }
        }
        // Through the queue, so a new request never overtakes waiting ones.
        m_reqWaittingQueue.append(QueuedRequest{package.packetData(), command, data, package.index, serial});
        if (serial == 0) {
            const qsizetype withoutCallback = std::count_if(m_reqWaittingQueue.cbegin(), m_reqWaittingQueue.cend(),
                                                            [](const QueuedRequest &r) { return r.serial == 0; });
            if (withoutCallback > kMaxWaitingWithoutCallback) {
                const auto oldest = std::find_if(m_reqWaittingQueue.begin(), m_reqWaittingQueue.end(),
                                                 [](const QueuedRequest &r) { return r.serial == 0; });
                qCWarningRepeated(lcSocket) << "SOCKET queue full: dropped waiting request" << oldest->command << "without a callback";
                m_reqWaittingQueue.erase(oldest);
            }
        }
    }
    // Counted before the write, so that a quick reply is not taken for the silence before it.
    const quint64 receivedBefore = m_receivedChunks.load();
    writeNextWaitingPacket();
    if (command == kKeepAliveCommand)
        watchForSilence(receivedBefore);
    if (serial == 0)
        return;
    const qint16 index = package.index;
    failIfClosedMeanwhile(index, serial);
    platform::Dispatch::after(kResponseTimeoutSeconds, [this, index, serial] { expireWaiting(index, serial); }, this);
}

void KorvaneIMSocketHandle::failIfClosedMeanwhile(qint16 index, quint64 serial)
{
    // A connection that failed between the state test and the queueing has failed the
    // requests it knew of; this one must not wait for a time-out instead.
    if (m_status.load() != Closed)
        return;
    std::optional<Waiting> entry = takeWaiting(index, serial);
    if (!entry)
        return;
    {
        QMutexLocker lock(&m_queueMutex);
        m_reqWaittingQueue.removeIf([serial](const QueuedRequest &request) { return request.serial == serial; });
    }
    entry->block(kNoConnectionCode, noConnectionText(), QByteArray());
}

void KorvaneIMSocketHandle::expireWaiting(qint16 index, quint64 serial)
{
    const std::optional<Waiting> entry = takeWaiting(index, serial);
    if (!entry)
        return; // answered, failed or cancelled already
    qCWarningRepeated(lcSocket) << "no response to a request in" << kResponseTimeoutSeconds << "s";
    entry->block(kTimedOutCode, timedOutText(), QByteArray());
}

bool KorvaneIMSocketHandle::writePacket(const QByteArray &bytes)
{
    qint8 expected = Open;
    if (!m_socket || !m_status.compare_exchange_strong(expected, Writing))
        return false;
    if (!m_socket->sendData(bytes))
        return false; // stays Writing until the connection has room again
    QMutexLocker lock(&m_timeMutex);
    m_lastCommunication = platform::Clock::now();
    return true;
}

void KorvaneIMSocketHandle::socketIsReadyForSendData(SocketCom *)
{
    quint64 ack = 0;
    {
        QMutexLocker lock(&m_queueMutex);
        if (m_handedOver && !m_handedOver->isRequest)
            ack = m_handedOver->ack;
        m_handedOver.reset(); // it has left
    }
    if (ack != 0)
        answerLeft(ack);
    qint8 expected = Writing;
    m_status.compare_exchange_strong(expected, Open);
    writeNextWaitingPacket();
}

bool KorvaneIMSocketHandle::writeNextWaitingPacket()
{
    // Held across the hand-over, so that a write given back by the connection finds it
    // recorded.
    QMutexLocker lock(&m_queueMutex);
    if (!m_resWaittingQueue.isEmpty()) {
        if (!writePacket(m_resWaittingQueue.first().bytes))
            return false;
        QueuedAnswer answer = m_resWaittingQueue.takeFirst();
        m_handedOver = HandedOver{std::move(answer.bytes), false, {}, answer.ack, std::move(answer.claim)};
        return true;
    }
    if (m_reqWaittingQueue.isEmpty() || !writePacket(m_reqWaittingQueue.first().bytes))
        return false;
    QueuedRequest request = m_reqWaittingQueue.takeFirst();
    m_handedOver = HandedOver{request.bytes, true, std::move(request)};
    return true;
}

void KorvaneIMSocketHandle::socketDidReturnUnwrittenData(SocketCom *, const QByteArray &data)
{
    {
        QMutexLocker lock(&m_queueMutex);
        if (!m_handedOver || m_handedOver->bytes != data) {
            qCWarningRepeated(lcSocket) << "SOCKET dropped returned bytes that no waiting packet claims";
            return;
        }
        HandedOver packet = std::move(*m_handedOver);
        m_handedOver.reset();
        // First in line again: it was next before the connection changed.
        if (!packet.isRequest)
            m_resWaittingQueue.prepend(QueuedAnswer{packet.bytes, packet.ack, std::move(packet.claim)});
        else if (packet.request.serial == 0 || isWaiting(packet.request.index, packet.request.serial))
            m_reqWaittingQueue.prepend(packet.request);
        else
            qCDebug(lcSocket) << "request" << packet.request.index << "was not sent; its caller has been told";
    }
    writeNextWaitingPacket();
}

bool KorvaneIMSocketHandle::responseForPakage(const KorvaneIMPackageSend &push, const QByteArray &data,
                                              qint32 errorCode, const QString &errorMsg)
{
    KorvaneIMPackageResponse answer = KorvaneIMPackageResponse::initFromSendPackage(push);
    answer.errorCode = errorCode;
    answer.errorDescription = errorMsg;
    answer.userData = data;
    return queueAnswerBytes(answer.packetData(), 0);
}

bool KorvaneIMSocketHandle::queueAnswer(const KorvaneIMPackageSend &push, quint64 ack)
{
    // Code 0, no text, no payload: the push was taken.
    return queueAnswerBytes(KorvaneIMPackageResponse::initFromSendPackage(push).packetData(), ack);
}

bool KorvaneIMSocketHandle::queueAnswerBytes(const QByteArray &bytes, quint64 ack)
{
    bool written = false;
    {
        QMutexLocker lock(&m_queueMutex);
        m_resWaittingQueue.append(QueuedAnswer{bytes, ack, m_receiveBudget->take(bytes, m_connection.load())});
        written = writeNextWaitingPacket() && m_resWaittingQueue.isEmpty();
    }
    // Answers the server does not read stop the reading of what it sends.
    if (!written)
        m_receiveBudget->checkBound();
    return written;
}

// ---- receiving

void KorvaneIMSocketHandle::didRevceivedStream(SocketCom *, const QByteArray &chunk)
{
    ++m_receivedChunks;
    handleReceivedStreamData(chunk);
}

void KorvaneIMSocketHandle::dropConnection(const QString &reason, quint64 connection)
{
    // Decided on what one connection sent: a later one, opened while the decision was made,
    // is not closed for it. Checked and closed on the connection's thread, where openings end.
    // A session closed or opening again has ended that connection already.
    const auto stillThatOne = [this, connection] {
        const qint8 status = m_status.load();
        return m_connection.load() == connection && (status == Open || status == Writing);
    };
    if (!m_socket || !m_socket->closeIf(stillThatOne)) // no more of its bytes arrive
        return;
    qCWarning(lcSocket).noquote() << "closing the connection:" << reason;
    connectionLost(true);
}

void KorvaneIMSocketHandle::framingError(const QString &reason)
{
    // Reading on would take misaligned bytes for headers. The reconnection is not made here:
    // a server that keeps sending bad bytes would otherwise have the client reconnect every
    // round trip. Called under m_streamMutex.
    dropConnection(QStringLiteral("framing error: ") + reason, m_connection.load());
}

void KorvaneIMSocketHandle::watchForSilence(quint64 receivedBefore)
{
    const quint64 connection = m_connection.load();
    platform::Dispatch::after(kSilenceLimitSeconds,
                              [this, connection, receivedBefore] { silenceCheck(connection, receivedBefore); }, this);
}

void KorvaneIMSocketHandle::silenceCheck(quint64 connection, quint64 receivedBefore)
{
    // Another connection since, or one closed or opening again, is none of this check's business.
    const qint8 status = m_status.load();
    if (status == Closed || status == Opening || m_connection.load() != connection)
        return;
    if (m_receivedChunks.load() != receivedBefore)
        return;
    // Reading that waits for the handlers hears nothing new, however much the server sends.
    if (m_receiveBudget->isPaused())
        return;
    dropConnection(QStringLiteral("no byte within %1 s of a keep-alive").arg(kSilenceLimitSeconds), connection);
}

void KorvaneIMSocketHandle::handleReceivedStreamData(const QByteArray &chunk)
{
    QMutexLocker lock(&m_streamMutex);
    QByteArray buffer;
    if (!m_unCompletedData.isEmpty()) {
        m_unCompletedData.append(chunk);
        buffer.swap(m_unCompletedData);
    } else {
        buffer = chunk;
    }
    qsizetype offset = 0;
    while (buffer.size() - offset >= KorvaneIMPackage::kHeaderLength) {
        const QByteArray view = QByteArray::fromRawData(buffer.constData() + offset, buffer.size() - offset);
        if (quint8(view.at(0)) != KorvaneIMPackage::kStartMarker) {
            framingError(QStringLiteral("start marker 0x%1").arg(quint8(view.at(0)), 2, 16, QLatin1Char('0')));
            return;
        }
        const std::optional<KorvaneIMPackage> header = KorvaneIMPackage::initWithData(view);
        const qint32 length = header->packetLength();
        if (length < KorvaneIMPackage::kHeaderLength) {
            framingError(QStringLiteral("packet length %1").arg(length));
            return;
        }
        if (header->headerLength() < KorvaneIMPackage::kHeaderLength || header->headerLength() > length) {
            framingError(QStringLiteral("header length %1 in a packet of %2").arg(header->headerLength()).arg(length));
            return;
        }
        if (view.size() < length)
            break;
        const quint64 connection = m_connection.load();
        const QByteArray bytes(buffer.constData() + offset, length);
        offset += length;
        switch (header->stream_type) {
        case KorvaneIMPackage::Response: {
            SocketReceiveBudget::PacketPtr packet = m_receiveBudget->take(bytes, connection);
            m_streamHandleQueue->start([this, packet] { handleResponse(packet); });
            break;
        }
        case KorvaneIMPackage::Push:
            enqueueOrderedPush(header->command.main, m_receiveBudget->take(bytes, connection));
            break;
        default:
            qCInfoRepeated(lcSocket) << "dropped a packet of an unknown stream type";
            if (noteUnrequested(connection)) {
                dropConnection(unrequestedReason(), connection);
                return;
            }
            break;
        }
    }
    if (offset < buffer.size())
        m_unCompletedData = buffer.mid(offset);
    // Past the bound the reading stops until the handlers have caught up.
    m_receiveBudget->checkBound();
}

bool KorvaneIMSocketHandle::noteUnrequested(quint64 connection)
{
    if (connection != m_connection.load())
        return false; // the connection it came on is gone already
    QMutexLocker lock(&m_unrequestedMutex);
    const double now = platform::Clock::currentTime();
    if (connection != m_unrequestedConnection || now - m_lastUnrequested > kUnrequestedPauseSeconds) {
        m_unrequestedConnection = connection;
        m_unrequestedRun = 0;
    }
    m_lastUnrequested = now;
    // Once per run: the packets of it still queued do not close the next connection.
    return ++m_unrequestedRun == kUnrequestedRunLimit;
}

bool KorvaneIMSocketHandle::isWaiting(qint16 index, quint64 serial) const
{
    QMutexLocker lock(&m_mapMutex);
    const auto found = m_reqResMap.constFind(index);
    return found != m_reqResMap.constEnd() && found->serial == serial;
}

std::optional<KorvaneIMSocketHandle::Waiting> KorvaneIMSocketHandle::takeWaiting(qint16 index, quint64 serial)
{
    QMutexLocker lock(&m_mapMutex);
    const auto found = m_reqResMap.find(index);
    if (found == m_reqResMap.end() || (serial != 0 && found->serial != serial))
        return std::nullopt;
    Waiting entry = *found;
    m_reqResMap.erase(found);
    return entry;
}

bool KorvaneIMSocketHandle::takeSentWithoutCallback(qint16 index)
{
    QMutexLocker lock(&m_mapMutex);
    const bool sent = m_sentWithoutCallback.test(quint16(index));
    m_sentWithoutCallback.reset(quint16(index));
    return sent;
}

void KorvaneIMSocketHandle::handleResponse(const SocketReceiveBudget::PacketPtr &packet)
{
    const KorvaneIMPackageResponsePtr response = KorvaneIMPackageResponse::initWithData(packet->bytes());
    if (!response) {
        qCWarningRepeated(lcSocket) << "dropped a response whose error text runs past the packet";
        if (noteUnrequested(packet->connection()))
            dropConnection(unrequestedReason(), packet->connection());
        return;
    }
    if (const std::optional<Waiting> waiting = takeWaiting(response->index)) {
        waiting->block(response->errorCode, response->errorDescription, response->userData);
    } else if (!takeSentWithoutCallback(response->index)) {
        qCDebugRepeated(lcSocket) << "a response has no waiting request";
        if (noteUnrequested(packet->connection()))
            dropConnection(unrequestedReason(), packet->connection());
    }
    if (response->errorCode == kLoginExpiredCode) {
        NotificationCenter::defaultCenter().post(UserLogExpiredNote{response->errorDescription});
    }
}

namespace {
struct OrderedModules
{
    QMutex mutex;
    QSet<quint8> modules;
};
OrderedModules &orderedModules()
{
    static OrderedModules ordered;
    return ordered;
}
} // namespace

void KorvaneIMSocketHandle::handlePushesInOrder(quint8 module)
{
    OrderedModules &ordered = orderedModules();
    QMutexLocker lock(&ordered.mutex);
    ordered.modules.insert(module);
}

bool KorvaneIMSocketHandle::handlesPushesInOrder(quint8 module)
{
    OrderedModules &ordered = orderedModules();
    QMutexLocker lock(&ordered.mutex);
    return ordered.modules.contains(module);
}

void KorvaneIMSocketHandle::enqueueOrderedPush(quint8 module, const SocketReceiveBudget::PacketPtr &packet)
{
    quint64 generation = 0;
    {
        QMutexLocker lock(&m_orderedMutex);
        generation = m_orderedGeneration;
        if (handlesPushesInOrder(module)) {
            m_orderedPushes[module].append(packet);
            if (m_drainingModules.contains(module))
                return; // the running drain takes it after the earlier ones
            m_drainingModules.insert(module);
        } else {
            module = 0;
        }
    }
    if (module == 0)
        m_streamHandleQueue->start([this, packet] { handlePush(packet); });
    else
        m_streamHandleQueue->start([this, module, generation] { drainOrderedPushes(module, generation); });
}

void KorvaneIMSocketHandle::drainOrderedPushes(quint8 module, quint64 generation)
{
    for (;;) {
        SocketReceiveBudget::PacketPtr packet;
        {
            QMutexLocker lock(&m_orderedMutex);
            if (generation != m_orderedGeneration)
                return;
            QList<SocketReceiveBudget::PacketPtr> &waiting = m_orderedPushes[module];
            if (waiting.isEmpty()) {
                m_drainingModules.remove(module);
                return;
            }
            packet = waiting.takeFirst();
        }
        handlePush(packet);
    }
}

QByteArray KorvaneIMSocketHandle::identityOf(const KorvaneIMPackageSend &push)
{
    // A push sent again is the same command, user and body; its index may be new.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray head;
    {
        QDataStream out(&head, QIODevice::WriteOnly);
        out << push.command.word() << push.userID;
    }
    hash.addData(head);
    hash.addData(push.userData);
    return hash.result();
}

void KorvaneIMSocketHandle::pruneAnsweredPushes(double now)
{
    const bool laterConnectionSettled = now - m_connectionOpenedAt >= kRedeliveryWindowSeconds;
    const quint64 connection = m_connection.load();
    m_answeredPushes.removeIf([&](const AnsweredPush &push) {
        if (push.uncertain)
            return connection > push.lostWith && laterConnectionSettled;
        return push.answered && now - *push.answered >= kAnswerArrivalSeconds;
    });
}

quint64 KorvaneIMSocketHandle::recordPush(const QByteArray &identity, quint64 connection, bool *isCopy)
{
    QMutexLocker lock(&m_pushesMutex);
    pruneAnsweredPushes(platform::Clock::currentTime());
    // One that came on a connection already lost is unsure from the start.
    const bool lost = connection <= m_lostConnection;
    const AnsweredPush fresh{identity, m_nextAck++, connection, std::nullopt, lost, lost ? m_lostConnection : 0};
    for (AnsweredPush &push : m_answeredPushes) {
        // On one connection the same bytes twice are two events.
        if (push.uncertain && push.connection < connection && push.identity == identity) {
            *isCopy = true;
            push = fresh; // stands for this copy now, whose answer is the one that counts
            return push.ack;
        }
    }
    *isCopy = false;
    m_answeredPushes.append(fresh);
    while (m_answeredPushes.size() > kRememberedPushes)
        m_answeredPushes.removeFirst();
    return fresh.ack;
}

void KorvaneIMSocketHandle::forgetPush(quint64 ack)
{
    QMutexLocker lock(&m_pushesMutex);
    m_answeredPushes.removeIf([ack](const AnsweredPush &push) { return push.ack == ack; });
}

int KorvaneIMSocketHandle::unwrittenPushAnswers() const
{
    QMutexLocker lock(&m_pushesMutex);
    return int(std::count_if(m_answeredPushes.cbegin(), m_answeredPushes.cend(),
                             [](const AnsweredPush &push) { return !push.uncertain && !push.answered; }));
}

void KorvaneIMSocketHandle::answerLeft(quint64 ack)
{
    QMutexLocker lock(&m_pushesMutex);
    const double now = platform::Clock::currentTime();
    for (AnsweredPush &push : m_answeredPushes) {
        if (push.ack == ack) {
            push.answered = now;
            break;
        }
    }
    pruneAnsweredPushes(now);
}

void KorvaneIMSocketHandle::pushesConnectionEnded()
{
    QMutexLocker lock(&m_pushesMutex);
    const double now = platform::Clock::currentTime();
    m_lostConnection = m_connection.load();
    // An answer that left in good time has arrived; the others (being handled, waiting to be
    // written, or written just now) may be lost with the connection.
    m_answeredPushes.removeIf([now](const AnsweredPush &push) {
        return !push.uncertain && push.answered && now - *push.answered >= kAnswerArrivalSeconds;
    });
    for (AnsweredPush &push : m_answeredPushes) {
        if (!push.uncertain) {
            push.uncertain = true;
            push.lostWith = m_lostConnection;
        }
    }
}

void KorvaneIMSocketHandle::handlePush(const SocketReceiveBudget::PacketPtr &packet)
{
    const KorvaneIMPackageSendPtr parsed = KorvaneIMPackageSend::initWithData(packet->bytes());
    if (!parsed)
        return;
    // The push keeps its packet's claim on the receive budget for as long as a listener holds
    // it, queued to another thread included: listeners that fall behind a flood stop the
    // reading, instead of their queues taking the flood in.
    const auto held = std::make_shared<std::pair<KorvaneIMPackageSendPtr, SocketReceiveBudget::PacketPtr>>(parsed, packet);
    const KorvaneIMPackageSendPtr push(held, held->first.get());
    bool isCopy = false;
    const quint64 ack = recordPush(identityOf(*push), packet->connection(), &isCopy);
    if (isCopy) {
        qCInfoRepeated(lcSocket) << "a push whose answer may not have reached the server came again; answered, not handled twice";
        queueAnswer(*push, ack);
        return;
    }
    // Answered after it is kept: an answer tells the server it may forget the push.
    const auto receipt = std::make_shared<PushReceipt>();
    NotificationCenter::defaultCenter().post(SeverDataPushNote{push, receipt});
    if (receipt->withheld()) {
        forgetPush(ack); // never answered: the server sends it again, and then it is applied
        qCWarningRepeated(lcSocket) << "a push was not kept and is left unanswered";
        return;
    }
    queueAnswer(*push, ack);
}
