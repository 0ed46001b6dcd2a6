#pragma once

#include "Controls/Navigation/BaseAnimation.h"

#include <QEasingCurve>

// The new screen drops in from above the screen and goes back up on the way back, on a spring
// that comes to rest without overshooting.
class TopPresentAnimation : public BaseAnimation
{
public:
    static constexpr double kDuration = 0.6;

    double transitionDuration(const platform::TransitionContext *context) override;
    void animateTransition(const std::shared_ptr<platform::TransitionContext> &context) override;

    // A critically damped spring (damping ratio 1, no initial velocity) settling within the
    // animation's time.
    static QEasingCurve springCurve();
};
