/*
 * Feeds accelerometer readings to a single handler from a loaded replay if there is one, else from
 * a real sensor, else only through deliver(). Starting stops the previous run, stores the handler
 * and sets up its source; stopping clears the handler and discards the source. A replay moves
 * forward on a single-shot timer that playNext() arms again for the gap to the next reading. The
 * stored handler doubles as the running flag, so an empty one means that no updates are delivered.
 */
#include "Platform/Device/MotionManager.h"

#include <QAccelerometer>
#include <QFile>
#include <QLoggingCategory>
#include <QSensor>
#include <QTimer>

Q_LOGGING_CATEGORY(lcMotion, "pendari.device.motion")

namespace platform {

namespace {
constexpr double kStandardGravity = 9.80665; // Qt Sensors report m/s², callers expect g

// Qt Sensors' dummy backend stands in where the machine has no accelerometer: it reports a
// resting device on a timer, which is no motion at all, only wake-ups.
QByteArray accelerometerIdentifier()
{
    for (const QByteArray &identifier : QSensor::sensorsForType(QAccelerometer::sensorType)) {
        if (!identifier.startsWith("dummy."))
            return identifier;
    }
    return {};
}
} // namespace

MotionManager::MotionManager()
{
    const QString replay = qEnvironmentVariable("PENDARI_MOTION_REPLAY");
    if (replay.isEmpty())
        return;
    QString error;
    if (!loadReplayFile(replay, &error))
        qCWarning(lcMotion).noquote() << error;
}

MotionManager::~MotionManager() { stopAccelerometerUpdates(); }

bool MotionManager::isAccelerometerAvailable() const
{
    return m_hasReplay || !accelerometerIdentifier().isEmpty();
}

std::optional<QList<Acceleration>> MotionManager::parseReplay(const QByteArray &data, QString *error)
{
    QList<Acceleration> readings;
    int line = 0;
    for (QByteArray row : data.split('\n')) {
        ++line;
        row = row.trimmed();
        if (row.isEmpty() || row.startsWith('#'))
            continue;
        // Commas become spaces and runs of blanks collapse, so "0.5,0,0,1" and "0.5  0 0 1" both
        // split into the same four fields.
        const QList<QByteArray> fields = row.replace(',', ' ').simplified().split(' ');
        bool ok = fields.size() == 4;
        double values[4] = {};
        for (int i = 0; ok && i < 4; ++i)
            values[i] = fields[i].toDouble(&ok);
        // Equal timestamps pass and a step backwards is refused, which keeps playNext() from
        // computing a negative wait.
        if (!ok || (!readings.isEmpty() && values[0] < readings.last().timestamp)) {
            if (error)
                *error = QStringLiteral("accelerometer replay: line %1 is not \"t x y z\" in time order").arg(line);
            return std::nullopt;
        }
        readings.append({values[0], values[1], values[2], values[3]});
    }
    return readings;
}

bool MotionManager::loadReplayFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    auto readings = parseReplay(file.readAll(), error);
    if (!readings)
        return false;
    // Reached only after the whole file has parsed, so a failed load leaves an earlier replay and
    // its position as they were.
    m_replay = *readings;
    m_replayIndex = 0;
    m_hasReplay = true;
    return true;
}

void MotionManager::startAccelerometerUpdates(AccelerometerHandler handler)
{
    if (!handler)
        return;
    // Has to come before the handler is stored, since stopping clears m_handler.
    stopAccelerometerUpdates();
    m_handler = std::move(handler);
    if (m_hasReplay) {
        m_replayTimer = new QTimer(this);
        m_replayTimer->setSingleShot(true);
        connect(m_replayTimer, &QTimer::timeout, this, &MotionManager::playNext);
        // Zero delay still goes through the event loop, so the first reading arrives after this
        // call has returned.
        m_replayTimer->start(0);
        return;
    }
    const QByteArray identifier = accelerometerIdentifier();
    if (identifier.isEmpty())
        return; // readings come from deliver() only
    m_sensor = new QAccelerometer(this);
    m_sensor->setIdentifier(identifier);
    // Seconds become whole hertz, cut down: 0.3 s gives 3. The interval is read here only, so a
    // change takes effect at the next start.
    m_sensor->setDataRate(int(1.0 / m_interval));
    connect(m_sensor, &QAccelerometer::readingChanged, this, [this] {
        const QAccelerometerReading *r = m_sensor->reading();
        // Qt stamps readings in microseconds, hence the division to seconds.
        if (r && m_handler)
            m_handler({double(r->timestamp()) / 1e6, r->x() / kStandardGravity, r->y() / kStandardGravity,
                       r->z() / kStandardGravity});
    });
    m_sensor->start();
}

void MotionManager::stopAccelerometerUpdates()
{
    m_handler = nullptr;
    if (m_replayTimer) {
        m_replayTimer->stop();
        m_replayTimer->deleteLater();
        m_replayTimer = nullptr;
    }
    if (m_sensor) {
        m_sensor->stop();
        m_sensor->deleteLater();
        m_sensor = nullptr;
    }
}

void MotionManager::deliver(const Acceleration &reading)
{
    if (m_handler)
        m_handler(reading);
}

void MotionManager::playNext()
{
    // The index is reset by loading alone: a restart resumes after the last reading played, and a
    // finished replay stays silent.
    if (!m_handler || m_replayIndex >= m_replay.size())
        return;
    const Acceleration reading = m_replay.at(m_replayIndex++);
    m_handler(reading);
    // The timer is tested again because the handler may have stopped the updates. Readings at 1.00
    // and 1.25 s give a wait of 250 ms.
    if (m_replayIndex < m_replay.size() && m_replayTimer) {
        const double wait = m_replay.at(m_replayIndex).timestamp - reading.timestamp;
        m_replayTimer->start(int(wait * 1000));
    }
}

} // namespace platform
