#include "HostileSocketServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

#include <algorithm>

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
    case Attack::UnreadFlood: return "unread-push-flood";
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
    return attack == Attack::PushFlood || attack == Attack::UnreadFlood || attack == Attack::AnswerFlood
           || attack == Attack::OverrunFlood;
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

void HostileSocketServer::queueAttack(Attack attack)
{
    m_queued.append(attack);
    const QList<QTcpSocket *> open = m_connections.keys();
    for (QTcpSocket *socket : open)
        if (m_connections.value(socket).attack == Attack::Quiet)
            end(socket);
}

void HostileSocketServer::accept(QTcpSocket *socket)
{
    Connection &connection = m_connections[socket];
    connection.attack = m_queued.isEmpty() ? Attack::Quiet : m_queued.takeFirst();
    connection.age.start();
    // Not even Qt's buffer takes what the application writes to the unread flood.
    if (connection.attack == Attack::UnreadFlood)
        socket->setReadBufferSize(16 * 1024);
    const QByteArray name = nameOf(connection.attack);
    ++m_met[name];
    m_report("begin " + name);

    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] { end(socket); });
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { pump(socket); });

    int seconds = kFloodSeconds;
    switch (connection.attack) {
    case Attack::Quiet: seconds = 0; break; // open until an attack is queued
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
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, socket, [this, socket] { end(socket); });
    pump(socket);
}

quint32 HostileSocketServer::random()
{
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    return m_random;
}

// A push of a module letter (or another byte), an operation and a body of up to 32 KB, all
// at random; half of them name the logged-in user, the rest nobody.
QByteArray HostileSocketServer::randomPush(quint32 serial)
{
    const quint32 kind = random();
    const quint8 module = kind % 8 == 0 ? quint8(kind >> 8) : quint8((kind % 2 ? 'A' : 'a') + (kind >> 8) % 26);
    const quint8 operation = quint8(kind >> 16);
    // Mostly small, as a chat's pushes are; one in sixteen up to the packet's limit.
    const int size = (kind >> 24) % 16 == 0 ? int(random() % (32 * 1024 - 64)) : int(random() % 512);
    QByteArray body;
    body.reserve(size + 12);
    put<quint64>(body, kind % 2 ? kLoggedInUser : 0);
    for (int i = 0; i < size; i += 4) {
        const quint32 word = random();
        body.append(reinterpret_cast<const char *>(&word), std::min(4, size - i));
    }
    put<quint32>(body, serial); // no two alike
    return frame(module, operation, qint16(serial), 3, body);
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
        case Attack::PushFlood:
        case Attack::UnreadFlood: batch += randomPush(n); break;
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
            for (int i = 0; i < 1024; ++i)
                batch.append(char(random() % 0x22)); // never a start marker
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

// Only the quiet connection answers; the others read to keep the application's writes going,
// but one: the unread flood leaves what the application writes in the system's buffers.
void HostileSocketServer::read(QTcpSocket *socket)
{
    const auto found = m_connections.find(socket);
    if (found == m_connections.end() || found->attack == Attack::UnreadFlood)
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
    const Attack attack = found->attack;
    const qint64 written = found->written;
    m_report("end " + nameOf(attack) + ' ' + QByteArray::number(written) + ' ' + QByteArray::number(found->age.elapsed()));
    m_connections.erase(found);
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
    if (m_ended)
        m_ended(attack, written);
}
