/*
 * Paints a rounded plate in the button's fill colour and then lets KRButton draw over it.
 */
#include "Outings/Screens/EventSignIn/SignCardButton.h"

#include "Controls/Style/KitFonts.h"

#include <QPainter>
#include <QPainterPath>

SignCardButton::SignCardButton(const QString &title, const QColor &fill, double radius, QWidget *parent)
    : KRButton(parent), m_fill(fill), m_radius(radius)
{
    setTitle(title, Normal);
    setTitleColor(Qt::white, Normal);
    setTitleFont(KitStyle::font(FontRole::Title));
}

// The inner block ends the first painter before the base class opens its own, as a widget takes
// one active painter at a time.
void SignCardButton::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        // While pressed, the brightness is divided by 1.15, so an HSV value of 230 becomes 200.
        painter.fillPath(path, isDown() ? m_fill.darker(115) : m_fill);
    }
    KRButton::paintEvent(event);
}
