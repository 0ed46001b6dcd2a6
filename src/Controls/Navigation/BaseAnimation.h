#pragma once

#include "Platform/UI/Transitioning.h"
#include "Platform/UI/ViewController.h"

#include <QString>

#include <functional>
#include <memory>

namespace platform {
class PinchGestureRecognizer;
}

// The base of the kit's screen transition animators, which are chosen by class name. type says
// which way the move goes; whoever hands the animator to the platform sets it just before.
class QGraphicsOpacityEffect;

class BaseAnimation : public platform::AnimatedTransitioning
{
public:
    enum : qint32 { Forward = 0, Back = 1 }; // present or push; dismiss or pop

    using Factory = std::function<std::unique_ptr<BaseAnimation>()>;

    qint32 type() const { return m_type; }
    void setType(qint32 type) { m_type = type; }

    // One second in the base.
    double transitionDuration(const platform::TransitionContext *context) override;
    // The base moves nothing; it completes at once so that no screen is left half shown.
    void animateTransition(const std::shared_ptr<platform::TransitionContext> &context) override;
    // For animators that follow a pinch; nothing in the base.
    virtual void handlePinch(platform::PinchGestureRecognizer *recognizer);

    // A new animator of the class of that name ("FadeAnimation", "TopPresentAnimation",
    // "TransitionAnimation" and what others registered); null for an unknown name.
    static std::unique_ptr<BaseAnimation> create(const QString &className);
    // Lets a subsystem add its own animator class under its name.
    static void registerAnimation(const QString &className, Factory factory);

protected:
    // Puts view into container above (or below) sibling, showing it; a view already there
    // only changes its place in the stack.
    static void insertSubview(QWidget *container, QWidget *view, QWidget *sibling, bool above);
    // A fade laid on view at that opacity, for the animation to drive.
    static QGraphicsOpacityEffect *fadeOf(QWidget *view, double opacity);
    // The fade goes once the animation that drives it has let go of it.
    static void removeFadeLater(QWidget *view, QGraphicsOpacityEffect *effect);

private:
    qint32 m_type = Forward;
};
