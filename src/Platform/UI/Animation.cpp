/*
 * Moves an object's property, or a caller's own step function, to an end value over time and runs
 * a completion once it is reached. The overload with a named curve passes on to the one with a
 * QEasingCurve, which first calls stop, so a new request for a property replaces the one still
 * running. stop finds that one by the object name animate gave it. A process-wide switch turns
 * these requests into immediate changes.
 */
#include "Platform/UI/Animation.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QVariantAnimation>

#include <utility>

namespace platform {

namespace {
bool g_enabled = true;

// animate sets this name and stop searches for it, so both must build it here.
QByteArray animationName(const QByteArray &property)
{
    return QByteArrayLiteral("pendari-animation-") + property;
}
} // namespace

bool Animation::isEnabled()
{
    return g_enabled;
}

// Read when an animation is requested; those already running go on to their end.
void Animation::setEnabled(bool enabled)
{
    g_enabled = enabled;
}

QEasingCurve Animation::easing(Curve curve)
{
    switch (curve) {
    case Curve::EaseIn:
        return QEasingCurve::InQuad;
    case Curve::EaseOut:
        return QEasingCurve::OutQuad;
    case Curve::Linear:
        return QEasingCurve::Linear;
    // Shares the return below, which also serves a value outside the enum.
    case Curve::EaseInOut:
        break;
    }
    return QEasingCurve::InOutQuad;
}

void Animation::stop(QObject *target, const QByteArray &property)
{
    if (!target)
        return;
    const QString name = QString::fromLatin1(animationName(property));
    // Direct children only: a child object's animation of the same property bears the same name
    // and must go on.
    for (auto *running : target->findChildren<QPropertyAnimation *>(name, Qt::FindDirectChildrenOnly)) {
        running->stop();
        running->deleteLater();
    }
}

void Animation::animate(QObject *target, const QByteArray &property, const QVariant &endValue,
                        double durationSeconds, Curve curve, std::function<void(bool)> completion)
{
    animate(target, property, endValue, durationSeconds, easing(curve), std::move(completion));
}

void Animation::animate(QObject *target, const QByteArray &property, const QVariant &endValue,
                        double durationSeconds, const QEasingCurve &curve, std::function<void(bool)> completion)
{
    // Without a target not even the completion runs, whereas animateSteps without a context still
    // jumps to its end.
    if (!target)
        return;
    stop(target, property);
    if (!g_enabled || durationSeconds <= 0) {
        target->setProperty(property.constData(), endValue);
        if (completion)
            completion(true);
        return;
    }
    auto *animation = new QPropertyAnimation(target, property, target);
    animation->setObjectName(QString::fromLatin1(animationName(property)));
    // Qt takes whole milliseconds: 0.25 seconds becomes 250.
    animation->setDuration(int(durationSeconds * 1000));
    animation->setEasingCurve(curve);
    animation->setEndValue(endValue);
    // A stopped animation is deleted by stop() without running the completion.
    QObject::connect(animation, &QAbstractAnimation::finished, target, [animation, completion] {
        animation->deleteLater();
        if (completion)
            completion(true);
    });
    animation->start();
}

// These animations get no name, so stop does not reach them and two on one context run side by
// side. The context owns them, so they end with it.
void Animation::animateSteps(QObject *context, double durationSeconds, Curve curve,
                             std::function<void(double)> step, std::function<void(bool)> completion)
{
    if (!g_enabled || durationSeconds <= 0 || !context) {
        if (step)
            step(1.0);
        if (completion)
            completion(true);
        return;
    }
    auto *animation = new QVariantAnimation(context);
    animation->setDuration(int(durationSeconds * 1000));
    animation->setEasingCurve(easing(curve));
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    QObject::connect(animation, &QVariantAnimation::valueChanged, context,
                     [step](const QVariant &value) {
                         if (step)
                             step(value.toDouble());
                     });
    QObject::connect(animation, &QAbstractAnimation::finished, context, [animation, completion] {
        animation->deleteLater();
        if (completion)
            completion(true);
    });
    animation->start();
}

} // namespace platform
