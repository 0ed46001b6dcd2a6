/*
 * Turns accelerometer readings into step callbacks. start() hands each reading to a one-thread
 * queue, where examine() smooths the magnitude and keeps the state for the next reading, so that
 * state needs no lock.
 */
#include "Sport/KorvaStepDetector.h"

#include <cmath>

KorvaStepDetector::KorvaStepDetector() : m_motion(std::make_unique<platform::MotionManager>())
{
    m_queue.setMaxThreadCount(1);
    m_motion->setAccelerometerUpdateInterval(1.0 / 60.0);
}

KorvaStepDetector::~KorvaStepDetector()
{
    // Queued readings use this object, so updates are stopped first and the rest waited for.
    stop();
    m_queue.waitForDone();
}

void KorvaStepDetector::start()
{
    if (m_motion->isAccelerometerActive())
        return;
    m_motion->startAccelerometerUpdates([this](const platform::Acceleration &reading) {
        m_queue.start([this, reading] { examine(reading); });
    });
}

void KorvaStepDetector::stop()
{
    if (m_motion->isAccelerometerActive())
        m_motion->stopAccelerometerUpdates();
}

void KorvaStepDetector::examine(const platform::Acceleration &reading)
{
    const double magnitude = std::sqrt(reading.x * reading.x + reading.y * reading.y + reading.z * reading.z);
    // From 1.0 a reading of 1.4 g gives 1.0 + 0.35 * 0.4 = 1.14. That is past the upper threshold,
    // but counts only if a dip below 0.95 armed the detector before.
    m_smoothed += kSmoothing * (magnitude - m_smoothed);
    if (m_smoothed < kLowerThreshold) {
        m_armed = true;
        return;
    }
    if (!m_armed || m_smoothed < kUpperThreshold || reading.timestamp - m_lastStepTime < kMinimumStepInterval)
        return;
    m_armed = false;
    m_lastStepTime = reading.timestamp;
    if (KorvaStepDetectorDelegate *delegate = m_delegate.load())
        delegate->foundNewStep(this, 1);
}
