#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace testing_support {

// One packet as the loopback message server read it off the wire. Framing is done here on
// its own, from the wire format, so that tests of the client's codec compare two readings.
struct SocketPacketRecord
{
    quint8 main = 0, sub = 0;
    QByteArray session;
    qint16 index = 0;
    qint32 streamType = 0;
    quint64 userId = 0;    // requests
    QByteArray payload;    // requests: after the user id; answers: after code and text
    qint32 errorCode = 0;  // answers to pushes
    QString errorText;
    QByteArray raw;

    quint16 command() const { return quint16(main | (quint16(sub) << 8)); }
};

// What the server answers to a request.
struct SocketReply
{
    qint32 errorCode = 0;
    QString errorText;
    QByteArray payload;
};

// A message server on 127.0.0.1 speaking the 28-byte packet format: it answers requests by
// command, pushes to every client, can send raw bytes and drop its connections.
class LoopbackSocketServer : public QObject
{
    Q_OBJECT
public:
    // None: the request goes unanswered.
    using Handler = std::function<std::optional<SocketReply>(const SocketPacketRecord &request)>;

    explicit LoopbackSocketServer(QObject *parent = nullptr);
    ~LoopbackSocketServer() override;

    bool listen();
    quint16 port() const;

    void route(quint16 command, Handler handler);
    // Requests without a route are answered with code 0 unless this is switched off.
    void setAnswerUnrouted(bool answer) { m_answerUnrouted = answer; }

    // A push (stream type 3) to every connected client; returns the bytes sent.
    QByteArray push(quint16 command, const QByteArray &payload, qint16 index = 1, quint64 userId = 0);
    void sendRaw(const QByteArray &bytes);
    // Off: nothing the clients write is read (what they send waits in the system's buffers,
    // which soon fill); on again, what waited is read.
    void setReading(bool reading);
    void dropConnections();
    int connectionCount() const;
    // What the server has sent that its connections have not taken yet: a client that stops
    // reading leaves it growing.
    qint64 bytesToWrite() const;
    int acceptedCount() const { return m_accepted; }

    QList<SocketPacketRecord> packets() const { return m_packets; }
    QList<SocketPacketRecord> requestsFor(quint16 command) const;
    QList<SocketPacketRecord> pushAnswers() const;
    void clearPackets() { m_packets.clear(); }

    // Wire helpers shared by the tests.
    static QByteArray frame(quint8 main, quint8 sub, qint16 index, qint32 streamType, const QByteArray &body,
                            const QByteArray &session = {});
    static QByteArray responseBody(const SocketReply &reply);

signals:
    void packetReceived(const testing_support::SocketPacketRecord &packet);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void handle(QTcpSocket *socket, const SocketPacketRecord &packet);

    QTcpServer *m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<quint16, Handler> m_routes;
    QList<SocketPacketRecord> m_packets;
    bool m_answerUnrouted = true;
    bool m_reading = true;
    int m_accepted = 0;
};

} // namespace testing_support
