/*
 * Paints the cart count as a rounded plate in the price colour with the label's text drawn over
 * it.
 */
#include "Shop/Screens/Home/ShopCartBadgeView.h"

#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QPainter>

ShopCartBadgeView::ShopCartBadgeView(QWidget *parent) : BadgeView(parent)
{
    setFont(KitStyle::font(FontRole::Body));
    setText(QString());
}

void ShopCartBadgeView::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before QLabel opens its own, as a widget allows one
        // active painter at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::color(PaletteRole::Price));
        const double radius = ViewDrawing::cornerRadius(this);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    QLabel::paintEvent(event);
}
