#include "Media/Screens/PhotoBrowser/PhotoGroupCell.h"

#include "Controls/Views/ImageViewRemoteImage.h"
#include "Media/Screens/PhotoBrowser/PhotoBrowserStyle.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Core/Files/LocalFileManager.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

using platform::Animation;
using platform::GestureRecognizer;
using platform::ImageView;
namespace browser_style = photo_browser_style;

namespace {

constexpr double kLoadedPictureFadeSeconds = 0.1;

// Divides the pixels by the picture's pixel ratio: 800 by 600 at ratio 2 counts as 400 by 300. A
// null picture gives 0 by 0, for which resizeSubviewSize falls back to the page's height.
QSizeF pictureLogicalSize(const QImage &image)
{
    const double ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1;
    return QSizeF(image.width() / ratio, image.height() / ratio);
}

} // namespace

PhotoGroupProgressRing::PhotoGroupProgressRing(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(browser_style::kRingSize, browser_style::kRingSize);
}

void PhotoGroupProgressRing::setStrokeEnd(double fraction)
{
    // Kept within 0 to 1, so the arc in paintEvent is at most one full turn.
    m_strokeEnd = std::clamp(fraction, 0.0, 1.0);
    update();
}

void PhotoGroupProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(browser_style::ringPlate());
    painter.drawEllipse(rect());
    if (m_strokeEnd <= 0)
        return;
    QPen pen(browser_style::ringStroke(), browser_style::kRingLineWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // On the 40 pixel ring the inset of 7 leaves a circle 26 across, and the pen of 4 reaches 2 to
    // either side of it, so the stroke stays inside the plate. A fraction of 0.25 gives a span of
    // -1440, a quarter turn clockwise.
    const QRectF track = QRectF(rect()).adjusted(browser_style::kRingInset, browser_style::kRingInset, -browser_style::kRingInset, -browser_style::kRingInset);
    // Clockwise from the top; Qt counts angles anticlockwise in sixteenths of a degree.
    painter.drawArc(track, 90 * 16, -int(std::lround(m_strokeEnd * 360 * 16)));
}

PhotoGroupCell::PhotoGroupCell(QWidget *parent) : platform::ScrollView(parent)
{
    setBounces(true);
    setAlwaysBounceVertical(false);
    setShowsVerticalScrollIndicator(true);
    setShowsHorizontalScrollIndicator(false);

    m_imageContainerView = new QWidget(this);
    m_imageContainerView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageView = new ImageView(m_imageContainerView);
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageView->setAutoFillBackground(true);
    platform::setBackgroundColor(m_imageView, browser_style::pageBackground());

    m_progressLayer = new PhotoGroupProgressRing(this);
    m_progressLayer->hide();
    setFixedChild(m_progressLayer, true);

    m_pinch = new platform::PinchGestureRecognizer(this);
    m_pinch->setAction([this](GestureRecognizer &gesture) {
        // The gesture's scale multiplies the zoom saved here, not the zoom of the last step, so
        // steps don't compound: from zoom 2, a pinch of 1.25 gives 2.5.
        if (gesture.state() == GestureRecognizer::State::Began)
            m_pinchStartScale = m_zoomScale;
        if (gesture.state() != GestureRecognizer::State::Began && gesture.state() != GestureRecognizer::State::Changed)
            return;
        // About the middle of the page, so what the user looks at stays there.
        const QPointF middle(width() / 2.0, height() / 2.0);
        // The anchor is the point under the middle in unzoomed container coordinates, so it must
        // be taken before the zoom changes. On a page 400 wide at zoom 1 and offset 0 it is x =
        // 200; at zoom 2 that point lies at 400 in the content, and an offset of 200 brings it
        // back to the middle.
        const QPointF anchor = (contentPointFromView(middle) - containerFrame().topLeft()) / m_zoomScale;
        setZoomScale(m_pinchStartScale * m_pinch->scale());
        const QPointF target = containerFrame().topLeft() + anchor * m_zoomScale - middle;
        const QPointF max = maximumContentOffset();
        setContentOffset(QPointF(std::clamp(target.x(), 0.0, std::max(0.0, max.x())),
                                 std::clamp(target.y(), 0.0, std::max(0.0, max.y()))));
    });
}

void PhotoGroupCell::setItem(const PhotoGroupItemPtr &item)
{
    if (m_item == item)
        return;
    // Set before the load starts, because the success block compares it with the item the load was
    // started for.
    m_item = item;
    m_itemDidLoad = false;
    setZoomScale(1);
    m_maximumZoomScale = 1;
    // The previous item's load ends before the new one begins; this also makes a local file still
    // being decoded out of date.
    cancelImageRequest();
    // A fade cut short by reuse would leave the next picture partly transparent, so the effect is
    // removed along with its animation.
    Animation::stop(m_imageView->graphicsEffect(), "opacity");
    m_imageView->setGraphicsEffect(nullptr);
    m_progressLayer->setStrokeEnd(0);
    m_progressLayer->hide();
    if (!item) {
        m_imageView->setImage({});
        return;
    }

    QPointer<PhotoGroupCell> self(this);
    auto success = [self, item](const RemoteImageReply *, const QImage &image) {
        if (self && !image.isNull() && self->m_item == item)
            self->itemLoaded(image);
    };
    // A failed load leaves the stand-in, the zoom limit of 1 and the ring as they are.
    auto failure = [](const RemoteImageReply *, const QString &) {};
    if (item->largeImageId() > 0) {
        QImage placeholder = item->thumbImage();
        if (placeholder.isNull())
            placeholder = LocalFileManager::imageOfID(item->largeImageId(), browser_style::kSmallCopySpec, QSize(400, 400));
        // This is the one path that passes a progress block, so the ring stays hidden for local
        // files and plain addresses.
        ImageViewRemoteImage::setImageWithFileID2(*m_imageView, item->largeImageId(), placeholder, browser_style::kFullPictureSpec, success,
                                                  failure, [self](float fraction) {
                                                      if (self)
                                                          self->showProgress(fraction);
                                                  });
    } else if (item->largeImageURL().isLocalFile()) {
        loadLocalFile(item);
    } else {
        ImageViewRemoteImage::setImageWithURL2(*m_imageView, item->largeImageURL(), item->thumbImage(), success,
                                               failure);
    }
    if (!m_itemDidLoad)
        resizeSubviewSize();
}

// Leaves m_item unset, so a later setItem with the page's item is not taken for a repeat and still
// starts the load.
void PhotoGroupCell::showPlaceholder(const QImage &image)
{
    m_imageView->setImage(image);
    resizeSubviewSize();
}

void PhotoGroupCell::cancelImageRequest()
{
    ImageViewRemoteImage::loader().cancelCurrent(m_imageView);
    // Decoding on the worker can't be stopped, so its result is made stale instead: loadLocalFile
    // compares this number before it uses the picture.
    ++m_localLoad;
}

void PhotoGroupCell::loadLocalFile(const PhotoGroupItemPtr &item)
{
    // The image loader speaks HTTP only: a picture of this device is decoded on a worker.
    m_imageView->setImage(item->thumbImage());
    const quint64 load = ++m_localLoad;
    const QString path = item->largeImageURL().toLocalFile();
    QPointer<PhotoGroupCell> self(this);
    platform::Dispatch::async(platform::QueuePriority::Default, [self, load, path, item] {
        // The worker touches only the path and the image. The cell is looked at back on the main
        // thread, where it may be gone, may have begun another load or may hold another item; in
        // those cases, or when decoding failed, the picture is dropped.
        const QImage image(path);
        platform::Dispatch::asyncOnMain([self, load, image, item] {
            if (self && self->m_localLoad == load && self->m_item == item && !image.isNull())
                self->itemLoaded(image);
        });
    });
}

void PhotoGroupCell::showProgress(float fraction)
{
    m_progressLayer->show();
    m_progressLayer->raise();
    m_progressLayer->setStrokeEnd(fraction);
}

void PhotoGroupCell::itemLoaded(const QImage &image)
{
    m_progressLayer->hide();
    m_imageView->setImage(image);
    m_maximumZoomScale = browser_style::kMaximumZoom;
    m_itemDidLoad = true;
    resizeSubviewSize();
    if (!Animation::isEnabled())
        return;
    auto *fade = new QGraphicsOpacityEffect(m_imageView);
    fade->setOpacity(0);
    m_imageView->setGraphicsEffect(fade);
    QPointer<ImageView> view(m_imageView);
    // The effect is taken off once the fade ends, but only if it is still the view's own; setItem
    // or a later load may have replaced it by then.
    Animation::animate(fade, "opacity", 1.0, kLoadedPictureFadeSeconds, Animation::Curve::Linear, [view, fade](bool) {
        if (view && view->graphicsEffect() == fade)
            view->setGraphicsEffect(nullptr);
    });
}

// Computes the height at the page's width and goes back to zoom 1. On a page of 400 by 800, a
// picture of 1000 by 3000 becomes 400 by 1200 and scrolls, while one of 1000 by 500 becomes 400 by
// 200 and applyZoom centres it 300 from the top.
void PhotoGroupCell::resizeSubviewSize()
{
    const double W = width();
    const double H = height();
    const QSizeF image = pictureLogicalSize(m_imageView->image());
    const double w = image.width();
    const double h = image.height();
    double containerHeight = 0;
    if (w > 0 && h > 0 && W > 0 && H > 0 && h / w > H / W) {
        containerHeight = std::floor(h / (w / W));
    } else {
        double fitted = w > 0 ? h / w * W : std::nan("");
        if (std::isnan(fitted) || fitted < 1)
            fitted = H;
        containerHeight = std::floor(fitted);
    }
    // A picture a point taller than the page would only wobble; it gets the page's height.
    if (containerHeight > H && containerHeight - H <= 1)
        containerHeight = H;
    m_fittedSize = QSizeF(W, containerHeight);
    m_zoomScale = 1;
    applyZoom();
    // The new content may be shorter than the old, so the offset is brought back into its range.
    const QPointF max = maximumContentOffset();
    const QPointF offset = contentOffset();
    setContentOffset(QPointF(std::clamp(offset.x(), 0.0, std::max(0.0, max.x())),
                             std::clamp(offset.y(), 0.0, std::max(0.0, max.y()))));
    setAlwaysBounceVertical(containerHeight > H);
}

QRectF PhotoGroupCell::containerFrame() const
{
    return frameInContent(m_imageContainerView);
}

void PhotoGroupCell::setContainerFrame(const QRectF &frame)
{
    setFrameInContent(m_imageContainerView, frame);
    m_imageView->setGeometry(QRect(QPoint(), frame.size().toSize()));
}

// The container, as the parent widget, clips the image view, so an image size larger than the
// frame shows just its top left part. Neither overload changes the fitted size or the zoom; the
// next applyZoom puts the container back in its regular place.
void PhotoGroupCell::setContainerFrame(const QRectF &frame, const QSizeF &imageSize)
{
    setFrameInContent(m_imageContainerView, frame);
    m_imageView->setGeometry(QRect(QPoint(), imageSize.toSize()));
}

// Lays out content and container for the current zoom; without a fitted size there is nothing to
// lay out. On a page of 400 by 800, a fitted size of 400 by 200 at zoom 3 gives 1200 by 600: the
// content is 1200 by 800 and the container sits at (0, 100).
void PhotoGroupCell::applyZoom()
{
    if (m_fittedSize.isEmpty())
        return;
    const QSizeF zoomed = m_fittedSize * m_zoomScale;
    const QSizeF content(std::max(zoomed.width(), double(width())), std::max(zoomed.height(), double(height())));
    setContentSize(content);
    const QPointF max = maximumContentOffset();
    const QPointF offset = contentOffset();
    // Zooming out shrinks the content, so an offset beyond its new end is pulled back before the
    // container is placed.
    if (offset.x() > max.x() || offset.y() > max.y())
        setContentOffset(QPointF(std::min(offset.x(), std::max(0.0, max.x())), std::min(offset.y(), std::max(0.0, max.y()))));
    // Centred while smaller than the page.
    setContainerFrame(QRectF(QPointF((content.width() - zoomed.width()) / 2, (content.height() - zoomed.height()) / 2),
                             zoomed));
}

void PhotoGroupCell::setZoomScale(double scale, bool animated)
{
    // The inner max keeps the range valid when the limit is below 1; the zoom itself doesn't go
    // under 1, so the pinch handler can divide by it.
    const double target = std::clamp(scale, 1.0, std::max(1.0, m_maximumZoomScale));
    if (!animated || target == m_zoomScale) {
        m_zoomScale = target;
        applyZoom();
        return;
    }
    const double from = m_zoomScale;
    Animation::animateSteps(this, 0.3, Animation::Curve::EaseInOut, [this, from, target](double t) {
        m_zoomScale = from + (target - from) * t;
        applyZoom();
    });
}

// Finds the end state by laying it out for real, then goes back and animates towards it. With a
// page of 400 by 800, a fitted size of 400 by 200 and zoom 3, the centre (300, 100) lands at (900,
// 400) in the content, so the wanted offset is (700, 0).
void PhotoGroupCell::zoomToRect(const QRectF &rect, bool animated)
{
    if (rect.isEmpty() || m_fittedSize.isEmpty())
        return;
    const double from = m_zoomScale;
    // Read before the trial layout, since applyZoom may change the offset.
    const QPointF fromOffset = contentOffset();
    const double target = std::clamp(std::min(width() / rect.width(), height() / rect.height()), 1.0,
                                      std::max(1.0, m_maximumZoomScale));
    // Where the rectangle's centre lands at the target zoom, kept inside the content.
    m_zoomScale = target;
    applyZoom();
    const QPointF wanted = containerFrame().topLeft() + rect.center() * target - QPointF(width() / 2.0, height() / 2.0);
    const QPointF max = maximumContentOffset();
    const QPointF toOffset(std::clamp(wanted.x(), 0.0, std::max(0.0, max.x())),
                           std::clamp(wanted.y(), 0.0, std::max(0.0, max.y())));
    if (!animated || !Animation::isEnabled()) {
        setContentOffset(toOffset);
        return;
    }
    m_zoomScale = from;
    applyZoom();
    setContentOffset(fromOffset);
    Animation::animateSteps(this, 0.3, Animation::Curve::EaseInOut, [this, from, target, fromOffset, toOffset](double t) {
        m_zoomScale = from + (target - from) * t;
        // Zoom first, then offset: applyZoom limits the offset to the content of this step.
        applyZoom();
        setContentOffset(fromOffset + (toOffset - fromOffset) * t);
    });
}

void PhotoGroupCell::centreProgress()
{
    m_progressLayer->move((width() - m_progressLayer->width()) / 2, (height() - m_progressLayer->height()) / 2);
}

void PhotoGroupCell::resizeEvent(QResizeEvent *event)
{
    platform::ScrollView::resizeEvent(event);
    centreProgress();
    // The zoom is kept; the container is placed again within the new page size.
    applyZoom();
}
