#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAccelerometer;
class QTimer;

namespace platform {

// One accelerometer reading, in g along the device axes; time in seconds of the source.
struct Acceleration
{
    double timestamp = 0;
    double x = 0, y = 0, z = 0;
};

// The accelerometer at a set rate (60 Hz for the step detector): Qt Sensors where the
// machine has one, else a replay file (PENDARI_MOTION_REPLAY; lines "t x y z" or "t,x,y,z")
// played at its own pace, or readings fed by tests. Handlers run on the main thread.
class MotionManager : public QObject
{
    Q_OBJECT
public:
    using AccelerometerHandler = std::function<void(const Acceleration &)>;

    MotionManager();
    ~MotionManager() override;

    bool isAccelerometerAvailable() const;
    bool isAccelerometerActive() const { return bool(m_handler); }
    double accelerometerUpdateInterval() const { return m_interval; }
    void setAccelerometerUpdateInterval(double seconds) { m_interval = seconds > 0 ? seconds : m_interval; }

    void startAccelerometerUpdates(AccelerometerHandler handler);
    void stopAccelerometerUpdates();

    bool loadReplayFile(const QString &path, QString *error = nullptr);
    static std::optional<QList<Acceleration>> parseReplay(const QByteArray &data, QString *error = nullptr);
    // A reading from a test feed; delivered only while updates run.
    void deliver(const Acceleration &reading);

private:
    void playNext();

    AccelerometerHandler m_handler;
    double m_interval = 1.0 / 60.0;
    QList<Acceleration> m_replay;
    qsizetype m_replayIndex = 0;
    bool m_hasReplay = false;
    QTimer *m_replayTimer = nullptr;
    QAccelerometer *m_sensor = nullptr;
};

} // namespace platform
