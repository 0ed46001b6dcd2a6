/*
 * Draws a round button by hand: paintEvent stacks a main-colour disc, a pale layer that depends on
 * the state, the border ring and the text, all centred and sized by the shorter side of the
 * widget. The setters store a value and ask for a repaint; unset colours and a border width of 0
 * or less are replaced by defaults at drawing time.
 */
#include "Sport/Kit/Views/QXSportButton.h"

#include "Controls/Style/Palette.h"

#include <QPainter>

#include <algorithm>

QXSportButton::QXSportButton(QWidget *parent) : QPushButton(parent)
{
    setFlat(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
}

void QXSportButton::setMainColor(const std::optional<QColor> &color)
{
    m_mainColor = color;
    update();
}

void QXSportButton::setQxBorderWidth(double width)
{
    m_borderWidth = width;
    update();
}

void QXSportButton::setQxBorderColor(const std::optional<QColor> &color)
{
    m_borderColor = color;
    update();
}

void QXSportButton::setSportButtonState(quint64 state)
{
    m_state = state;
    update();
}

void QXSportButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c(width() / 2.0, height() / 2.0);
    const double R = std::min(width(), height()) / 2.0;
    // A 100 px square with no width set gives R = 50 and b = 5. The disc has radius 45, the state
    // 0 band is 9 wide around radius 45.5 and so spans 41 to 50, and the ring spans 45 to 50. The
    // ring is drawn later, so under an opaque ring the band shows only from 41 to 45.
    const double b = m_borderWidth > 0 ? m_borderWidth : 5;
    auto circle = [&c](double r) { return QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r); };

    painter.setPen(Qt::NoPen);
    painter.setBrush(m_mainColor.value_or(kDefaultMainColor));
    painter.drawEllipse(circle(R - b));

    const QColor light = Palette::color(PaletteRole::FrostMedium); // white at 0.6
    if (m_state == 0) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(light, 1.8 * b));
        painter.drawEllipse(circle(R - 0.9 * b));
    } else if (m_state == 1) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(light);
        painter.drawEllipse(circle(R - 0.9 * b));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_borderColor.value_or(Qt::white), b));
    painter.drawEllipse(circle(R - b / 2));

    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text());
}
