#pragma once

#include <QVariantAnimation>

#include <functional>

// A spring as the phone's view animations have it: the progress goes from 0 to 1 over the
// duration along a damped spring of the given damping ratio (1 settles without overshoot,
// less overshoots and swings back) that starts at the given velocity, in whole distances per
// second. Time runs through QVariantAnimation, so a test can set it with setCurrentTime.
class SpringAnimation : public QVariantAnimation
{
    Q_OBJECT
public:
    using Step = std::function<void(double progress)>;
    using Completion = std::function<void(bool finished)>;

    SpringAnimation(double durationSeconds, double damping, double velocity, QObject *parent);

    double damping() const { return m_damping; }
    double initialVelocity() const { return m_velocity; }

    // Where the spring is after the given seconds; exactly 1 at the end of the duration.
    static double progress(double damping, double velocity, double durationSeconds, double seconds);

    // Runs step along the spring and then completion(true). With animations switched off the
    // end state is set and the completion runs before the call returns.
    static SpringAnimation *run(QObject *context, double durationSeconds, double damping, double velocity, Step step,
                                Completion completion);

    // Stops where it is; the completion runs with false.
    void interrupt();

protected:
    void updateCurrentValue(const QVariant &value) override;

private:
    double m_damping;
    double m_velocity;
    Step m_step;
    Completion m_completion;
};
