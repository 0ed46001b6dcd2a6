/*
 * Places a title under the avatar and centres the two as one block in the button. No layout is
 * stored: shownImageSize() and titleSize() feed contentBlock(), from which imageRect() and then
 * titleRect() follow, so a setter only stores its value and asks for a repaint. The base class
 * paints the picture through the overridden imageRect() and cornerRadius().
 */
#include "Messaging/Kit/Chat/Cells/KorvaIMTitledProfileButton.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

KorvaIMTitledProfileButton::KorvaIMTitledProfileButton(QWidget *parent)
    : KorvaIMProfileButton(QRectF(), AndStyle{0}, parent)
    , m_titleFont(KitStyle::font(FontRole::Footnote))
    , m_titleColor(Palette::color(PaletteRole::TextSubtle))
{
}

void KorvaIMTitledProfileButton::setImageViewSize(const QSizeF &size)
{
    m_imageViewSize = size;
    if (style() == 0)
        roundAffect();
    update();
}

void KorvaIMTitledProfileButton::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void KorvaIMTitledProfileButton::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    update();
}

void KorvaIMTitledProfileButton::setTitleColor(const QColor &color)
{
    m_titleColor = color;
    update();
}

void KorvaIMTitledProfileButton::setTitleTopInset(double inset)
{
    m_titleTopInset = inset;
    update();
}

// 0 sets no limit on the lines, and negative values become 0.
void KorvaIMTitledProfileButton::setTitleNumberOfLines(int lines)
{
    m_titleLines = std::max(0, lines);
    update();
}

// Replaces the base version, which would force the height to the width and leave no room for the
// title.
void KorvaIMTitledProfileButton::roundAffect()
{
    // The button keeps its own frame (it is taller than its picture) and draws no ring.
    setRingDrawn(false);
    update();
}

double KorvaIMTitledProfileButton::cornerRadius() const
{
    if (style() != 0)
        return KorvaIMProfileButton::cornerRadius();
    if (width() == 0 || height() == 0)
        return 0;
    return (m_imageViewSize.width() > 0 ? m_imageViewSize.width() : width()) / 2.0;
}

QSizeF KorvaIMTitledProfileButton::titleSize() const
{
    if (m_title.isEmpty())
        return {};
    const QFontMetricsF metrics(m_titleFont);
    const double width = std::max(0, this->width());
    if (m_titleLines == 1) {
        const QString shown = metrics.elidedText(m_title, Qt::ElideRight, width);
        return QSizeF(std::min(width, std::ceil(metrics.horizontalAdvance(shown))), std::ceil(metrics.height()));
    }
    // The height of 1e6 is in effect no limit, so the text wraps by width alone.
    QRectF bounds = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, m_title);
    // With a line spacing of 14.5, two lines allow a height of 29.
    if (m_titleLines > 1)
        bounds.setHeight(std::min(bounds.height(), m_titleLines * metrics.lineSpacing()));
    return QSizeF(std::ceil(bounds.width()), std::ceil(bounds.height()));
}

QSizeF KorvaIMTitledProfileButton::shownImageSize() const
{
    if (m_imageViewSize.width() > 0 && m_imageViewSize.height() > 0)
        return m_imageViewSize;
    return QSizeF(width(), width());
}

QRectF KorvaIMTitledProfileButton::contentBlock() const
{
    const QSizeF image = shownImageSize();
    const QSizeF title = titleSize();
    const double w = std::max(image.width(), title.width());
    // In an 80 by 100 button, a 40 by 40 picture, a 60 by 14 title and an inset of 6 make a 60 by
    // 60 block at (10, 20); the picture then lies at (20, 20) and the title at (10, 66). The inset
    // counts even without a title.
    const double h = image.height() + title.height() + m_titleTopInset;
    return QRectF((width() - w) / 2, (height() - h) / 2, w, h);
}

QRectF KorvaIMTitledProfileButton::imageRect() const
{
    const QRectF block = contentBlock();
    const QSizeF image = shownImageSize();
    return QRectF(block.x() + (block.width() - image.width()) / 2, block.y(), image.width(), image.height());
}

QRectF KorvaIMTitledProfileButton::titleRect() const
{
    const QSizeF title = titleSize();
    const QRectF picture = imageRect();
    return QRectF((width() - title.width()) / 2, picture.bottom() + m_titleTopInset, title.width(), title.height());
}

void KorvaIMTitledProfileButton::paintEvent(QPaintEvent *event)
{
    // The base painter is finished when this returns; a widget takes only one active painter at a
    // time.
    KorvaIMProfileButton::paintEvent(event);
    if (m_title.isEmpty() || width() == 0)
        return;
    QPainter p(this);
    p.setFont(m_titleFont);
    p.setPen(m_titleColor);
    const QRectF area = titleRect();
    if (m_titleLines == 1) {
        // Shortened with the same font and width as in titleSize(), so the text matches its area.
        const QString shown = QFontMetricsF(m_titleFont).elidedText(m_title, Qt::ElideRight, width());
        p.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, shown);
    } else {
        // Lines past the limit fall below the area and are clipped by drawText().
        p.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_title);
    }
}
