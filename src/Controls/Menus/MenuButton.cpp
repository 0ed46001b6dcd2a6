/*
 * Lays out a button with its picture at the top and its title underneath, and reports the size
 * both need. sizeOfButton measures the Normal title and stores the result in m_titleSize, which
 * titleRectForContentRect then uses to centre the text. The setters only store a value and ask for
 * a new layout; layoutSubviews lets KRButton lay out first, then overrides its frames.
 */
#include "Controls/Menus/MenuButton.h"

#include "Base/Text/TextSizing.h"
#include "Platform/UI/ImageView.h"

#include <QLabel>

#include <algorithm>

MenuButton::MenuButton(QWidget *parent)
    : KRButton(parent)
{
    m_titleFont = titleLabel()->font();
}

void MenuButton::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    KRButton::setTitleFont(font);
    setNeedsLayout();
}

void MenuButton::setPadding(float padding)
{
    m_padding = padding;
    setNeedsLayout();
}

void MenuButton::setExtentSize(const QSizeF &size)
{
    m_extentSize = size;
    setNeedsLayout();
}

QSizeF MenuButton::sizeOfButton()
{
    m_titleSize = TextSizing::sizeWithFont(titleForState(Normal), m_titleFont, 1000);
    const QSizeF image = imageForState(Normal).isNull() ? QSizeF() : QSizeF(imageForState(Normal).size());
    // A 40 by 40 image, a 60 by 16 title, padding 4 and extent 10 by 6 give 70 by 66.
    return QSizeF(float(std::max(m_titleSize.width(), image.width()) + m_extentSize.width()),
                  float(image.height() + m_titleSize.height() + m_padding + m_extentSize.height()));
}

QRectF MenuButton::imageRectForContentRect(const QRectF &)
{
    sizeOfButton();
    const QImage image = currentImage();
    return QRectF((width() - image.width()) / 2.0, 0, image.width(), image.height());
}

QRectF MenuButton::titleRectForContentRect(const QRectF &)
{
    // Refreshes m_titleSize, which the x below depends on.
    sizeOfButton();
    const double imageHeight = currentImage().isNull() ? 0 : currentImage().height();
    const double y = imageHeight + m_padding;
    return QRectF((width() - m_titleSize.width()) / 2.0, y, width(), height() - y);
}

void MenuButton::layoutSubviews()
{
    KRButton::layoutSubviews();
    const QRectF content = rect();
    imageView()->setGeometry(imageRectForContentRect(content).toRect());
    const QRectF title = titleRectForContentRect(content);
    // The title is centred on its measured width; the label is as wide as the button, as asked,
    // so it is drawn left-aligned from that x.
    titleLabel()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    titleLabel()->setGeometry(title.toRect());
}

QSizeF MenuButton::sizeThatFits(const QSizeF &) const
{
    // Measuring stores m_titleSize, hence the cast in a const method.
    return const_cast<MenuButton *>(this)->sizeOfButton();
}
