/*
 * Paints a count on a filled shape that takes up the whole widget. setPicsCount stores the number
 * and asks for a repaint; paintEvent then builds the string through text, so what is drawn follows
 * the latest count.
 */
#include "Controls/Images/MorePicCountView.h"

#include "Base/Helpers/TextFormat.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

MorePicCountView::MorePicCountView(QWidget *parent) : QWidget(parent)
{
    // Lets presses on the badge reach the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MorePicCountView::setPicsCount(qint64 count)
{
    m_count = count;
    update();
}

QString MorePicCountView::text() const
{
    return formatText(KRLocalizedString(QStringLiteral("共%ld张")), {m_count});
}

void MorePicCountView::paintEvent(QPaintEvent *)
{
    if (m_count <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the top-left corner is round, with radii of half the width and half the height.
    const QRectF r = QRectF(rect());
    const double rx = r.width() / 2;
    const double ry = r.height() / 2;
    QPainterPath shape;
    shape.moveTo(r.left(), r.bottom());
    shape.lineTo(r.left(), r.top() + ry);
    // Starts at the ellipse's leftmost point and turns clockwise to its top: at 50 × 20 the curve
    // runs from (0, 10) to (25, 0).
    shape.arcTo(QRectF(r.left(), r.top(), 2 * rx, 2 * ry), 180, -90);
    shape.lineTo(r.right(), r.top());
    shape.lineTo(r.right(), r.bottom());
    shape.closeSubpath();
    const QColor green = Palette::color(PaletteRole::Brand);
    painter.fillPath(shape, green);
    painter.setPen(green);
    painter.drawPath(shape);

    const QFont font = KitStyle::font(FontRole::Caption);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QString shown = text();
    // Measures the text as wrapped within the widget, then centres that box: 30 × 12 in 50 × 20
    // starts at (10, 4).
    const QSizeF size = QFontMetricsF(font).boundingRect(r, Qt::TextWordWrap, shown).size();
    const QPointF origin((r.width() - size.width()) / 2, (r.height() - size.height()) / 2);
    painter.drawText(QRectF(origin, size), Qt::AlignCenter | Qt::TextWordWrap, shown);
}
