/*
 * Paints a button in three layers: the fill, the picture centred on it, and the border on top. The
 * setters store a value and ask for a repaint; paintEvent then asks currentBackgroundImageName
 * which picture fits the pressed and selected state.
 */
#include "Map/Screens/ToolItems/MapItemButton.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"

#include <QPainter>
#include <QPainterPath>

MapItemButton::MapItemButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void MapItemButton::setBackgroundImage(const QString &name, unsigned state)
{
    // An empty name takes the entry out instead of storing it, so the contains() checks in
    // currentBackgroundImageName fall back to the next choice.
    if (name.isEmpty())
        m_images.remove(state);
    else
        m_images.insert(state, name);
    update();
}

QString MapItemButton::backgroundImageName(unsigned state) const
{
    return m_images.value(state);
}

QString MapItemButton::currentBackgroundImageName() const
{
    // Pressed wins over selected, as the pressed picture is the feedback of the touch.
    if (isDown() && m_images.contains(Highlighted))
        return m_images.value(Highlighted);
    if (m_selected && m_images.contains(Selected))
        return m_images.value(Selected);
    // Without a normal picture this is an empty string, and paintEvent then draws just the fill
    // and the border.
    return m_images.value(Normal);
}

void MapItemButton::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void MapItemButton::setFillColor(const QColor &color)
{
    m_fill = color;
    update();
}

void MapItemButton::setCornerRadius(double radius)
{
    m_radius = radius;
    update();
}

void MapItemButton::setBorder(double width, const QColor &color)
{
    m_borderWidth = width;
    m_borderColor = color;
    update();
}

void MapItemButton::setTintColor(const std::optional<QColor> &color)
{
    m_tint = color;
    update();
}

QSize MapItemButton::sizeHint() const
{
    return {35, 35};
}

void MapItemButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    QPainterPath shape;
    shape.addRoundedRect(bounds, m_radius, m_radius);
    // The clip also rounds the corners of a picture that fills the whole button.
    p.setClipPath(shape);
    if (m_fill.alpha() > 0)
        p.fillPath(shape, m_fill);
    const QString name = currentBackgroundImageName();
    if (!name.isEmpty()) {
        // On a plate of its own the glyph keeps a margin; a bare one fills the button.
        const double side = std::min(bounds.width(), bounds.height()) * (m_fill.alpha() > 0 ? 0.7 : 1.0);
        // A button of 40 by 40 asks for a 28 point picture on a visible fill and for 40 without
        // one. The lower bound of 1 covers a button with no size.
        const int points = std::max(1, qRound(side));
        const QImage image = m_tint ? Icons::imageForName(name, points, *m_tint) : Icons::imageForName(name, points);
        if (!image.isNull()) {
            // The size in logical points, not pixels, keeps a high-density picture from being
            // drawn too large.
            const QSizeF size = image.deviceIndependentSize();
            p.drawImage(QRectF(bounds.center() - QPointF(size.width() / 2, size.height() / 2), size), image);
        }
    }
    if (m_borderWidth > 0) {
        p.setClipping(false);
        // A pen paints half its width on either side of the path. With a width of 2 the path moves
        // in by 1, so the stroke ends at the button's edge instead of being cut in half there.
        const double inset = m_borderWidth / 2;
        p.setPen(QPen(m_borderColor, m_borderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), m_radius, m_radius);
    }
}
