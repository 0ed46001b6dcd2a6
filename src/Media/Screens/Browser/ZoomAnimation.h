#pragma once

#include "Controls/Navigation/BaseAnimation.h"

// The image browser's push and pop: the current picture grows out of its thumbnail to its
// place in the browser while the browser fades in, and on the way back shrinks into the
// thumbnail while the pager's backdrop turns clear over the screen below. Any other screen
// is simply in place when the quarter second is over. Chosen by the name "ZoomAnimation".
class ZoomAnimation : public BaseAnimation
{
public:
    static constexpr double kDuration = 0.25;
    static const char *const kName;

    // Makes the name known to the kit's animator table.
    static void registerAnimation();

    double transitionDuration(const platform::TransitionContext *context) override;
    void animateTransition(const std::shared_ptr<platform::TransitionContext> &context) override;

private:
    void show(const std::shared_ptr<platform::TransitionContext> &context);
    void hide(const std::shared_ptr<platform::TransitionContext> &context);
    void wait(const std::shared_ptr<platform::TransitionContext> &context);
};
