#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QVariant>

#include <functional>

namespace platform {

// View animations. Every one runs through QPropertyAnimation; when animations are switched off
// (tests do this), the end value is set at once and the completion runs before the call
// returns, so every state change is immediate.
class Animation
{
public:
    static bool isEnabled();
    static void setEnabled(bool enabled);

    enum class Curve { EaseInOut = 0, EaseIn = 1, EaseOut = 2, Linear = 3 };

    // Animates target's Qt property from its current value to endValue. The completion runs
    // (with true) when the end value is reached; an animation stopped early never completes.
    static void animate(QObject *target, const QByteArray &property, const QVariant &endValue,
                        double durationSeconds, Curve curve = Curve::EaseInOut,
                        std::function<void(bool finished)> completion = {});
    // The same on a curve of the caller's own (a spring, for instance).
    static void animate(QObject *target, const QByteArray &property, const QVariant &endValue,
                        double durationSeconds, const QEasingCurve &curve,
                        std::function<void(bool finished)> completion = {});

    // Runs step(t) for t from 0 to 1 over the duration (t = 1 at once when switched off),
    // for changes that are not one Qt property (insets, offsets, several views).
    static void animateSteps(QObject *context, double durationSeconds, Curve curve,
                             std::function<void(double t)> step,
                             std::function<void(bool finished)> completion = {});

    // Stops the running animations of target's property (the value stays where it is).
    static void stop(QObject *target, const QByteArray &property);

    static QEasingCurve easing(Curve curve);
};

} // namespace platform
