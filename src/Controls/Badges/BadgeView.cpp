/*
 * Draws a red badge with white text that sizes itself: setting the text or font measures it,
 * setFrame applies the size in whole pixels, and the corner radius is kept at half the height for
 * paintEvent to draw.
 */
#include "Controls/Badges/BadgeView.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Style/KitFonts.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

BadgeView::BadgeView(QWidget *parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setWordWrap(false);
    QLabel::setFont(KitStyle::font(FontRole::Footnote));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

BadgeView *BadgeView::viewWithString(const QString &text, const QPointF &center, QWidget *parent)
{
    auto *badge = new BadgeView(parent);
    badge->setGeometry(0, 0, 0, 0);
    badge->setText(text);
    const QSizeF size = badge->frameSize();
    // setText has already sized the badge but left its origin alone, so it is centred here: 38 by
    // 18 around (100, 50) starts at (81, 41).
    badge->setFrame(QRectF(QPointF(center.x() - size.width() / 2, center.y() - size.height() / 2), size));
    return badge;
}

QSizeF BadgeView::frameSize() const
{
    if (text().isEmpty())
        return {8, 8};
    const QSizeF size = TextSizing::adaptiveLabelSingleLineSizeWithFont(text(), font());
    const double height = size.height() + 3;
    // Never narrower than high, so short text gives a circle: text of 6 by 15 gives 18 by 18,
    // while 30 by 15 gives 38 by 18.
    return {std::max(size.width() + 8, height), height};
}

void BadgeView::setText(const QString &text)
{
    QLabel::setText(text);
    // Null hides the badge, while an empty but non-null text shows it as the 8 by 8 dot from
    // frameSize.
    if (text.isNull()) {
        hide();
        return;
    }
    show();
    fitToText();
}

void BadgeView::setFont(const QFont &font)
{
    QLabel::setFont(font);
    fitToText();
}

void BadgeView::setFrame(const QRectF &frame)
{
    setGeometry(int(std::lround(frame.x())), int(std::lround(frame.y())), int(std::ceil(frame.width())),
                int(std::ceil(frame.height())));
    ViewDrawing::roundCornerWithRadius(this, height() / 2.0);
}

void BadgeView::fitToText()
{
    setFrame(QRectF(ViewGeometry::origin(this), frameSize()));
}

void BadgeView::paintEvent(QPaintEvent *event)
{
    {
        // This painter must end before QLabel paints the text, as a widget takes one painter at a
        // time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(Qt::red));
        const double radius = ViewDrawing::cornerRadius(this);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    QLabel::paintEvent(event);
}

void BadgeView::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // A size set from outside keeps the ends round too.
    if (ViewDrawing::cornerRadius(this) != height() / 2.0)
        ViewDrawing::roundCornerWithRadius(this, height() / 2.0);
}
