/*
 * Draws the badge plate and builds the picture, name and price widgets shared by the product
 * tiles. The plate's drawing is registered with Icons by a static object before any tile asks for
 * it, while the make functions return new widgets that the calling tile places and fills itself.
 */
#include "Shop/Screens/ProductCells/ProductCellDrawings.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/IconCanvas.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"

#include <QLabel>
#include <QPainterPath>

namespace {

// A ribbon hanging from the picture's top edge: a plate with a notch cut into its right end.
QImage productCellTagPlate(QSize pixels, const QColor &tint, qreal dpr)
{
    // All measures follow from the height: a plate of 34 by 16 gets a notch 4.8 deep, with its tip
    // at (29.2, 8), and a corner radius of 2.4.
    IconCanvas canvas(pixels, dpr);
    QPainter &p = canvas.painter();
    const double w = pixels.width();
    const double h = pixels.height();
    const double notch = h * 0.3;
    const double radius = h * 0.15;
    QPainterPath ribbon(QPointF(0, 0));
    ribbon.lineTo(w, 0);
    ribbon.lineTo(w - notch, h / 2);
    ribbon.lineTo(w, h);
    ribbon.lineTo(radius, h);
    // Rounds the lower left corner, using the corner itself as control point. The upper corners
    // stay square, flush with the picture's edge.
    ribbon.quadTo(0, h, 0, h - radius);
    ribbon.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawPath(ribbon);
    return canvas.done();
}

// The constructor of this static object does the registering, so the drawing is known only if this
// object file is part of the program.
const Icons::Registrar kProductCellTagDrawing(IconId::ShopProductTag, [](QSize pixels, const QColor &tint, qreal dpr) {
    return productCellTagPlate(pixels, tint, dpr);
});

} // namespace

// The empty body is enough: the call is a reference that makes the linker keep this object file
// when it comes from a static library.
void ProductCellDrawings::ensureRegistered()
{
}

KRImageView *ProductCellDrawings::makeThumbImageView(QWidget *parent)
{
    auto *view = new KRImageView(parent);
    view->setPlaceholderImage(Icons::image(IconId::ImagePlaceholder, 40, PaletteRole::Separator));
    // The placeholder is centred, whereas the loaded picture is scaled to fit with its proportions
    // kept.
    view->setPlacehoderMode(KRImageView::ContentMode::Center);
    view->setContentMode(KRImageView::ContentMode::ScaleAspectFit);
    return view;
}

QLabel *ProductCellDrawings::makeNameLabel(QWidget *parent, bool wideScreen)
{
    auto *label = new QLabel(parent);
    label->setFont(KitStyle::font(wideScreen ? FontRole::Body : FontRole::Caption));
    label->setWordWrap(true);
    // A name of one line sits in the middle of the height its tile reserves for wrapping.
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::TextSubtle)));
    return label;
}

QLabel *ProductCellDrawings::makePriceLabel(QWidget *parent, int pointSize)
{
    auto *label = new QLabel(parent);
    label->setFont(TextSizing::boldSystemFontOfSize(pointSize));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The palette is read once, when the label is made.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::Price)));
    return label;
}
