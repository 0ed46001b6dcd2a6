#pragma once

#include <QString>

namespace platform {

// Where Linux exposes a vibration motor: a force-feedback input device (/dev/input/event*) or,
// on Android kernels, the timed output "vibrator".
struct VibrationSources
{
    QString inputFolder = QStringLiteral("/dev/input");
    QString timedOutputEnable = QStringLiteral("/sys/class/timed_output/vibrator/enable");
};

// The phone's short system vibration, through the first motor found. Where there is none,
// vibrating does nothing and says so once in the log.
class Vibration
{
public:
    using Sources = VibrationSources;

    explicit Vibration(Sources sources = {});
    ~Vibration();
    Vibration(const Vibration &) = delete;
    Vibration &operator=(const Vibration &) = delete;

    static Vibration &sharedVibration();
    // The system vibration through the shared instance; false where no motor exists.
    static bool vibrate();

    static constexpr int kDurationMs = 400;

    // Runs the motor for the given time without waiting; false where no motor exists.
    bool play(int milliseconds = kDurationMs);
    bool hasDevice();

private:
    void findDevice();
    bool openForceFeedback(const QString &path);
    bool playForceFeedback(int milliseconds);

    Sources m_sources;
    bool m_searched = false;
    bool m_reportedMissing = false;
    int m_fd = -1;          // the force-feedback device, kept open: closing it erases the effect
    int m_effectId = -1;
    int m_effectLength = 0; // milliseconds of the uploaded effect
    bool m_timedOutput = false;
};

} // namespace platform
