/*
 * Provides a transition that finishes at once without moving anything, a table that creates
 * animations by class name, and helpers for stacking and fading views. create and
 * registerAnimation share one table, which starts out with the four kinds listed here. A fade made
 * by fadeOf is meant to be taken off again through removeFadeLater.
 */
#include "Controls/Navigation/BaseAnimation.h"

#include "Controls/Navigation/FadeAnimation.h"
#include "Controls/Navigation/TopPresentAnimation.h"
#include "Controls/Navigation/TransitionAnimation.h"

#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {
QHash<QString, BaseAnimation::Factory> &factories()
{
    // Built on first use, so registration works even during static initialisation.
    static QHash<QString, BaseAnimation::Factory> table = {
        {QStringLiteral("BaseAnimation"), [] { return std::make_unique<BaseAnimation>(); }},
        {QStringLiteral("FadeAnimation"), [] { return std::make_unique<FadeAnimation>(); }},
        {QStringLiteral("TopPresentAnimation"), [] { return std::make_unique<TopPresentAnimation>(); }},
        {QStringLiteral("TransitionAnimation"), [] { return std::make_unique<TransitionAnimation>(); }},
    };
    return table;
}
} // namespace

double BaseAnimation::transitionDuration(const platform::TransitionContext *)
{
    return 1.0;
}

void BaseAnimation::animateTransition(const std::shared_ptr<platform::TransitionContext> &context)
{
    if (context)
        context->completeTransition();
}

void BaseAnimation::handlePinch(platform::PinchGestureRecognizer *) {}

std::unique_ptr<BaseAnimation> BaseAnimation::create(const QString &className)
{
    const auto found = factories().constFind(className);
    // An unknown name gives null, which the caller has to check for.
    return found == factories().constEnd() ? nullptr : (*found)();
}

void BaseAnimation::registerAnimation(const QString &className, Factory factory)
{
    // An existing name is replaced, built-in ones included; an empty factory is refused because
    // calling it would throw.
    if (!className.isEmpty() && factory)
        factories().insert(className, std::move(factory));
}

void BaseAnimation::insertSubview(QWidget *container, QWidget *view, QWidget *sibling, bool above)
{
    if (!container || !view)
        return;
    // A new parent hides a widget, so only a view from elsewhere is moved.
    if (view->parentWidget() != container)
        view->setParent(container);
    if (sibling && sibling != view && sibling->parentWidget() == container) {
        // Brings view next to sibling first. From bottom to top, S, X, V becomes V, S, X, and the
        // second step makes it S, V, X. The second step alone would move sibling instead, giving
        // X, S, V.
        view->stackUnder(sibling);
        if (above)
            sibling->stackUnder(view);
    } else if (above) {
        view->raise();
    } else {
        view->lower();
    }
    view->show();
}

QGraphicsOpacityEffect *BaseAnimation::fadeOf(QWidget *view, double opacity)
{
    auto *effect = new QGraphicsOpacityEffect(view);
    effect->setOpacity(opacity);
    // The view takes ownership of the effect and deletes any earlier one.
    view->setGraphicsEffect(effect);
    return effect;
}

void BaseAnimation::removeFadeLater(QWidget *view, QGraphicsOpacityEffect *effect)
{
    QPointer<QWidget> guardView(view);
    QPointer<QGraphicsOpacityEffect> guardEffect(effect);
    // Queued so that the effect isn't deleted while the calling code may still be using it.
    QMetaObject::invokeMethod(
        view,
        [guardView, guardEffect] {
            // If another effect has been set in the meantime, it is left in place.
            if (guardView && guardEffect && guardView->graphicsEffect() == guardEffect)
                guardView->setGraphicsEffect(nullptr);
        },
        Qt::QueuedConnection);
}
