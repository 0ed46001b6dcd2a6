#pragma once

#include "Platform/Device/MotionManager.h"

#include <QThreadPool>

#include <atomic>
#include <memory>

class KorvaStepDetector;

class KorvaStepDetectorDelegate
{
public:
    virtual ~KorvaStepDetectorDelegate() = default;
    // On the detector's own serial queue, a count of 1 per step.
    virtual void foundNewStep(KorvaStepDetector *detector, quint64 count) = 0;
};

// Finds steps in the accelerometer at 60 Hz: a step is a rise of the smoothed magnitude of the
// acceleration through the upper threshold after it fell below the lower one, at most one every
// kMinimumStepInterval. Readings are examined on the detector's serial queue.
class KorvaStepDetector
{
public:
    static constexpr double kUpperThreshold = 1.12;      // g
    static constexpr double kLowerThreshold = 0.95;      // g
    static constexpr double kMinimumStepInterval = 0.25; // s
    static constexpr double kSmoothing = 0.35;           // weight of a new reading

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

private:
    void examine(const platform::Acceleration &reading);

    std::unique_ptr<platform::MotionManager> m_motion;
    std::atomic<KorvaStepDetectorDelegate *> m_delegate{nullptr};
    QThreadPool m_queue;
    // Touched on the queue only.
    double m_smoothed = 1.0;
    bool m_armed = false;
    double m_lastStepTime = -1e9;
};
