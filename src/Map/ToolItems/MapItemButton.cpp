/*
 * Paints a button whose picture follows its state. The setters store picture names, colours and
 * measures and ask for a repaint; only paintEvent turns the current name into an image, through
 * MapItemImages. It lays down the fill, then the picture, both clipped to the rounded shape, and
 * the border last.
 */
#include "Map/ToolItems/MapItemButton.h"

#include "Controls/Views/ControlImages.h"
#include "Map/ToolItems/MapItemImages.h"

#include <QPainter>
#include <QPainterPath>

MapItemButton::MapItemButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void MapItemButton::setBackgroundImage(const QString &name, unsigned state)
{
    // An empty name takes the entry out, so that contains() fails and the state falls back to
    // another picture; stored as empty, it would win and draw nothing.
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
    // Without a Normal entry this is an empty name, for which imageNamed gives a null image and
    // paintEvent draws no picture.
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
    p.setClipPath(shape);
    if (m_fill.alpha() > 0)
        p.fillPath(shape, m_fill);
    QImage image = MapItemImages::imageNamed(currentBackgroundImageName());
    if (!image.isNull()) {
        if (m_tint)
            image = ControlImages::tinted(image, *m_tint);
        // Stretched to the whole button, whatever the picture's proportions.
        p.drawImage(bounds, image);
    }
    if (m_borderWidth > 0) {
        p.setClipping(false);
        // Half the pen falls on each side of its line, so the inset keeps the border within the
        // widget: a width of 2 insets by 1 and covers 0 to 2.
        const double inset = m_borderWidth / 2;
        p.setPen(QPen(m_borderColor, m_borderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), m_radius, m_radius);
    }
}
