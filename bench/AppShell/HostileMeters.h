#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPair>
#include <QMutex>
#include <QString>
#include <QTimer>

#include <memory>

class QSocketNotifier;

// What the hostile application benchmark measures of the application, in its own process.

qint64 statusKiB(const char *field);
double cpuSeconds();

// The longest gap between two turns of the main thread's event loop.
class StallMeter
{
public:
    StallMeter();
    void serve(int ms);
    double longestMs();

private:
    void tick();
    qint64 m_longestNs = 0;
    QElapsedTimer m_since;
    QTimer m_ticker;
};

// The resident size around each attack, told of the attacks by the servers' report lines read
// from a pipe: "attack NAME" as one begins, "attacked NAME BYTES" as it ends. Each attack
// has the size as it began, the most it reached from then until kSettleMs after it ended, and
// the size at that moment. The schedule leaves no other attack under way meanwhile, so what
// an attack left is the last less the first. A thread of its own reads the size, so a busy
// main thread misses no peak. The socket server's lines about its connections ("begin NAME",
// "end NAME BYTES MS") are counted too.
class AttackMemory
{
public:
    static constexpr int kSettleMs = 30000;
    static constexpr int kSampleMs = 20;

    struct Attack
    {
        double beforeMiB = 0;
        double peakMiB = 0;
        double afterMiB = 0;
        double servedMiB = 0;
        // What the allocator had handed out and not got back: the rest of the resident size
        // is code, caches of the system's libraries and memory the allocator keeps.
        double heapBeforeMiB = 0;
        double heapAfterMiB = 0;
        // The resident pages backed by files (libraries, fonts, caches mapped from disk): the
        // rest is anonymous memory.
        double fileBeforeMiB = 0;
        double fileAfterMiB = 0;
        // With PENDARI_HOSTILE_PROBE_TRIM: what a trim of the allocator gave back when it settled.
        double trimmableMiB = 0;
        bool settled = false;
    };

    explicit AttackMemory(int reportFd);
    ~AttackMemory();

    // In the order they began.
    QList<QPair<QByteArray, Attack>> attacks() const;
    // An attack ended less than kSettleMs ago, or one under way.
    bool settling() const { return m_open > 0; }
    QHash<QByteArray, int> connectionsByAttack() const { return m_connections; }
    static qint64 residentKiB();
    static double heapInUseMiB();

private:
    void readReports();
    void report(const QByteArray &line);

    int m_fd;
    QObject m_context; // the settle timers go with it
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_partial;
    QList<QPair<QByteArray, Attack>> m_attacks;
    int m_open = 0;
    QHash<QByteArray, int> m_connections;
    struct Sampler;
    std::unique_ptr<Sampler> m_sampler;
};

// The log lines the application wrote to its file, per minute of the walk.
struct LogLines
{
    qint64 total = 0;
    qint64 worstMinute = 0;
};
LogLines countLogLines(const QString &path, qint64 walkStartSecs);

// Requests with a callback sent on the message socket every few seconds: each must hear its
// answer or its failure by its deadline, whatever the server does.
class SocketProbe
{
public:
    static constexpr int kEveryMs = 5000;
    explicit SocketProbe(double deadlineSeconds);
    ~SocketProbe();
    // Calls answered past the deadline and calls still open past it.
    int pastDeadline();
    int sent() const { return m_sent; }
    double slowestSeconds();

private:
    void send();

    struct Shared
    {
        QMutex mutex;
        QHash<quint64, qint64> open; // serial to the clock's time sent, ns
        int late = 0;
        qint64 slowestNs = 0;
        QElapsedTimer clock;
    };
    std::shared_ptr<Shared> m_shared;
    QTimer m_timer;
    double m_deadline;
    quint64 m_serial = 0;
    int m_sent = 0;
};
