/*
 * Builds a one-segment path when the end points change and strokes it with round caps at the next
 * paint. The generation counter moves only with the path, not with colour or width.
 */
#include "Map/Screens/ToolItems/LineLayer.h"

#include <QPainter>

LineLayer::LineLayer(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void LineLayer::setStrokeColor(const QColor &color)
{
    m_color = color;
    update();
}

void LineLayer::setLineWidth(double width)
{
    m_width = width;
    update();
}

void LineLayer::reDrawLineByStartPoint(const QPointF &start, const QPointF &end)
{
    if (start == m_start && end == m_end)
        return;
    m_start = start;
    m_end = end;
    m_path = QPainterPath();
    // isNull is true only for (0, 0). Clearing the line counts as a rebuild too, so the generation
    // still rises.
    if (!start.isNull() && !end.isNull()) {
        m_path.moveTo(start);
        m_path.lineTo(end);
    }
    ++m_generation;
    update();
}

void LineLayer::paintEvent(QPaintEvent *)
{
    if (m_path.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_color, m_width, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(m_path);
}
