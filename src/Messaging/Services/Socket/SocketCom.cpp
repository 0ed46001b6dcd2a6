#include "Messaging/Services/Socket/SocketCom.h"

#include "Platform/Foundation/RepeatLog.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

Q_LOGGING_CATEGORY(lcSocketCom, "pendari.socket.connection")

SocketCom::SocketCom()
{
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("SocketCom"));
    m_context = new QObject;
    m_context->moveToThread(m_thread);
    m_thread->start();
}

SocketCom::~SocketCom()
{
    QMetaObject::invokeMethod(m_context, [this] {
        m_openCompletion = nullptr; // its caller is going away with us
        closeOnThread();
        delete m_connectTimer;
        m_connectTimer = nullptr;
        m_context->deleteLater();
    }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

QString SocketCom::host() const
{
    QMutexLocker lock(&m_mutex);
    return m_host;
}

quint16 SocketCom::port() const
{
    QMutexLocker lock(&m_mutex);
    return m_port;
}

void SocketCom::connectToHost(const QString &host, quint16 port, OpenCompletion completion)
{
    {
        QMutexLocker lock(&m_mutex);
        m_host = host;
        m_port = port;
    }
    // The earlier connection is replaced from here: no write is taken for it, and its events
    // still queued are stale, so its end is not reported as the loss of this one.
    m_open = false;
    const quint64 generation = ++m_generation;
    QMetaObject::invokeMethod(
        m_context,
        [this, host, port, generation, completion = std::move(completion)]() mutable {
            openOnThread(host, port, generation, std::move(completion));
        },
        Qt::QueuedConnection);
}

void SocketCom::openOnThread(const QString &host, quint16 port, quint64 generation, OpenCompletion completion)
{
    if (generation != m_generation) {
        // A later connect or a close came first: this opening ends unopened.
        if (completion)
            completion(false);
        return;
    }
    dropSocket();
    m_openCompletion = std::move(completion);
    m_socketGeneration = generation;
    m_writing = false;
    m_socket = new QTcpSocket(m_context);
    m_socket->setReadBufferSize(kReadBufferSize);
    connect(m_socket, &QTcpSocket::connected, m_context, [this, generation] {
        if (generation != m_generation)
            return;
        m_socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kSystemReceiveBufferSize);
        finishOpening();
    });
    connect(m_socket, &QTcpSocket::readyRead, m_context, [this, generation] {
        if (generation == m_generation)
            onReadyRead();
    });
    connect(m_socket, &QTcpSocket::bytesWritten, m_context, [this, generation] {
        if (generation == m_generation)
            onBytesWritten();
    });
    connect(m_socket, &QTcpSocket::errorOccurred, m_context, [this, generation] {
        if (generation == m_generation)
            onFailure(m_socket ? m_socket->errorString() : QString());
    });
    connect(m_socket, &QTcpSocket::disconnected, m_context, [this, generation] {
        if (generation == m_generation)
            onFailure(QStringLiteral("the server closed the connection"));
    });
    if (!m_connectTimer) {
        m_connectTimer = new QTimer;
        m_connectTimer->moveToThread(m_thread);
        m_connectTimer->setSingleShot(true);
    }
    m_connectTimer->disconnect();
    connect(m_connectTimer, &QTimer::timeout, m_context, [this, generation] {
        if (generation == m_generation && !m_open)
            onFailure(QStringLiteral("connect timed out"));
    });
    m_connectTimer->start(kConnectTimeoutMs);
    m_socket->connectToHost(host, port);
}

void SocketCom::finishOpening()
{
    if (m_connectTimer)
        m_connectTimer->stop();
    m_open = true;
    m_writing = false;
    if (OpenCompletion completion = std::exchange(m_openCompletion, nullptr))
        completion(true);
}

bool SocketCom::sendData(const QByteArray &data)
{
    if (!m_open || data.isEmpty())
        return false;
    bool expected = false;
    if (!m_writing.compare_exchange_strong(expected, true)) {
        qCDebugRepeated(lcSocketCom) << "outputStream buffer overflow";
        return false;
    }
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(m_context, [this, data, generation] { writeOnThread(data, generation); },
                              Qt::QueuedConnection);
    return true;
}

void SocketCom::writeOnThread(const QByteArray &data, quint64 generation)
{
    if (!m_socket || !m_open || generation != m_generation || generation != m_socketGeneration) {
        // Accepted for a connection that ended before the write came round: give it back
        // rather than let it vanish.
        qCInfoRepeated(lcSocketCom) << "returning bytes accepted for a closed connection";
        if (m_delegate)
            m_delegate->socketDidReturnUnwrittenData(this, data);
        return;
    }
    // The socket keeps what the system did not take yet and writes it as room comes; the
    // delegate hears of room only once all of it has left.
    if (m_socket->write(data) < 0)
        qCWarningRepeated(lcSocketCom).noquote() << "outputStream error:" << m_socket->errorString();
}

void SocketCom::onBytesWritten()
{
    if (!m_socket || m_socket->bytesToWrite() > 0)
        return;
    m_writing = false;
    if (m_delegate)
        m_delegate->socketIsReadyForSendData(this);
}

void SocketCom::setReadingPaused(bool paused)
{
    if (m_readPaused.exchange(paused) == paused || paused)
        return;
    // What waited in the read-ahead buffer raises no new signal: read it now, on the thread.
    QMetaObject::invokeMethod(m_context, [this] { onReadyRead(); }, Qt::QueuedConnection);
}

void SocketCom::onReadyRead()
{
    // Reading the read-ahead buffer empty lets the socket take more from the system.
    while (!m_readPaused && m_socket && m_socket->bytesAvailable() > 0) {
        const QByteArray chunk = m_socket->read(kReadChunkSize);
        if (chunk.isEmpty())
            break;
        if (m_delegate)
            m_delegate->didRevceivedStream(this, chunk);
    }
}

void SocketCom::onFailure(const QString &reason)
{
    const bool wasOpen = m_open.exchange(false);
    const bool pendingOpen = bool(m_openCompletion);
    dropSocket(); // answers a pending opening with false
    if (pendingOpen) {
        qCInfoRepeated(lcSocketCom).noquote() << "connect failed:" << reason;
        return;
    }
    if (wasOpen) {
        qCInfo(lcSocketCom).noquote() << "connection lost:" << reason;
        if (m_delegate)
            m_delegate->socketDidLostConnection(this, reason);
    }
}

void SocketCom::close()
{
    if (QThread::currentThread() == m_thread) {
        closeOnThread();
        return;
    }
    QMetaObject::invokeMethod(m_context, [this] { closeOnThread(); }, Qt::BlockingQueuedConnection);
}

bool SocketCom::closeIf(const std::function<bool()> &stillCurrent)
{
    bool closed = false;
    const auto closeIfCurrent = [&] {
        if (stillCurrent()) {
            closeOnThread();
            closed = true;
        }
    };
    if (QThread::currentThread() == m_thread)
        closeIfCurrent();
    else
        QMetaObject::invokeMethod(m_context, closeIfCurrent, Qt::BlockingQueuedConnection);
    return closed;
}

void SocketCom::closeOnThread()
{
    ++m_generation; // events and writes of the closed socket still queued are ignored
    m_open = false;
    dropSocket();
}

void SocketCom::dropSocket()
{
    m_writing = false;
    if (m_connectTimer)
        m_connectTimer->stop();
    if (m_socket) {
        QTcpSocket *socket = m_socket;
        m_socket = nullptr;
        socket->disconnect(m_context);
        socket->abort();
        socket->deleteLater();
    }
    // An opening ended before it opened hears so once.
    if (OpenCompletion completion = std::exchange(m_openCompletion, nullptr))
        completion(false);
}
