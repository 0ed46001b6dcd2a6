#pragma once

#include "Platform/Device/MotionManager.h"

#include <QThreadPool>

#include <atomic>
#include <memory>
#include <vector>

class KorvaStepDetector;

class KorvaStepDetectorDelegate
{
public:
    virtual ~KorvaStepDetectorDelegate() = default;
    // On the detector's own serial queue, a count of 1 per step.
    virtual void foundNewStep(KorvaStepDetector *detector, quint64 count) = 0;
    // Right after foundNewStep, with the detector's total.
    virtual void updateStepCount(KorvaStepDetector *, quint64) {}
};

// Finds steps in the accelerometer at 60 Hz: a step is a peak of the acceleration's magnitude
// of at least kPeakThreshold that stays the highest reading of its window, followed within
// kWindowSeconds by at least kFallingSamples falling readings and then by more than
// kRisingSamples readings above the lowest one since the peak; a reading steeper than
// kMaxSlope from the previous accepted one is a knock and is dropped. Readings are examined on
// the detector's serial queue.
class KorvaStepDetector
{
public:
    static constexpr double kSampleInterval = 1.0 / 60.0; // s
    static constexpr double kPeakThreshold = 1.22;        // g
    static constexpr double kMaxSlope = 50.0;             // g per second
    static constexpr double kWindowSeconds = 2.0;
    static constexpr double kMinimumStepSeconds = 0.2;
    static constexpr quint64 kFallingSamples = 10;
    static constexpr quint64 kRisingSamples = 9;

    struct AccelerationInfo
    {
        float length = 0;       // g
        double currentTime = 0; // s of the detector's clock
    };

    KorvaStepDetector();
    ~KorvaStepDetector();

    void setDelegate(KorvaStepDetectorDelegate *delegate) { m_delegate = delegate; }
    KorvaStepDetectorDelegate *delegate() const { return m_delegate; }
    platform::MotionManager &motionManager() { return *m_motion; }

    void start();
    void stop();
    bool isRunning() const { return m_motion->isAccelerometerActive(); }
    // Blocks until every reading handed over so far was examined (tests and shutdown).
    void waitForQueue() { m_queue.waitForDone(); }

    quint64 stepCount() const { return m_stepCount; }
    // The detector's clock: 1/60 s per reading examined, kept as a count of readings so that it
    // neither drifts nor stops in a process that runs for days.
    double currentTime() const { return double(m_sampleCount) * kSampleInterval; }

    // The checks of one reading, on the queue (or the test's thread when fed directly).
    bool isValidStepOfAcceleration(const platform::Acceleration &acceleration);
    static double lengthForAcceleration(const platform::Acceleration &acceleration);
    bool checkStepInfo(const AccelerationInfo &info);

private:
    void handle(const platform::Acceleration &reading);
    void restartWindow(const AccelerationInfo &info);

    std::unique_ptr<platform::MotionManager> m_motion;
    std::atomic<KorvaStepDetectorDelegate *> m_delegate{nullptr};
    QThreadPool m_queue;
    std::atomic<quint64> m_stepCount{0};
    // Touched on the queue only.
    quint64 m_sampleCount = 0;
    std::vector<AccelerationInfo> m_window; // oldest first, at most about two seconds
    quint64 m_fallingSampleCount = 0;
    quint64 m_risingSampleCount = 0;
    AccelerationInfo m_troughInfo;
};
