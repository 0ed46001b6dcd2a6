/*
 * Keeps one animator, made by class name, and hands it out for both navigation and presentation,
 * setting its direction each time. The animator stays owned here, so a returned pointer lasts only
 * until another name is set or this object is destroyed. With no animator the callbacks return
 * null.
 */
#include "Controls/Navigation/TransitionAssistObject.h"

TransitionAssistObject::TransitionAssistObject(QObject *parent)
    : QObject(parent)
{
}

TransitionAssistObject::~TransitionAssistObject() = default;

void TransitionAssistObject::setAnimationName(const QString &name)
{
    // An empty name leaves the present animator in place, while an unknown one is stored and
    // replaces the animator with null.
    if (name.isEmpty())
        return;
    m_animationName = name;
    m_animationController = BaseAnimation::create(name);
}

platform::AnimatedTransitioning *TransitionAssistObject::withType(qint32 type)
{
    if (!m_animationController)
        return nullptr;
    // Both directions share this object, so each call overwrites the direction set by the one
    // before.
    m_animationController->setType(type);
    return m_animationController.get();
}

platform::AnimatedTransitioning *TransitionAssistObject::animationControllerForOperation(
    platform::NavigationController *, platform::NavigationOperation operation, platform::ViewController *,
    platform::ViewController *)
{
    switch (operation) {
    case platform::NavigationOperation::Push:
        return withType(BaseAnimation::Forward);
    case platform::NavigationOperation::Pop:
        return withType(BaseAnimation::Back);
    case platform::NavigationOperation::None:
        break;
    }
    return nullptr;
}

platform::AnimatedTransitioning *TransitionAssistObject::animationControllerForPresentedController(
    platform::ViewController *, platform::ViewController *, platform::ViewController *)
{
    return withType(BaseAnimation::Forward);
}

platform::AnimatedTransitioning *TransitionAssistObject::animationControllerForDismissedController(
    platform::ViewController *)
{
    return withType(BaseAnimation::Back);
}
