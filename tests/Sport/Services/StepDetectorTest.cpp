/*
 * Feeds made-up acceleration lengths to the step detector and counts the steps it reports. The
 * rule and replay tests call the detector directly and add up its answers. The last test sends
 * readings through the motion manager instead, so they pass the detector's queue and reach a
 * delegate, and waitForQueue() has to come before the results are read.
 */
#include "Sport/Services/KorvaStepDetector.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

using Samples = std::vector<float>;

// One stride at 60 Hz: a peak, twelve readings falling from it, twelve rising again.
Samples stride(float peak = 1.5f, int falling = 12, int rising = 12)
{
    // With the defaults this gives 25 readings: 1.5, down to 0.78, then up to 1.14. Adding 35
    // resting readings makes the 60 of one second.
    Samples out{peak};
    float level = peak;
    for (int i = 0; i < falling; ++i)
        out.push_back(level -= 0.06f);
    for (int i = 0; i < rising; ++i)
        out.push_back(level += 0.03f);
    return out;
}

// The first field, the time, stays 0, so the detector has to keep time by counting readings. Its
// state carries over from one call to the next.
quint64 feed(KorvaStepDetector &detector, const Samples &lengths)
{
    quint64 steps = 0;
    for (float length : lengths)
        steps += detector.isValidStepOfAcceleration({0, 0, 0, length}) ? 1 : 0;
    return steps;
}

Samples operator+(Samples a, const Samples &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Samples rest(5, 1.0f);

TEST(StepDetectorRulesTest, OnePeakFallAndRiseIsOneStep)
{
    struct Case
    {
        const char *name;
        Samples lengths;
        quint64 steps;
    };
    // Index 14 comes just after the first rising reading, 0.81. Jumping to 2.5 within 1/60 s is
    // about 101 g/s, twice the limit.
    Samples spiked = stride();
    spiked.insert(spiked.begin() + 14, 2.5f); // a knock in the middle of the rise
    const Case cases[] = {
        {"a stride", rest + stride(), 1},
        {"two strides", rest + stride() + rest + stride(), 2},
        {"a peak below 1.22 g", rest + stride(1.21f), 0},
        {"nine falling readings", rest + stride(1.5f, 9), 0},
        {"nine rising readings", rest + stride(1.5f, 12, 9), 0},
        {"a knock steeper than 50 g/s is dropped", rest + spiked, 1},
    };
    for (const Case &c : cases) {
        KorvaStepDetector detector;
        EXPECT_EQ(feed(detector, c.lengths), c.steps) << c.name;
    }
}

// Ten minutes of walking each hour for three days, fed at 60 Hz: the clock stays on the
// readings and every stride counts, also on the third day.
TEST(StepDetectorReplayTest, ThreeDaysAreCountedWithoutDrift)
{
    KorvaStepDetector detector;
    const Samples step = stride() + Samples(35, 1.0f); // one second
    const Samples quietMinute(60 * 60, 1.0f);
    quint64 samples = 0;
    quint64 steps = 0;
    quint64 stepsOfLastHour = 0;
    for (int hour = 0; hour < 72; ++hour) {
        const quint64 before = steps;
        for (int second = 0; second < 600; ++second)
            steps += feed(detector, step);
        for (int minute = 0; minute < 50; ++minute)
            steps += feed(detector, quietMinute);
        samples += 600 * step.size() + 50 * quietMinute.size();
        stepsOfLastHour = steps - before;
    }
    EXPECT_EQ(steps, 72u * 600u);
    EXPECT_EQ(stepsOfLastHour, 600u);
    // 72 hours make 15,552,000 readings, or 259,200 s. A float near that value moves in steps of
    // 1/64 s, too coarse to add 1/60 s without drifting.
    EXPECT_DOUBLE_EQ(detector.currentTime(), double(samples) / 60.0);
    EXPECT_DOUBLE_EQ(detector.currentTime(), 72 * 3600.0);
}

class CountingDelegate : public KorvaStepDetectorDelegate
{
public:
    // Adds up the increments, while updateStepCount() overwrites with the latest total, so a
    // doubled feed shows in `found`.
    void foundNewStep(KorvaStepDetector *, quint64 count) override { found += count; }
    void updateStepCount(KorvaStepDetector *, quint64 count) override { total = count; }
    std::atomic<quint64> found{0};
    std::atomic<quint64> total{0};
};

TEST(StepDetectorReplayTest, ReadingsOfTheAccelerometerReachTheDelegateOnlyWhileRunning)
{
    KorvaStepDetector detector;
    CountingDelegate delegate;
    detector.setDelegate(&delegate);
    auto deliver = [&](const Samples &lengths) {
        for (float length : lengths)
            detector.motionManager().deliver({0, 0, 0, length});
    };
    detector.start();
    detector.start();
    deliver(rest + stride() + rest + stride() + rest);
    detector.waitForQueue();
    EXPECT_EQ(delegate.found, 2u) << "started twice, still one feed";
    EXPECT_EQ(delegate.total, 2u);

    detector.stop();
    deliver(rest + stride() + rest);
    detector.waitForQueue();
    EXPECT_EQ(detector.stepCount(), 2u);

    detector.start();
    deliver(rest + stride() + rest);
    detector.waitForQueue();
    EXPECT_EQ(delegate.found, 3u);
    EXPECT_EQ(delegate.total, 3u) << "the total survives a stop";
}

} // namespace
