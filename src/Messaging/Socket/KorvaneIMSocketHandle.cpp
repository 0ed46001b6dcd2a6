/*
 * Moves packets between callers and one connection, with an atomic status as the gate for writing.
 * sendData numbers a request, stores its callback under that number and queues the bytes;
 * writeNextWaitingPacket hands over the head of a queue, and socketIsReadyForSendData fetches the
 * next one. Received chunks are cut into packets under the stream lock and handled on a thread
 * pool, where a response finds its callback by number. The callbacks, the queues, the partial
 * packet and the time of the last write have a mutex each. socketConnect has to come first, since
 * a closed session refuses requests.
 */
#include "Messaging/Socket/KorvaneIMSocketHandle.h"

#include "Core/Account/AccountManager.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Socket/SocketCom.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QThreadPool>

Q_LOGGING_CATEGORY(lcSocket, "pendari.socket")

using platform::NotificationCenter;

namespace {
constexpr qint64 kDefaultSocketPort = 7900;
}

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
}

KorvaneIMSocketHandle::~KorvaneIMSocketHandle()
{
    // The order matters. Without a delegate and with its thread joined, the connection can deliver
    // no more chunks, so nothing adds handlers to the pool. Clearing then drops those not yet
    // started, and waiting lets the running ones finish while the members they use still exist.
    if (m_socket) {
        m_socket->setDelegate(nullptr);
        m_socket.reset(); // joins the connection's thread
    }
    m_streamHandleQueue->clear();
    m_streamHandleQueue->waitForDone();
}

KorvaneIMSocketHandle &KorvaneIMSocketHandle::defaultHandler()
{
    return platform::Shared<KorvaneIMSocketHandle>::instance();
}

quint64 KorvaneIMSocketHandle::clientUserID() const
{
    const KorvaIMPositionUserInfoPtr user = AccountManager::loggedInUserInfo();
    return user ? quint64(user->uid) : 0;
}

std::optional<QByteArray> KorvaneIMSocketHandle::clientSession() const
{
    return AccountManager::authData();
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
    const qint8 state = m_status.load();
    if (state == Open) {
        qCInfo(lcSocket) << "SOCKET already openned";
        if (completion)
            completion(true);
        return;
    }
    if (state == Opening || state == Writing) {
        qCInfo(lcSocket) << "SOCKET IS IN opening or opened status!!";
        return;
    }
    const auto &defaults = platform::UserDefaults::standardUserDefaults();
    const QString host = defaults.stringForKey(kSocketServerSetting);
    if (host.isEmpty()) {
        if (completion)
            completion(false);
        return;
    }
    // The default port stands in for an absent setting; a stored value is used as it is.
    const QVariant portValue = defaults.objectForKey(kSocketPortSetting);
    const qint64 port = portValue.isValid() ? portValue.toLongLong() : kDefaultSocketPort;
    if (!m_socket) {
        m_socket = std::make_unique<SocketCom>();
        m_socket->setDelegate(this);
    }
    // Set before the connection starts, because the callback runs on another thread and may store
    // Open or Closed at once; a later assignment here would overwrite that result.
    m_status = Opening;
    m_socket->connectToHost(host, quint16(port), [this, completion](bool opened) {
        // On the connection's thread; the session outlives its connection.
        if (opened) {
            // Open has to be set before the write, since writePacket refuses in any other state.
            // This first write starts off requests queued while the connection was opening and
            // push answers left from an earlier connection.
            m_status = Open;
            writeNextWaitingPacket();
        } else {
            // Closed comes first, so a callback that sends again from failWaitingRequests is
            // refused at once instead of being queued.
            m_status = Closed;
            failWaitingRequests();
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
    cancelAllRequest();
    m_streamHandleQueue->clear();
}

// Forgets the waiting requests without calling their callbacks, unlike failWaitingRequests. Queued
// answers to pushes are kept. Numbering restarts at 1 while m_nextSerial runs on, which lets
// expireWaiting tell an old request from a new one with the same index.
void KorvaneIMSocketHandle::cancelAllRequest()
{
    {
        QMutexLocker lock(&m_queueMutex);
        m_reqWaittingQueue.clear();
    }
    {
        QMutexLocker lock(&m_mapMutex);
        m_reqResMap.clear();
        m_localIndex = 1;
    }
    QMutexLocker lock(&m_streamMutex);
    m_unCompletedData.clear();
}

void KorvaneIMSocketHandle::socketDidLostConnection(SocketCom *, const QString &reason)
{
    qCWarning(lcSocket).noquote() << "socket lost:" << reason;
    m_status = Closed;
    {
        // The partial packet belongs to the lost stream. Joined to the first bytes of a new
        // connection it would shift every header after it.
        QMutexLocker lock(&m_streamMutex);
        m_unCompletedData.clear();
    }
    NotificationCenter::defaultCenter().post(kSocketLostConnectionUnexpectedlyNote, this);
    failWaitingRequests();
}

void KorvaneIMSocketHandle::failWaitingRequests()
{
    // The callbacks are moved out under the lock and called after it is released. A callback may
    // call sendData, which takes the same non-recursive mutex and would otherwise deadlock.
    QHash<qint16, Waiting> waiting;
    {
        QMutexLocker lock(&m_mapMutex);
        waiting.swap(m_reqResMap);
    }
    {
        QMutexLocker lock(&m_queueMutex);
        m_reqWaittingQueue.clear(); // answers to pushes stay and go first after reconnecting
    }
    for (const Waiting &entry : std::as_const(waiting)) {
        if (entry.block)
            entry.block(kNoConnectionCode, noConnectionText(), QByteArray());
    }
}

// ---- sending

void KorvaneIMSocketHandle::sendData(const QByteArray &data, quint16 command, ResponseBlock response)
{
    // Opening and Writing pass this check: the packet then waits in the queue until the connection
    // can take it.
    if (m_status.load() == Closed) {
        if (response)
            response(kNoConnectionCode, noConnectionText(), QByteArray());
        return;
    }
    const std::optional<QByteArray> session = clientSession();
    // Login is the one command that may go out without a session. For the others a missing session
    // fails this request through its callback, drops the requests already waiting and announces
    // the expired login.
    if (!session && command != kLoginCommand) {
        if (response)
            response(kNoSessionCode, noSessionText(), QByteArray());
        cancelAllRequest();
        NotificationCenter::defaultCenter().post(kUserLogExpiredNoteName);
        return;
    }
    KorvaneIMPackageSend package;
    package.command = KorvaneIMCommand::fromWord(command);
    package.userID = clientUserID();
    package.session = session.value_or(QByteArray());
    package.userData = data;
    // Stays 0 for a request without a callback, which then gets no timer; real serials start at 1.
    quint64 serial = 0;
    {
        QMutexLocker lock(&m_mapMutex);
        package.index = m_localIndex;
        // The sum is made unsigned to avoid signed overflow: 32767 is followed by -32768, and -1
        // by 0.
        m_localIndex = qint16(quint16(m_localIndex) + 1); // all 65,536 values, wrapping
        if (response) {
            // Stored before the write, so that a quick response finds it.
            serial = m_nextSerial++;
            m_reqResMap.insert(package.index, Waiting{std::move(response), serial});
        }
    }
    {
        // Through the queue, so a new request never overtakes waiting ones.
        QMutexLocker lock(&m_queueMutex);
        m_reqWaittingQueue.append(package.packetData());
    }
    writeNextWaitingPacket();
    // The time runs from queuing, not from the actual write, so a wait behind other packets counts
    // towards the 30 seconds.
    if (serial != 0) {
        const qint16 index = package.index;
        platform::Dispatch::after(kResponseTimeoutSeconds, [this, index, serial] { expireWaiting(index, serial); },
                                  this);
    }
}

// The index alone does not identify a request. If request 1 with serial 1 is cancelled, the next
// one gets index 1 again but serial 2; the first timer then sees the other serial and leaves the
// new request alone.
void KorvaneIMSocketHandle::expireWaiting(qint16 index, quint64 serial)
{
    Waiting entry;
    {
        QMutexLocker lock(&m_mapMutex);
        const auto found = m_reqResMap.find(index);
        if (found == m_reqResMap.end() || found->serial != serial)
            return; // answered, failed or cancelled already
        entry = *found;
        m_reqResMap.erase(found);
    }
    qCWarning(lcSocket) << "no response to request" << index << "in" << kResponseTimeoutSeconds << "s";
    entry.block(kTimedOutCode, timedOutText(), QByteArray());
}

bool KorvaneIMSocketHandle::writePacket(const QByteArray &bytes)
{
    // Changing Open to Writing in one atomic step lets a single thread claim the connection. The
    // status stays Writing after a successful write too, until socketIsReadyForSendData opens it
    // for the next packet.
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
    // Only Writing turns into Open, so a ready signal that arrives after the session was closed
    // does not open it again.
    qint8 expected = Writing;
    m_status.compare_exchange_strong(expected, Open);
    writeNextWaitingPacket();
}

bool KorvaneIMSocketHandle::writeNextWaitingPacket()
{
    QMutexLocker lock(&m_queueMutex);
    // Requests get their turn once no push answer is left. The packet is removed after a
    // successful write, so a refused one stays at the head and is tried again at the next ready
    // signal.
    QList<QByteArray> &queue = m_resWaittingQueue.isEmpty() ? m_reqWaittingQueue : m_resWaittingQueue;
    if (queue.isEmpty() || !writePacket(queue.first()))
        return false;
    queue.removeFirst();
    return true;
}

bool KorvaneIMSocketHandle::responseForPakage(const KorvaneIMPackageSend &push, const QByteArray &data,
                                              qint32 errorCode, const QString &errorMsg)
{
    KorvaneIMPackageResponse answer = KorvaneIMPackageResponse::initFromSendPackage(push);
    answer.errorCode = errorCode;
    answer.errorDescription = errorMsg;
    answer.userData = data;
    QMutexLocker lock(&m_queueMutex);
    m_resWaittingQueue.append(answer.packetData());
    // The lock is still held here and writeNextWaitingPacket takes it again, which needs the
    // recursive mutex. True means that this answer has gone out: with an older answer queued, the
    // older one is written, this one remains and the result is false.
    return writeNextWaitingPacket() && m_resWaittingQueue.isEmpty();
}

// ---- receiving

void KorvaneIMSocketHandle::didRevceivedStream(SocketCom *, const QByteArray &chunk)
{
    handleReceivedStreamData(chunk);
}

void KorvaneIMSocketHandle::framingError(const QString &reason)
{
    // Reading on would take misaligned bytes for headers: start over on a new connection.
    qCWarning(lcSocket).noquote() << "framing error, reconnecting:" << reason;
    if (m_socket)
        m_socket->close();
    // handleReceivedStreamData holds m_streamMutex during this call and socketDidLostConnection
    // locks it again, so that mutex has to be recursive.
    socketDidLostConnection(m_socket.get(), reason);
}

// Cuts the byte stream into packets wherever the chunks happen to end. With packets of 100 bytes,
// a chunk of 130 yields one packet and keeps 30 bytes; a following chunk of 70 completes the
// second.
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
        const std::optional<KorvaneIMPackage> header = KorvaneIMPackage::initWithData(view);
        const qint32 length = header->packetLength();
        // A length of 0 would leave the offset where it is and loop without end, and a negative
        // one would move it backwards.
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
        // A real copy, because the view shares the memory of the local buffer, while the handler
        // runs later on another thread.
        const QByteArray packet(buffer.constData() + offset, length);
        offset += length;
        switch (header->stream_type) {
        // Several handlers can run at once, so packets may be finished in another order than they
        // arrived.
        case KorvaneIMPackage::Response:
            m_streamHandleQueue->start([this, packet] { handleResponse(packet); });
            break;
        case KorvaneIMPackage::Push:
            m_streamHandleQueue->start([this, packet] { handlePush(packet); });
            break;
        default:
            qCInfo(lcSocket) << "dropped a packet of stream type" << header->stream_type;
            break;
        }
    }
    if (offset < buffer.size())
        m_unCompletedData = buffer.mid(offset);
}

// Finds and removes the entry under one lock. Response, timeout and lost connection compete for
// it, and the one that removes it calls the callback.
std::optional<KorvaneIMSocketHandle::Waiting> KorvaneIMSocketHandle::takeWaiting(qint16 index)
{
    QMutexLocker lock(&m_mapMutex);
    const auto found = m_reqResMap.find(index);
    if (found == m_reqResMap.end())
        return std::nullopt;
    Waiting entry = *found;
    m_reqResMap.erase(found);
    return entry;
}

void KorvaneIMSocketHandle::handleResponse(const QByteArray &packet)
{
    const KorvaneIMPackageResponsePtr response = KorvaneIMPackageResponse::initWithData(packet);
    if (!response) {
        qCWarning(lcSocket) << "dropped a response whose error text runs past the packet";
        return;
    }
    if (const std::optional<Waiting> waiting = takeWaiting(response->index))
        waiting->block(response->errorCode, response->errorDescription, response->userData);
    else
        qCDebug(lcSocket) << "response" << response->index << "has no waiting request";
    // Checked for responses without a waiting request too, and after the callback, so the request
    // hears its error before the expired login is announced.
    if (response->errorCode == kLoginExpiredCode) {
        QVariantMap userInfo;
        if (!response->errorDescription.isEmpty())
            userInfo.insert(kErrorMessageKey, response->errorDescription);
        NotificationCenter::defaultCenter().post(kUserLogExpiredNoteName, nullptr, userInfo);
    }
}

void KorvaneIMSocketHandle::handlePush(const QByteArray &packet)
{
    const KorvaneIMPackageSendPtr push = KorvaneIMPackageSend::initWithData(packet);
    if (!push)
        return;
    // The empty answer with code 0 is written or queued before the broadcast, so it does not wait
    // for the observers' work.
    responseForPakage(*push, QByteArray(), 0, QString());
    NotificationCenter::defaultCenter().post(kSeverDataPushNote, push.get());
}
