/*
 * Draws a spinner as a ring of fading spokes that moves on by one spoke at each timer step.
 * startAnimating shows the widget and starts the timer, whose callback advances m_phase and asks
 * for a repaint; paintEvent derives the opacity of a spoke from how far it lies behind that phase.
 * m_animating makes repeated starts and stops harmless, and m_hidesWhenStopped decides whether a
 * stopped ring disappears or stays frozen.
 */
#include "Platform/UI/ActivityIndicatorView.h"

#include "Platform/Foundation/Timer.h"
#include "Platform/UI/SystemColors.h"

#include <QPainter>

#include <cmath>

namespace platform {

namespace {
constexpr int kSpokes = 12;
// One spoke per step makes a full turn last one second.
constexpr double kStepSeconds = 1.0 / kSpokes;

QColor colorFor(ActivityIndicatorView::Style style)
{
    return style == ActivityIndicatorView::Style::Gray ? platform::systemColor(platform::SystemColor::Grey) : QColor(Qt::white);
}
} // namespace

ActivityIndicatorView::ActivityIndicatorView(Style style, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
    , m_color(colorFor(style))
    , m_timer(new Timer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(sizeHint());
    hide();
}

QSize ActivityIndicatorView::sizeHint() const
{
    return m_style == Style::WhiteLarge ? QSize(37, 37) : QSize(20, 20);
}

void ActivityIndicatorView::setStyle(Style style)
{
    m_style = style;
    // Replaces a colour given earlier through setColor.
    m_color = colorFor(style);
    resize(sizeHint());
    update();
}

void ActivityIndicatorView::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    // While it spins, the new value waits for stopAnimating to apply it.
    if (!m_animating)
        setVisible(!hides);
}

void ActivityIndicatorView::startAnimating()
{
    if (m_animating)
        return;
    m_animating = true;
    show();
    m_timer->start(kStepSeconds, true, [this] {
        m_phase = (m_phase + 1) % kSpokes;
        update();
    }, RunLoopMode::Common);
}

void ActivityIndicatorView::stopAnimating()
{
    if (!m_animating)
        return;
    m_animating = false;
    m_timer->invalidate();
    if (m_hidesWhenStopped)
        hide();
    update();
}

void ActivityIndicatorView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const double outer = std::min(width(), height()) / 2.0;
    const double inner = outer * 0.45;
    const double thickness = std::max(2.0, outer * 0.22);
    for (int i = 0; i < kSpokes; ++i) {
        // The leading spoke is darkest; the ones behind it fade.
        const int age = (m_phase - i + kSpokes) % kSpokes;
        QColor color = m_color;
        // With m_phase 0, spoke 0 has age 0 and alpha 1.0, spoke 11 has age 1 and 0.93, spoke 1
        // has age 11 and 0.23.
        color.setAlphaF(m_animating || !m_hidesWhenStopped ? 1.0 - age * 0.07 : 0.0);
        painter.setPen(QPen(color, thickness, Qt::SolidLine, Qt::RoundCap));
        // Minus a quarter turn puts spoke 0 at the top; y grows downwards, so the indexes run
        // clockwise.
        const double angle = 2 * M_PI * i / kSpokes - M_PI / 2;
        painter.drawLine(centre + QPointF(std::cos(angle), std::sin(angle)) * inner,
                         centre + QPointF(std::cos(angle), std::sin(angle)) * (outer - thickness / 2));
    }
}

} // namespace platform
