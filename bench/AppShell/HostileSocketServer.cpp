#include "HostileSocketServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

namespace {

constexpr int kHeader = 28;
// The server's own write buffer: below this the flood is topped up.
constexpr qint64 kHighWater = 256 * 1024;
constexpr qsizetype kBatchBytes = 64 * 1024;
// Indexes the application's own requests reach only after 32,768 of them.
constexpr qint16 kForeignIndex = -1000;

template <class T>
void put(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian<T>(value, bytes);
    out.append(bytes, sizeof(T));
}

// The header as the application writes it; length is what the header claims.
QByteArray header(quint8 main, quint8 sub, qint16 index, quint8 streamType, quint16 length, quint8 headerLength = kHeader)
{
    QByteArray out;
    out.append(char(0x22));
    out.append(char(2));
    out.append(char(headerLength));
    out.append(char(main));
    out.append(char(sub));
    out.append(QByteArray(16, '\0'));
    put<qint16>(out, index);
    put<quint16>(out, length);
    out.append(char(3));
    out.append(char(streamType));
    out.append('\0');
    return out;
}

QByteArray frame(quint8 main, quint8 sub, qint16 index, quint8 streamType, const QByteArray &body)
{
    return header(main, sub, index, streamType, quint16(kHeader + body.size())) + body;
}

// A response body: the code, the text with its length before it, the payload.
QByteArray responseBody(qint32 code, const QByteArray &text, const QByteArray &payload)
{
    QByteArray body;
    put<qint32>(body, code);
    put<quint16>(body, quint16(text.size()));
    return body + text + payload;
}

} // namespace

HostileSocketServer::HostileSocketServer(Report report)
    : m_report(std::move(report)), m_server(std::make_unique<QTcpServer>())
{
    // A quiet connection first, while the walk opens each tab once (what that takes is no
    // flood's); then each flood, and a quiet connection to measure the memory after it; the
    // attacks that make the application drop the connection come last, as each such drop
    // doubles its wait before the next connection.
    m_schedule = {Attack::Quiet, Attack::PushFlood, Attack::Quiet,   Attack::AnswerFlood, Attack::Quiet,
                  Attack::OverrunFlood, Attack::Quiet, Attack::Garbage,     Attack::BadLength,
                  Attack::Trickle,   Attack::Silence};
    QObject::connect(m_server.get(), &QTcpServer::newConnection, m_server.get(), [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            accept(socket);
    });
}

HostileSocketServer::~HostileSocketServer()
{
    for (QTcpSocket *socket : m_connections.keys()) {
        socket->disconnect();
        socket->abort();
        delete socket;
    }
}

bool HostileSocketServer::listen()
{
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 HostileSocketServer::port() const
{
    return m_server->serverPort();
}

QByteArray HostileSocketServer::nameOf(Attack attack)
{
    switch (attack) {
    case Attack::PushFlood: return "push-flood";
    case Attack::AnswerFlood: return "answer-flood";
    case Attack::OverrunFlood: return "overrun-flood";
    case Attack::Quiet: return "quiet";
    case Attack::Garbage: return "garbage";
    case Attack::BadLength: return "bad-length";
    case Attack::Trickle: return "trickle";
    case Attack::Silence: return "silence";
    }
    return "unknown";
}

bool HostileSocketServer::isFlood(Attack attack)
{
    return attack == Attack::PushFlood || attack == Attack::AnswerFlood || attack == Attack::OverrunFlood;
}

QVariantMap HostileSocketServer::stats() const
{
    QVariantMap out;
    for (auto it = m_met.cbegin(); it != m_met.cend(); ++it)
        out.insert(QString::fromLatin1(it.key()),
                   QVariantMap{{QStringLiteral("connections"), it.value()},
                               {QStringLiteral("bytes"), m_bytes.value(it.key())}});
    return out;
}

void HostileSocketServer::accept(QTcpSocket *socket)
{
    Connection &connection = m_connections[socket];
    connection.attack = m_schedule.at(m_next++ % m_schedule.size());
    connection.age.start();
    const QByteArray name = nameOf(connection.attack);
    ++m_met[name];
    m_report("begin " + name);

    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] { end(socket); });
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { pump(socket); });

    int seconds = kFloodSeconds;
    switch (connection.attack) {
    case Attack::Quiet: seconds = kQuietSeconds; break;
    case Attack::Trickle: {
        seconds = kTrickleSeconds;
        auto *ticker = new QTimer(socket);
        QObject::connect(ticker, &QTimer::timeout, socket, [this, socket] {
            const auto c = m_connections.find(socket);
            if (c == m_connections.end() || c->ended)
                return;
            if (c->pending.isEmpty())
                c->pending = frame('S', 2, kForeignIndex, 2, responseBody(0, {}, QByteArray(400, 't')));
            const QByteArray next = c->pending.left(1);
            c->pending.remove(0, 1);
            write(socket, next);
        });
        ticker->start(kTrickleMs);
        break;
    }
    case Attack::Silence: seconds = kSilenceSeconds; break;
    case Attack::BadLength:
        seconds = kSilenceSeconds;
        write(socket, lie());
        break;
    default: break;
    }
    QTimer::singleShot(seconds * 1000, socket, [this, socket] { end(socket); });
    pump(socket);
}

// The next of the header's lies; the last announces more than ever comes.
QByteArray HostileSocketServer::lie()
{
    const QByteArray body = responseBody(0, {}, QByteArray(32, 'b'));
    switch (m_lies++ % 5) {
    case 0: return header('S', 2, kForeignIndex, 2, 5) + body;                  // shorter than its header
    case 1: return header('S', 2, kForeignIndex, 2, 60, 200) + body;            // a header past the packet
    case 2: return header('S', 2, kForeignIndex, 2, 0xFFFF) + body;             // negative
    case 3: return header('S', 2, kForeignIndex, 2, 60, 0) + body;              // no header at all
    default: return header('S', 2, kForeignIndex, 2, 32767) + QByteArray(100, 'b'); // the rest never comes
    }
}

QByteArray HostileSocketServer::floodBatch(Connection &connection)
{
    QByteArray batch;
    batch.reserve(kBatchBytes + 1024);
    while (batch.size() < kBatchBytes) {
        const quint32 n = ++connection.serial;
        switch (connection.attack) {
        case Attack::PushFlood: {
            QByteArray body;
            put<quint64>(body, 0);
            body.append(QByteArray(200, char('a' + n % 26)));
            put<quint32>(body, n); // no two alike
            batch += frame(0x7E, 1, qint16(n), 3, body);
            break;
        }
        case Attack::AnswerFlood:
            batch += frame('S', 2, qint16(kForeignIndex - qint16(n % 20000)), 2, responseBody(0, {}, QByteArray(400, 'r')));
            break;
        case Attack::OverrunFlood: {
            QByteArray body;
            put<qint32>(body, 1);
            put<quint16>(body, 0xFFFF); // a text longer than the packet
            body.append(QByteArray(20, 'o'));
            batch += frame('S', 2, qint16(kForeignIndex - qint16(n % 20000)), 2, body);
            break;
        }
        case Attack::Garbage:
            for (int i = 0; i < 1024; ++i) {
                m_random ^= m_random << 13;
                m_random ^= m_random >> 17;
                m_random ^= m_random << 5;
                batch.append(char(m_random % 0x22)); // never a start marker
            }
            break;
        default: return batch;
        }
    }
    return batch;
}

void HostileSocketServer::pump(QTcpSocket *socket)
{
    const auto found = m_connections.find(socket);
    if (found == m_connections.end() || found->ended)
        return;
    if (!isFlood(found->attack) && found->attack != Attack::Garbage)
        return;
    while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < kHighWater) {
        const QByteArray batch = floodBatch(m_connections[socket]);
        if (batch.isEmpty())
            return;
        write(socket, batch);
    }
}

void HostileSocketServer::write(QTcpSocket *socket, const QByteArray &bytes)
{
    const auto found = m_connections.find(socket);
    if (found == m_connections.end() || found->ended)
        return;
    const qint64 n = socket->write(bytes);
    if (n > 0) {
        found->written += n;
        m_bytes[nameOf(found->attack)] += n;
    }
}

// Only the quiet connection answers; the others read to keep the application's writes going.
void HostileSocketServer::read(QTcpSocket *socket)
{
    const auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    const QByteArray bytes = socket->readAll();
    if (found->attack != Attack::Quiet)
        return;
    found->received += bytes;
    QByteArray answers;
    while (found->received.size() >= kHeader) {
        const auto *raw = reinterpret_cast<const uchar *>(found->received.constData());
        const int length = qFromLittleEndian<quint16>(raw + 23);
        if (length < kHeader) {
            found->received.clear();
            break;
        }
        if (found->received.size() < length)
            break;
        if (raw[26] == 1)
            answers += frame(raw[3], quint8(raw[4] + 1), qFromLittleEndian<qint16>(raw + 21), 2, responseBody(0, {}, {}));
        found->received.remove(0, length);
    }
    if (!answers.isEmpty())
        write(socket, answers);
}

void HostileSocketServer::end(QTcpSocket *socket)
{
    const auto found = m_connections.find(socket);
    if (found == m_connections.end() || found->ended)
        return;
    found->ended = true;
    m_report("end " + nameOf(found->attack) + ' ' + QByteArray::number(found->written) + ' '
             + QByteArray::number(found->age.elapsed()));
    m_connections.erase(found);
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
}
