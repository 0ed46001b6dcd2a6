/*
 * Accepts clients on the loopback interface, cuts their byte streams into packets, logs each one
 * and answers requests from a table of handlers. Bytes go from onReadyRead through the socket's
 * entry in m_buffers to handle, which records, emits, looks up the route and writes the reply with
 * frame. The keys of m_buffers are also the list of live connections: a socket without an entry
 * counts as gone, and code that has run a handler or a slot checks for that again. Stream type 1
 * marks a request, 2 its reply, 3 a push and 4 a client's answer to a push.
 */
#include "support/LoopbackSocketServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

namespace testing_support {

namespace {
constexpr int kHeader = 28;

// Writes value low byte first whatever the host's byte order; the width on the wire is that of T,
// so callers name T explicitly.
template <class T>
void put(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian<T>(value, bytes);
    out.append(bytes, sizeof(T));
}
} // namespace

LoopbackSocketServer::LoopbackSocketServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackSocketServer::onNewConnection);
}

LoopbackSocketServer::~LoopbackSocketServer()
{
    dropConnections();
}

bool LoopbackSocketServer::listen()
{
    // Port 0 lets the system pick a free port, so port() is useful only once this has succeeded.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 LoopbackSocketServer::port() const
{
    return m_server->serverPort();
}

void LoopbackSocketServer::route(quint16 command, Handler handler)
{
    m_routes.insert(command, std::move(handler));
}

QByteArray LoopbackSocketServer::frame(quint8 main, quint8 sub, qint16 index, qint32 streamType,
                                       const QByteArray &body, const QByteArray &session)
{
    // Offsets: 2 header size, 3 main, 4 sub, 5 to 20 session, 21 index, 23 total length, 26 stream
    // type; onReadyRead reads the same ones.
    QByteArray out;
    out.append(char(0x22));
    out.append(char(2));
    out.append(char(kHeader));
    out.append(char(main));
    out.append(char(sub));
    // The session always fills 16 bytes, cut or padded with zeros, or the later fields would
    // shift.
    QByteArray s = session.left(16);
    s.append(QByteArray(16 - s.size(), '\0'));
    out.append(s);
    put<qint16>(out, index);
    // The length counts the header: a 10-byte body gives 38. With 16 bits for it, a body can have
    // at most 65507 bytes.
    put<quint16>(out, quint16(body.size() + kHeader));
    out.append(char(3));
    out.append(char(streamType));
    out.append('\0');
    out.append(body);
    return out;
}

QByteArray LoopbackSocketServer::responseBody(const SocketReply &reply)
{
    QByteArray body;
    put<qint32>(body, reply.errorCode);
    const QByteArray text = reply.errorText.toUtf8();
    // Counts UTF-8 bytes, not characters, because the reader uses it to find where the payload
    // starts.
    put<quint16>(body, quint16(text.size()));
    body.append(text);
    body.append(reply.payload);
    return body;
}

QByteArray LoopbackSocketServer::push(quint16 command, const QByteArray &payload, qint16 index, quint64 userId)
{
    QByteArray body;
    put<quint64>(body, userId);
    body.append(payload);
    // The low byte is main and the high byte sub, as in command(): 0x0201 goes out as main 1, sub
    // 2.
    const QByteArray bytes = frame(quint8(command & 0xFF), quint8(command >> 8), index, 3, body);
    sendRaw(bytes);
    return bytes;
}

void LoopbackSocketServer::sendRaw(const QByteArray &bytes)
{
    for (QTcpSocket *socket : m_buffers.keys()) {
        socket->write(bytes);
        socket->flush();
    }
}

void LoopbackSocketServer::dropConnections()
{
    const QList<QTcpSocket *> sockets = m_buffers.keys();
    // Emptied before the sockets are touched, so that an onReadyRead or handle further up the
    // stack sees its connection gone. Deletion is deferred because a handler may call this while
    // its socket is still emitting readyRead.
    m_buffers.clear();
    for (QTcpSocket *socket : sockets) {
        socket->disconnect(this);
        socket->disconnectFromHost();
        socket->deleteLater();
    }
}

int LoopbackSocketServer::connectionCount() const
{
    return int(m_buffers.size());
}

qint64 LoopbackSocketServer::bytesToWrite() const
{
    qint64 waiting = 0;
    for (const QTcpSocket *socket : m_buffers.keys())
        waiting += socket->bytesToWrite();
    return waiting;
}

QList<SocketPacketRecord> LoopbackSocketServer::requestsFor(quint16 command) const
{
    QList<SocketPacketRecord> found;
    for (const SocketPacketRecord &packet : m_packets) {
        if (packet.streamType == 1 && packet.command() == command)
            found.append(packet);
    }
    return found;
}

QList<SocketPacketRecord> LoopbackSocketServer::pushAnswers() const
{
    QList<SocketPacketRecord> found;
    for (const SocketPacketRecord &packet : m_packets) {
        if (packet.streamType == 4)
            found.append(packet);
    }
    return found;
}

// Qt's own buffer reads ahead without end unless it is bounded.
constexpr qint64 kUnreadBufferBytes = 16 * 1024;

void LoopbackSocketServer::setReading(bool reading)
{
    m_reading = reading;
    for (QTcpSocket *socket : m_buffers.keys()) {
        // A size of 0 means no limit. With a bound, Qt stops taking bytes from the system once its
        // buffer is full, and the client's writes back up.
        socket->setReadBufferSize(reading ? 0 : kUnreadBufferBytes);
        // Bytes that have already arrived may bring no new readyRead, so they are read here;
        // m_reading must be set by then.
        if (reading)
            onReadyRead(socket);
    }
}

void LoopbackSocketServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        ++m_accepted;
        m_buffers.insert(socket, {});
        socket->setReadBufferSize(m_reading ? 0 : kUnreadBufferBytes);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackSocketServer::onReadyRead(QTcpSocket *socket)
{
    if (!m_buffers.contains(socket) || !m_reading)
        return;
    // This refers into m_buffers, so it dies with the entry when a handler drops the connection.
    QByteArray &buffer = m_buffers[socket];
    buffer.append(socket->readAll());
    while (buffer.size() >= kHeader) {
        const auto *raw = reinterpret_cast<const uchar *>(buffer.constData());
        const int length = qFromLittleEndian<quint16>(raw + 23);
        // An incomplete packet waits for more bytes: of 40 bytes holding a 36-byte packet, 4 stay
        // for the next read. A length below the header size stops the loop too, since 0 would
        // never advance it.
        if (length < kHeader || buffer.size() < length)
            break;
        SocketPacketRecord packet;
        packet.raw = buffer.left(length);
        packet.main = raw[3];
        packet.sub = raw[4];
        packet.session = buffer.mid(5, 16);
        packet.index = qFromLittleEndian<qint16>(raw + 21);
        packet.streamType = raw[26];
        // The body starts where the packet's own header size says. Bodies too short for their
        // fixed fields are still logged, with those fields left at their defaults.
        const QByteArray body = packet.raw.mid(raw[2]);
        if (packet.streamType == 1 && body.size() >= 8) {
            packet.userId = qFromLittleEndian<quint64>(body.constData());
            packet.payload = body.mid(8);
        } else if (packet.streamType == 4 && body.size() >= 6) {
            packet.errorCode = qFromLittleEndian<qint32>(body.constData());
            const int textLength = qFromLittleEndian<quint16>(body.constData() + 4);
            packet.errorText = QString::fromUtf8(body.mid(6, textLength));
            packet.payload = body.mid(6 + textLength);
        }
        // Removed before handling, so that a nested call, as through setReading(true), doesn't
        // take the packet twice. It invalidates raw, so every field is read above.
        buffer.remove(0, length);
        handle(socket, packet);
        if (!m_buffers.contains(socket))
            return; // a handler dropped the connection
    }
}

void LoopbackSocketServer::handle(QTcpSocket *socket, const SocketPacketRecord &packet)
{
    // Logged before the handler runs, which can therefore find its own request in packets().
    m_packets.append(packet);
    emit packetReceived(packet);
    if (packet.streamType != 1 || !m_buffers.contains(socket))
        return;
    std::optional<SocketReply> reply;
    const auto route = m_routes.constFind(packet.command());
    if (route != m_routes.constEnd())
        reply = (*route)(packet);
    else if (m_answerUnrouted)
        reply = SocketReply{};
    // An empty reply means silence. The connection is checked again because the handler may have
    // dropped it.
    if (!reply || !m_buffers.contains(socket))
        return;
    // A reply keeps the request's main and index and adds one to sub: a request with main 1, sub 3
    // is answered with 1, 4.
    socket->write(frame(packet.main, quint8(packet.sub + 1), packet.index, 2, responseBody(*reply)));
    socket->flush();
}

} // namespace testing_support
