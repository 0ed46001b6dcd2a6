/*
 * Draws two colour pickers and turns mouse positions into a hue, or into a saturation and a
 * brightness. The picked values are kept as fractions of the view's size, so a resize moves the
 * marker but keeps the choice. Presses and drags share one function per view, which stores the
 * value, asks for a repaint and then emits a signal. The two views do not know each other, so
 * their owner has to carry a hue from the strip to the square.
 */
#include "Settings/Screens/ColorPickerViews.h"

#include "Controls/Style/Palette.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

HuePickerView::HuePickerView(QWidget *parent)
    : QWidget(parent)
{
}

void HuePickerView::setHue(double hue)
{
    m_hue = std::clamp(hue, 0.0, 1.0);
    update();
}

void HuePickerView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient gradient(0, 0, width(), 0);
    // Seven stops a sixth apart run once round the colour circle; the last is held at 0.9999, just
    // short of the full turn, so the strip ends in red as it began.
    for (int i = 0; i <= 6; ++i)
        gradient.setColorAt(i / 6.0, QColor::fromHsvF(std::min(i / 6.0, 0.9999), 1, 1));
    p.fillRect(rect(), gradient);
    const double x = m_hue * width();
    p.setPen(QPen(Qt::white, 2));
    p.drawRect(QRectF(x - 2, 0, 4, height()));
}

void HuePickerView::mousePressEvent(QMouseEvent *event) { pick(event->position().x()); }
void HuePickerView::mouseMoveEvent(QMouseEvent *event) { pick(event->position().x()); }

void HuePickerView::pick(double x)
{
    // A drag may leave the strip: x = 250 on a width of 200 gives 1.25, which setHue clamps to 1
    // before the signal reads it.
    setHue(width() > 0 ? x / width() : 0);
    emit hueChanged(m_hue);
}

SBPickerView::SBPickerView(QWidget *parent)
    : QWidget(parent)
{
}

QColor SBPickerView::color() const
{
    return QColor::fromHsvF(std::min(m_hue, 0.9999), m_saturation, m_brightness);
}

void SBPickerView::setColor(const QColor &color)
{
    const QColor hsv = color.toHsv();
    // Qt reports hue -1 for greys, which have none; they are stored as hue 0.
    m_hue = std::max(0.0, double(hsv.hsvHueF()));
    m_saturation = hsv.hsvSaturationF();
    m_brightness = hsv.valueF();
    update();
}

void SBPickerView::setHue(double hue)
{
    m_hue = hue;
    update();
    emit colorPicked(color());
}

void SBPickerView::pickAt(const QPointF &point)
{
    if (width() <= 0 || height() <= 0)
        return;
    m_saturation = std::clamp(point.x() / width(), 0.0, 1.0);
    // The top edge is full brightness: y = 25 in a height of 100 gives 0.75.
    m_brightness = 1.0 - std::clamp(point.y() / height(), 0.0, 1.0);
    update();
    emit colorPicked(color());
}

void SBPickerView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient saturation(0, 0, width(), 0);
    saturation.setColorAt(0, Qt::white);
    saturation.setColorAt(1, QColor::fromHsvF(std::min(m_hue, 0.9999), 1, 1));
    p.fillRect(rect(), saturation);
    QLinearGradient brightness(0, 0, 0, height());
    brightness.setColorAt(0, Palette::color(PaletteRole::Clear));
    brightness.setColorAt(1, Palette::color(PaletteRole::Black));
    p.fillRect(rect(), brightness);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.drawEllipse(QPointF(m_saturation * width(), (1 - m_brightness) * height()), 7, 7);
}

void SBPickerView::mousePressEvent(QMouseEvent *event) { pickAt(event->position()); }
void SBPickerView::mouseMoveEvent(QMouseEvent *event) { pickAt(event->position()); }
