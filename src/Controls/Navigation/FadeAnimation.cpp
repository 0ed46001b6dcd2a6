/*
 * Drives an opacity effect on one view: the arriving one from 0 to 1 going forward, the leaving
 * one from 1 to 0 going back. That view lies on top either way, so the other shows through it.
 * Each early exit still completes the transition.
 */
#include "Controls/Navigation/FadeAnimation.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewController.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>

using platform::Animation;

double FadeAnimation::transitionDuration(const platform::TransitionContext *)
{
    return kDuration;
}

void FadeAnimation::animateTransition(const std::shared_ptr<platform::TransitionContext> &context)
{
    QWidget *container = context->containerView();
    QWidget *fromView = context->fromView();
    QWidget *toView = context->toView();
    if (!container || !toView) {
        context->completeTransition();
        return;
    }
    const bool forward = type() == Forward;
    QWidget *fading = forward ? toView : fromView;
    insertSubview(container, toView, fromView, forward);
    // Going back with no leaving view: toView is already in place, so there is nothing to fade.
    if (!fading) {
        context->completeTransition();
        return;
    }
    QGraphicsOpacityEffect *effect = fadeOf(fading, forward ? 0.0 : 1.0);
    // The fading view may be destroyed before the callback reaches the effect's removal; the guard
    // is then null.
    QPointer<QWidget> guardFading(fading);
    Animation::animate(effect, "opacity", forward ? 1.0 : 0.0, transitionDuration(context.get()),
                       Animation::Curve::EaseInOut, [context, guardFading, effect](bool) {
                           context->completeTransition();
                           if (guardFading)
                               removeFadeLater(guardFading, effect);
                       });
}
