/*
 * Paints a ring of ticks as a gauge with a number in its middle. The setters for look, range and
 * value store a change and ask for a repaint, and do nothing when the value is the same.
 * paintEvent() walks the ticks by angle, takes their end points from positionAtRadian() and their
 * colours from colorWithRadian(), then writes valueText() over the centre.
 */
#include "Sport/Screens/Views/QXDialView.h"

#include "Base/Helpers/Helper.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Style/Palette.h"

#include <QPainter>

#include <algorithm>

namespace {
// Serves both as the limit handed to the formatter and as the threshold above which type 2
// switches to ten-thousands.
constexpr double kWholeNumbersBelow = 100000;
const QColor kTextColor = Palette::color(PaletteRole::Brand);
} // namespace

QXDialView::QXDialView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void QXDialView::setAppearenec(const QXDialAppearenec &appearenec)
{
    if (appearenec == m_appearenec)
        return;
    m_appearenec = appearenec;
    update();
}

void QXDialView::setMinValue(double value)
{
    if (value == m_minValue)
        return;
    m_minValue = value;
    update();
}

void QXDialView::setMaxValue(double value)
{
    if (value == m_maxValue)
        return;
    m_maxValue = value;
    update();
}

void QXDialView::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
}

QPointF QXDialView::positionAtRadian(double radian, double radius, const QPointF &center)
{
    // Angles grow clockwise on screen, where y points down: with radius 100, an angle of pi/2
    // gives the point 100 to the left of the centre.
    return {center.x() - radius * std::sin(radian), center.y() + radius * std::cos(radian)};
}

QColor QXDialView::colorFrom(const QColor &from, const QColor &to, double factor)
{
    // Written as !(factor > 0) so that NaN also returns the first colour. A factor above 1 returns
    // the first colour too, not the second.
    if (!(factor > 0) || factor > 1 || !to.isValid())
        return from;
    auto mix = [factor](double a, double b) { return a + (b - a) * factor; };
    return QColor::fromRgbF(float(mix(from.redF(), to.redF())), float(mix(from.greenF(), to.greenF())),
                            float(mix(from.blueF(), to.blueF())), float(mix(from.alphaF(), to.alphaF())));
}

QColor QXDialView::colorWithRadian(double radian) const
{
    const QXDialAppearenec &a = m_appearenec;
    const double span = a.endRadian - a.startRadian;
    // std::clamp needs its lower bound not above the upper one, so it runs only for a positive
    // span. With the default look, pi/2 gives (pi/2 - pi/6) / (10 * pi/6) = 0.2.
    const double position = span > 0 ? (std::clamp(radian, a.startRadian, a.endRadian) - a.startRadian) / span : 0;
    const double range = m_maxValue - m_minValue;
    // A value above the maximum counts as the maximum. In a normal range, one below the minimum
    // gives a negative level, so even the first tick, at position 0, stays grey.
    const double reached = std::min(m_value, m_maxValue) - m_minValue;
    // An empty range is either all reached or not at all; the division would give NaN or ±inf.
    const double level = range != 0 ? reached / range : (reached >= 0 ? 1.0 : -1.0);
    if (position > level)
        return a.normalColor;
    // The gradient follows the tick's place, not the value: a tick at 0.2 keeps its colour while
    // the value grows past it.
    return colorFrom(a.hoverStartColor, a.hoverEndColor, position);
}

QString QXDialView::valueText() const
{
    const double minimum = (m_type == 1 || m_type == 2) ? kWholeNumbersBelow : 0;
    // For type 2, 123456 becomes 12.3456 before formatting and gets the "w"; exactly 100000 is
    // still written in full.
    if (m_type == 2 && m_value > kWholeNumbersBelow)
        return Helper::formatSportData(m_value / 10000, minimum) + u'w';
    return Helper::formatSportData(m_value, minimum);
}

void QXDialView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QXDialAppearenec &a = m_appearenec;
    // The whole view, not the part being repainted: a partial update must not shrink the dial.
    const QRectF area = rect();
    // Half the shorter side keeps the ring round and inside a view that is not square.
    const double radius = std::min(area.width(), area.height()) / 2;
    const QPointF center = QRectF(rect()).center();
    if (a.count > 0) {
        // The first and last ticks sit on the two end angles, so 100 ticks have 99 gaps: 300
        // degrees / 99 is about 3.03 degrees. A single tick takes step 0, which avoids dividing by
        // zero.
        const double step = a.count > 1 ? (a.endRadian - a.startRadian) / double(a.count - 1) : 0;
        for (quint64 i = 0; i < a.count; ++i) {
            const double angle = a.startRadian + step * double(i);
            painter.setPen(QPen(colorWithRadian(angle), a.lineWidth));
            painter.drawLine(positionAtRadian(angle, radius, center),
                             positionAtRadian(angle, radius - a.dialLength, center));
        }
    }
    QFont font(QStringLiteral("Helvetica"));
    font.setBold(true);
    font.setPixelSize(MenuSupport::screenWidth() >= 414 ? 90 : 60);
    painter.setFont(font);
    painter.setPen(kTextColor);
    const QString text = valueText();
    const QFontMetricsF metrics(font);
    // The box is measured from the text itself, so the number stays centred however long it gets;
    // it sits 10 above the middle of the dial.
    QRectF box(QPointF(0, 0), QSizeF(metrics.horizontalAdvance(text), metrics.height()));
    box.moveCenter(center - QPointF(0, 10));
    painter.drawText(box, Qt::AlignCenter, text);
}
