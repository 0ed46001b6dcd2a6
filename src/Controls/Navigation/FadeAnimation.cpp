#include "Controls/Navigation/FadeAnimation.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewController.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>

using platform::Animation;

namespace {
QGraphicsOpacityEffect *fadeOf(QWidget *view, double opacity)
{
    auto *effect = new QGraphicsOpacityEffect(view);
    effect->setOpacity(opacity);
    view->setGraphicsEffect(effect);
    return effect;
}

// The effect goes after the animation that owns it has finished running.
void removeFadeLater(QWidget *view, QGraphicsOpacityEffect *effect)
{
    QPointer<QWidget> guardView(view);
    QPointer<QGraphicsOpacityEffect> guardEffect(effect);
    QMetaObject::invokeMethod(
        view,
        [guardView, guardEffect] {
            if (guardView && guardEffect && guardView->graphicsEffect() == guardEffect)
                guardView->setGraphicsEffect(nullptr);
        },
        Qt::QueuedConnection);
}
} // namespace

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
    if (!fading) {
        context->completeTransition();
        return;
    }
    QGraphicsOpacityEffect *effect = fadeOf(fading, forward ? 0.0 : 1.0);
    QPointer<QWidget> guardFading(fading);
    Animation::animate(effect, "opacity", forward ? 1.0 : 0.0, transitionDuration(context.get()),
                       Animation::Curve::EaseInOut, [context, guardFading, effect](bool) {
                           context->completeTransition();
                           if (guardFading)
                               removeFadeLater(guardFading, effect);
                       });
}
