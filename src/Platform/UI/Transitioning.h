#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

namespace platform {

class NavigationController;
class ViewController;

// One custom screen transition as an animator sees it: the two screens, the view they move
// in, where each ends up, and the call that says the animation is over. Transitions here are
// never interactive, so completing one always finishes it.
class TransitionContext
{
public:
    TransitionContext(QWidget *container, ViewController *from, ViewController *to, const QRect &fromFinalFrame,
                      const QRect &toFinalFrame, std::function<void()> completion);

    QWidget *containerView() const { return m_container; }
    ViewController *fromViewController() const { return m_from; }
    ViewController *toViewController() const { return m_to; }
    // The screens' views (loaded), or null when the screen is gone.
    QWidget *fromView() const;
    QWidget *toView() const;
    // In the container's coordinates; an empty rectangle for a screen that leaves the screen.
    QRect finalFrameForViewController(const ViewController *controller) const;

    // Runs the platform's end of the transition once; later calls do nothing.
    void completeTransition();
    bool isCompleted() const { return m_completed; }

private:
    QPointer<QWidget> m_container;
    QPointer<ViewController> m_from;
    QPointer<ViewController> m_to;
    QRect m_fromFinal;
    QRect m_toFinal;
    std::function<void()> m_completion;
    bool m_completed = false;
};

// Animates one transition. The platform keeps the context alive until it is completed; an
// animator that completes later keeps the shared pointer in its completion.
class AnimatedTransitioning
{
public:
    virtual ~AnimatedTransitioning() = default;
    virtual double transitionDuration(const TransitionContext *context) = 0;
    virtual void animateTransition(const std::shared_ptr<TransitionContext> &context) = 0;
};

// Chooses the animator of a presentation and of its dismissal; no answer keeps the
// platform's own slide from the bottom.
class ViewControllerTransitioningDelegate
{
public:
    virtual ~ViewControllerTransitioningDelegate() = default;
    virtual AnimatedTransitioning *animationControllerForPresentedController(ViewController *presented,
                                                                            ViewController *presenting,
                                                                            ViewController *source)
    {
        Q_UNUSED(presented); Q_UNUSED(presenting); Q_UNUSED(source); return nullptr;
    }
    virtual AnimatedTransitioning *animationControllerForDismissedController(ViewController *dismissed)
    {
        Q_UNUSED(dismissed); return nullptr;
    }
};

enum class NavigationOperation { None = 0, Push = 1, Pop = 2 };

// Chooses the animator of a push or a pop; no answer keeps the platform's own slide.
class NavigationControllerDelegate
{
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual AnimatedTransitioning *animationControllerForOperation(NavigationController *navigation,
                                                                  NavigationOperation operation,
                                                                  ViewController *from, ViewController *to)
    {
        Q_UNUSED(navigation); Q_UNUSED(operation); Q_UNUSED(from); Q_UNUSED(to); return nullptr;
    }
};

// A delegate held without keeping it alive: when the delegate is also a QObject, it reads
// null once that object is gone.
template <class Interface>
class WeakDelegate
{
public:
    void set(Interface *delegate)
    {
        m_delegate = delegate;
        m_object = dynamic_cast<QObject *>(delegate);
        m_isObject = m_object != nullptr;
    }
    Interface *get() const { return m_isObject && !m_object ? nullptr : m_delegate; }

private:
    Interface *m_delegate = nullptr;
    QPointer<QObject> m_object;
    bool m_isObject = false;
};

} // namespace platform
