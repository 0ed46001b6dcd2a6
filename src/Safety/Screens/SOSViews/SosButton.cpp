/*
 * Paints a button from two sets of title and plate colour, with the selected flag choosing between
 * them at paint time. The setters store a value and ask for a repaint.
 */
#include "Safety/Screens/SOSViews/SosButton.h"

#include "Base/Text/TextSizing.h"

#include <QPainter>
#include <QPainterPath>

SosButton::SosButton(QWidget *parent) : QAbstractButton(parent)
{
    // A tap leaves the keyboard focus where it was, for instance in a text field.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void SosButton::setSelected(bool selected)
{
    m_selected = selected;
    // Keeps the base class text in step with the title that paintEvent draws. There is no
    // fallback: a selected state without its own title shows none.
    setText(currentTitle());
    update();
}

void SosButton::setTitle(const QString &title, bool selectedState)
{
    (selectedState ? m_selectedTitle : m_normalTitle) = title;
    setText(currentTitle());
    update();
}

void SosButton::setPlateColor(const QColor &color, bool selectedState)
{
    (selectedState ? m_selectedPlate : m_normalPlate) = color;
    update();
}

void SosButton::setFontSize(double points)
{
    setFont(TextSizing::systemFontOfSize(points));
}

void SosButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const QColor plate = m_selected ? m_selectedPlate : m_normalPlate;
    if (plate.isValid()) {
        QPainterPath path;
        if (m_circle)
            path.addEllipse(bounds);
        else
            path.addRoundedRect(bounds, m_radius, m_radius);
        painter.fillPath(path, plate);
    }
    QColor title = m_titleColor;
    if (isDown() && m_highlightedTitleColor.isValid())
        title = m_highlightedTitleColor;
    // Scales the title's own opacity, so 1.0 becomes 0.6 and 0.5 becomes 0.3.
    if (!isEnabled())
        title.setAlphaF(title.alphaF() * 0.6);
    painter.setPen(title);
    painter.setFont(font());
    painter.drawText(bounds, Qt::AlignCenter | Qt::TextWordWrap, currentTitle());
}
