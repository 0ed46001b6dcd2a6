/*
 * Draws the time-limited offer's mark and registers it under its icon id during static
 * initialisation, so that other code can ask for it by that id at the size it needs.
 */
#include "Shop/Screens/Offers/OfferDrawings.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/IconCanvas.h"
#include "Controls/Icons/Icons.h"
#include "Platform/Foundation/Localization.h"

#include <QPainterPath>

namespace {

// A lightning disc and the words of the offer beside it, in the offer's red, on a clear ground.
QImage offerDrawingsTimelimitMark(QSize pixels, const QColor &tint, qreal dpr)
{
    IconCanvas canvas(pixels, dpr);
    QPainter &p = canvas.painter();
    const double w = pixels.width();
    const double h = pixels.height();
    // The measures are shares of the height, so the mark keeps its proportions. At a height of 50
    // the disc is 31 wide, from 12.5 to 43.5, and the words start at 51 and end 2.5 before the
    // right edge.
    const double disc = h * 0.62;
    const QRectF circle(h * 0.25, (h - disc) / 2, disc, disc);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawEllipse(circle);
    // The bolt, within the disc.
    const double x = circle.left(), y = circle.top(), d = disc;
    QPainterPath bolt(QPointF(x + d * 0.58, y + d * 0.14));
    bolt.lineTo(x + d * 0.28, y + d * 0.56);
    bolt.lineTo(x + d * 0.48, y + d * 0.56);
    bolt.lineTo(x + d * 0.40, y + d * 0.88);
    bolt.lineTo(x + d * 0.74, y + d * 0.42);
    bolt.lineTo(x + d * 0.54, y + d * 0.42);
    bolt.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(bolt);
    QFont font = TextSizing::boldSystemFontOfSize(h * 0.42);
    p.setFont(font);
    p.setPen(tint);
    // An image too narrow for the words gives them a width of 0, never a negative one.
    const QRectF words(circle.right() + h * 0.15, 0, std::max(0.0, w - circle.right() - h * 0.2), h);
    p.drawText(words, Qt::AlignLeft | Qt::AlignVCenter, KRLocalizedString(QStringLiteral("限时抢购")));
    return canvas.done();
}

const Icons::Registrar kOfferDrawingsTimelimit(IconId::ShopTimelimit, [](QSize pixels, const QColor &tint, qreal dpr) {
    return offerDrawingsTimelimitMark(pixels, tint, dpr);
});

} // namespace

// Empty, but not to be removed: the call ties its caller to this object file and so to the
// registrar above.
void OfferDrawings::ensureRegistered()
{
}
