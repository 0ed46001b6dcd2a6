#include "HostileMeters.h"

#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSocketNotifier>

#include <limits>

#include <sys/resource.h>
#include <unistd.h>

qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    return -1;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// ---- stalls

StallMeter::StallMeter()
{
    m_ticker.setTimerType(Qt::PreciseTimer);
    m_ticker.setInterval(1);
    QObject::connect(&m_ticker, &QTimer::timeout, [this] { tick(); });
    m_since.start();
    m_ticker.start();
}

void StallMeter::serve(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        tick();
    }
}

double StallMeter::longestMs()
{
    tick();
    return double(m_longestNs) / 1e6;
}

void StallMeter::tick()
{
    m_longestNs = std::max(m_longestNs, m_since.nsecsElapsed());
    m_since.restart();
}

// ---- memory around the floods

FloodMemory::FloodMemory(int reportFd) : m_fd(reportFd)
{
    m_lastKiB = statusKiB("VmRSS:");
    m_sampler.setInterval(250);
    QObject::connect(&m_sampler, &QTimer::timeout, [this] { m_lastKiB = statusKiB("VmRSS:"); });
    m_sampler.start();
    if (m_fd >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readReports(); });
    }
}

FloodMemory::~FloodMemory() = default;

void FloodMemory::readReports()
{
    char buffer[4096];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n <= 0) {
        m_notifier->setEnabled(false);
        return;
    }
    m_partial.append(buffer, n);
    qsizetype end;
    while ((end = m_partial.indexOf('\n')) >= 0) {
        report(m_partial.left(end));
        m_partial.remove(0, end + 1);
    }
}

void FloodMemory::report(const QByteArray &line)
{
    const QList<QByteArray> words = line.split(' ');
    if (words.size() < 2)
        return;
    const QByteArray &name = words.at(1);
    const bool flood = name.endsWith("-flood");
    if (words.first() == "begin") {
        ++m_connections[name];
        if (!flood)
            return;
        // The last sample came before this connection opened.
        m_beganKiB[name] = m_lastKiB;
        if (m_beforeFirstKiB == 0)
            m_beforeFirstKiB = m_lastKiB;
        return;
    }
    if (words.first() != "end" || !flood)
        return;
    m_servedMiB[name] += words.value(2).toDouble() / (1 << 20);
    const qint64 began = m_beganKiB.value(name);
    QTimer::singleShot(kSettleMs, [this, name, began] {
        const qint64 after = statusKiB("VmRSS:");
        m_afterKiB = std::max(m_afterKiB, after);
        m_growthKiB[name] = std::max(m_growthKiB.value(name, std::numeric_limits<qint64>::min()), after - began);
    });
}

double FloodMemory::afterMiB() const
{
    return double(m_afterKiB) / 1024;
}

QHash<QByteArray, double> FloodMemory::growthByFlood() const
{
    QHash<QByteArray, double> out;
    for (auto it = m_growthKiB.cbegin(); it != m_growthKiB.cend(); ++it)
        out.insert(it.key(), double(it.value()) / 1024);
    return out;
}

double FloodMemory::growthMiB() const
{
    qint64 most = 0;
    for (const qint64 kiB : m_growthKiB)
        most = std::max(most, kiB);
    return double(most) / 1024;
}

// ---- log lines

// Each line begins with its local time to the millisecond; a line that does not (a message of
// several lines) counts in the minute of the one before.
LogLines countLogLines(const QString &path, qint64 walkStartSecs)
{
    LogLines lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    QHash<qint64, qint64> perMinute;
    QByteArray lastStamp;
    qint64 minute = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        ++lines.total;
        const QByteArray stamp = line.left(19);
        if (stamp != lastStamp) {
            const QDateTime time = QDateTime::fromString(QString::fromLatin1(stamp), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (time.isValid()) {
                minute = (time.toSecsSinceEpoch() - walkStartSecs) / 60;
                lastStamp = stamp;
            }
        }
        lines.worstMinute = std::max(lines.worstMinute, ++perMinute[minute]);
    }
    return lines;
}

// ---- calls on the message socket

namespace {
constexpr quint16 kProbeCommand = 0x0A53; // module S, an operation no server feature knows
}

SocketProbe::SocketProbe(double deadlineSeconds) : m_shared(std::make_shared<Shared>()), m_deadline(deadlineSeconds)
{
    m_shared->clock.start();
    m_timer.setInterval(kEveryMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { send(); });
    m_timer.start();
}

SocketProbe::~SocketProbe() = default;

void SocketProbe::send()
{
    const quint64 serial = ++m_serial;
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->open.insert(serial, m_shared->clock.nsecsElapsed());
    }
    ++m_sent;
    const qint64 deadlineNs = qint64(m_deadline * 1e9);
    std::weak_ptr<Shared> weak = m_shared;
    KorvaneIMSocketHandle::defaultHandler().sendData(
        QByteArray("probe"), kProbeCommand, [weak, serial, deadlineNs](qint32, const QString &, const QByteArray &) {
            const std::shared_ptr<Shared> shared = weak.lock();
            if (!shared)
                return;
            QMutexLocker lock(&shared->mutex);
            const auto found = shared->open.find(serial);
            if (found == shared->open.end())
                return;
            const qint64 took = shared->clock.nsecsElapsed() - found.value();
            shared->slowestNs = std::max(shared->slowestNs, took);
            if (took > deadlineNs)
                ++shared->late;
            shared->open.erase(found);
        });
}

int SocketProbe::pastDeadline()
{
    QMutexLocker lock(&m_shared->mutex);
    const qint64 now = m_shared->clock.nsecsElapsed();
    int late = m_shared->late;
    for (const qint64 sent : std::as_const(m_shared->open))
        late += now - sent > qint64(m_deadline * 1e9) ? 1 : 0;
    return late;
}

double SocketProbe::slowestSeconds()
{
    QMutexLocker lock(&m_shared->mutex);
    const qint64 now = m_shared->clock.nsecsElapsed();
    qint64 slowest = m_shared->slowestNs;
    for (const qint64 sent : std::as_const(m_shared->open))
        slowest = std::max(slowest, now - sent);
    return double(slowest) / 1e9;
}
