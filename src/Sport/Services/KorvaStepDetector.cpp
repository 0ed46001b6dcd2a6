/*
 * Turns accelerometer readings into steps. start() has the motion manager hand each reading to a
 * one-thread queue, where handle() takes its magnitude, stamps it with the sample clock and gives
 * it to checkStepInfo(). That method follows one candidate peak at a time: the peak is the front
 * of m_window, and the falling and rising counts and the trough are measured from it. A confirmed
 * step raises the total and reaches the delegate on the queue's thread.
 */
#include "Sport/Services/KorvaStepDetector.h"

#include <cmath>

KorvaStepDetector::KorvaStepDetector() : m_motion(std::make_unique<platform::MotionManager>())
{
    // One thread keeps the readings in order, and the window and its counters need no lock.
    m_queue.setMaxThreadCount(1);
    m_motion->setAccelerometerUpdateInterval(kSampleInterval);
    m_window.reserve(std::size_t(kWindowSeconds / kSampleInterval) + 2);
}

KorvaStepDetector::~KorvaStepDetector()
{
    // Queued readings hold a bare this, so delivery ends first and the queue drains before the
    // members go.
    stop();
    m_queue.waitForDone();
}

void KorvaStepDetector::start()
{
    if (m_motion->isAccelerometerActive())
        return;
    m_motion->startAccelerometerUpdates([this](const platform::Acceleration &reading) {
        m_queue.start([this, reading] { handle(reading); });
    });
}

void KorvaStepDetector::stop()
{
    if (m_motion->isAccelerometerActive())
        m_motion->stopAccelerometerUpdates();
}

void KorvaStepDetector::handle(const platform::Acceleration &reading)
{
    if (!isValidStepOfAcceleration(reading))
        return;
    const quint64 total = ++m_stepCount;
    if (KorvaStepDetectorDelegate *delegate = m_delegate.load()) {
        delegate->foundNewStep(this, 1);
        delegate->updateStepCount(this, total);
    }
}

double KorvaStepDetector::lengthForAcceleration(const platform::Acceleration &a)
{
    const float x = float(a.x), y = float(a.y), z = float(a.z);
    return std::sqrt((double(x * x) + double(y * y)) + double(z * z));
}

bool KorvaStepDetector::isValidStepOfAcceleration(const platform::Acceleration &acceleration)
{
    // Dropped readings count too: after one knock the next is 2/60 s from the last accepted one
    // and may differ from it by about 1.67 g instead of 0.83 g.
    ++m_sampleCount;
    return checkStepInfo({float(lengthForAcceleration(acceleration)), currentTime()});
}

void KorvaStepDetector::restartWindow(const AccelerationInfo &info)
{
    m_window.clear();
    m_window.push_back(info);
    m_risingSampleCount = 0;
    m_fallingSampleCount = 0;
    m_troughInfo = info;
}

bool KorvaStepDetector::checkStepInfo(const AccelerationInfo &info)
{
    if (m_window.empty()) {
        m_window.push_back(info);
        m_troughInfo = info;
        return false;
    }
    const AccelerationInfo last = m_window.back();
    const double elapsed = info.currentTime - last.currentTime;
    const double rise = double(std::fabs(info.length - last.length));
    // A knock: neither kept nor remembered, the next reading is compared with the last one again.
    if (elapsed <= 0 || rise / elapsed > kMaxSlope)
        return false;

    const AccelerationInfo peak = m_window.front();
    if (info.currentTime - peak.currentTime > kWindowSeconds || info.length > peak.length
        || double(peak.length) < kPeakThreshold) {
        restartWindow(info);
        return false;
    }
    m_window.push_back(info);
    if (last.length > info.length)
        ++m_fallingSampleCount;

    bool rising = false;
    if (info.length > m_troughInfo.length) {
        rising = ++m_risingSampleCount > kRisingSamples;
    } else {
        m_risingSampleCount = 0;
        m_troughInfo = info;
    }
    if (info.currentTime - peak.currentTime > kMinimumStepSeconds && m_fallingSampleCount >= kFallingSamples && rising) {
        // The emptied window makes the next reading a new candidate, so one peak gives one step.
        m_window.clear();
        m_risingSampleCount = 0;
        m_fallingSampleCount = 0;
        return true;
    }
    return false;
}
