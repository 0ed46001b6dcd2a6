#pragma once

#include "Messaging/Services/Socket/SocketComDelegate.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

class QTcpSocket;
class QTimer;

// One plain TCP connection to the message server, on a thread of its own with its own event
// loop. It moves bytes: chunks of at most 10,240 received bytes go to the delegate, one write
// is outstanding at a time, and the delegate hears when the next may go, when an open
// connection is lost (an error or the server closing it) and when an accepted write found its
// connection gone before it could be written.
class SocketCom : public QObject
{
    Q_OBJECT
public:
    using OpenCompletion = std::function<void(bool opened)>;
    static constexpr qint64 kReadChunkSize = 10240;
    // What the connection reads ahead of its delegate; while reading is paused the rest waits
    // in the system, whose flow control slows the server down.
    static constexpr qint64 kReadBufferSize = 64 * 1024;
    // The system's own receive buffer is fixed too; left to grow by itself it takes tens of
    // MiB from a server that sends faster than the session reads.
    static constexpr int kSystemReceiveBufferSize = 256 * 1024;
    static constexpr int kConnectTimeoutMs = 15000;

    SocketCom();
    ~SocketCom() override;

    void setDelegate(SocketComDelegate *delegate) { m_delegate = delegate; }
    // Opens a new connection, replacing any earlier one; the completion runs once, on the
    // connection's thread: true when this connection opened, false when it failed, or a later
    // connect or a close came before it opened.
    void connectToHost(const QString &host, quint16 port, OpenCompletion completion);
    // False at once when the connection is not open or the last write has not left yet.
    bool sendData(const QByteArray &data);
    // Ends the connection without telling the delegate of a loss; at once when called on the
    // connection's thread (from a delegate call), so no further chunk of it is delivered.
    void close();
    // Closes as close() does if stillCurrent, asked on the connection's thread, says so; true
    // when it closed. Openings end on that thread, so none ends between the test and the close.
    bool closeIf(const std::function<bool()> &stillCurrent);

    // Stops or resumes handing received bytes to the delegate, from any thread; it holds
    // across connections until resumed.
    void setReadingPaused(bool paused);
    bool isReadingPaused() const { return m_readPaused.load(); }

    QString host() const;
    quint16 port() const;
    bool isOpen() const { return m_open.load(); }
    QThread *thread_() const { return m_thread; }

private:
    void openOnThread(const QString &host, quint16 port, quint64 generation, OpenCompletion completion);
    void writeOnThread(const QByteArray &data, quint64 generation);
    void closeOnThread();
    void dropSocket();
    void finishOpening();
    void onReadyRead();
    void onBytesWritten();
    void onFailure(const QString &reason);

    QThread *m_thread = nullptr;
    QObject *m_context = nullptr; // lives on m_thread; queued work runs through it
    QTcpSocket *m_socket = nullptr; // on m_thread
    QTimer *m_connectTimer = nullptr;
    SocketComDelegate *m_delegate = nullptr;
    mutable QMutex m_mutex;
    QString m_host;
    quint16 m_port = 0;
    OpenCompletion m_openCompletion; // on m_thread: the opening of m_socket, until it ends
    quint64 m_socketGeneration = 0; // on m_thread: the connect m_socket belongs to
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_writing{false};
    std::atomic<bool> m_readPaused{false};
    std::atomic<quint64> m_generation{0}; // a new connect makes the old one's events stale
};
