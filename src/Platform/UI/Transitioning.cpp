/*
 * Holds the state of one screen transition for its animator and runs the stored completion when
 * the animator reports the end; views and frames are looked up through guarded pointers, so a
 * destroyed screen reads as null.
 */
#include "Platform/UI/Transitioning.h"

#include "Platform/UI/ViewController.h"

#include <utility>

namespace platform {

TransitionContext::TransitionContext(QWidget *container, ViewController *from, ViewController *to,
                                     const QRect &fromFinalFrame, const QRect &toFinalFrame,
                                     std::function<void()> completion)
    : m_container(container)
    , m_from(from)
    , m_to(to)
    , m_fromFinal(fromFinalFrame)
    , m_toFinal(toFinalFrame)
    , m_completion(std::move(completion))
{
}

QWidget *TransitionContext::fromView() const
{
    // Checks isViewLoaded() first, so that asking does not create a view.
    return m_from && m_from->isViewLoaded() ? m_from->view() : nullptr;
}

QWidget *TransitionContext::toView() const
{
    return m_to && m_to->isViewLoaded() ? m_to->view() : nullptr;
}

QRect TransitionContext::finalFrameForViewController(const ViewController *controller) const
{
    if (controller && controller == m_to)
        return m_toFinal;
    if (controller && controller == m_from)
        return m_fromFinal;
    return {};
}

void TransitionContext::completeTransition()
{
    if (m_completed)
        return;
    // Set before the call, so a completion that calls back in here does not run twice.
    m_completed = true;
    auto completion = std::move(m_completion);
    m_completion = {};
    if (completion)
        completion();
}

} // namespace platform
