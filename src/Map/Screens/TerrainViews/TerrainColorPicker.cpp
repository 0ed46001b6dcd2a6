/*
 * Draws and handles three colour controls: a square for saturation and brightness, a strip for hue
 * and a strip for transparency. The hue strip reports no colour itself: it sets the hue of the
 * square and replays a touch there, so the square's callback delivers the result. The transparency
 * strip works alone and tells its delegate. In all three, press and move report ended as false and
 * release reports it as true.
 */
#include "Map/Screens/TerrainViews/TerrainColorPicker.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

ColorSquareView::ColorSquareView(QWidget *parent) : QWidget(parent) {}

// Changes only the hue and the drawing; color() keeps its old value until the next touch or
// setColor.
void ColorSquareView::setHue(double hue)
{
    m_hue = std::clamp(hue, 0.0, 1.0);
    update();
}

void ColorSquareView::setColor(const QColor &color)
{
    m_color = color;
    const QColor hsv = color.toHsv();
    // Qt gives a hue of -1 for greys, which have none. The previous hue is then kept, so the
    // square doesn't jump to another colour.
    if (hsv.hsvHueF() >= 0)
        m_hue = hsv.hsvHueF();
    // The reverse of colorAt: in a 200 by 100 square, saturation 0.5 and value 0.75 put the marker
    // at (100, 25).
    m_marker = QPointF(hsv.hsvSaturationF() * width(), (1 - hsv.valueF()) * height());
    update();
}

QColor ColorSquareView::colorAt(const QPointF &point) const
{
    // max(1, ...) avoids a division by zero before the widget has a size, and the clamp covers
    // drags that leave the square. In a 200 by 100 square the point (50, 25) gives saturation 0.25
    // and value 0.75.
    const double saturation = std::clamp(point.x() / std::max(1, width()), 0.0, 1.0);
    const double value = std::clamp(1 - point.y() / std::max(1, height()), 0.0, 1.0);
    return QColor::fromHsvF(float(m_hue), float(saturation), float(value)).toRgb();
}

void ColorSquareView::touch(const QPointF &point, bool ended)
{
    m_marker = point;
    m_color = colorAt(point);
    update();
    if (m_picked)
        m_picked(m_color, ended);
}

void ColorSquareView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient across(0, 0, width(), 0);
    across.setColorAt(0, Qt::white);
    across.setColorAt(1, QColor::fromHsvF(float(m_hue), 1, 1));
    p.fillRect(rect(), across);
    // Black laid over the white-to-hue gradient, from clear at the top to solid at the bottom,
    // lowers the brightness. Together the two layers show at each point the colour that colorAt
    // computes, so both must change together.
    QLinearGradient down(0, 0, 0, height());
    down.setColorAt(0, Qt::transparent);
    down.setColorAt(1, Qt::black);
    p.fillRect(rect(), down);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(m_marker, 6, 6);
}

void ColorSquareView::mousePressEvent(QMouseEvent *event) { touch(event->position(), false); }
void ColorSquareView::mouseMoveEvent(QMouseEvent *event) { touch(event->position(), false); }
void ColorSquareView::mouseReleaseEvent(QMouseEvent *event) { touch(event->position(), true); }

HueStripView::HueStripView(ColorSquareView *square, QWidget *parent) : QWidget(parent), m_square(square) {}

void HueStripView::setHue(double hue)
{
    m_hue = std::clamp(hue, 0.0, 1.0);
    update();
}

void HueStripView::touch(double y, bool ended)
{
    setHue(y / std::max(1, height()));
    if (!m_square)
        return;
    // Must come before the square's touch, which computes the new colour from this hue. color()
    // still holds the old colour here and supplies the saturation and value to keep.
    m_square->setHue(m_hue);
    // The square's marker stays; its colour now has the new hue.
    const QColor hsv = m_square->color().toHsv();
    m_square->touch(QPointF(hsv.hsvSaturationF() * m_square->width(), (1 - hsv.valueF()) * m_square->height()), ended);
}

void HueStripView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient strip(0, 0, 0, height());
    // Seven stops one sixth apart are enough, because between neighbours only one of red, green
    // and blue changes. The cap keeps the last hue just under 1, which is red again like the
    // first.
    for (int i = 0; i <= 6; ++i)
        strip.setColorAt(i / 6.0, QColor::fromHsvF(float(std::min(i / 6.0, 0.9999)), 1, 1));
    p.fillRect(rect(), strip);
    p.setPen(QPen(Qt::white, 2));
    const double y = m_hue * height();
    p.drawLine(QPointF(0, y), QPointF(width(), y));
}

void HueStripView::mousePressEvent(QMouseEvent *event) { touch(event->position().y(), false); }
void HueStripView::mouseMoveEvent(QMouseEvent *event) { touch(event->position().y(), false); }
void HueStripView::mouseReleaseEvent(QMouseEvent *event) { touch(event->position().y(), true); }

ContourTransparencyView::ContourTransparencyView(QWidget *parent) : QWidget(parent)
{
    m_pickView = new QWidget(this);
    m_pickView->setAutoFillBackground(true);
    m_pickView->setStyleSheet(QStringLiteral("background: white; border: 0.5px solid black;"));
}

// For setting the colour from code: the strip and marker follow, but the delegate isn't told.
void ContourTransparencyView::setPickColor(const QColor &color)
{
    m_pickColor = color;
    drawTransparencyView();
}

void ContourTransparencyView::drawTransparencyView()
{
    update();
    // The reverse of the formula in handleTouches: alpha 0.5 gives x = 0, 0.75 gives half the
    // width and 1 the full width.
    setPickViewFrameWithX((2 * m_pickColor.alphaF() - 1) * width());
}

void ContourTransparencyView::setPickViewFrameWithX(double x)
{
    // Near the right end the marker snaps to the edge. At width 200, x = 199 becomes 200 and the
    // 5-wide marker starts at 195; at the left end its start is held at 0.
    if (x > width() - 2.5)
        x = width();
    m_pickView->setGeometry(int(std::max(x - 5, 0.0)), -3, 5, height() + 6);
}

void ContourTransparencyView::handleTouches(double x, bool ended)
{
    // The width covers the upper half of the alpha range: x = 100 in a strip of 200 gives 0.75.
    // Only alpha changes; red, green and blue stay.
    const double alpha = std::clamp(x / std::max(1, width()) * 0.5 + 0.5, 0.0, 1.0);
    QColor color = m_pickColor;
    color.setAlphaF(float(alpha));
    m_pickColor = color;
    update();
    if (m_delegate)
        m_delegate->colorPicked(this, color, ended);
    setPickViewFrameWithX(x);
}

void ContourTransparencyView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The ends use fixed alphas in place of the colour's own, so the gradient looks the same
    // wherever the marker stands.
    QColor left = m_pickColor;
    left.setAlphaF(0.5);
    QColor right = m_pickColor;
    right.setAlphaF(1);
    QLinearGradient gradient(0, height() / 2.0, width(), height() / 2.0);
    gradient.setColorAt(0, left);
    gradient.setColorAt(1, right);
    p.fillRect(rect(), gradient);
}

void ContourTransparencyView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The marker's place depends on the width, so it is worked out again from the stored alpha.
    drawTransparencyView();
}

void ContourTransparencyView::mousePressEvent(QMouseEvent *event) { handleTouches(event->position().x(), false); }
void ContourTransparencyView::mouseMoveEvent(QMouseEvent *event) { handleTouches(event->position().x(), false); }
void ContourTransparencyView::mouseReleaseEvent(QMouseEvent *event) { handleTouches(event->position().x(), true); }
