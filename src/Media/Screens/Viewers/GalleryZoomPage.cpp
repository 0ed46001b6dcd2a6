/*
 * Shows one photo in a page and turns taps, pinches, drags and swipes into changes of three shared
 * values: the zoom limits, the scale (page units per photo pixel) and the offset of the photo's
 * top left. The zooming methods set the scale first, derive the offset from it, clamp that offset
 * and ask for a repaint. imageRect turns scale and offset into the rectangle that is painted and
 * that touches are measured against. Without a photo the gestures do nothing, apart from the
 * single tap, which is still told.
 */
#include "Media/Screens/Viewers/GalleryZoomPage.h"

#include "Controls/Style/KitFonts.h"
#include "Platform/UI/GestureRecognizer.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <limits>

using platform::GestureRecognizer;

namespace {
// A zoom this close to the fit counts as fitted.
constexpr double kGalleryFitEpsilon = std::numeric_limits<float>::epsilon();
} // namespace

GalleryZoomPage::GalleryZoomPage(QWidget *parent)
    : QWidget(parent)
{
    installGestures();
}

void GalleryZoomPage::installGestures()
{
    // A single tap is told only once it cannot be the first of a double tap.
    new platform::SingleOrDoubleTap(
        this,
        [this] {
            if (singleTapped)
                singleTapped();
        },
        [this](GestureRecognizer &tap) { doubleTapAt(tap.locationInView(this)); });

    m_pinch = new platform::PinchGestureRecognizer(this);
    m_pinch->setAction([this](GestureRecognizer &gesture) {
        if (m_image.isNull())
            return;
        const QPointF at = gesture.locationInView(this);
        if (gesture.state() == GestureRecognizer::State::Began) {
            // Both are taken before zoomKeeping changes m_scale, because imagePointAt divides by
            // the current scale. Later changes multiply the start scale: 0.5 at the start and a
            // pinch of 1.6 ask for 0.8.
            m_pinchStartScale = m_scale;
            m_pinchAnchor = imagePointAt(at);
        }
        if (gesture.state() == GestureRecognizer::State::Began || gesture.state() == GestureRecognizer::State::Changed)
            zoomKeeping(m_pinchStartScale * m_pinch->scale(), m_pinchAnchor, at);
    });

    // A zoomed photo pans; a fitted one swipes to the neighbouring page.
    auto *pan = new platform::PanGestureRecognizer(this);
    // The pan begins only above the fit and the swipes below only at it, so one drag cannot both
    // scroll the photo and change the page.
    pan->setShouldBegin([this](GestureRecognizer &) { return isZoomedIn(); });
    pan->setAction([this, pan](GestureRecognizer &gesture) {
        if (gesture.state() == GestureRecognizer::State::Began)
            m_panStartOffset = m_offset;
        if (gesture.state() != GestureRecognizer::State::Began && gesture.state() != GestureRecognizer::State::Changed)
            return;
        // The offset grows as the photo moves left or up, hence the minus: from 80, a drag of 30
        // to the right gives 50.
        m_offset = m_panStartOffset - pan->translationInView(this);
        clampOffset();
        update();
    });
    using Direction = platform::SwipeGestureRecognizer::Direction;
    for (const auto &[direction, step] : {std::pair{Direction::Left, 1}, std::pair{Direction::Right, -1}}) {
        auto *swipe = new platform::SwipeGestureRecognizer(this);
        swipe->setDirection(direction);
        swipe->setShouldBegin([this](GestureRecognizer &) { return !m_image.isNull() && !isZoomedIn(); });
        // The copy "step = step" is needed because C++17 does not let a lambda capture a
        // structured binding by its name.
        swipe->setAction([this, step = step](GestureRecognizer &gesture) {
            if (gesture.state() == GestureRecognizer::State::Recognized && swiped)
                swiped(step);
        });
    }
}

bool GalleryZoomPage::isZoomedIn() const
{
    return !m_image.isNull() && m_scale > m_limits.minimum + kGalleryFitEpsilon;
}

QPointF GalleryZoomPage::imagePointAt(const QPointF &pagePoint) const
{
    return (pagePoint - imageRect().topLeft()) / m_scale;
}

void GalleryZoomPage::zoomKeeping(double scale, const QPointF &imagePoint, const QPointF &pagePoint)
{
    if (m_image.isNull())
        return;
    m_scale = std::clamp(scale, m_limits.minimum, m_limits.maximum);
    // An image point is drawn at imagePoint * scale - offset, solved here for the offset. Image
    // point 300 at scale 2 under page point 100 needs 500, since 600 - 500 = 100.
    m_offset = imagePoint * m_scale - pagePoint;
    clampOffset();
    update();
}

void GalleryZoomPage::displayImage(const QImage &image)
{
    if (image.isNull())
        return;
    m_image = image;
    // The limits depend on the page size as well as the photo's, so resizeEvent works them out
    // again. The percentage label is left as it is; hideProgress or prepareForReuse takes it away.
    m_limits = zoom_logic::galleryLimits(size(), image.size());
    m_scale = m_limits.minimum;
    m_offset = {};
    update();
}

void GalleryZoomPage::prepareForReuse()
{
    m_image = QImage();
    m_limits = {};
    m_scale = 1;
    m_offset = {};
    hideProgress();
    update();
}

void GalleryZoomPage::zoomTo(double scale, const QPointF &around)
{
    if (m_image.isNull())
        return;
    m_scale = std::clamp(scale, m_limits.minimum, m_limits.maximum);
    // Puts the point at half the page: point 600 at scale 1 in a page 400 wide gives offset 400,
    // so 400 to 800 is in view.
    m_offset = around * m_scale - QPointF(width() / 2.0, height() / 2.0);
    clampOffset();
    update();
}

void GalleryZoomPage::doubleTapAt(const QPointF &pagePoint)
{
    if (m_image.isNull())
        return;
    const QRectF shown = imageRect();
    // Beside the photo the nearest point of its edge is the centre of the zoom.
    const QPointF inImage = (pagePoint - shown.topLeft()) / m_scale;
    // A tap 30 to the left of a photo shown at scale 1 gives x = -30, which becomes 0.
    const QPointF around(std::clamp(inImage.x(), 0.0, double(m_image.width())),
                         std::clamp(inImage.y(), 0.0, double(m_image.height())));
    zoomTo(zoom_logic::galleryDoubleTapTarget(m_limits, m_scale), around);
    if (doubleTapped)
        doubleTapped();
}

void GalleryZoomPage::showLoadProgress(float progress)
{
    // The label is made on first use and then kept; hideProgress only hides it.
    if (!m_progress) {
        m_progress = new QLabel(this);
        m_progress->setAlignment(Qt::AlignCenter);
        QFont font = m_progress->font();
        font.setPixelSize(KitStyle::fontSize(FontRole::Title));
        font.setBold(true);
        m_progress->setFont(font);
        QPalette palette = m_progress->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        m_progress->setPalette(palette);
    }
    m_progress->setText(QStringLiteral("%1%").arg(double(progress) * 100, 0, 'f', 1));
    placeProgress();
    m_progress->show();
    m_progress->raise();
}

void GalleryZoomPage::hideProgress()
{
    if (m_progress)
        m_progress->hide();
}

bool GalleryZoomPage::showsProgress() const
{
    // Asks isHidden rather than isVisible, so the answer does not depend on whether the page
    // itself is on screen.
    return m_progress && !m_progress->isHidden();
}

QString GalleryZoomPage::progressText() const
{
    return m_progress ? m_progress->text() : QString();
}

QRectF GalleryZoomPage::imageRect() const
{
    const QSizeF shown = QSizeF(m_image.size()) * m_scale;
    // Centred in an axis where it is smaller than the page, scrolled by the offset otherwise.
    const double x = shown.width() < width() ? (width() - shown.width()) / 2 : -m_offset.x();
    const double y = shown.height() < height() ? (height() - shown.height()) / 2 : -m_offset.y();
    return {QPointF(x, y), shown};
}

void GalleryZoomPage::clampOffset()
{
    const QSizeF shown = QSizeF(m_image.size()) * m_scale;
    // With a photo 500 wide in a page of 400 the offset may run from 0 to 100. Where the photo is
    // narrower, the upper bound is 0 and imageRect centres it.
    m_offset.setX(std::clamp(m_offset.x(), 0.0, std::max(0.0, shown.width() - width())));
    m_offset.setY(std::clamp(m_offset.y(), 0.0, std::max(0.0, shown.height() - height())));
}

void GalleryZoomPage::placeProgress()
{
    if (!m_progress)
        return;
    // The size must follow the text first, since the label is centred by its own middle.
    m_progress->adjustSize();
    m_progress->move(rect().center() - m_progress->rect().center());
}

void GalleryZoomPage::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(imageRect(), m_image);
}

void GalleryZoomPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_image.isNull()) {
        // A fitted photo fits again; a zoomed one keeps its scale and its middle point.
        const bool fitted = m_scale <= m_limits.minimum + 1e-9;
        const QPointF middle = (QPointF(event->oldSize().width(), event->oldSize().height()) / 2 + m_offset) / m_scale;
        // Replaced only after the fit test above, which needs the old minimum. The middle is also
        // taken from the old size and offset: half of 400 plus offset 100 at scale 0.5 is image
        // point 600. On the first resize the old size is empty and has no middle to keep, so the
        // photo is fitted.
        m_limits = zoom_logic::galleryLimits(size(), m_image.size());
        if (fitted || event->oldSize().isEmpty()) {
            m_scale = m_limits.minimum;
            m_offset = {};
        } else {
            zoomTo(m_scale, middle);
        }
    }
    placeProgress();
}

