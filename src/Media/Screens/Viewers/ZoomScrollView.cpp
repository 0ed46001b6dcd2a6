/*
 * Shows an image inside a scroll view and zooms it by resizing and moving the image view. Every
 * change of zoom ends in applyZoom, which sets the scale, content size, image frame and clamped
 * offset together; animateZoom calls it once per step. offsetKeeping and imagePointAt convert
 * between page and image coordinates, so that a chosen point stays in place while the scale
 * changes. When a pinch or an animated zoom has finished, zoomDidEnd decides whether dragging is
 * on and tells a single tap that was held back.
 */
#include "Media/Screens/Viewers/ZoomScrollView.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ImageView.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

using platform::Animation;
using platform::GestureRecognizer;

namespace {
// The end size of the delete animation, as a share of the start size; the frame never becomes
// quite empty.
constexpr double kZoomScrollRemoveScale = 0.001;
// How far a pinch may go past the limits before it springs back.
constexpr double kZoomScrollPinchBounce = 1.25;
// Half a unit of slack, so that an offset just short of the edge still counts as being there.
constexpr double kZoomScrollEdge = 0.5;

// Scales come out of divisions and animation steps, so they are compared with a small tolerance
// instead of ==.
bool zoomScrollSame(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}
} // namespace

ZoomScrollView::ZoomScrollView(QWidget *parent)
    : platform::ScrollView(parent)
{
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setBounces(true);
    // Panning is for a zoomed image only; a fitted one leaves drags to the pager.
    setScrollEnabled(false);
    setScrollsToTop(false);
    setAttribute(Qt::WA_TranslucentBackground);

    m_imageView = new platform::ImageView(this);
    m_imageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
    // Touches pass through the image to this page, whose recognizers handle them.
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    setFrameInContent(m_imageView, QRectF(QPointF(), QSizeF(size())));
    m_imageView->show();
    installGestures();
}

ZoomScrollView::~ZoomScrollView() = default;

void ZoomScrollView::installGestures()
{
    // The callbacks hold a guarded pointer, so one that runs after the page is gone does nothing.
    QPointer<ZoomScrollView> self(this);
    new platform::SingleOrDoubleTap(
        this,
        [self] {
            if (self)
                self->handleSingleTap();
        },
        [self](GestureRecognizer &tap) {
            if (self)
                self->handleDoubleTap(tap.locationInView(self));
        });

    m_pinch = new platform::PinchGestureRecognizer(this);
    m_pinch->setAction([self](GestureRecognizer &gesture) {
        if (!self || self->m_image.isNull())
            return;
        switch (gesture.state()) {
        case GestureRecognizer::State::Began:
            // An offset animation still running would move the content while applyZoom places it
            // under the fingers.
            Animation::stop(self, "contentOffset");
            self->m_pinchStartScale = self->m_zoomScale;
            self->m_pinchAnchor = self->imagePointAt(gesture.locationInView(self));
            self->pinchChanged();
            break;
        case GestureRecognizer::State::Changed:
            self->pinchChanged();
            break;
        case GestureRecognizer::State::Ended:
        case GestureRecognizer::State::Cancelled: {
            // A pinch may end in the bounce range beyond the limits. With a maximum of 2, a scale
            // of 2.5 settles back to 2 around the middle of the page, while a scale within the
            // limits stays as it is.
            const double settled =
                std::clamp(self->m_zoomScale, self->m_limits.minimum, self->m_limits.maximum);
            const QPointF middle(self->width() / 2.0, self->height() / 2.0);
            self->animateZoom(settled, self->offsetKeeping(self->imagePointAt(middle), middle, settled),
                              [self] {
                                  if (self)
                                      self->zoomDidEnd();
                              });
            break;
        }
        default:
            break;
        }
    });
}

void ZoomScrollView::pinchChanged()
{
    // Limits of 0.5 and 2 let the fingers go from 0.4 to 2.5.
    const double low = m_limits.minimum / kZoomScrollPinchBounce;
    const double high = m_limits.maximum * kZoomScrollPinchBounce;
    const double scale = std::clamp(m_pinchStartScale * m_pinch->scale(), low, high);
    const QPointF at = m_pinch->locationInView(this);
    // The anchor is the image point from the start of the pinch, but the page point is read anew
    // each time, so the image also follows fingers that move together.
    applyZoom(scale, offsetKeeping(m_pinchAnchor, at, scale));
}

void ZoomScrollView::displayImage(const QImage &image, bool animated)
{
    m_image = image;
    m_imageView->setImage(image);
    // Takes off the fade that removeZoomView may have left; otherwise the new image could stay
    // invisible.
    m_imageView->setGraphicsEffect(nullptr);
    const QRectF frame = frameInContent(m_imageView);
    // The frame must match the new image at the current scale before the reset, because
    // imagePointAt measures from this frame and divides by that scale.
    setFrameInContent(m_imageView, QRectF(frame.topLeft(), QSizeF(image.size()) * m_zoomScale));
    resetZoomScale(animated);
}

void ZoomScrollView::resetZoomScale(bool animated)
{
    if (m_image.isNull())
        return;
    m_limits = zoom_logic::browserLimits(size(), m_image.size());
    if (!zoomScrollSame(m_limits.minimum, 1)) {
        setZoomScale(m_limits.minimum, animated);
    } else {
        // Shown at its own size: only its place changes.
        m_zoomScale = 1;
        applyZoom(1, {});
    }
}

void ZoomScrollView::reset()
{
    displayImage(m_image, false);
}

QRectF ZoomScrollView::currentRect() const
{
    return zoom_logic::centredRect(size(), m_image.size(), m_zoomScale);
}

void ZoomScrollView::setZoomScale(double scale, bool animated)
{
    if (m_image.isNull())
        return;
    const QPointF middle(width() / 2.0, height() / 2.0);
    // The image point now in the middle of the page stays there, as far as the clamp in applyZoom
    // allows.
    const QPointF offset = offsetKeeping(imagePointAt(middle), middle, scale);
    if (animated) {
        QPointer<ZoomScrollView> self(this);
        animateZoom(scale, offset, [self] {
            if (self)
                self->zoomDidEnd();
        });
    } else {
        applyZoom(scale, offset);
    }
}

void ZoomScrollView::zoomToRect(const QRectF &rect, bool animated)
{
    if (m_image.isNull() || rect.isEmpty())
        return;
    // The smaller ratio keeps the whole rectangle in view: 100 by 100 in a page of 400 by 800
    // gives min(4, 8) = 4.
    const double scale = std::min(width() / rect.width(), height() / rect.height());
    const QPointF middle(width() / 2.0, height() / 2.0);
    const QPointF offset = offsetKeeping(rect.center(), middle, scale);
    if (animated) {
        QPointer<ZoomScrollView> self(this);
        animateZoom(scale, offset, [self] {
            if (self)
                self->zoomDidEnd();
        });
    } else {
        applyZoom(scale, offset);
    }
}

void ZoomScrollView::handleSingleTap()
{
    if (m_zoomScale > m_limits.minimum && !zoomScrollSame(m_zoomScale, m_limits.minimum)) {
        // Zoom back out first; the tap is told once that is over.
        m_tapToClose = true;
        resetZoomScale(true);
        return;
    }
    if (m_tapDelegate)
        m_tapDelegate->singleTap(this);
}

void ZoomScrollView::handleDoubleTap(const QPointF &pagePoint)
{
    // With equal limits there is no second scale to go to, so the double tap is dropped and the
    // delegate is not told.
    if (m_image.isNull() || zoomScrollSame(m_limits.minimum, m_limits.maximum))
        return;
    const double target = zoom_logic::browserDoubleTapTarget(m_limits, m_zoomScale);
    // The tapped point is converted before the zoom starts, while scale and frame still belong
    // together. The delegate is told right after the start, without waiting for the end.
    zoomToRect(zoom_logic::zoomRect(size(), target, imagePointAt(pagePoint)), true);
    if (m_tapDelegate)
        m_tapDelegate->doubleTap(this);
}

void ZoomScrollView::removeZoomView(std::function<void(bool finished)> completion)
{
    const QRectF start = frameInContent(m_imageView);
    auto *fade = new QGraphicsOpacityEffect(m_imageView);
    fade->setOpacity(1);
    m_imageView->setGraphicsEffect(fade);
    QPointer<ZoomScrollView> self(this);
    // displayImage can remove the effect during the animation, and Qt then deletes it; the guard
    // turns null and the step skips the fade.
    QPointer<QGraphicsOpacityEffect> guardFade(fade);
    Animation::animateSteps(
        this, kRemoveDuration, Animation::Curve::EaseIn,
        [self, start, guardFade](double t) {
            if (!self)
                return;
            // Shrinks about its own middle.
            const double scale = 1 + (kZoomScrollRemoveScale - 1) * t;
            // Halfway the factor is 1 - 0.999 * 0.5 = 0.5005, so a width of 300 becomes about 150.
            // m_zoomScale is not touched here; displayImage later sizes the frame from it.
            QRectF frame(QPointF(), start.size() * scale);
            frame.moveCenter(start.center());
            self->setFrameInContent(self->m_imageView, frame);
            if (guardFade)
                guardFade->setOpacity(1 - t);
        },
        std::move(completion));
}

bool ZoomScrollView::touchShouldBegin(const QPointF &startGlobal, const QPointF &delta)
{
    // Only mainly sideways drags are tested. With offsets from 0 to 200, a drag to the left at
    // 199.6 is refused, while one to the right is passed on to the base class.
    if (std::abs(delta.x()) > std::abs(delta.y())) {
        const double x = contentOffset().x();
        if ((delta.x() > 0 && x <= minimumContentOffset().x() + kZoomScrollEdge)
            || (delta.x() < 0 && x >= maximumContentOffset().x() - kZoomScrollEdge))
            return false;
    }
    return platform::ScrollView::touchShouldBegin(startGlobal, delta);
}

void ZoomScrollView::resizeEvent(QResizeEvent *event)
{
    platform::ScrollView::resizeEvent(event);
    // The limits depend on the page size, so a new size fits the image again. An event without a
    // change of size keeps the present zoom.
    if (event->size() != event->oldSize())
        resetZoomScale(false);
}

void ZoomScrollView::applyZoom(double scale, const QPointF &offset)
{
    m_zoomScale = scale;
    const QRectF frame = zoom_logic::centredRect(size(), m_image.size(), scale);
    // The content size is set before the offset bounds are read, so the clamp uses the range of
    // the new scale.
    setContentSize(frame.size());
    setFrameInContent(m_imageView, frame);
    const QPointF low = minimumContentOffset();
    const QPointF high = maximumContentOffset();
    setContentOffset(QPointF(std::clamp(offset.x(), low.x(), high.x()), std::clamp(offset.y(), low.y(), high.y())));
}

QPointF ZoomScrollView::offsetKeeping(const QPointF &imagePoint, const QPointF &pagePoint, double scale) const
{
    const QRectF frame = zoom_logic::centredRect(size(), m_image.size(), scale);
    // The point lies at frame.topLeft() + imagePoint * scale in the content. With the frame at 0,
    // image point 250 at scale 1.2 is content point 300; to show it at page point 100 the offset
    // must be 200.
    return frame.topLeft() + imagePoint * scale - pagePoint;
}

QPointF ZoomScrollView::imagePointAt(const QPointF &pagePoint) const
{
    // Avoids a division by zero or a negative scale; the page point is then returned unchanged.
    if (m_zoomScale <= 0)
        return pagePoint;
    return (contentPointFromView(pagePoint) - frameInContent(m_imageView).topLeft()) / m_zoomScale;
}

void ZoomScrollView::animateZoom(double scale, const QPointF &offset, std::function<void()> done)
{
    // The start values are copied because each step overwrites the members. From 1 to 3, t = 0.5
    // gives 2; the offset moves by the same share.
    const double fromScale = m_zoomScale;
    const QPointF fromOffset = contentOffset();
    QPointer<ZoomScrollView> self(this);
    Animation::animateSteps(
        this, kZoomDuration, Animation::Curve::EaseInOut,
        [self, fromScale, fromOffset, scale, offset](double t) {
            if (self)
                self->applyZoom(fromScale + (scale - fromScale) * t, fromOffset + (offset - fromOffset) * t);
        },
        [done = std::move(done)](bool finished) {
            if (finished && done)
                done();
        });
}

void ZoomScrollView::zoomDidEnd()
{
    // Also after the zoom-out of a single tap: a fitted page never keeps the drags.
    setScrollEnabled(!zoomScrollSame(m_zoomScale, m_limits.minimum));
    if (m_tapToClose) {
        // Cleared before the call, so a delegate that calls back into the page finds no tap
        // pending.
        m_tapToClose = false;
        if (m_tapDelegate)
            m_tapDelegate->singleTap(this);
    }
}
