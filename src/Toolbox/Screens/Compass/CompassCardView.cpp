/*
 * Paints the card image turned about the middle of the widget. setAngle stores the angle and asks
 * for a repaint, and paintEvent reads it back, so an animation of the property redraws the card
 * step by step.
 */
#include "Toolbox/Screens/Compass/CompassCardView.h"

#include "Controls/Icons/Icons.h"
#include "Toolbox/Screens/Compass/CompassDrawings.h"

#include <QPainter>

#include <algorithm>

CompassCardView::CompassCardView(QWidget *parent) : QWidget(parent)
{
    CompassDrawings::ensureRegistered();
    setAttribute(Qt::WA_TranslucentBackground);
}

void CompassCardView::setAngle(double angle)
{
    m_angle = angle;
    update();
}

void CompassCardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(m_angle);
    const int side = std::min(width(), height());
    const QImage card = Icons::image(IconId::CompassCard, side);
    p.drawImage(QRectF(-side / 2.0, -side / 2.0, side, side), card);
}
