#include "HostileMeters.h"

#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSocketNotifier>

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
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

// ---- memory around the attacks

struct AttackMemory::Sampler
{
    Sampler()
        : thread([this] {
            while (!stop.load()) {
                const qint64 now = residentKiB();
                qint64 seen = peakKiB.load();
                while (now > seen && !peakKiB.compare_exchange_weak(seen, now)) {
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(kSampleMs));
            }
        })
    {
    }
    ~Sampler()
    {
        stop = true;
        thread.join();
    }
    // The most since the last call.
    qint64 takePeak() { return peakKiB.exchange(residentKiB()); }

    std::atomic<bool> stop{false};
    std::atomic<qint64> peakKiB{0};
    std::thread thread;
};

qint64 AttackMemory::residentKiB()
{
    // statm's second field, in pages; cheaper than the status text.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

double AttackMemory::heapInUseMiB()
{
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1 << 20);
#else
    return 0;
#endif
}

AttackMemory::AttackMemory(int reportFd) : m_fd(reportFd), m_sampler(std::make_unique<Sampler>())
{
    if (m_fd >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readReports(); });
    }
}

AttackMemory::~AttackMemory() = default;

void AttackMemory::readReports()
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

void AttackMemory::report(const QByteArray &line)
{
    const QList<QByteArray> words = line.split(' ');
    if (words.size() < 2)
        return;
    const QByteArray &kind = words.first();
    const QByteArray &name = words.at(1);
    if (kind == "begin") {
        ++m_connections[name];
        return;
    }
    if (kind == "attack") {
        m_sampler->takePeak();
        Attack attack;
        attack.beforeMiB = double(residentKiB()) / 1024;
        attack.heapBeforeMiB = heapInUseMiB();
        attack.fileBeforeMiB = double(statusKiB("RssFile:") + statusKiB("RssShmem:")) / 1024;
        m_attacks.append({name, attack});
        ++m_open;
        return;
    }
    if (kind != "attacked")
        return;
    const qsizetype index = m_attacks.size() - 1;
    if (index < 0 || m_attacks.at(index).first != name)
        return;
    m_attacks[index].second.servedMiB = words.value(2).toDouble() / (1 << 20);
    QTimer::singleShot(kSettleMs, &m_context, [this, index] {
        Attack &attack = m_attacks[index].second;
        attack.afterMiB = double(residentKiB()) / 1024;
        attack.heapAfterMiB = heapInUseMiB();
        attack.fileAfterMiB = double(statusKiB("RssFile:") + statusKiB("RssShmem:")) / 1024;
        attack.peakMiB = std::max(double(m_sampler->takePeak()) / 1024, attack.afterMiB);
        if (qEnvironmentVariableIsSet("PENDARI_HOSTILE_PROBE_TRIM")) {
            // What the allocator still kept of it, given back here (later attacks start lower).
#if defined(__GLIBC__)
            malloc_trim(0);
#endif
            attack.trimmableMiB = attack.afterMiB - double(residentKiB()) / 1024;
        }
        attack.settled = true;
        --m_open;
    });
}

QList<QPair<QByteArray, AttackMemory::Attack>> AttackMemory::attacks() const
{
    return m_attacks;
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
