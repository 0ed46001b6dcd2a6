/*
 * Formats the prices of product tiles and computes tile sizes. originPriceStringWithValue marks
 * the struck price only in its run's font, so a label needs htmlOf to make the line visible.
 */
#include "Shop/Logic/Product/QXProductCellLogic.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Shop/Services/Model/EquipmentProduct.h"
#include "Platform/Foundation/Localization.h"

#include <cmath>

QString QXProductCellLogic::priceLabelText(double price)
{
    // Catches NaN and both infinities before the formatter sees them.
    if (!std::isfinite(price))
        price = 0;
    return QStringLiteral("￥") + EquipmentProduct::priceText(price);
}

QString QXProductCellLogic::badgeText(qint32 tag)
{
    return EquipmentProduct::stringWithTag(tag);
}

AttributedText QXProductCellLogic::originPriceStringWithValue(double value)
{
    const QColor grey = Palette::color(PaletteRole::TextPale);
    const QFont font = KitStyle::font(FontRole::Badge);
    // A copy, so the label's run keeps a font without the line.
    QFont struck = font;
    struck.setStrikeOut(true);
    AttributedText text;
    text.append({KRLocalizedString(QStringLiteral("参考价:")), font, grey});
    text.append({priceLabelText(value), struck, grey});
    return text;
}

QString QXProductCellLogic::htmlOf(const AttributedText &text)
{
    // AttributedText::toHtml leaves decorations out; a struck run gets its own span around.
    QString html;
    for (const TextRun &run : text.runs) {
        // Each run is rendered alone, so the decoration can wrap exactly that run.
        AttributedText one;
        one.append(run);
        const QString span = one.toHtml();
        html += run.font.strikeOut() ? QStringLiteral("<span style=\"text-decoration:line-through;\">%1</span>").arg(span)
                                     : span;
    }
    return html;
}

QSizeF QXProductCellLogic::gridItemSize(double listWidth)
{
    // A list 375 wide gives ⌊186⌋, a tile of 186 × 279; two tiles and the 3 between them fill the
    // width. Lists narrower than 3 give 0, not a negative size.
    const double w = std::max(0.0, std::floor((listWidth - 3) * 0.5));
    return {w, 1.5 * w};
}

QSizeF QXProductCellLogic::stripItemSize(double stripHeight)
{
    return {120, std::max(0.0, stripHeight)};
}
