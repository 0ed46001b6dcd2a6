#pragma once

#include "Base/Text/AttributedText.h"

#include <QSizeF>
#include <QString>

// The texts and sizes of the shop's product tiles, kept apart from the widgets so the hosts
// and the tests share them.
class QXProductCellLogic
{
public:
    // A shown price: the fullwidth yen sign and two decimals ("￥12.50"); a missing or
    // non-finite price shows as 0.
    static QString priceLabelText(double price);
    // The badge text of a product tag; empty for a tag without one (no badge).
    static QString badgeText(qint32 tag);
    // "参考价:" then the price, light grey in the 10-point font; only the price is struck
    // through (its run's font has strikeOut set).
    static AttributedText originPriceStringWithValue(double value);
    // Rich text of an attributed text for a label, honouring struck-through runs.
    static QString htmlOf(const AttributedText &text);

    // The tile of the all-products grid in a list W wide: w × 1.5w, w = ⌊(W − 3) / 2⌋.
    static QSizeF gridItemSize(double listWidth);
    // A tile of a horizontal strip (the offer and product strips) of height H: 120 × H.
    static QSizeF stripItemSize(double stripHeight);
    // Whether the screen counts as wide (over 350 points): larger fonts.
    static bool isWideScreen(double screenWidth) { return screenWidth > 350; }
};
