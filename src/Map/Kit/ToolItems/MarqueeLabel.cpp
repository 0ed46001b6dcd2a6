/*
 * Draws a text that is too wide for its label as an endless loop moving left. restart() decides
 * whether to scroll: it rewinds the offset, stops the timer and starts it again only if the label
 * is visible and the text wider than it. Each tick passes the elapsed time to advance(), which
 * moves the offset and asks for a repaint.
 */
#include "Map/Kit/ToolItems/MarqueeLabel.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Timer.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace {
// Space between the end of the text and its next round.
constexpr double kGap = 40;
constexpr double kFrame = 1.0 / 30;
} // namespace

MarqueeLabel::MarqueeLabel(QWidget *parent) : QLabel(parent)
{
    m_timer = new platform::Timer(this);
}

MarqueeLabel::~MarqueeLabel() = default;

void MarqueeLabel::setText(const QString &text)
{
    QLabel::setText(text);
    // Without a message the label would only cover what lies beneath it.
    setVisible(!text.isEmpty());
    // Must follow setVisible, because restart() starts no timer for a hidden label. A label
    // already visible gets no show event, so this call is what rewinds it.
    restart();
}

double MarqueeLabel::textWidth() const
{
    return fontMetrics().horizontalAdvance(text());
}

bool MarqueeLabel::isScrolling() const
{
    return m_timer && m_timer->isValid();
}

void MarqueeLabel::restart()
{
    m_offset = 0;
    if (!m_timer)
        return;
    m_timer->invalidate();
    if (textWidth() <= width() || !isVisible())
        return;
    m_lastTick = platform::Clock::currentTime();
    m_timer->start(kFrame, true, [this] {
        const double now = platform::Clock::currentTime();
        // Moving by measured time keeps the speed steady when ticks come late.
        advance(now - m_lastTick);
        m_lastTick = now;
    });
}

void MarqueeLabel::advance(double seconds)
{
    const double round = textWidth() + kGap;
    if (round <= 0)
        return;
    // Always leftwards; past one whole round it carries on from the start, never back.
    const double moved = m_offset + seconds * kPointsPerSecond;
    // With a text 100 wide a round is 140; an offset of 130 plus 0.5 s at 30 points gives 145,
    // which wraps to 5 and ends a pass.
    m_offset = std::fmod(moved, round);
    update();
    if (moved >= round)
        emit scrollPassEnded();
}

bool MarqueeLabel::event(QEvent *event)
{
    const bool handled = QLabel::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::FontChange:
    case QEvent::DynamicPropertyChange:
        restart();
        break;
    default:
        break;
    }
    return handled;
}

void MarqueeLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    restart();
}

void MarqueeLabel::paintEvent(QPaintEvent *event)
{
    if (!isScrolling()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    const double round = textWidth() + kGap;
    const QRectF line(-m_offset, 0, textWidth(), height());
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, text());
    // The second copy follows one round behind, so the wrap shows no jump: at offset 120 with a
    // text 100 wide, the first copy has left and this one starts at 20.
    p.drawText(line.translated(round, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}
