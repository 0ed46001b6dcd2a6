/*
 * Keeps at most one named animation going per context object and finds widgets by an integer tag.
 * The animation's object name is the link between calls: animate labels what it has started, and
 * stopAnimations looks for that label among the context's direct children. Tags are kept as a
 * dynamic property on the widget itself.
 */
#include "Controls/Menus/MenuSupport.h"

#include "Platform/Device/Screen.h"

#include <QVariant>
#include <QVariantAnimation>
#include <QWidget>

namespace MenuSupport {

namespace {
const char *const kTagProperty = "pendariTag";
const char *const kAnimationName = "pendari-menu-animation";
} // namespace

void stopAnimations(QObject *context)
{
    if (!context)
        return;
    const auto running = context->findChildren<QVariantAnimation *>(QString::fromLatin1(kAnimationName),
                                                                     Qt::FindDirectChildrenOnly);
    for (QVariantAnimation *animation : running) {
        // Stopping does not emit finished, so the interrupted completion never runs.
        animation->stop();
        // deleteLater leaves the object a child until the event loop runs, so the name is cleared
        // to keep a later search from finding it again.
        animation->setObjectName(QString());
        animation->deleteLater();
    }
}

void animate(QObject *context, double seconds, platform::Animation::Curve curve, std::function<void(double)> step,
             std::function<void(bool)> completion)
{
    stopAnimations(context);
    platform::Animation::animateSteps(context, seconds, curve, std::move(step), std::move(completion));
    // animateSteps parents its animation to the context; name it so the next call finds it.
    if (!context)
        return;
    // Animations stopped above may still be children with an empty name; the Running test passes
    // over them.
    const auto children = context->findChildren<QVariantAnimation *>(Qt::FindDirectChildrenOnly);
    for (QVariantAnimation *animation : children)
        if (animation->objectName().isEmpty() && animation->state() == QAbstractAnimation::Running)
            animation->setObjectName(QString::fromLatin1(kAnimationName));
}

void setTag(QWidget *view, int tag)
{
    if (view)
        view->setProperty(kTagProperty, tag);
}

int tag(const QWidget *view)
{
    const QVariant value = view ? view->property(kTagProperty) : QVariant();
    // Untagged and null views both read as 0, so 0 can't serve as a distinguishing tag.
    return value.isValid() ? value.toInt() : 0;
}

QWidget *viewWithTag(QWidget *view, int wanted)
{
    if (!view)
        return nullptr;
    if (tag(view) == wanted)
        return view;
    const auto children = view->findChildren<QWidget *>();
    for (QWidget *child : children)
        if (tag(child) == wanted)
            return child;
    return nullptr;
}

double screenWidth()
{
    return platform::screen::width();
}

} // namespace MenuSupport
