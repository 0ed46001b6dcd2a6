#pragma once

#include "Controls/Navigation/BaseAnimation.h"

// A quarter-second cross fade: the new screen fades in over the old one, and on the way back
// the leaving screen fades out over the one below.
class FadeAnimation : public BaseAnimation
{
public:
    static constexpr double kDuration = 0.25;

    double transitionDuration(const platform::TransitionContext *context) override;
    void animateTransition(const std::shared_ptr<platform::TransitionContext> &context) override;
};
