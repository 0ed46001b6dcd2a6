#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

// A message server that speaks the 28-byte packet format only to attack: each connection the
// application opens meets the next attack in turn. The floods write as fast as the application
// drains its connection and never faster (the server's own buffer stays small), so an
// application that stops reading holds the flood back; each flood ends after its time by
// closing the connection, and a quiet connection, which answers every request, follows it.
// What it does is reported as lines ("begin NAME", "end NAME BYTES") for the benchmark to time
// its memory against.
class HostileSocketServer
{
public:
    enum class Attack {
        PushFlood,    // pushes of a module nobody handles, as fast as they drain
        AnswerFlood,  // responses to requests never made
        OverrunFlood, // responses whose error text runs past the packet
        Quiet,        // answers every request, then closes
        Garbage,      // bytes that are no packet
        BadLength,    // a header whose lengths lie (a new lie each time)
        Trickle,      // a packet a byte at a time, without end
        Silence,      // never a byte
    };
    static constexpr int kFloodSeconds = 20;
    static constexpr int kQuietSeconds = 15;
    static constexpr int kTrickleSeconds = 60;
    static constexpr int kTrickleMs = 100;
    static constexpr int kSilenceSeconds = 90;

    using Report = std::function<void(const QByteArray &line)>;
    explicit HostileSocketServer(Report report);
    ~HostileSocketServer();

    bool listen();
    quint16 port() const;
    // Per attack: the connections it met and the bytes it wrote.
    QVariantMap stats() const;

    static QByteArray nameOf(Attack attack);
    static bool isFlood(Attack attack);

private:
    struct Connection
    {
        Attack attack = Attack::Quiet;
        QByteArray received;
        QByteArray pending; // what the attack writes next (the trickle's packet, a lie's bytes)
        qint64 written = 0;
        quint32 serial = 0;
        QElapsedTimer age;
        bool ended = false;
    };

    void accept(QTcpSocket *socket);
    void pump(QTcpSocket *socket);
    void read(QTcpSocket *socket);
    void end(QTcpSocket *socket);
    QByteArray floodBatch(Connection &connection);
    QByteArray lie();
    void write(QTcpSocket *socket, const QByteArray &bytes);

    Report m_report;
    std::unique_ptr<QTcpServer> m_server;
    QHash<QTcpSocket *, Connection> m_connections;
    QList<Attack> m_schedule;
    int m_next = 0;
    int m_lies = 0;
    quint32 m_random = 0x2545F491;
    QHash<QByteArray, qint64> m_bytes;
    QHash<QByteArray, int> m_met;
};
