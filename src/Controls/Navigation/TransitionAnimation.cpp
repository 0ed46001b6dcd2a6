/*
 * Moves one container-sized view by a short vertical offset, without a fade, keeping it on top in
 * both directions. The leaving view does not slide out fully: in a container 568 high it still
 * covers the lower 504 when the animation ends and the transition completes.
 */
#include "Controls/Navigation/TransitionAnimation.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewController.h"

using platform::Animation;

double TransitionAnimation::transitionDuration(const platform::TransitionContext *)
{
    return kDuration;
}

void TransitionAnimation::animateTransition(const std::shared_ptr<platform::TransitionContext> &context)
{
    QWidget *container = context->containerView();
    QWidget *fromView = context->fromView();
    QWidget *toView = context->toView();
    if (!container || !toView) {
        context->completeTransition();
        return;
    }
    const QRect frame = container->rect();
    auto complete = [context](bool) { context->completeTransition(); };
    if (type() == Forward) {
        // The starting position is set before the view is inserted and shown, so it is not seen in
        // its final place first.
        toView->setGeometry(frame.translated(0, kOffset));
        insertSubview(container, toView, fromView, true);
        Animation::animate(toView, "geometry", frame, transitionDuration(context.get()), Animation::Curve::EaseOut,
                           complete);
    } else {
        insertSubview(container, toView, fromView, false);
        // Checked only after toView has been inserted, so the screen below is in place even when
        // nothing can sink.
        if (!fromView) {
            context->completeTransition();
            return;
        }
        fromView->setGeometry(frame);
        Animation::animate(fromView, "geometry", frame.translated(0, kOffset), transitionDuration(context.get()),
                           Animation::Curve::EaseOut, complete);
    }
}
