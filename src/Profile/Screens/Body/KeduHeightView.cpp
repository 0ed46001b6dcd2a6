/*
 * Computes the ticks and labels of a vertical scale in setup and only replays them when painting.
 * The width and the scale values must be set before setup, and a change to them shows after the
 * next one.
 */
#include "Profile/Screens/Body/KeduHeightView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QPainter>

KeduHeightView::KeduHeightView(QWidget *parent) : QWidget(parent), m_color(Palette::color(PaletteRole::Black))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void KeduHeightView::setColor(const QColor &color)
{
    m_color = color;
    update();
}

quint64 KeduHeightView::tickCount() const
{
    if (m_minPerValue == 0 || m_maxValue < m_minValue)
        return 0;
    // Counts intervals, so setup draws one tick more. A remainder is dropped: 100 to 105 in steps
    // of 2 gives 2 intervals, with ticks at 105, 103 and 101.
    return (m_maxValue - m_minValue) / m_minPerValue;
}

double KeduHeightView::tickLength(quint64 value)
{
    switch (value % 10) {
    case 0: return 14;
    case 5: return 10;
    default: return 6;
    }
}

void KeduHeightView::setup()
{
    m_ticks = QPainterPath();
    m_labels.clear();
    const double w = width();
    const quint64 ticks = tickCount();
    for (quint64 i = 0; i <= ticks && m_minPerValue > 0; ++i) {
        const quint64 value = m_maxValue - i * m_minPerValue;
        // Values fall as y grows: at 8 points a tick, the tenth tick below the top lies at 80.
        const double y = double(i * m_minKeduHeight);
        m_ticks.moveTo(w - tickLength(value), y);
        m_ticks.lineTo(w, y);
        // The frame is centred on the tick and ends 3 points before a 14-point tick begins.
        if (value % 10 == 0)
            m_labels.append({QRectF(0, y - 8, w - 17, 16), QString::number(value)});
    }
    m_built = true;
    update();
}

void KeduHeightView::paintEvent(QPaintEvent *)
{
    if (!m_built)
        return;
    QPainter painter(this);
    painter.fillRect(QRectF(width() - 1, 0, 1, height()), m_color);
    painter.setPen(QPen(m_color, 1));
    painter.drawPath(m_ticks);
    painter.setFont(KitStyle::font(FontRole::Detail));
    for (const Label &label : m_labels)
        painter.drawText(label.frame, Qt::AlignRight | Qt::AlignVCenter, label.text);
}
