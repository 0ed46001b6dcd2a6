#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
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

// The resident size as each socket flood began and some seconds after it ended, told of the
// floods by the server's report lines ("begin NAME", "end NAME BYTES MS") read from a pipe.
// What a flood left is the second less the first: the tabs the walk opens meanwhile grow the
// application too, so the sizes before the first flood and after the last say less.
class FloodMemory
{
public:
    static constexpr int kSettleMs = 10000;

    explicit FloodMemory(int reportFd);
    ~FloodMemory();

    double beforeFirstMiB() const { return double(m_beforeFirstKiB) / 1024; }
    // The most resident after any flood.
    double afterMiB() const;
    // What each flood left, the most of its connections; and the most of any.
    QHash<QByteArray, double> growthByFlood() const;
    double growthMiB() const;
    QHash<QByteArray, double> servedMiBByFlood() const { return m_servedMiB; }
    QHash<QByteArray, int> connectionsByAttack() const { return m_connections; }

private:
    void readReports();
    void report(const QByteArray &line);

    int m_fd;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_partial;
    QTimer m_sampler;
    qint64 m_lastKiB = 0;
    qint64 m_beforeFirstKiB = 0;
    QHash<QByteArray, qint64> m_beganKiB; // of the flood under way
    qint64 m_afterKiB = 0;
    QHash<QByteArray, qint64> m_growthKiB;
    QHash<QByteArray, double> m_servedMiB;
    QHash<QByteArray, int> m_connections;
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
