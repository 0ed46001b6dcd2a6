#pragma once

#include "Controls/Navigation/BaseAnimation.h"
#include "Platform/UI/Transitioning.h"

#include <QObject>
#include <QString>

#include <memory>

// What a screen keeps to present or push others with an animator of its choice: install it as
// the transitioning delegate of the screen it presents, or as the delegate of its navigation
// controller, and name the animator by class. One animator serves every transition of the
// object; its direction is set just before the platform asks it to animate.
class TransitionAssistObject : public QObject,
                               public platform::ViewControllerTransitioningDelegate,
                               public platform::NavigationControllerDelegate
{
    Q_OBJECT
public:
    explicit TransitionAssistObject(QObject *parent = nullptr);
    ~TransitionAssistObject() override;

    QString animationName() const { return m_animationName; }
    // An empty name changes nothing. A name of no known animator leaves none, so the
    // platform's own animation runs.
    void setAnimationName(const QString &name);
    BaseAnimation *animationController() const { return m_animationController.get(); }

    platform::AnimatedTransitioning *animationControllerForOperation(platform::NavigationController *navigation,
                                                                    platform::NavigationOperation operation,
                                                                    platform::ViewController *from,
                                                                    platform::ViewController *to) override;
    platform::AnimatedTransitioning *animationControllerForPresentedController(platform::ViewController *presented,
                                                                              platform::ViewController *presenting,
                                                                              platform::ViewController *source) override;
    platform::AnimatedTransitioning *animationControllerForDismissedController(
        platform::ViewController *dismissed) override;

private:
    platform::AnimatedTransitioning *withType(qint32 type);

    QString m_animationName;
    std::unique_ptr<BaseAnimation> m_animationController;
};
