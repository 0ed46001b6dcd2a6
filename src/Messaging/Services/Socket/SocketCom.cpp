#include "Messaging/Services/Socket/SocketCom.h"

#include "Platform/Foundation/RepeatLog.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QTcpSocket>
#include <QTimer>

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
        m_openCompletion = std::move(completion);
    }
    QMetaObject::invokeMethod(m_context, [this, host, port] { openOnThread(host, port); }, Qt::QueuedConnection);
}

void SocketCom::openOnThread(const QString &host, quint16 port)
{
    closeOnThread();
    const quint64 generation = ++m_generation;
    m_socket = new QTcpSocket(m_context);
    m_socket->setReadBufferSize(kReadBufferSize);
    connect(m_socket, &QTcpSocket::connected, m_context, [this, generation] {
        if (generation != m_generation)
            return;
        m_socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kSystemReceiveBufferSize);
        finishOpening(true);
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

void SocketCom::finishOpening(bool opened)
{
    if (m_connectTimer)
        m_connectTimer->stop();
    m_open = opened;
    m_writing = false;
    OpenCompletion completion;
    {
        QMutexLocker lock(&m_mutex);
        completion = std::move(m_openCompletion);
        m_openCompletion = nullptr;
    }
    if (completion)
        completion(opened);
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
    if (!m_socket || !m_open || generation != m_generation) {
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
    bool pendingOpen = false;
    {
        QMutexLocker lock(&m_mutex);
        pendingOpen = bool(m_openCompletion);
    }
    closeOnThread();
    if (pendingOpen) {
        qCInfoRepeated(lcSocketCom).noquote() << "connect failed:" << reason;
        finishOpening(false);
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

void SocketCom::closeOnThread()
{
    ++m_generation; // events of the closed socket still queued are ignored
    m_open = false;
    m_writing = false;
    if (m_connectTimer)
        m_connectTimer->stop();
    if (!m_socket)
        return;
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(m_context);
    socket->abort();
    socket->deleteLater();
}
