/*
 * Shows a content view over a dimmed, blurred or clear backdrop and moves both with one spring
 * animation at a time. Showing sets a start state in prepareShowAnimation, reads it back and
 * blends towards the shown state; hiding blends away from whatever is on screen and ends in
 * finishHide, which removes the popup and runs the waiting completion blocks. Alpha, scale and
 * centre live in members, and applyContentLook turns the first two into an opacity effect or a
 * painted picture. With the Drop style a pan can drag the content and dismiss it.
 */
#include "Controls/Popups/QXPopupView.h"

#include "Base/Helpers/Interpolation.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Popups/SpringAnimation.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// One box pass along rows (or columns) of a premultiplied ARGB picture, edges extended.
void boxPass(QImage &image, int radius, bool horizontal)
{
    const int w = image.width(), h = image.height();
    // Treats both directions alike: a line is a row or a column, and each is filtered on its own.
    const int lines = horizontal ? h : w, length = horizontal ? w : h;
    const int size = 2 * radius + 1;
    std::vector<quint32> line(size_t(length), 0);
    for (int l = 0; l < lines; ++l) {
        auto pixel = [&](int i) -> quint32 & {
            i = std::clamp(i, 0, length - 1);
            return horizontal ? reinterpret_cast<quint32 *>(image.scanLine(l))[i]
                              : reinterpret_cast<quint32 *>(image.scanLine(i))[l];
        };
        // The pass writes its result into the picture it reads from, so it works from a copy of
        // the line; otherwise the window would pick up pixels already blurred.
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = pixel(i);
        int sums[4] = {0, 0, 0, 0};
        auto add = [&](quint32 p, int sign) {
            for (int c = 0; c < 4; ++c)
                sums[c] += sign * int((p >> (8 * c)) & 0xff);
        };
        // Fills the window for pixel 0. Positions before the start repeat the first pixel, so with
        // radius 4 it counts five times, beside pixels 1 to 4.
        for (int i = -radius; i <= radius; ++i)
            add(line[size_t(std::clamp(i, 0, length - 1))], 1);
        for (int i = 0; i < length; ++i) {
            quint32 out = 0;
            // Each sum covers exactly size bytes, so the quotient stays within 0 to 255. A
            // premultiplied colour is at most its alpha in each pixel, and so it is in the
            // averages.
            for (int c = 0; c < 4; ++c)
                out |= quint32(sums[c] / size) << (8 * c);
            pixel(i) = out;
            // Slides the window one pixel on by dropping its left end and adding the next on the
            // right, so the cost per pixel does not grow with the radius.
            add(line[size_t(std::clamp(i - radius, 0, length - 1))], -1);
            add(line[size_t(std::clamp(i + radius + 1, 0, length - 1))], 1);
        }
    }
}

// The light blur of the blurred backdrop: saturation down to 0.8, a blur of radius 5 (three box
// passes, which come close to a Gaussian) and a dark tint at 0.4 over it.
QImage lightBlur(const QImage &source)
{
    if (source.isNull())
        return {};
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    constexpr double saturation = 0.8;
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Moves each channel a fifth of the way to the pixel's luminance. Opaque pure red has
            // a luminance of about 54 and becomes 215, 11, 11. The upper limit is alpha, because a
            // premultiplied colour must not exceed it.
            const QRgb p = row[x];
            const double lum = 0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p);
            auto channel = [&](int c) {
                return std::clamp(int(std::lround(lum + saturation * (c - lum))), 0, qAlpha(p));
            };
            row[x] = qRgba(channel(qRed(p)), channel(qGreen(p)), channel(qBlue(p)), qAlpha(p));
        }
    }
    // A blur radius r becomes a box of about r × 3√(2π)/4, 9 points for 5.
    const int box = int(std::floor(5 * 3 * std::sqrt(2 * M_PI) / 4 + 0.5));
    // Half of 9 rounds down to 4, and boxPass makes its window 2 × 4 + 1 = 9 again.
    const int radius = box / 2;
    for (int pass = 0; pass < 3; ++pass) {
        // A pass along rows and then one along columns averages a square, at far less cost than
        // reading the whole square for each pixel.
        boxPass(image, radius, true);
        boxPass(image, radius, false);
    }
    QPainter painter(&image);
    painter.fillRect(image.rect(), Palette::color(PaletteRole::DimmingPopup));
    return image;
}

// Null when there is no key window, no root controller, or its view is not loaded yet; callers
// must test for it.
QWidget *rootView()
{
    platform::Window *window = platform::Window::keyWindow();
    platform::ViewController *root = window ? window->rootViewController() : nullptr;
    return root && root->isViewLoaded() ? root->view() : nullptr;
}

} // namespace

QXPopupBackdrop::QXPopupBackdrop(QWidget *parent)
    : QWidget(parent)
{
}

void QXPopupBackdrop::setAlpha(double alpha)
{
    // Limits the value here so that callers may pass results that run past either end, as a
    // springing animation or a long drag can.
    m_alpha = std::clamp(alpha, 0.0, 1.0);
    update();
}

void QXPopupBackdrop::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void QXPopupBackdrop::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void QXPopupBackdrop::paintEvent(QPaintEvent *)
{
    if (m_alpha <= 0)
        return;
    QPainter painter(this);
    painter.setOpacity(m_alpha);
    if (m_color.alpha() > 0)
        painter.fillRect(rect(), m_color);
    // Stretched to the widget, so a picture grabbed at a higher pixel density, or before a resize,
    // still covers the backdrop exactly.
    if (!m_image.isNull())
        painter.drawImage(QRectF(rect()), m_image);
}

void QXPopupBackdrop::mousePressEvent(QMouseEvent *event)
{
    // The backdrop takes the touches meant for what lies under it.
    event->accept();
}

// Draws the content's picture scaled about its centre while it zooms; the content itself is
// see-through meanwhile, since widgets cannot be scaled.
class QXPopupView::ZoomLayer : public QWidget
{
public:
    explicit ZoomLayer(QXPopupView *popup)
        : QWidget(popup)
        , m_popup(popup)
    {
        // Lets touches through to the views around it, as this widget only paints.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    void setPicture(const QPixmap &picture) { m_picture = picture; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // A scale of zero leaves nothing to draw and gives the painter a transform that cannot be
        // inverted.
        if (m_picture.isNull() || m_popup->contentScale() <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(std::clamp(m_popup->contentAlpha(), 0.0, 1.0));
        // With the origin moved to the content's centre, scaling keeps that point fixed. The
        // picture is then drawn around the origin in logical size: 400 by 200 pixels at a ratio of
        // 2 run from -100, -50 with size 200 by 100.
        painter.translate(m_popup->contentCenter());
        painter.scale(m_popup->contentScale(), m_popup->contentScale());
        const QSizeF size = QSizeF(m_picture.size()) / m_picture.devicePixelRatio();
        painter.drawPixmap(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), m_picture,
                           QRectF(m_picture.rect()));
    }

private:
    QXPopupView *m_popup;
    QPixmap m_picture;
};

QXPopupView::QXPopupView(QWidget *parent)
    : QWidget(parent)
{
    // The size comes first, since initViews gives the backdrop and the zoom layer the popup's
    // rectangle. The resize event itself waits until the popup is shown, when both children exist.
    if (parent)
        resize(parent->size());
    initViews();
    setup();
}

QXPopupView::~QXPopupView()
{
    // The steps of a running animation capture this, so it must be stopped before the object goes.
    if (m_running)
        m_running->interrupt();
}

void QXPopupView::initViews()
{
    m_backgroundView = new QXPopupBackdrop(this);
    m_backgroundView->setGeometry(rect());
    m_backgroundView->setAlpha(0);
    m_backgroundView->lower();
    m_zoomLayer = new ZoomLayer(this);
    m_zoomLayer->setGeometry(rect());
}

void QXPopupView::setup()
{
    // Runs from the constructor and again on every change of type, and puts the dimming back to
    // 0.5 each time. Another m_backgroundAlpha therefore has to be set after the type. The tap
    // recogniser is kept out of the repeats by m_tapAttached.
    m_backgroundAlpha = 0.5f;
    if (m_backgroundType == Dimmed) {
        m_backgroundView->setImage({});
        m_backgroundView->setColor(Qt::black);
    } else if (m_backgroundType == Blurred) {
        // The screen as it is now, not as it will be when the popup shows.
        platform::Window *window = platform::Window::keyWindow();
        m_backgroundView->setColor(Qt::transparent);
        m_backgroundView->setImage(window ? lightBlur(window->grab(window->rect()).toImage()) : QImage());
    } else {
        m_backgroundView->setImage({});
        m_backgroundView->setColor(Qt::transparent);
    }
    // One tap recogniser: in this toolkit only the first of several would hear the tap anyway.
    if (!m_tapAttached) {
        m_tapAttached = true;
        auto *tap = new platform::TapGestureRecognizer(m_backgroundView);
        tap->setAction([this](platform::GestureRecognizer &recognizer) {
            if (recognizer.state() == platform::GestureRecognizer::State::Recognized)
                handleTap();
        });
    }
}

void QXPopupView::setContentView(QWidget *contentView)
{
    // Only the popup's own opacity effect is taken off the old view; an effect set by the caller
    // stays. The new view is not reparented or shown here, that happens in showWithInView, but its
    // present centre is taken over as the starting point for later moves.
    if (m_contentView == contentView)
        return;
    if (m_contentView && m_opacityEffect && m_contentView->graphicsEffect() == m_opacityEffect)
        m_contentView->setGraphicsEffect(nullptr);
    m_contentView = contentView;
    if (contentView)
        m_contentCenter = QRectF(contentView->geometry()).center();
}

void QXPopupView::setBackgroundType(unsigned type)
{
    m_backgroundType = type;
    setup();
}

float QXPopupView::targetAlpha() const
{
    // Only the dimmed backdrop uses m_backgroundAlpha. The blurred picture has its tint painted in
    // already and is shown at full strength.
    return m_backgroundType == Dimmed ? m_backgroundAlpha : 1.0f;
}

void QXPopupView::setContentAlpha(double alpha)
{
    m_contentAlpha = std::clamp(alpha, 0.0, 1.0);
    applyContentLook();
}

void QXPopupView::setContentScale(double scale)
{
    m_contentScale = scale;
    applyContentLook();
}

void QXPopupView::setContentCenter(const QPointF &center)
{
    // The exact centre is kept here because widgets sit on whole pixels. Small drag steps add up
    // in this member, where they could be lost if read back from the geometry.
    m_contentCenter = center;
    if (m_contentView)
        ViewGeometry::setCenter(m_contentView, center);
    if (m_zoomLayer->isVisible())
        m_zoomLayer->update();
}

// Alpha through an opacity effect (not over an effect of the caller's own); scale through
// the zoom layer.
void QXPopupView::applyContentLook()
{
    if (!m_contentView)
        return;
    const bool zoomed = std::abs(m_contentScale - 1) > 1e-9;
    // While zoomed, the content is made fully transparent and the layer paints with the real alpha
    // instead. At alpha 0.5 and scale 1 the effect gets 0.5 and the layer is hidden; at scale 0.3
    // the effect gets 0 and the layer draws at 0.5.
    const double shown = zoomed ? 0.0 : m_contentAlpha;
    QGraphicsEffect *effect = m_contentView->graphicsEffect();
    if (shown >= 1) {
        // At full strength the effect is removed, so the content draws directly. Qt deletes it in
        // this call, and the null test further down relies on m_opacityEffect reading null
        // afterwards.
        if (effect && effect == m_opacityEffect)
            m_contentView->setGraphicsEffect(nullptr);
    } else if (!effect || effect == m_opacityEffect) {
        if (!m_opacityEffect) {
            m_opacityEffect = new QGraphicsOpacityEffect(m_contentView);
            m_contentView->setGraphicsEffect(m_opacityEffect);
        }
        m_opacityEffect->setOpacity(shown);
    }
    m_zoomLayer->setVisible(zoomed);
    if (zoomed)
        m_zoomLayer->update();
}

// Without a key window nothing is shown, as showWithInView returns on a null container.
void QXPopupView::showWithAnimated(bool animated, unsigned animationType)
{
    showWithInView(platform::Window::keyWindow(), animated, animationType);
}

void QXPopupView::showWithInView(QWidget *container, bool animated, unsigned animationType)
{
    if (!container)
        return;
    m_animationType = animationType;
    // Stops a show or hide still under way, so that it does not go on moving the content. Blocks
    // still waiting in m_hideBlocks are kept and run at the next finishHide.
    if (m_running)
        m_running->interrupt();
    m_hiding = false;
    // Clears away other popups that sit directly under the root view, unless they are locked
    // against it. This one is passed along so that it does not remove itself.
    removeUnlocked(this);
    if (m_contentView) {
        if (m_contentView->parentWidget() != this)
            m_contentView->setParent(this);
        // Qt hides a widget when its parent changes, so the content is shown again, then raised
        // above the backdrop and the zoom layer.
        m_contentView->show();
        m_contentView->raise();
    }
    if (parentWidget() != container) {
        // The event filter follows the popup: it leaves the old container before the new one gets
        // it, so only the present container's resizes are followed.
        if (parentWidget())
            parentWidget()->removeEventFilter(this);
        setParent(container);
        container->installEventFilter(this);
    }
    // The container's bounds: every caller passes the key window or a full-size screen view.
    setGeometry(container->rect());
    raise();
    show();
    // Must run before the from values are read below, because it sets the start of the animation.
    // It also runs without animation, so the Drop style can be dragged in that case too.
    prepareShowAnimation();
    if (!animated) {
        m_backgroundView->setAlpha(targetAlpha());
        m_contentAlpha = 1;
        m_contentScale = 1;
        setContentCenter(popupCenter());
        applyContentLook();
        return;
    }
    // Copied once and captured by value: each step blends from the same start, so p alone decides
    // the look. With a target of 0.5, p = 0.5 puts a backdrop that began at 0 at 0.25.
    const double fromBackdrop = m_backgroundView->alpha();
    const double fromAlpha = m_contentAlpha, fromScale = m_contentScale;
    const QPointF fromCenter = m_contentCenter;
    const double target = targetAlpha();
    switch (m_animationType) {
    case Fade:
        animate(0.8, 0.8, [=, this](double p) {
            m_backgroundView->setAlpha(Interpolation::lerp(fromBackdrop, target, p));
            setContentAlpha(Interpolation::lerp(fromAlpha, 1, p));
        });
        break;
    case Zoom:
        animate(0.75, 0.6, [=, this](double p) {
            m_backgroundView->setAlpha(Interpolation::lerp(fromBackdrop, target, p));
            // Written to the member directly, so that setContentScale applies alpha and scale
            // together in one go. The scale is held at zero or above, since a negative one would
            // mirror the picture.
            m_contentAlpha = std::clamp(Interpolation::lerp(fromAlpha, 1, p), 0.0, 1.0);
            setContentScale(std::max(0.0, Interpolation::lerp(fromScale, 1, p)));
        });
        break;
    case Drop:
        animate(0.7, 0.8, [=, this](double p) {
            m_backgroundView->setAlpha(Interpolation::lerp(fromBackdrop, target, p));
            // popupCenter() is asked again in every step, so the content still lands in the middle
            // if the container is resized on the way.
            setContentCenter(Interpolation::lerp(fromCenter, popupCenter(), p));
        });
        break;
    default:
        break;
    }
}

void QXPopupView::prepareShowAnimation()
{
    switch (m_animationType) {
    case Fade:
        m_backgroundView->setAlpha(0);
        setContentCenter(popupCenter());
        setContentAlpha(0);
        break;
    case Zoom:
        m_backgroundView->setAlpha(0);
        setContentCenter(popupCenter());
        // The content has to be opaque and unscaled while its picture is taken; left over from an
        // earlier zoom, it could be transparent and give an empty picture.
        m_contentAlpha = 1;
        m_contentScale = 1;
        applyContentLook();
        if (m_contentView) {
            // Pending layout work is done now, because the picture is taken before the event loop
            // gets a chance to do it.
            if (QLayout *layout = m_contentView->layout())
                layout->activate();
            m_zoomLayer->setPicture(m_contentView->grab());
        }
        // Only stored here; setContentScale on the next line applies both values.
        m_contentAlpha = 0;
        setContentScale(0);
        break;
    case Drop:
        // The recogniser is attached while showing, so m_lockDrag has to be set before that to
        // prevent dragging.
        if (!m_lockDrag) {
            auto *pan = new platform::PanGestureRecognizer(this);
            pan->setAction([this](platform::GestureRecognizer &recognizer) { this->pan(recognizer); });
        }
        m_backgroundView->setAlpha(0);
        // Starts just above the top edge: content 200 high gets its centre at -100, which puts its
        // lower edge at 0.
        setContentCenter(QPointF(popupCenter().x(), m_contentView ? -m_contentView->height() / 2.0 : 0));
        break;
    default:
        break;
    }
}

void QXPopupView::hideWithAnimated(bool animated, std::function<void(bool)> completionBlock)
{
    // A second call during a hide does not start another one. Its block joins the queue, and a
    // call without animation ends the hide at once.
    if (m_hiding) {
        if (completionBlock)
            m_hideBlocks.append(std::move(completionBlock));
        if (!animated)
            finishHide();
        return;
    }
    // An animated hide with an unknown type returns here: the popup stays, and the block is
    // neither stored nor called. Without animation such a popup is still removed.
    const bool known = m_animationType == Fade || m_animationType == Zoom || m_animationType == Drop;
    if (animated && !known)
        return;
    m_hiding = true;
    if (completionBlock)
        m_hideBlocks.append(std::move(completionBlock));
    const double contentHeight = m_contentView ? m_contentView->height() : 0;
    // The centre that puts the content just below the popup: with a height of 600 and content 200
    // high, y is 700 and the upper edge lies at 600.
    const QPointF below(m_contentCenter.x(), height() + contentHeight / 2);
    if (!animated) {
        switch (m_animationType) {
        case Fade:
        case Zoom:
            m_backgroundView->setAlpha(0);
            m_contentAlpha = 0;
            setContentCenter(popupCenter());
            setContentScale(m_animationType == Zoom ? 0 : m_contentScale);
            break;
        case Drop:
            m_backgroundView->setAlpha(0);
            setContentCenter(below);
            break;
        default:
            break;
        }
        finishHide();
        return;
    }
    const double fromBackdrop = m_backgroundView->alpha();
    const double fromAlpha = m_contentAlpha, fromScale = m_contentScale;
    const QPointF fromCenter = m_contentCenter;
    // The popup is removed only when the animation ran to its end.
    auto done = [this](bool finished) {
        if (finished)
            finishHide();
    };
    switch (m_animationType) {
    case Fade:
        animate(0.8, 0.7, [=, this](double p) {
            m_backgroundView->setAlpha(Interpolation::lerp(fromBackdrop, 0, p));
            setContentAlpha(Interpolation::lerp(fromAlpha, 0, p));
        }, done);
        break;
    case Zoom:
        // At full size the content may have changed since the last picture, so a new one is taken
        // at alpha 1 and the old alpha is put back. In the middle of a zoom the content is
        // transparent, so the existing picture is used on.
        if (m_contentView && std::abs(m_contentScale - 1) < 1e-9) {
            m_contentAlpha = 1;
            applyContentLook();
            m_zoomLayer->setPicture(m_contentView->grab());
            m_contentAlpha = fromAlpha;
        }
        animate(1.0, 1.0, [=, this](double p) {
            m_backgroundView->setAlpha(Interpolation::lerp(fromBackdrop, 0, p));
            m_contentAlpha = std::clamp(Interpolation::lerp(fromAlpha, 0, p), 0.0, 1.0);
            // Ends a little above zero, so the scale stays one that ZoomLayer can paint with.
            setContentScale(std::max(0.0001, Interpolation::lerp(fromScale, 0.0001, p)));
        }, done);
        break;
    case Drop:
        animate(1.0, 1.0, [=, this](double p) {
            m_backgroundView->setAlpha(Interpolation::lerp(fromBackdrop, 0, p));
            setContentCenter(Interpolation::lerp(fromCenter, below, p));
        }, done);
        break;
    default:
        break;
    }
}

void QXPopupView::finishHide()
{
    if (m_running)
        m_running->interrupt();
    if (m_contentView)
        m_contentView->hide();
    m_backgroundView->hide();
    removeAtOnce();
    // The queue is emptied before the blocks run, so a block that calls hideWithAnimated does not
    // change the list being walked. They run after the popup has left its parent; it still exists
    // then, since removeAtOnce only schedules the deletion.
    const auto blocks = std::exchange(m_hideBlocks, {});
    for (const auto &block : blocks)
        block(true);
}

// Removes the popup without running any hide blocks. The filter comes off while parentWidget()
// still names the container. Deletion is deferred because the call can come from the popup's own
// animation or gesture callback.
void QXPopupView::removeAtOnce()
{
    if (m_running)
        m_running->interrupt();
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    hide();
    setParent(nullptr);
    deleteLater();
}

void QXPopupView::reset()
{
    // Nothing is exempted by null, so each unlocked popup directly under the root view goes;
    // popups under another container are not touched.
    removeUnlocked(nullptr);
}

void QXPopupView::removeUnlocked(const QXPopupView *keep)
{
    QWidget *root = rootView();
    if (!root)
        return;
    // findChildren returns a list of its own, so popups can leave the root view while the loop
    // runs.
    for (auto *popup : root->findChildren<QXPopupView *>(Qt::FindDirectChildrenOnly))
        if (popup != keep && !popup->lockAutoDismiss())
            popup->removeAtOnce();
}

void QXPopupView::animate(double damping, double velocity, std::function<void(double)> step,
                          std::function<void(bool)> completion)
{
    // One animation at a time: two running together would write the same alpha, scale and centre
    // in turn.
    if (m_running)
        m_running->interrupt();
    m_running = SpringAnimation::run(this, kDuration, damping, velocity, std::move(step), std::move(completion));
}

void QXPopupView::handleTap()
{
    if (m_lockTap)
        return;
    hideWithAnimated(true, [](bool) {});
}

void QXPopupView::pan(platform::GestureRecognizer &recognizer)
{
    // The cast holds because this handler is connected only to the PanGestureRecognizer made in
    // prepareShowAnimation.
    auto &panner = static_cast<platform::PanGestureRecognizer &>(recognizer);
    // Once a hide has begun, its animation controls the centre, so the rest of the drag is
    // ignored.
    if (m_hiding)
        return;
    using State = platform::GestureRecognizer::State;
    switch (recognizer.state()) {
    case State::Began:
        // A touch catches the content where it is, even while it is still dropping in or springing
        // back.
        if (m_running)
            m_running->interrupt();
        m_curPos = recognizer.locationInView(this);
        break;
    case State::Changed: {
        const QPointF location = recognizer.locationInView(this);
        // The distance since the last event, not since the start. Downwards it is followed in
        // full; upwards a move of 50 becomes 5, and one of 400 would be 40 and is cut to 30.
        float dy = float(location.y() - m_curPos.y());
        m_curPos = location;
        // Upwards the content only gives a little, and at most 30 points a move.
        if (dy < 0)
            dy = std::max(dy * 0.1f, -30.0f);
        setContentCenter(m_contentCenter + QPointF(0, dy));
        // The whole distance of the drag: past half the popup's height the hide starts without
        // waiting for the finger to lift.
        const float offset = float(panner.translationInView(this).y());
        if (offset > height() / 2.0)
            hideWithAnimated(true);
        updateBackgroundByOffsetY(offset);
        break;
    }
    case State::Ended:
    case State::Cancelled:
        // A quick downward flick closes even after a short way. A cancelled gesture is judged in
        // the same manner, so the content does not stay where it was dropped.
        if (panner.velocityInView(this).y() > kFlickSpeed || panner.translationInView(this).y() > height() / 2.0)
            hideWithAnimated(true);
        else
            panBackAnimation();
        break;
    default:
        break;
    }
}

void QXPopupView::updateBackgroundByOffsetY(float offsetY)
{
    // Upward drags leave the backdrop alone. Downwards it fades with the distance: at a height of
    // 600 and a target of 0.5, an offset of 150 gives 0.5 - 0.5 × 0.8 = 0.1. Further down the
    // result turns negative, and setAlpha stops it at 0.
    if (offsetY <= 0)
        return;
    const float target = targetAlpha();
    const float alpha = std::min(target + (offsetY / (float(height()) * -0.5f)) * 0.8f, target);
    m_backgroundView->setAlpha(alpha);
}

// Springs back from the present position and dimming, not from the start state of a show, so there
// is no jump when the finger lifts.
void QXPopupView::panBackAnimation()
{
    const double fromBackdrop = m_backgroundView->alpha();
    const QPointF fromCenter = m_contentCenter;
    const double target = targetAlpha();
    animate(0.7, 0.8, [=, this](double p) {
        m_backgroundView->setAlpha(Interpolation::lerp(fromBackdrop, target, p));
        setContentCenter(Interpolation::lerp(fromCenter, popupCenter(), p));
    });
}

void QXPopupView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_backgroundView->setGeometry(rect());
    m_zoomLayer->setGeometry(rect());
}

void QXPopupView::mousePressEvent(QMouseEvent *event)
{
    // Accepted here so that Qt does not hand the press on to the container behind the popup.
    event->accept();
}

bool QXPopupView::eventFilter(QObject *watched, QEvent *event)
{
    // Keeps the popup as large as its container. The event is passed on to the base and not
    // swallowed, so the container still handles its own resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
