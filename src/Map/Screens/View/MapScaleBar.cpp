/*
 * Paints a map scale from three numbers: metres per pixel, the metres the bar stands for and the
 * zoom level. The setters only store a value and ask for a repaint; paintEvent then works out the
 * geometry afresh, so the setters can be called in any order. Bracket, distance and zoom text are
 * drawn in that order, through drawShadowed, which runs the same drawing twice. The alignment
 * decides which way the bar grows and where the zoom text stands.
 */
#include "Map/Screens/View/MapScaleBar.h"

#include "Base/Text/TextSizing.h"
#include "Map/Screens/MapStyle.h"
#include "Platform/Foundation/Localization.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
const QPointF kShadowOffset(1, 1);
} // namespace

MapScaleBar::MapScaleBar(QWidget *parent) : QWidget(parent)
{
    setupCommon();
}

MapScaleBar::MapScaleBar(const QRectF &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame.toRect());
    setupCommon();
}

void MapScaleBar::setupCommon()
{
    m_align = 2;
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MapScaleBar::setAlign(int align)
{
    m_align = align;
    update();
}

void MapScaleBar::setMeterPerPixel(double meters)
{
    m_meterPerPixel = meters;
    update();
}

void MapScaleBar::setMeterPerRule(double meters)
{
    m_meterPerRule = meters;
    update();
}

void MapScaleBar::setZoomlevel(double level)
{
    m_zoomlevel = level;
    update();
}

QColor MapScaleBar::shadowColor()
{
    // The default is stored on first use, so from then on m_shadowColor is set, which drawMeter
    // checks.
    if (!m_shadowColor)
        m_shadowColor = MapStyle::scaleShadow();
    return *m_shadowColor;
}

void MapScaleBar::setShadowColor(const QColor &color)
{
    m_shadowColor = color;
    update();
}

MapScaleBar::Geometry MapScaleBar::geometryForSize(double width, double height) const
{
    // Before the map has a scale the bar has no length rather than an endless one.
    const double length = m_meterPerPixel > 0 && std::isfinite(m_meterPerRule) ? m_meterPerRule / m_meterPerPixel : 0;
    Geometry g;
    // For 500 metres at 2.5 metres per pixel the length is 200. In a width of 300, alignment 0
    // runs from 0 to 200 and the others from 265 back to 65, so x1 may be less than x0.
    g.x0 = m_align == 0 ? 0 : width - kZoomTextWidth;
    g.x1 = m_align == 0 ? g.x0 + length : g.x0 - length;
    g.y0 = height - 5;
    return g;
}

QString MapScaleBar::trimlastZeroCharector(const QString &text)
{
    // Without a decimal point the zeros are part of the number: "100" stays as it is, while "1.50"
    // becomes "1.5" and "2.00" becomes "2".
    if (!text.contains(QLatin1Char('.')))
        return text;
    QString trimmed = text;
    while (trimmed.endsWith(QLatin1Char('0')))
        trimmed.chop(1);
    if (trimmed.endsWith(QLatin1Char('.')))
        trimmed.chop(1);
    return trimmed;
}

// The unit changes above 1000, not at it: 1000 gives "1000m", 1001 gives "1km" after rounding and
// trimming, and 1500 gives "1.5km".
QString MapScaleBar::distanceText(qint64 meters, bool unit)
{
    QString text;
    if (meters < 1)
        text = QStringLiteral("0");
    else if (meters <= 1000)
        text = QString::number(meters);
    else
        text = QString::asprintf("%.2f", double(meters) / 1000);
    text = trimlastZeroCharector(text);
    if (unit)
        text += meters <= 1000 ? QStringLiteral("m") : QStringLiteral("km");
    return text;
}

QString MapScaleBar::zoomText(double zoomLevel)
{
    // The localized text is used as the printf format, so a translation must keep exactly one
    // floating-point conversion such as %.1f.
    QString format = KRLocalizedString(QStringLiteral("%.1f级"));
    return QString::asprintf(format.toUtf8().constData(), zoomLevel);
}

// The caller sets the pen first, and draw must not set a colour itself or the shadow would lose
// its own. The restore brings back the pen and the position for the second pass.
void MapScaleBar::drawShadowed(QPainter &painter, const std::function<void(QPainter &)> &draw)
{
    // The shadow is the same drawing, offset, in the shadow colour; Qt has no blurred
    // shadow on a plain painter and 0.6 points of blur are not worth a filter.
    painter.save();
    painter.translate(kShadowOffset);
    QPen pen = painter.pen();
    pen.setColor(shadowColor());
    painter.setPen(pen);
    draw(painter);
    painter.restore();
    draw(painter);
}

void MapScaleBar::drawMeter(QPainter &painter, qint64 meters, const QPointF &point, bool unit)
{
    const QString text = distanceText(meters, unit);
    const QFont font = TextSizing::systemFontOfSize(kFontSize);
    painter.setFont(font);
    const QRectF box = QFontMetricsF(font).boundingRect(QRectF(0, 0, 100, 30), Qt::AlignLeft | Qt::AlignTop, text);
    // Centres the text on the point's x with its bottom at the point's y, but never starts left of
    // 0: a text 50 wide around x 20 would start at -5 and is moved to 0.
    const QPointF topLeft(std::max(0.0, point.x() - std::ceil(box.width()) / 2), point.y() - std::ceil(box.height()));
    const QRectF target(topLeft, QSizeF(std::ceil(box.width()), std::ceil(box.height())));
    painter.setPen(Qt::white);
    const auto draw = [&](QPainter &p) { p.drawText(target, Qt::AlignLeft | Qt::AlignTop, text); };
    // When called from paintEvent the colour is already set, because drawing the bracket's shadow
    // asked for it.
    if (m_shadowColor)
        drawShadowed(painter, draw);
    else
        draw(painter);
}

void MapScaleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double width = this->width();
    const double height = this->height();
    const Geometry g = geometryForSize(width, height);

    // The ends point up: the path goes down 3 points from the baseline, along the bar and up
    // again.
    QPainterPath bracket(QPointF(g.x0, g.y0));
    bracket.lineTo(g.x0, g.y0 + 3);
    bracket.lineTo(g.x1, g.y0 + 3);
    bracket.lineTo(g.x1, g.y0);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    drawShadowed(painter, [&](QPainter &p) { p.drawPath(bracket); });

    // Without a scale there is no distance to tell, and a "0m" on a bar of no length would
    // stand on the zoom text.
    if (g.x1 != g.x0)
        drawMeter(painter, qint64(m_meterPerRule), QPointF((g.x0 + g.x1) / 2, g.y0), true);

    const QString zoom = zoomText(m_zoomlevel);
    const QFont font = TextSizing::systemFontOfSize(kFontSize);
    painter.setFont(font);
    const QRectF measured =
        QFontMetricsF(font).boundingRect(QRectF(0, 0, kZoomTextWidth, 50), Qt::AlignLeft | Qt::AlignTop, zoom);
    // With alignment 0 the zoom text follows the bar's end; otherwise it takes the 35 points kept
    // free at the right edge.
    const double boxX = m_align == 0 ? g.x1 : width - kZoomTextWidth;
    const QRectF box(boxX, 0, kZoomTextWidth, height);
    // Shrinks the box around its centre to the text: a measured width of 27.4 gives a dx of 3.5
    // and a box 28 wide. A text wider than the box makes dx negative and widens it instead.
    const double dx = kZoomTextWidth / 2 - std::ceil(measured.width() / 2);
    const double dy = height / 2 - std::ceil(measured.height() / 2);
    const QRectF textRect = box.adjusted(dx, dy, -dx, -dy);
    painter.setPen(Qt::white);
    drawShadowed(painter, [&](QPainter &p) { p.drawText(textRect, Qt::AlignCenter | Qt::TextDontClip, zoom); });
}
