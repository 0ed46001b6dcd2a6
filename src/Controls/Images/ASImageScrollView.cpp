/*
 * Shows one picture inside a scroll view and turns pinches, double taps and resizes into a zoom
 * scale and a content offset. displayImage fits the picture and records its size at scale 1; from
 * then on setZoomScale derives the picture's frame and the content size from that record, and
 * layoutSubviews centres what is smaller than the view. Code that must hold a point still reads
 * its place in the picture before changing the scale and sets the offset afterwards. The picture
 * view can be dropped at any time, so methods check for it first.
 */
#include "Controls/Images/ASImageScrollView.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ImageView.h"

#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <limits>

using platform::Animation;
using platform::GestureRecognizer;
using platform::ImageView;

namespace {

constexpr double kFloatEpsilon = std::numeric_limits<float>::epsilon(); // 2^-23

ImageView *makePictureView(QWidget *parent, const QRect &frame)
{
    auto *view = new ImageView(parent);
    view->setGeometry(frame);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::black);
    view->setPalette(palette);
    // Presses pass through to the scroll view, where the recognisers are attached.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A child added to a parent that is already visible stays hidden until shown, as happens when
    // displayImage makes a new view.
    view->show();
    return view;
}

} // namespace

ASImageScrollView::ASImageScrollView(QWidget *parent) : platform::ScrollView(parent)
{
    setShowsHorizontalScrollIndicator(true);
    setShowsVerticalScrollIndicator(true);
    m_zoomImageView = makePictureView(this, QRect(QPoint(), size()));

    m_doubleTap = new platform::TapGestureRecognizer(this);
    m_doubleTap->setNumberOfTapsRequired(2);
    m_doubleTap->setAction([this](GestureRecognizer &tap) {
        if (tap.state() == GestureRecognizer::State::Recognized)
            switchZoomScaleFromPoint(tap.locationInView(this));
    });

    m_pinch = new platform::PinchGestureRecognizer(this);
    m_pinch->setAction([this](GestureRecognizer &gesture) {
        if (!viewForZooming())
            return;
        // The gesture's scale counts from its beginning, so it multiplies the zoom held then: from
        // 2, a pinch of 1.5 gives 3. Multiplying the current zoom would compound at every step.
        if (gesture.state() == GestureRecognizer::State::Began)
            m_pinchStartScale = m_zoomScale;
        if (gesture.state() != GestureRecognizer::State::Began && gesture.state() != GestureRecognizer::State::Changed)
            return;
        // Zoom about the middle of the view, so what the user looks at stays there.
        const QPointF middle(width() / 2.0, height() / 2.0);
        // Must be read before setZoomScale, since the conversion divides by the current scale.
        const QPointF anchor = pointInPicture(middle);
        setZoomScale(m_pinchStartScale * m_pinch->scale());
        const QPointF origin = frameInContent(m_zoomImageView).topLeft();
        setContentOffset(origin + anchor * m_zoomScale - middle, false);
    });
}

ASImageScrollView::~ASImageScrollView()
{
    if (m_zoomImageView)
        m_zoomImageView->setImage({});
}

void ASImageScrollView::clearZoomImageView()
{
    // The QPointer goes null by itself on deletion, which also stops a running centring animation
    // from touching the view.
    delete m_zoomImageView;
    m_zoomImageView = nullptr;
}

ImageView *ASImageScrollView::viewForZooming() const
{
    // Switching zooming off stops the pinch and zoomToRect through this null; a direct
    // setZoomScale still works.
    return m_zoomState ? m_zoomImageView.data() : nullptr;
}

void ASImageScrollView::setZoomScale(double scale)
{
    // std::clamp needs ordered bounds. With a minimum of 2 and a maximum of 1 both become 2. The
    // range setters do not rescale, so a new range takes effect at the next call here.
    m_zoomScale = std::clamp(scale, m_minimumZoomScale, std::max(m_minimumZoomScale, m_maximumZoomScale));
    applyZoom();
}

void ASImageScrollView::applyZoom()
{
    if (!m_zoomImageView || m_unzoomedSize.isEmpty())
        return;
    // Computed from the size at scale 1 and not from the current frame, so repeated zooming does
    // not add up rounding.
    const QSizeF zoomed = m_unzoomedSize * m_zoomScale;
    setContentSize(zoomed);
    setFrameInContent(m_zoomImageView, QRectF(frameInContent(m_zoomImageView).topLeft(), zoomed));
    layoutSubviews();
}

QPointF ASImageScrollView::pointInPicture(const QPointF &viewPoint) const
{
    if (!m_zoomImageView)
        return viewPoint;
    const QPointF inContent = contentPointFromView(viewPoint);
    // With the picture at (0, 150) and scale 2, content point (100, 250) is (50, 50) in the
    // picture. The scale must not be zero.
    return (inContent - frameInContent(m_zoomImageView).topLeft()) / m_zoomScale;
}

void ASImageScrollView::zoomToRect(const QRectF &rect, bool animated)
{
    if (!viewForZooming() || rect.isEmpty())
        return;
    // The smaller ratio keeps all of rect visible: 100 × 100 in a 300 × 600 view gives 3, not 6.
    setZoomScale(std::min(width() / rect.width(), height() / rect.height()));
    const QPointF origin = frameInContent(m_zoomImageView).topLeft();
    // The offset is the view's top-left corner in the content, so half the view is taken off the
    // scaled centre. The clamp below stops it at the content's edges.
    const QPointF target = origin + rect.center() * m_zoomScale - QPointF(width() / 2.0, height() / 2.0);
    const QPointF max = maximumContentOffset();
    setContentOffset(QPointF(std::clamp(target.x(), 0.0, max.x()), std::clamp(target.y(), 0.0, max.y())), animated);
}

QRectF ASImageScrollView::rectForUnzoomView(const ImageView *view, const QRectF &rect)
{
    const QImage image = view->image();
    if (!image.isNull() && image.width() > 0 && image.height() > 0) {
        // Enlarges as well as shrinks: a 400 × 200 image in 300 × 600 gets the scale 0.75, so it
        // becomes 300 × 150 with its top at 225.
        const double scale = std::min(rect.width() / image.width(), rect.height() / image.height());
        const QSizeF fitted(image.width() * scale, image.height() * scale);
        return QRectF(rect.x() + (rect.width() - fitted.width()) / 2, rect.y() + (rect.height() - fitted.height()) / 2,
                      fitted.width(), fitted.height());
    }
    const QSizeF own = view->size();
    return QRectF((rect.width() - own.width()) / 2, (rect.height() - own.height()) / 2, own.width(), own.height());
}

void ASImageScrollView::configureForImageSize(const QSizeF &size)
{
    m_imageSize = size;
    setContentSize(size);
    setContentOffset({0, 0});
    // A new picture starts at the top-left corner and at the smallest zoom; displayImage then
    // replaces the content size set here with the fitted one.
    m_zoomScale = m_minimumZoomScale;
}

void ASImageScrollView::displayImage(const QImage &image)
{
    if (!m_zoomImageView) {
        m_zoomScale = 1;
        m_zoomImageView = makePictureView(this, QRect(QPoint(), size()));
    }
    // The image goes in before the fitting, because rectForUnzoomView reads it back from the view.
    m_zoomImageView->setImage(image);
    m_zoomScale = m_minimumZoomScale;
    configureForImageSize(image.size());
    QRectF fitted = rectForUnzoomView(m_zoomImageView, QRectF(QPointF(), QSizeF(size())));
    fitted.setSize(QSizeF(std::floor(fitted.width()), std::floor(fitted.height())));
    // The fitted picture is what is scrolled; the image's own size would leave empty content.
    m_unzoomedSize = fitted.size() / m_zoomScale;
    setContentSize(fitted.size());
    setFrameInContent(m_zoomImageView, fitted);
    layoutSubviews();
}

void ASImageScrollView::switchZoomScaleFromPoint(const QPointF &point)
{
    if (!m_zoomState || !m_zoomImageView)
        return;
    // Below the maximum the tap zooms in, at the maximum it goes back to the minimum. Above it,
    // possible once the maximum has been lowered, it asks for 1, which setZoomScale still limits
    // to the range.
    double target = 1;
    if (m_zoomScale < m_maximumZoomScale)
        target = m_maximumZoomScale;
    else if (m_zoomScale == m_maximumZoomScale)
        target = m_minimumZoomScale;
    const QPointF centre = pointInPicture(point);
    // A rectangle of the view's own shape makes zoomToRect arrive at the target: 300 × 600 at 3 is
    // 100 × 200, and both ratios are 3.
    const QSizeF size(width() / target, height() / target);
    zoomToRect(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), true);
}

void ASImageScrollView::removeZoomViewWithBlock(std::function<void(bool finished)> block)
{
    if (!m_zoomImageView) {
        // With nothing to animate, the block runs at once and reports success, so the caller's
        // next step still happens.
        if (block)
            block(true);
        return;
    }
    // The view shrinks to an empty rectangle but is not deleted here.
    Animation::animate(m_zoomImageView, "geometry", QRect(), 0.15, Animation::Curve::EaseIn, std::move(block));
}

void ASImageScrollView::recoverZoomViewImage()
{
    // Releases the picture but keeps the view, so displayImage can fill it again.
    if (m_zoomImageView)
        m_zoomImageView->setImage({});
}

void ASImageScrollView::layoutSubviews()
{
    if (!m_zoomImageView)
        return;
    const QRectF frame = frameInContent(m_zoomImageView);
    // A 200 wide picture in a 300 wide view goes to 50; one that fills or exceeds the view starts
    // at 0 and is scrolled. Each direction is decided separately.
    const double x = frame.width() < width() ? (width() - frame.width()) / 2 : 0;
    const double y = frame.height() < height() ? (height() - frame.height()) / 2 : 0;
    const QRectF from = frame;
    const QRectF to(QPointF(x, y), frame.size());
    // Already in place: no animation is started, which matters as this runs after every zoom step.
    if (from == to)
        return;
    QPointer<ImageView> view = m_zoomImageView;
    Animation::animateSteps(this, 0.3, Animation::Curve::EaseInOut, [this, view, from, to](double t) {
        // The size is final from the first step and just the corner moves. The view is checked
        // each time, as it may be deleted within the 0.3 seconds.
        if (view)
            setFrameInContent(view, QRectF(from.topLeft() + (to.topLeft() - from.topLeft()) * t, to.size()));
    });
}

void ASImageScrollView::setFrame(const QRect &frame)
{
    setGeometry(frame);
}

void ASImageScrollView::resizeEvent(QResizeEvent *event)
{
    const QSizeF old = event->oldSize();
    // Before the first picture, or coming from an empty size, there is no middle point to keep.
    if (!m_zoomImageView || !old.isValid() || old.isEmpty() || m_unzoomedSize.isEmpty()) {
        platform::ScrollView::resizeEvent(event);
        layoutSubviews();
        return;
    }
    // Keep the point in the middle of the view and the zoom across the change of size.
    const QPointF oldMiddle = contentOffset() + QPointF(old.width() / 2, old.height() / 2);
    // Taken in picture coordinates before the resize and zoom below, since those can change the
    // frame, offset and scale it depends on.
    const QPointF keptPoint = (oldMiddle - frameInContent(m_zoomImageView).topLeft()) / m_zoomScale;
    // Zero marks a picture at its smallest zoom, within float rounding, so it is put back exactly
    // on the minimum.
    const double keptScale = m_zoomScale <= m_minimumZoomScale + kFloatEpsilon ? 0 : m_zoomScale;

    platform::ScrollView::resizeEvent(event);

    setZoomScale(keptScale == 0 ? m_minimumZoomScale : keptScale);
    const QPointF back = frameInContent(m_zoomImageView).topLeft() + keptPoint * m_zoomScale;
    const QPointF target = back - QPointF(width() / 2.0, height() / 2.0);
    const QPointF max = maximumContentOffset();
    setContentOffset(QPointF(std::clamp(target.x(), 0.0, max.x()), std::clamp(target.y(), 0.0, max.y())));
    layoutSubviews();
}

void ASImageScrollView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}
