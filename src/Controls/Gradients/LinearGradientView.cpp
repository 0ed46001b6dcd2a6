/*
 * Paints a two-colour gradient along a line kept as fractions of the widget's size and turned into
 * pixels at each paint, so it follows a resize. The setters store a value and request a repaint;
 * paintEvent draws only when drawsGradient agrees.
 */
#include "Controls/Gradients/LinearGradientView.h"

#include "Platform/UI/ViewUtilities.h"

#include <QLineF>
#include <QLinearGradient>
#include <QPainter>
#include <QTransform>

LinearGradientView::LinearGradientView(QWidget *parent)
    : QWidget(parent)
{
    platform::setBackgroundColor(this, Qt::transparent);
}

void LinearGradientView::setStartColor(const std::optional<QColor> &color)
{
    m_startColor = color;
    update();
}

void LinearGradientView::setEndColor(const std::optional<QColor> &color)
{
    m_endColor = color;
    update();
}

void LinearGradientView::setStartPoint(const QPointF &point)
{
    m_startPoint = point;
    update();
}

void LinearGradientView::setEndPoint(const QPointF &point)
{
    m_endPoint = point;
    update();
}

bool LinearGradientView::drawsGradient() const
{
    return m_startColor && m_endColor && !m_startPoint.isNull() && !m_endPoint.isNull();
}

void LinearGradientView::paintEvent(QPaintEvent *)
{
    if (!drawsGradient())
        return;
    const QPointF start(m_startPoint.x() * width(), m_startPoint.y() * height());
    const QPointF end(m_endPoint.x() * width(), m_endPoint.y() * height());
    const QLineF line(start, end);
    // A line without length has no direction to lay the clip band along.
    if (line.length() <= 0)
        return;
    QPainter painter(this);
    painter.save();
    // Only the band between the perpendiculars at the two ends is painted.
    QTransform along;
    along.translate(start.x(), start.y());
    // QLineF measures angles counter-clockwise while rotate() turns clockwise on screen, hence the
    // minus: a line straight down has angle 270, and turning by -270 points the x axis down.
    along.rotate(-line.angle());
    // Longer than the view's diagonal, so the band is cut at its two ends and not at its sides.
    const double reach = 4.0 * (width() + height());
    painter.setClipRegion(QRegion(along.mapToPolygon(QRectF(0, -reach, line.length(), 2 * reach).toRect())));
    QLinearGradient gradient(start, end);
    gradient.setColorAt(0, *m_startColor);
    gradient.setColorAt(1, *m_endColor);
    painter.fillRect(rect(), gradient);
    painter.restore();
}
