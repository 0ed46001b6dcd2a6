/*
 * Paints a disc, an icon and an optional title, with disc and icon sized from the button's shorter
 * side. The setters store their value and ask for a repaint, and paintEvent works out the layout
 * anew each time.
 */
#include "Map/Screens/MainMap/RoundIconButton.h"

#include "Controls/Icons/Icons.h"

#include <QPainter>

RoundIconButton::RoundIconButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    m_titleFont = font();
}

void RoundIconButton::setDiscColor(const QColor &color)
{
    m_discColor = color;
    update();
}

void RoundIconButton::setImageNamed(const QString &name)
{
    m_imageName = name;
    // The glyph lies on the button's coloured disc.
    m_image = Icons::imageForName(name, 30, Palette::color(PaletteRole::OnBrand));
    update();
}

void RoundIconButton::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    update();
}

void RoundIconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const double side = std::min(r.width(), r.height());
    const QRectF disc(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    // A fully transparent colour, which is the default, leaves the disc out.
    if (m_discColor.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? m_discColor.darker(115) : m_discColor);
        p.drawEllipse(disc);
    }
    const bool titled = !text().isEmpty();
    // For a side of 60 the icon is 33 wide on its own, or 24 with a title and then moved up by 6.
    const double iconSide = side * (titled ? 0.4 : 0.55);
    QRectF icon(r.center().x() - iconSide / 2, r.center().y() - iconSide / 2, iconSide, iconSide);
    if (titled)
        icon.translate(0, -side * 0.1);
    if (!m_image.isNull())
        p.drawImage(icon, m_image);
    if (titled) {
        p.setPen(Qt::white);
        p.setFont(m_titleFont);
        // The title's box starts 23 below the icon's centre whatever the icon's size, which for a
        // side of 60 is 17 below the button's centre.
        p.drawText(QRectF(r.left(), icon.bottom() + 23 - iconSide / 2, r.width(), 20), Qt::AlignHCenter | Qt::AlignTop,
                   text());
    }
}
