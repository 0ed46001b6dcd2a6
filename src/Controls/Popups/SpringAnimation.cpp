/*
 * Drives a step callback along a damped spring curve. The underlying animation runs linearly from
 * 0 to 1 and serves as a clock: updateCurrentValue turns its value into seconds, and progress
 * computes the spring's position from them. A run ends by finishing or by interrupt, and both take
 * the stored completion out before calling it, so it runs at most once.
 */
#include "Controls/Popups/SpringAnimation.h"

#include "Platform/UI/Animation.h"

#include <algorithm>
#include <cmath>

SpringAnimation::SpringAnimation(double durationSeconds, double damping, double velocity, QObject *parent)
    : QVariantAnimation(parent)
    , m_damping(std::clamp(damping, 0.01, 1.0))
    , m_velocity(velocity)
{
    // At least one millisecond, since a duration such as 0.0001 s would round to 0.
    setDuration(std::max(1, int(std::lround(durationSeconds * 1000))));
    setEasingCurve(QEasingCurve::Linear);
    setStartValue(0.0);
    setEndValue(1.0);
}

double SpringAnimation::progress(double damping, double velocity, double durationSeconds, double seconds)
{
    // The formula below only comes close to 1 at the end, so the last step is set to exactly 1 and
    // leaves no small gap.
    if (durationSeconds <= 0 || seconds >= durationSeconds)
        return 1.0;
    if (seconds <= 0)
        return 0.0;
    const double zeta = std::clamp(damping, 0.01, 1.0);
    // The natural frequency that brings the swing down to a thousandth by the end.
    const double omega = std::log(1000.0) / (zeta * durationSeconds);
    const double t = seconds;
    double offset; // distance still to go, 1 at the start
    if (zeta >= 1.0) {
        offset = std::exp(-omega * t) * (1 + (omega - velocity) * t);
    } else {
        const double damped = omega * std::sqrt(1 - zeta * zeta);
        // The sine's factor makes the progress start with a slope equal to velocity; the cosine
        // alone gives the offset of 1 at time 0.
        offset = std::exp(-zeta * omega * t)
                 * (std::cos(damped * t) + (zeta * omega - velocity) / damped * std::sin(damped * t));
    }
    return 1.0 - offset;
}

SpringAnimation *SpringAnimation::run(QObject *context, double durationSeconds, double damping, double velocity,
                                      Step step, Completion completion)
{
    if (!platform::Animation::isEnabled() || durationSeconds <= 0 || !context) {
        if (step)
            step(1.0);
        if (completion)
            completion(true);
        return nullptr;
    }
    auto *animation = new SpringAnimation(durationSeconds, damping, velocity, context);
    animation->m_step = std::move(step);
    animation->m_completion = std::move(completion);
    // The animation is a child of context, so if context is destroyed first, neither callback runs
    // again.
    connect(animation, &QAbstractAnimation::finished, animation, [animation] {
        Completion done = std::move(animation->m_completion);
        animation->m_completion = {};
        animation->deleteLater();
        if (done)
            done(true);
    });
    animation->start();
    return animation;
}

void SpringAnimation::interrupt()
{
    // Both callbacks are cleared before stopping, so nothing can step or complete this run again
    // while done is called.
    Completion done = std::move(m_completion);
    m_completion = {};
    m_step = {};
    stop(); // an animation stopped short of its end does not report finished
    deleteLater();
    if (done)
        done(false);
}

void SpringAnimation::updateCurrentValue(const QVariant &value)
{
    if (!m_step)
        return;
    const double seconds = value.toDouble() * duration() / 1000.0;
    m_step(progress(m_damping, m_velocity, duration() / 1000.0, seconds));
}
