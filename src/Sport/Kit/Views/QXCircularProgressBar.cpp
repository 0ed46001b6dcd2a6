/*
 * Draws a progress ring and moves its arc towards a target with a repeating timer. setTprogress
 * either starts that timer or, for a target above 1, launches a separate pulse widget over the
 * ring. Each tick runs refreshProgress, which changes the drawn share through setProgress and
 * stops the timer on arrival. The target and the drawn share are kept apart, and painting looks at
 * both.
 */
#include "Sport/Kit/Views/QXCircularProgressBar.h"

#include "Base/Helpers/Interpolation.h"
#include "Controls/Menus/MenuSupport.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The pulse: a thin circle that grows from inside the ring to its full size and fades.
class StepPulse : public QWidget
{
public:
    StepPulse(QWidget *ring, const QColor &color) : QWidget(ring), m_color(color)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(ring->rect());
        m_opacity = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(m_opacity);
        // Starts 5 pixels inside the ring on each side: a ring 60 wide gives 50 / 60, about 0.83.
        // The lower bounds of 1 avoid a division by zero on a ring without a size.
        m_scale = std::max(1.0, double(ring->width() - 10)) / std::max(1, ring->width());
    }
    void setScale(double scale)
    {
        m_scale = scale;
        update();
    }
    void setAlpha(double alpha) { m_opacity->setOpacity(alpha); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_color, 2));
        // Half the pen's width of 2 is taken off each side, so the stroke is not cut at full
        // scale.
        const QRectF full = QRectF(rect()).adjusted(1, 1, -1, -1);
        QRectF circle(QPointF(0, 0), full.size() * m_scale);
        circle.moveCenter(full.center());
        painter.drawEllipse(circle);
    }

private:
    QColor m_color;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    double m_scale = 1;
};

} // namespace

QXCircularProgressBar::QXCircularProgressBar(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void QXCircularProgressBar::setProgress(double progress)
{
    // NaN would pass through the clamp, so every value that is not finite becomes 0 first.
    m_progress = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    update();
}

void QXCircularProgressBar::setProgressColor(const QColor &color)
{
    m_progressColor = color;
    update();
}

void QXCircularProgressBar::setTprogress(double target)
{
    m_tprogress = std::isfinite(target) ? target : 0.0;
    // The timer is not started for a pulse, though one already running goes on to a full share.
    // The target stays above 1, which keeps the arc hidden in paintEvent until a new target of 1
    // or less is set.
    if (m_tprogress > 1) {
        addStepAnimate();
        update();
        return;
    }
    // Started even when the share is already at the target; the first tick then stops it.
    displaylink()->start();
}

QTimer *QXCircularProgressBar::displaylink()
{
    if (!m_displaylink) {
        m_displaylink = new QTimer(this);
        m_displaylink->setTimerType(Qt::PreciseTimer);
        // Whole milliseconds: 1000 / 30 gives 33.
        m_displaylink->setInterval(1000 / kFramesPerSecond);
        connect(m_displaylink, &QTimer::timeout, this, &QXCircularProgressBar::refreshProgress);
    }
    return m_displaylink;
}

bool QXCircularProgressBar::isAnimating() const { return m_displaylink && m_displaylink->isActive(); }

void QXCircularProgressBar::refreshProgress()
{
    // The drawn share stays within 0 … 1, so the movement ends at the nearest share it can draw:
    // a target below 0 or a pulse set while moving must not keep the frames running for ever.
    const double target = std::clamp(m_tprogress, 0.0, 1.0);
    // Exact comparison works because the last step assigns the target itself. From 0 to 0.05 the
    // share goes 0.02, 0.04, 0.05, and the tick after that stops the timer.
    if (m_progress == target) {
        if (m_displaylink)
            m_displaylink->stop();
        return;
    }
    // A rest smaller than one step is taken at once; a full step would overshoot and swing around
    // the target.
    if (std::fabs(target - m_progress) < kStepPerFrame)
        setProgress(target);
    else
        setProgress(m_progress + (target > m_progress ? kStepPerFrame : -kStepPerFrame));
}

void QXCircularProgressBar::addStepAnimate()
{
    // Without a colour of its own the pulse takes the arc's colour at 20 percent opacity.
    const QColor color = m_animateColor.value_or([this] {
        QColor c = m_progressColor;
        c.setAlphaF(0.2f);
        return c;
    }());
    auto *pulse = new StepPulse(this, color);
    pulse->show();
    const double from = std::max(1.0, double(width() - 10)) / std::max(1, width());
    // The pulse is a child of the ring and may be deleted with it between the stages, so each
    // later stage checks this pointer.
    QPointer<StepPulse> guard(pulse);
    // The pulse grows for 0.5 seconds, rests for 300 milliseconds, fades for 0.2 seconds and then
    // deletes itself. Each call makes its own pulse, so quick steps can overlap.
    MenuSupport::animate(pulse, 0.5, platform::Animation::Curve::EaseInOut,
                         [pulse, from](double t) { pulse->setScale(Interpolation::lerp(from, 1.0, t)); },
                         [guard](bool) {
                             if (!guard)
                                 return;
                             QTimer::singleShot(300, guard, [guard] {
                                 if (!guard)
                                     return;
                                 MenuSupport::animate(guard, 0.2, platform::Animation::Curve::EaseInOut,
                                                      [guard](double t) { guard->setAlpha(1 - t); },
                                                      [guard](bool) {
                                                          if (guard)
                                                              guard->deleteLater();
                                                      });
                             });
                         });
}

bool QXCircularProgressBar::event(QEvent *event)
{
    // Leaving the parent drops the frame timer; the next target makes a new one.
    if (event->type() == QEvent::ParentAboutToChange && m_displaylink) {
        delete m_displaylink;
        m_displaylink = nullptr;
    }
    return QWidget::event(event);
}

void QXCircularProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const QPointF center(w / 2, height() / 2.0);
    // The radius runs to the middle of the stroke. At 60 wide with a line of 3 it is 27, so the
    // stroke reaches 28.5 and stays inside the widget.
    const double radius = w / 2 - m_lineWidth;
    if (radius <= 0)
        return;
    const QRectF circle(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    if (m_progressBackColor) {
        painter.setPen(QPen(*m_progressBackColor, m_lineWidth));
        painter.drawEllipse(circle);
    }
    if (m_tprogress > 1 || m_progress <= 0)
        return;
    // Flat caps end the arc exactly at its share. A share of 0.25 spans -1440, a quarter turn.
    painter.setPen(QPen(m_progressColor, m_lineWidth, Qt::SolidLine, Qt::FlatCap));
    // Clockwise from the top; Qt counts angles counter-clockwise in sixteenths of a degree.
    painter.drawArc(circle, 90 * 16, -int(std::lround(m_progress * 360 * 16)));
}
