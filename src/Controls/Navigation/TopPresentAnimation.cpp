/*
 * Slides a view by one screen height on a custom easing curve, with the moving view on top in both
 * directions. Forward, the arriving view starts a screen above its final frame; back, the leaving
 * view ends there. Both views are needed: if either is absent the transition completes at once.
 */
#include "Controls/Navigation/TopPresentAnimation.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewController.h"

#include <cmath>

using platform::Animation;

namespace {
// x(t) = 1 − (1 + ωt)·e^(−ωt) has come within a thousandth of rest at t = 1 for this ω.
constexpr double kSpringOmega = 9.23;

// Halfway through the time the value is already about 0.944, so most of the travel comes early. At
// 1 the formula gives only about 0.999, hence the exact 1 returned there, which lands the view on
// its frame.
qreal criticallyDamped(qreal progress)
{
    if (progress >= 1)
        return 1;
    const double wt = kSpringOmega * progress;
    return 1 - (1 + wt) * std::exp(-wt);
}

int screenHeight(QWidget *container)
{
    return container->window() ? container->window()->height() : container->height();
}
} // namespace

QEasingCurve TopPresentAnimation::springCurve()
{
    QEasingCurve curve;
    curve.setCustomType(criticallyDamped);
    return curve;
}

double TopPresentAnimation::transitionDuration(const platform::TransitionContext *)
{
    return kDuration;
}

void TopPresentAnimation::animateTransition(const std::shared_ptr<platform::TransitionContext> &context)
{
    QWidget *container = context->containerView();
    QWidget *fromView = context->fromView();
    QWidget *toView = context->toView();
    if (!container || !toView || !fromView) {
        context->completeTransition();
        return;
    }
    const int height = screenHeight(container);
    const QRect toFinal = context->finalFrameForViewController(context->toViewController());
    auto complete = [context](bool) { context->completeTransition(); };
    if (type() == Forward) {
        // Placed above the screen before insertSubview shows it, so that it does not appear at its
        // old position first.
        toView->setGeometry(toFinal.translated(0, -height));
        insertSubview(container, toView, fromView, true);
        Animation::animate(toView, "geometry", toFinal, transitionDuration(context.get()), springCurve(), complete);
    } else {
        fromView->setGeometry(toFinal);
        insertSubview(container, toView, fromView, false);
        Animation::animate(fromView, "geometry", toFinal.translated(0, -height), transitionDuration(context.get()),
                           springCurve(), complete);
    }
}
