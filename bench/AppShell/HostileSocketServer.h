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

// A message server that speaks the 28-byte packet format only to attack. Each connection the
// application opens meets the next attack queued for it (queueAttack), or else a quiet
// connection, which answers every request and stays open until an attack is queued. The floods
// write as fast as the application drains its connection and never faster (the server's own
// buffer stays small), so an application that stops reading holds the flood back; each flood
// ends after its time by closing the connection. What it does is reported as lines
// ("begin NAME", "end NAME BYTES MS") for the benchmark to time its memory against.
class HostileSocketServer
{
public:
    enum class Attack {
        PushFlood,    // pushes of every module letter, random operations, bodies up to 32 KB
        UnreadFlood,  // the same, and the application's answers are never read
        AnswerFlood,  // responses to requests never made
        OverrunFlood, // responses whose error text runs past the packet
        Quiet,        // answers every request
        Garbage,      // bytes that are no packet
        BadLength,    // a header whose lengths lie (a new lie each time)
        Trickle,      // a packet a byte at a time, without end
        Silence,      // never a byte
    };
    static constexpr int kFloodSeconds = 15;
    static constexpr int kTrickleSeconds = 60;
    static constexpr int kTrickleMs = 100;
    static constexpr int kSilenceSeconds = 90;
    // The user the pushes name half of the time (the benchmark's login), so that the features
    // that keep what a push brings take it.
    static constexpr quint64 kLoggedInUser = 1001;

    using Report = std::function<void(const QByteArray &line)>;
    explicit HostileSocketServer(Report report);
    ~HostileSocketServer();

    bool listen();
    quint16 port() const;
    // Per attack: the connections it met and the bytes it wrote.
    QVariantMap stats() const;

    // The next connection meets this attack; a quiet connection open now is closed, so that the
    // application opens the next one.
    void queueAttack(Attack attack);
    // Told when a connection of an attack ends: its name and the bytes it wrote.
    void setEnded(std::function<void(Attack attack, qint64 bytes)> ended) { m_ended = std::move(ended); }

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
    QByteArray randomPush(quint32 serial);
    QByteArray lie();
    quint32 random();
    void write(QTcpSocket *socket, const QByteArray &bytes);

    Report m_report;
    std::function<void(Attack, qint64)> m_ended;
    std::unique_ptr<QTcpServer> m_server;
    QHash<QTcpSocket *, Connection> m_connections;
    QList<Attack> m_queued;
    int m_lies = 0;
    quint32 m_random = 0x2545F491;
    QHash<QByteArray, qint64> m_bytes;
    QHash<QByteArray, int> m_met;
};
