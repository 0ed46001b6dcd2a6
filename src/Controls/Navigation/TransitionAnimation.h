#pragma once

#include "Controls/Navigation/BaseAnimation.h"

// The new screen rises 64 points into place; on the way back the leaving screen sinks 64
// points, over the one below.
class TransitionAnimation : public BaseAnimation
{
public:
    static constexpr double kDuration = 0.25;
    static constexpr int kOffset = 64;

    double transitionDuration(const platform::TransitionContext *context) override;
    void animateTransition(const std::shared_ptr<platform::TransitionContext> &context) override;
};
