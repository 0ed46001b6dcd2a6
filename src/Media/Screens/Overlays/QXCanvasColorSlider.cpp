/*
 * Draws a strip of colour cells and turns mouse positions into a chosen colour. The mouse handlers
 * pass the position to handleTouch, indexAt finds the cell, and setStepValue stores index and hex
 * string together and emits valueChanged. Setting the colour by string takes a quieter path that
 * emits nothing, so an owner can update the strip from its own handler without starting a loop.
 */
#include "Media/Screens/Overlays/QXCanvasColorSlider.h"

#include "Base/Images/ColorHSB.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr double kColorSliderBand = 30;
constexpr double kColorSliderMark = 36;

QColor colorSliderColor(const QString &hex)
{
    // A string that cannot be read as a colour gives a transparent cell, which leaves a gap
    // instead of stopping the painting.
    return ColorHSB::colorFromHexRGB(hex).value_or(QColor(Qt::transparent));
}

} // namespace

const QStringList &QXCanvasColorSlider::defaultColors()
{
    static const QStringList colors{
        QStringLiteral("c4ff2f"), QStringLiteral("64da36"), QStringLiteral("6de0ff"), QStringLiteral("0d3abb"),
        QStringLiteral("9459ff"), QStringLiteral("ff85fe"), QStringLiteral("f1191a"), QStringLiteral("ff9501"),
        QStringLiteral("fbd04e"), QStringLiteral("ffffff"),
    };
    return colors;
}

QXCanvasColorSlider::QXCanvasColorSlider(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void QXCanvasColorSlider::setColors(const QStringList &colors)
{
    // An empty list brings the default palette back, because colors() falls back to it.
    m_colors = colors;
    update();
}

void QXCanvasColorSlider::setStepValue(int index)
{
    const QStringList palette = colors();
    // This test must come before the clamp, whose upper bound would be -1 for an empty palette.
    if (palette.isEmpty())
        return;
    // Beyond either end of the strip the finger keeps the first or last colour.
    index = std::clamp(index, 0, int(palette.size()) - 1);
    if (index == m_stepValue)
        return;
    m_stepValue = index;
    m_currentColorHexStr = palette.at(index);
    update();
    emit valueChanged();
}

void QXCanvasColorSlider::setCurrentColorHexStr(const QString &hex)
{
    if (hex == m_currentColorHexStr)
        return;
    // The match is exact, including case: "C4FF2F" does not find "c4ff2f" and is ignored.
    const int index = int(colors().indexOf(hex));
    if (index < 0)
        return;
    m_currentColorHexStr = hex;
    m_stepValue = index;
    update();
}

int QXCanvasColorSlider::indexAt(double x) const
{
    const int n = int(colors().size());
    if (n == 0)
        return 0;
    const int segment = width() / n;
    // At 300 wide with ten colours a cell is 30, so x = 95 gives cell 3, and x = 305 gives 10,
    // which is held to 9. A strip narrower than its number of colours has a cell width of 0, and
    // the test avoids dividing by it.
    const int index = segment == 0 ? 0 : int(x) / segment;
    return std::clamp(x < 0 ? 0 : index, 0, n - 1);
}

void QXCanvasColorSlider::handleTouch(const QPointF &point)
{
    setStepValue(indexAt(point.x()));
    update();
}

void QXCanvasColorSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QStringList palette = colors();
    const int n = int(palette.size());
    if (n == 0)
        return;
    const double w = width(), h = height();
    const double step = w / n;
    for (int i = 0; i < n; ++i)
        painter.fillRect(QRectF(step * i, h / 2 - kColorSliderBand / 2, step, kColorSliderBand),
                         colorSliderColor(palette.at(i)));
    if (!m_currentColorHexStr.isEmpty()) {
        // The mark is wider than a cell in a 300 wide strip, so it is held inside the right edge:
        // for the last of ten colours 270 becomes 264, which is 300 less the mark's 36.
        const double x = std::max(0.0, std::min(w - kColorSliderMark, step * m_stepValue));
        painter.fillRect(QRectF(x, h / 2 - kColorSliderMark / 2, kColorSliderMark, kColorSliderMark),
                         colorSliderColor(m_currentColorHexStr));
    }
}

void QXCanvasColorSlider::mousePressEvent(QMouseEvent *event)
{
    handleTouch(event->position());
}

void QXCanvasColorSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        handleTouch(event->position());
}

void QXCanvasColorSlider::mouseReleaseEvent(QMouseEvent *event)
{
    handleTouch(event->position());
}
