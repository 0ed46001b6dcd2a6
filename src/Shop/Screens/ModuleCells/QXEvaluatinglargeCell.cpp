/*
 * Rearranges the parts of the small review card into a large one: title at the top, text beneath
 * it, picture across the lower half. It adds no views; filling, border and resize handling are
 * inherited and reach this layout through the virtual call.
 */
#include "Shop/Screens/ModuleCells/QXEvaluatinglargeCell.h"

#include "Controls/Views/KRImageView.h"
#include "Shop/Screens/ModuleCells/ShopModuleCellsSupport.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>

const QString QXEvaluatinglargeCell::kReuseIdentifier = QStringLiteral("evaluatinglargecell");

QXEvaluatinglargeCell::QXEvaluatinglargeCell(const QString &reuseIdentifier, QWidget *parent)
    : QXEvaluatingCell(reuseIdentifier, parent)
{
    // The base constructor ran its own layout, as this class's override was not yet in force, so
    // the parts are placed again here.
    layoutSubviews();
}

void QXEvaluatinglargeCell::layoutSubviews()
{
    const double w = width();
    const double h = height();
    thumbImageView()->setGeometry(QRectF(0, h - h / 2, w, h / 2).toRect());
    // The height is not worked out anew: it is the 16 points the base constructor's layout gave
    // the button, so the title ends at 26.
    const QRectF title(10, 10, w - 20, titleButton()->height());
    titleButton()->setGeometry(title.toRect());
    // The text takes what it needs of the room between the title and the picture.
    const QSizeF room(std::max(0.0, w - 20), std::max(0.0, h / 2 - title.bottom() - 5));
    const double height = shop_module_cells::wrappedTextHeight(textLabel()->font(), textLabel()->text(), room.width(), room.height());
    // The label is made only as wide as its longest wrapped line. The cap matters for a single
    // word too long to wrap, whose measured width can exceed the room; a text with no height skips
    // the measuring and gets no width.
    const double width = height > 0 ? std::min(room.width(), QFontMetricsF(textLabel()->font())
                                                                 .boundingRect(QRectF(QPointF(0, 0), room), Qt::TextWordWrap,
                                                                               textLabel()->text())
                                                                 .width())
                                     : 0;
    textLabel()->setGeometry(QRectF(title.left(), title.bottom() + 5, width, height).toRect());
}
