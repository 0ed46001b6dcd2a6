/*
 * Moves the image browser in and out by interpolating one picture's rectangle between its
 * thumbnail and its place on the page. animateTransition picks the direction; either way the
 * screens go into the container first, then the browser is asked for its current page, and without
 * one the transition just waits out its time. The step callbacks hold widgets through QPointer, so
 * a screen may be destroyed midway, while the shared context stays alive until the end callback
 * has completed it.
 */
#include "Media/Screens/Browser/ZoomAnimation.h"

#include "Media/Screens/Browser/ImagesBrowseViewController.h"
#include "Platform/UI/Animation.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>

using platform::Animation;

const char *const ZoomAnimation::kName = "ZoomAnimation";

namespace {
QRectF lerpRect(const QRectF &from, const QRectF &to, double t)
{
    // From (10, 20) sized 100x50 to (0, 0) sized 300x200, t = 0.5 gives (5, 10) sized 200x125.
    return QRectF(from.topLeft() + (to.topLeft() - from.topLeft()) * t, from.size() + (to.size() - from.size()) * t);
}

// A thumbnail the opener could not name: the picture grows from a point in the middle.
QRectF zoomStart(const QRectF &from, const QRectF &to)
{
    // A zero or negative width or height counts as empty. For a target of 300x200 at (0, 0) the
    // result is a point at (150, 100); hide uses the same point as the place to shrink into.
    return from.isEmpty() ? QRectF(to.center(), QSizeF(0, 0)) : from;
}
} // namespace

void ZoomAnimation::registerAnimation()
{
    BaseAnimation::registerAnimation(QString::fromLatin1(kName), [] { return std::make_unique<ZoomAnimation>(); });
}

double ZoomAnimation::transitionDuration(const platform::TransitionContext *)
{
    return kDuration;
}

void ZoomAnimation::animateTransition(const std::shared_ptr<platform::TransitionContext> &context)
{
    if (!context)
        return;
    if (type() == Forward)
        show(context);
    else
        hide(context);
}

void ZoomAnimation::show(const std::shared_ptr<platform::TransitionContext> &context)
{
    insertSubview(context->containerView(), context->toView(), context->fromView(), true);
    auto *browser = qobject_cast<ImagesBrowseViewController *>(context->toViewController());
    ZoomScrollView *page = browser ? browser->currentPage() : nullptr;
    if (!page) {
        wait(context);
        return;
    }
    QWidget *browserView = browser->view();
    QPointer<ZoomScrollView> guardPage(page);
    QPointer<QWidget> picture(browser->animationView());
    const QRectF to = browser->toRect();
    const QRectF from = zoomStart(browser->fromRect(), to);
    // Set before the animation starts, so the picture does not stand at its final place until the
    // first step.
    page->setFrameInContent(picture, from);
    QGraphicsOpacityEffect *fade = fadeOf(browserView, 0);
    QPointer<QWidget> guardView(browserView);
    QPointer<QGraphicsOpacityEffect> guardFade(fade);
    Animation::animateSteps(
        browserView, transitionDuration(context.get()), Animation::Curve::EaseInOut,
        [guardPage, picture, guardFade, from, to](double t) {
            if (guardPage && picture)
                guardPage->setFrameInContent(picture, lerpRect(from, to, t));
            if (guardFade)
                guardFade->setOpacity(t);
        },
        [context, guardView, guardFade](bool) {
            // The guards are tested after the completion, so a view or effect deleted by it is
            // skipped.
            context->completeTransition();
            if (guardView && guardFade)
                removeFadeLater(guardView, guardFade);
        });
}

void ZoomAnimation::hide(const std::shared_ptr<platform::TransitionContext> &context)
{
    insertSubview(context->containerView(), context->toView(), context->fromView(), false);
    auto *browser = qobject_cast<ImagesBrowseViewController *>(context->fromViewController());
    ZoomScrollView *page = browser ? browser->currentPage() : nullptr;
    if (!page) {
        wait(context);
        return;
    }
    // Must come before the frame is read: the shrinking has to start from the fitted picture, not
    // from a zoomed one.
    browser->reset();
    QPointer<ZoomScrollView> guardPage(page);
    QPointer<QWidget> picture(browser->animationView());
    QPointer<platform::ScrollView> pager(browser->pageScrollView());
    const QRectF start = page->frameInContent(picture);
    const QRectF end = zoomStart(browser->fromRect(), start);
    // Read once, because the steps overwrite the pager's palette. Each step scales this original
    // alpha: from 1 it is 0.75 at t = 0.25 and 0.5 at t = 0.5, whereas scaling the current colour
    // would compound.
    const QColor backdrop = pager->palette().color(QPalette::Window);
    // The image view draws within its frame only, so the shrinking picture stays clipped.
    Animation::animateSteps(
        pager, transitionDuration(context.get()), Animation::Curve::EaseInOut,
        [guardPage, picture, pager, start, end, backdrop](double t) {
            if (guardPage && picture)
                guardPage->setFrameInContent(picture, lerpRect(start, end, t));
            if (pager) {
                QColor faded = backdrop;
                faded.setAlphaF(backdrop.alphaF() * (1 - t));
                QPalette palette = pager->palette();
                palette.setColor(QPalette::Window, faded);
                pager->setPalette(palette);
            }
        },
        [context](bool) { context->completeTransition(); });
}

void ZoomAnimation::wait(const std::shared_ptr<platform::TransitionContext> &context)
{
    QWidget *anchor = context->containerView();
    // Without a container there is no widget to run the clock on, so the transition completes at
    // once.
    if (!anchor) {
        context->completeTransition();
        return;
    }
    Animation::animateSteps(anchor, transitionDuration(context.get()), Animation::Curve::EaseInOut,
                            [](double) {}, [context](bool) { context->completeTransition(); });
}
