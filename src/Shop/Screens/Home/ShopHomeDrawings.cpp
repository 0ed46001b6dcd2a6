/*
 * Draws the cart button in two forms that share one routine and differ only in the plate colour.
 * Both are handed to the icon registry by constants that are built during static initialisation.
 */
#include "Shop/Screens/Home/ShopHomeDrawings.h"

#include "Controls/Icons/IconCanvas.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"

#include <algorithm>

namespace {

// A round plate with a thin rim and the cart in the tint, so the button stands out over the
// products it floats over.
QImage shopHomeCartButton(QSize pixels, const QColor &tint, qreal dpr, PaletteRole plate)
{
    IconCanvas canvas(pixels, dpr);
    QPainter &p = canvas.painter();
    const double side = std::min(pixels.width(), pixels.height());
    // Half a point thick but at least one pixel: 1 at a ratio of 1, 1.5 at a ratio of 3.
    const double rim = std::max(1.0, dpr * 0.5);
    // The pen is centred on the outline, so pulling the disc in by a full rim keeps its outer half
    // inside the canvas.
    const QRectF disc((pixels.width() - side) / 2 + rim, (pixels.height() - side) / 2 + rim, side - 2 * rim,
                      side - 2 * rim);
    p.setPen(QPen(Palette::color(PaletteRole::DividerSoft), rim));
    p.setBrush(Palette::color(plate));
    p.drawEllipse(disc);
    // Back from pixels to points, as the ratio is passed separately: a side of 90 at ratio 2 gives
    // 25.
    const int glyph = std::max(1, int(side * 0.56 / dpr));
    const QImage cart = Icons::image(IconId::ShopCartSmallPressed, glyph, tint, dpr);
    const QSizeF cartSize = QSizeF(cart.size());
    p.drawImage(QRectF(disc.center() - QPointF(cartSize.width() / 2, cartSize.height() / 2), cartSize), cart);
    return canvas.done();
}

const Icons::Registrar kShopHomeCart(IconId::ShopCart, [](QSize pixels, const QColor &tint, qreal dpr) {
    return shopHomeCartButton(pixels, tint, dpr, PaletteRole::Surface);
});
const Icons::Registrar kShopHomeCartPressed(IconId::ShopCartPressed, [](QSize pixels, const QColor &tint, qreal dpr) {
    return shopHomeCartButton(pixels, tint, dpr, PaletteRole::BarBackground);
});

} // namespace

void ShopHomeDrawings::ensureRegistered()
{
}
