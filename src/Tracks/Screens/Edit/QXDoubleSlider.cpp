/*
 * Maps two values to handle positions and back, and lets the mouse drag one handle at a time. A
 * press picks the handle and stores it in m_dragging, moves turn the x position into a value, and
 * release clears the choice. Value changes go through setLowerValue, which is where clamping,
 * ordering and the change signal happen.
 */
#include "Tracks/Screens/Edit/QXDoubleSlider.h"

#include "Controls/Style/Palette.h"
#include "Tracks/Screens/TracksStyle.h"

#include <QMouseEvent>
#include <QPainter>

QXDoubleSlider::QXDoubleSlider(QWidget *parent) : QWidget(parent)
{
    setMinimumHeight(kHandleSide);
}

void QXDoubleSlider::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    // Brings the handles into the new range and emits valueChanged if that moved one. Values that
    // still fit are kept: going from 0..1 to 0..100 leaves the handles at 0 and 1.
    setLowerValue(m_lower, m_upper);
    // Needed even when both values stayed the same, since their places on screen depend on the
    // range.
    update();
}

void QXDoubleSlider::setLowerValue(double lower, double upper)
{
    lower = std::clamp(lower, m_minimum, m_maximum);
    upper = std::clamp(upper, m_minimum, m_maximum);
    if (lower > upper)
        std::swap(lower, upper);
    // Compared after clamping and ordering, so dragging on beyond the end of the range emits
    // nothing more.
    if (lower == m_lower && upper == m_upper)
        return;
    // Both values are stored before the signal, so a slot reads the new pair.
    m_lower = lower;
    m_upper = upper;
    update();
    emit valueChanged();
}

double QXDoubleSlider::xForValue(double value) const
{
    const double span = m_maximum - m_minimum;
    const double usable = std::max(0, width() - kHandleSide);
    // Centres stay half a handle away from each edge. With width 220 and range 0..100 the usable
    // length is 200, so 25 lies at 10 + 0.25 * 200 = 60. An empty range puts both handles at the
    // left end.
    return kHandleSide / 2.0 + (span > 0 ? (value - m_minimum) / span * usable : 0);
}

double QXDoubleSlider::valueForX(double x) const
{
    // At least 1, so that a widget no wider than a handle does not divide by zero.
    const double usable = std::max(1, width() - kHandleSide);
    return m_minimum + std::clamp((x - kHandleSide / 2.0) / usable, 0.0, 1.0) * (m_maximum - m_minimum);
}

QPointF QXDoubleSlider::lowerCenter() const
{
    return {xForValue(m_lower), height() / 2.0};
}

QPointF QXDoubleSlider::upperCenter() const
{
    return {xForValue(m_upper), height() / 2.0};
}

void QXDoubleSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double y = height() / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::color(PaletteRole::FillGrey));
    painter.drawRoundedRect(QRectF(kHandleSide / 2.0, y - 2, width() - kHandleSide, 4), 2, 2);
    painter.setBrush(m_tint);
    painter.drawRoundedRect(QRectF(lowerCenter().x(), y - 2, upperCenter().x() - lowerCenter().x(), 4), 2, 2);
    // The start handle is green, the end handle red, as the pins on the map.
    const std::pair<QPointF, QColor> handles[] = {{lowerCenter(), m_tint}, {upperCenter(), TracksStyle::sliderUpperHandle()}};
    for (const auto &[centre, colour] : handles) {
        painter.setBrush(Qt::white);
        painter.setPen(QPen(colour, 2));
        // The radius is 9 and half the pen adds 1, which fills the 20 of kHandleSide exactly. The
        // upper handle is drawn last and covers the lower one where they meet.
        painter.drawEllipse(centre, kHandleSide / 2.0 - 1, kHandleSide / 2.0 - 1);
    }
}

void QXDoubleSlider::mousePressEvent(QMouseEvent *event)
{
    const double x = event->position().x();
    const double toLower = std::abs(x - lowerCenter().x()), toUpper = std::abs(x - upperCenter().x());
    // On top of each other, the side of the press decides which handle comes away.
    if (toLower == toUpper)
        m_dragging = x < lowerCenter().x() ? 1 : 2;
    else
        m_dragging = toLower < toUpper ? 1 : 2;
    // Treats the press as a first move, so the chosen handle jumps to the pointer at once.
    mouseMoveEvent(event);
}

void QXDoubleSlider::mouseMoveEvent(QMouseEvent *event)
{
    const double value = valueForX(event->position().x());
    // The dragged handle stops at the other one. Without this limit setLowerValue would swap the
    // pair, and the drag would push the other handle along.
    if (m_dragging == 1)
        setLowerValue(std::min(value, m_upper), m_upper);
    else if (m_dragging == 2)
        setLowerValue(m_lower, std::max(value, m_lower));
}

void QXDoubleSlider::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = 0;
}
