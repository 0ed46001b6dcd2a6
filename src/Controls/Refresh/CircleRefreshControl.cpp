/*
 * Turns the drag and scroll calls forwarded from a list into a circle that fills and then a
 * spinner. A drag start sets m_beginScroll, scrolling past the top sets the progress, and the
 * release either starts the refresh at full progress or resets the control. While m_isLoading is
 * set, scrolling and releasing leave the progress alone, so the spinner stays until
 * finishedLoading is called.
 */
#include "Controls/Refresh/CircleRefreshControl.h"

#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ScrollView.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>

CircleRefreshControl::CircleRefreshControl(QWidget *parent)
    : QWidget(parent)
{
    commonInit();
}

CircleRefreshControl::CircleRefreshControl(const QRectF &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame.toRect());
    commonInit();
}

void CircleRefreshControl::commonInit()
{
    // Mouse events pass through to what lies beneath, so the indicator does not block the drag it
    // follows.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    m_progressTintColor = palette().color(QPalette::Highlight);
    m_indicatorView = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::White, this);
    m_indicatorView->setHidesWhenStopped(true);
    m_indicatorView->hide();
    m_indicatorView->adjustSize();
    // Centres the spinner at once; the handler ignores its event, so null is fine here.
    resizeEvent(nullptr);
}

void CircleRefreshControl::setProgressTintColor(const QColor &color)
{
    m_progressTintColor = color;
    update();
}

void CircleRefreshControl::setLineWidth(float width)
{
    m_lineWidth = width;
    update();
}

QPainterPath CircleRefreshControl::circlePath() const
{
    const QPointF centre = QRectF(rect()).center();
    // Taken from the width alone. The inset of 1 is half the default line width, so a 30 wide
    // control gets radius 14 and its stroke reaches 15.
    const double radius = width() / 2.0 - 1;
    QPainterPath path;
    // Qt's angles run anticlockwise from three o'clock with y down, so the top is 90 degrees
    // and a clockwise sweep on screen is a negative span.
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    path.arcMoveTo(box, 90);
    path.arcTo(box, 90, -360);
    return path;
}

void CircleRefreshControl::setProgress(float progress, bool animated)
{
    if (progress == m_progress)
        return;
    // A value above 1 is stored, but the circle keeps its last stroke; exactly 1 still draws the
    // full circle.
    m_progress = progress;
    if (progress > 1)
        return;
    m_hasPath = true;
    ++m_pathUpdates;
    if (animated && platform::Animation::isEnabled()) {
        // Starts from the stroke as drawn, not from the old progress, so a change in mid-animation
        // does not jump. From 0.2 to 0.6, the halfway step draws 0.4.
        const double from = m_strokeEnd;
        const double to = progress;
        platform::Animation::animateSteps(this, 0.25, platform::Animation::Curve::EaseInOut,
                                          [this, from, to](double t) { setStrokeEnd(from + (to - from) * t); });
    } else {
        setStrokeEnd(progress);
    }
}

void CircleRefreshControl::setStrokeEnd(double end)
{
    m_strokeEnd = end;
    update();
}

void CircleRefreshControl::resizeEvent(QResizeEvent *)
{
    if (!m_indicatorView)
        return;
    const QSize size = m_indicatorView->size();
    m_indicatorView->move((width() - size.width()) / 2, (height() - size.height()) / 2);
}

void CircleRefreshControl::paintEvent(QPaintEvent *)
{
    if (m_circleHidden || !m_hasPath || m_strokeEnd <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_progressTintColor, m_lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const double radius = width() / 2.0 - 1;
    const QPointF centre = QRectF(rect()).center();
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // An end of 0.25 gives a span of -1440, a quarter turn clockwise from the top to three
    // o'clock.
    const double end = std::clamp(m_strokeEnd, 0.0, 1.0);
    // QPainter arcs are in sixteenths of a degree.
    p.drawArc(box, 90 * 16, -qRound(360 * 16 * end));
}

void CircleRefreshControl::circleRefreshControlBeginScroll(platform::ScrollView *)
{
    m_beginScroll = true;
}

void CircleRefreshControl::circleRefreshControlDidScroll(platform::ScrollView *scrollView)
{
    // The zero check also guards the division by m_maxHeight below.
    if (m_maxHeight == 0 || m_isLoading || !m_beginScroll || !scrollView)
        return;
    // Zero when the list rests at its top, negative when pulled down. With a top inset of 20 and
    // an offset of -52, c is -32, which is progress 0.5 at the default height of 64.
    const float c = float(scrollView->contentOffset().y() + scrollView->contentInset().top());
    if (c < 0) {
        setProgress(std::min(-c / m_maxHeight, 1.0f));
        if (m_progress > 0 && m_progress < 1)
            willStartRefresh();
    } else {
        // A drag that first moves the list up is not followed: a pull starts at the top.
        finishedLoading();
    }
}

void CircleRefreshControl::circleRefreshControlDidEndDragging(platform::ScrollView *)
{
    // Progress was capped at 1 while scrolling, so reaching the full distance is enough to
    // refresh. A shorter pull is cancelled through finishedLoading, which also tells the delegate
    // that it ended.
    if (!m_isLoading) {
        if (m_progress >= 1)
            startRefresh();
        else
            finishedLoading();
    }
    m_beginScroll = false;
}

void CircleRefreshControl::willStartRefresh()
{
    // Scrolling calls this again for each partial progress; the flag lets the delegate hear of it
    // once per pull.
    if (m_isWillStart)
        return;
    m_isWillStart = true;
    m_indicatorView->stopAnimating();
    m_indicatorView->hide();
    m_circleHidden = false;
    update();
    if (m_delegate)
        m_delegate->circleRefreshControlWillTriggerRefresh(this);
}

void CircleRefreshControl::startRefresh()
{
    m_indicatorView->show();
    m_indicatorView->startAnimating();
    m_circleHidden = true;
    setProgress(0, false);
    m_isLoading = true;
    m_isWillStart = false;
    update();
    // Told last, with the loading state already set, so a delegate that calls finishedLoading from
    // here leaves the control idle.
    if (m_delegate)
        m_delegate->circleRefreshControlDidTriggerRefresh(this);
}

void CircleRefreshControl::finishedLoading()
{
    // Told before the reset, so the delegate can still read the old progress and loading state.
    if (m_delegate)
        m_delegate->circleRefreshControlEndTriggerRefresh(this);
    m_indicatorView->stopAnimating();
    m_indicatorView->hide();
    setProgress(0, false);
    m_circleHidden = false;
    m_isLoading = false;
    m_isWillStart = false;
    // Ignores the rest of the current drag; following starts again with the next drag start.
    m_beginScroll = false;
    update();
}
