/*
 * Scrolls by moving the child widgets against a content offset. Drags, the wheel, animations and
 * direct calls all end in setContentOffsetNow, which shifts the children, lets the subclass lay
 * out, restores the overlays and indicators and then tells the delegate and the signal. The exact
 * offset is m_offset, while m_applied is its whole-pixel form that the children's positions are
 * based on. A drag runs from touchShouldBegin through touchBegan and touchMoved to touchEnded,
 * which picks a resting place with settleTarget and animates there.
 */
#include "Platform/UI/ScrollView.h"

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/SystemColors.h"

#include <QChildEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace platform {

namespace {
constexpr double kScrollAnimation = 0.3;
constexpr double kDecelerationTime = 0.35; // how far a flick carries: velocity × this
constexpr double kFlickVelocity = 50;      // points per second below which a release just stops
// Paging only: above this horizontal speed a short drag still turns the page.
constexpr double kPageFlickVelocity = 200;
// Marks are dynamic properties on the child, so any widget can carry them; a child without one
// reads as false and counts as scrolling content.
constexpr char kFixedProperty[] = "pendari-fixed-in-scroll-view";
constexpr char kOverlayProperty[] = "pendari-overlay-in-scroll-view";

// A rounded bar that lets mouse events through to the content and stays hidden until
// updateIndicators places it.
class Indicator : public QWidget
{
public:
    explicit Indicator(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(platform::systemColor(platform::SystemColor::ScrollIndicator));
        // Half the shorter side gives fully round ends: 1.5 for a bar 3 wide.
        const double r = std::min(width(), height()) / 2.0;
        painter.drawRoundedRect(QRectF(rect()), r, r);
    }
};
} // namespace

ScrollView::ScrollView(QWidget *parent)
    : QWidget(parent)
{
    m_verticalIndicator = new Indicator(this);
    m_horizontalIndicator = new Indicator(this);
    // Unmarked, the indicators would be shifted with the content by applyOffset.
    setFixedChild(m_verticalIndicator, true);
    setFixedChild(m_horizontalIndicator, true);
    TouchDispatcher::instance().add(this);
}

ScrollView::~ScrollView()
{
    TouchDispatcher::instance().remove(this);
    // A view destroyed in mid-drag would otherwise leave the main run loop in tracking mode.
    if (m_tracking)
        RunLoop::main().setTracking(false);
}

void ScrollView::setFixedChild(QWidget *child, bool fixed)
{
    if (child)
        child->setProperty(kFixedProperty, fixed);
}

void ScrollView::addOverlay(QWidget *overlay, const QRectF &rect)
{
    if (!overlay)
        return;
    // Marked before setParent, because that call triggers childEvent, which checks the mark.
    overlay->setProperty(kOverlayProperty, true);
    setFixedChild(overlay, true);
    if (overlay->parentWidget() != this)
        overlay->setParent(this);
    overlay->setGeometry(rect.toRect());
    TouchDispatcher::setCoversParent(overlay, true);
    // setParent hides a widget, so it has to be shown again.
    overlay->show();
    overlay->raise();
}

bool ScrollView::isOverlay(const QWidget *child)
{
    return child && child->property(kOverlayProperty).toBool();
}

void ScrollView::raiseOverlays()
{
    for (QObject *object : children()) {
        auto *child = qobject_cast<QWidget *>(object);
        // isHidden, unlike a test for visibility, still lets an overlay be raised while the scroll
        // view itself is not on screen.
        if (child && isOverlay(child) && !child->isHidden())
            child->raise();
    }
}

void ScrollView::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    // A row or header added while an overlay shows goes under it.
    if (event->type() == QEvent::ChildAdded && event->child()->isWidgetType()
        && !isOverlay(static_cast<QWidget *>(event->child())))
        raiseOverlays();
}

void ScrollView::setContentSize(const QSizeF &size)
{
    m_contentSize = size;
    layoutContent();
    raiseOverlays();
}

// The offset is left alone. An inset changed in scrollViewDidEndDragging takes effect through the
// settleTarget call that follows in touchEnded.
void ScrollView::setContentInset(const QMarginsF &inset)
{
    m_inset = inset;
    layoutContent();
    raiseOverlays();
}

void ScrollView::setScrollIndicatorInsets(const QMarginsF &insets)
{
    m_indicatorInsets = insets;
}

QPointF ScrollView::minimumContentOffset() const
{
    return QPointF(-m_inset.left(), -m_inset.top());
}

QPointF ScrollView::maximumContentOffset() const
{
    const QPointF min = minimumContentOffset();
    // Never below the minimum, which std::clamp requires. Content 1000 high with a bottom inset of
    // 50 in a view of 600 gives 450; content 300 high gives -250, so the minimum is used and the
    // content rests at the top.
    return QPointF(std::max(min.x(), m_contentSize.width() + m_inset.right() - width()),
                   std::max(min.y(), m_contentSize.height() + m_inset.bottom() - height()));
}

QPointF ScrollView::clamped(const QPointF &offset) const
{
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    return QPointF(std::clamp(offset.x(), min.x(), max.x()), std::clamp(offset.y(), min.y(), max.y()));
}

bool ScrollView::canScrollVertically() const
{
    const bool taller = m_contentSize.height() + m_inset.top() + m_inset.bottom() > height();
    return taller || (m_bounces && m_alwaysBounceVertical);
}

bool ScrollView::canScrollHorizontally() const
{
    const bool wider = m_contentSize.width() + m_inset.left() + m_inset.right() > width();
    return wider || (m_bounces && m_alwaysBounceHorizontal);
}

// Takes offsets outside the limits as they are; callers that need them inside clamp first. The end
// callback belongs to the animated path only.
void ScrollView::setContentOffset(const QPointF &offset, bool animated)
{
    // A running animation would overwrite the new offset with its next step.
    Animation::stop(this, "contentOffset");
    if (animated) {
        Animation::animate(this, "contentOffset", offset, kScrollAnimation, Animation::Curve::EaseInOut,
                           [this](bool) {
                               if (m_delegate)
                                   m_delegate->scrollViewDidEndScrollingAnimation(this);
                           });
    } else {
        setContentOffsetNow(offset);
    }
}

void ScrollView::setContentOffsetNow(const QPointF &offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    // Children move before layoutContent runs, so frames the subclass sets there are converted
    // with the new m_applied.
    applyOffset();
    layoutContent();
    raiseOverlays();
    updateIndicators();
    // The delegate may delete the view, so the signal is sent only if it still exists.
    QPointer<ScrollView> self(this);
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
    if (self)
        emit didScroll();
}

// Moves children by the difference between rounded offsets, so fractions do not add up. Going from
// 0 to 0.4 moves nothing, and going on to 0.8 moves them by one pixel.
void ScrollView::applyOffset()
{
    const QPoint applied(int(std::lround(m_offset.x())), int(std::lround(m_offset.y())));
    const QPoint delta = applied - m_applied;
    if (delta.isNull())
        return;
    m_applied = applied;
    for (QObject *object : children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (child && !child->property(kFixedProperty).toBool())
            child->move(child->pos() - delta);
    }
}

void ScrollView::addSubviewInContent(QWidget *child, const QRectF &frame)
{
    child->setParent(this);
    setFrameInContent(child, frame);
    child->show();
}

// Uses m_applied rather than m_offset to line up with children already moved: content y 500 with
// 120 applied lands at 380.
void ScrollView::setFrameInContent(QWidget *child, const QRectF &frame)
{
    child->setGeometry(frame.translated(-QPointF(m_applied)).toRect());
}

QRectF ScrollView::frameInContent(const QWidget *child) const
{
    return QRectF(child->geometry()).translated(QPointF(m_applied));
}

// Moves the least distance that shows the rect. In a view 600 high at offset 0 without insets, a
// rect from 700 to 750 scrolls to 150. One from 700 to 1500 first gives 900, then the top check
// brings it back to 700, so for a rect too large to fit the top and left edges win.
void ScrollView::scrollRectToVisible(const QRectF &rect, bool animated)
{
    QPointF target = m_offset;
    const QRectF visible(m_offset + QPointF(m_inset.left(), m_inset.top()),
                         QSizeF(width() - m_inset.left() - m_inset.right(), height() - m_inset.top() - m_inset.bottom()));
    if (rect.right() > visible.right())
        target.rx() += rect.right() - visible.right();
    if (rect.left() < visible.left() + (target.x() - m_offset.x()))
        target.rx() = rect.left() - m_inset.left();
    if (rect.bottom() > visible.bottom())
        target.ry() += rect.bottom() - visible.bottom();
    if (rect.top() < visible.top() + (target.y() - m_offset.y()))
        target.ry() = rect.top() - m_inset.top();
    target = clamped(target);
    if (target != m_offset)
        setContentOffset(target, animated);
}

void ScrollView::scrollToTop(bool animated)
{
    if (m_scrollsToTop)
        setContentOffset(QPointF(m_offset.x(), minimumContentOffset().y()), animated);
}

bool ScrollView::touchShouldBegin(const QPointF &, const QPointF &delta)
{
    if (!m_scrollEnabled || !isVisible())
        return false;
    // The stronger direction decides whether the drag is taken, and a tie counts as vertical.
    if (std::abs(delta.y()) >= std::abs(delta.x()))
        return canScrollVertically();
    return canScrollHorizontally();
}

void ScrollView::touchBegan(const QPointF &startGlobal, double time)
{
    Animation::stop(this, "contentOffset");
    m_decelerating = false;
    m_dragStartGlobal = startGlobal;
    m_dragStartOffset = m_offset;
    m_lastGlobal = startGlobal;
    m_lastTime = time;
    m_velocity = {};
    // Locks are decided once per drag, so a content size changed on the way does not free or block
    // an axis.
    m_lockX = !canScrollHorizontally();
    m_lockY = !canScrollVertically();
    // The page is remembered here so that settleTarget can limit a drag to one page either way.
    m_pageAtDragStart = width() > 0 ? int(std::lround(m_offset.x() / width())) : 0;
    // A drag can begin while tracking is still on from the last one; the flag keeps the run loop
    // from being told twice.
    if (!m_tracking) {
        m_tracking = true;
        RunLoop::main().setTracking(true);
    }
    m_dragging = true;
    if (m_keyboardDismiss == KeyboardDismissMode::OnDrag)
        Keyboard::instance().dismiss();
    dragWillBegin();
    if (m_delegate)
        m_delegate->scrollViewWillBeginDragging(this);
}

void ScrollView::touchMoved(const QPointF &global, double time)
{
    // Events with the same time keep the previous velocity, which avoids dividing by zero.
    const double dt = time - m_lastTime;
    // Negated to point the way the offset moves: a finger going up 10 points in 0.01 s gives +1000
    // vertically.
    if (dt > 0)
        m_velocity = -(global - m_lastGlobal) / dt;
    m_lastGlobal = global;
    m_lastTime = time;
    const QPointF moved = global - m_dragStartGlobal;
    // Measured from the start of the drag, not from the last event. With bounces off, a finger
    // that went past the edge must come back that far before the content moves again.
    QPointF target = m_dragStartOffset - moved;
    if (m_lockX)
        target.setX(m_offset.x());
    if (m_lockY)
        target.setY(m_offset.y());
    if (!m_bounces)
        target = clamped(target);
    setContentOffsetNow(target);
}

// Where the content comes to rest after a release, from the current offset and velocity. It
// changes nothing, so touchEnded can call it twice.
QPointF ScrollView::settleTarget() const
{
    if (m_paging && width() > 0 && height() > 0) {
        const double pageWidth = width();
        const double pageHeight = height();
        QPointF target = m_offset;
        if (!m_lockX) {
            int page = m_pageAtDragStart;
            // With pages 320 wide and a drag begun on page 1, offset 400 is 80 past it: at a
            // velocity of 300 it goes on to 640, at 100 it returns to 320. Beyond 160 the page
            // turns at any speed.
            const double moved = m_offset.x() - page * pageWidth;
            if (moved > pageWidth / 2 || (moved > 0 && m_velocity.x() > kPageFlickVelocity))
                ++page;
            else if (moved < -pageWidth / 2 || (moved < 0 && m_velocity.x() < -kPageFlickVelocity))
                --page;
            target.setX(page * pageWidth);
        }
        // Vertically the nearest page is taken, whatever the velocity.
        if (!m_lockY)
            target.setY(std::round(m_offset.y() / pageHeight) * pageHeight);
        return clamped(target);
    }
    QPointF target = m_offset;
    // A velocity of 1000 carries the content 350 points further, before clamping.
    if (std::abs(m_velocity.x()) > kFlickVelocity && !m_lockX)
        target.rx() += m_velocity.x() * kDecelerationTime;
    if (std::abs(m_velocity.y()) > kFlickVelocity && !m_lockY)
        target.ry() += m_velocity.y() * kDecelerationTime;
    // A flick from beyond an edge only brings the content back.
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    if (m_offset.x() < min.x() || m_offset.x() > max.x())
        target.setX(m_offset.x());
    if (m_offset.y() < min.y() || m_offset.y() > max.y())
        target.setY(m_offset.y());
    return clamped(target);
}

void ScrollView::touchEnded(const QPointF &global, double time, bool)
{
    const double dt = time - m_lastTime;
    // A release at the last known position keeps the velocity of the last move.
    if (dt > 0 && global != m_lastGlobal)
        m_velocity = -(global - m_lastGlobal) / dt;
    m_dragging = false;
    const bool willDecelerate = settleTarget() != m_offset;
    QPointer<ScrollView> self(this);
    if (m_delegate)
        m_delegate->scrollViewDidEndDragging(this, willDecelerate);
    if (!self)
        return;
    // Recomputed: the delegate may have changed the insets (a refresh control holding open).
    const QPointF target = settleTarget();
    // Once the delegate has heard that deceleration follows, it runs even if the target has become
    // the current offset, so the matching end callback still comes.
    if (!willDecelerate && target == m_offset) {
        // Nothing decelerates here, but the call also leaves tracking mode and hides the
        // indicators.
        endDeceleration();
        return;
    }
    m_decelerating = true;
    if (m_delegate)
        m_delegate->scrollViewWillBeginDecelerating(this);
    if (!self)
        return;
    const QPointF start = m_offset;
    Animation::animateSteps(this, kDecelerationTime, Animation::Curve::EaseOut,
                            [this, start, target](double t) { setContentOffsetNow(start + (target - start) * t); },
                            [self](bool) {
                                if (!self)
                                    return;
                                // Cleared before the callback, so the delegate already sees
                                // isDecelerating() as false; tracking mode ends only after it.
                                self->m_decelerating = false;
                                if (self->m_delegate)
                                    self->m_delegate->scrollViewDidEndDecelerating(self);
                                if (self)
                                    self->endDeceleration();
                            });
}

void ScrollView::endDeceleration()
{
    m_decelerating = false;
    if (m_tracking) {
        m_tracking = false;
        RunLoop::main().setTracking(false);
    }
    updateIndicators();
}

void ScrollView::wheelEvent(QWheelEvent *event)
{
    if (!m_scrollEnabled) {
        event->ignore();
        return;
    }
    QPointF delta = event->pixelDelta();
    // Devices without pixel deltas report angles in eighths of a degree; a common notch of 120
    // scrolls 60 points.
    if (delta.isNull())
        delta = QPointF(event->angleDelta()) / 2.0;
    const QPointF target = clamped(m_offset - QPointF(canScrollHorizontally() ? delta.x() : 0,
                                                      canScrollVertically() ? delta.y() : 0));
    // At an edge the event is ignored, so Qt offers it to the parent, such as an outer scroll
    // view.
    if (target == m_offset) {
        event->ignore();
        return;
    }
    setContentOffsetNow(target);
    event->accept();
}

void ScrollView::resizeEvent(QResizeEvent *)
{
    layoutContent();
    raiseOverlays();
    updateIndicators();
}

void ScrollView::updateIndicators()
{
    const bool moving = m_dragging || m_decelerating;
    auto place = [&](QWidget *indicator, bool vertical) {
        const double viewLength = vertical ? height() : width();
        const double content = vertical ? m_contentSize.height() : m_contentSize.width();
        const bool shows = vertical ? m_showsVertical : m_showsHorizontal;
        // Indicators show only during a drag or its deceleration. Requiring content longer than
        // the view also keeps the division below from being by zero.
        if (!moving || !shows || content <= viewLength || viewLength <= 0) {
            indicator->hide();
            return;
        }
        // For a view of 600, content of 1000 and no insets the track is 596 and the bar 357.6
        // long. At offset 200 the fraction is 0.5, so it starts at 121.2, cut to 121.
        const double track = viewLength - 4 - (vertical ? m_indicatorInsets.top() + m_indicatorInsets.bottom()
                                                        : m_indicatorInsets.left() + m_indicatorInsets.right());
        const double length = std::max(20.0, track * viewLength / content);
        const double position = vertical ? m_offset.y() : m_offset.x();
        // Clamped so that the bar stays on its track while the content is pulled past an edge.
        const double fraction = std::clamp(position / (content - viewLength), 0.0, 1.0);
        const double start = 2 + (vertical ? m_indicatorInsets.top() : m_indicatorInsets.left())
                             + (track - length) * fraction;
        if (vertical)
            indicator->setGeometry(width() - 5, int(start), 3, int(length));
        else
            indicator->setGeometry(int(start), height() - 5, int(length), 3);
        indicator->show();
        indicator->raise();
    };
    place(m_verticalIndicator, true);
    place(m_horizontalIndicator, false);
}

} // namespace platform
