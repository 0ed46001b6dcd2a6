#include "Controls/Menus/FloatingMenuCell.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

FloatingMenuCell::FloatingMenuCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setBackgroundColor(Qt::transparent);
    m_iconView = new platform::ImageView(contentView());
    m_nameLabel = new QLabel(contentView());
    m_lineView = new QWidget(contentView());
    setTextFont(KitStyle::font(FontRole::Body));
    setTextColor(Palette::color(PaletteRole::Text));
    QColor line = Palette::color(PaletteRole::FieldLineSoft);
    setSeparatorColor(line);
}

void FloatingMenuCell::setMenuItem(const FloatingMenuItem &item)
{
    m_menuItem = item;
    m_nameLabel->setText(item.title);
    if (!item.image.isNull())
        m_iconView->setImage(item.image);
    else
        m_iconView->setImage(Icons::imageForName(item.icon, 22));
    layoutSubviews();
}

void FloatingMenuCell::setTextColor(const QColor &color)
{
    m_textColor = color;
    QPalette palette = m_nameLabel->palette();
    palette.setColor(QPalette::WindowText, color);
    m_nameLabel->setPalette(palette);
}

void FloatingMenuCell::setTextFont(const QFont &font)
{
    m_textFont = font;
    m_nameLabel->setFont(font);
    layoutSubviews();
}

void FloatingMenuCell::setSeparatorColor(const QColor &color)
{
    m_separatorColor = color;
    platform::setBackgroundColor(m_lineView, color);
}

void FloatingMenuCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    if (!m_nameLabel)
        return;
    const int w = contentView()->width(), h = contentView()->height();
    const QImage icon = m_iconView->image();
    if (!icon.isNull()) {
        const QSize size = icon.deviceIndependentSize().toSize();
        m_iconView->setGeometry(15, (h - size.height()) / 2, size.width(), size.height());
        m_iconView->show();
        const int x = m_iconView->geometry().right() + 1 + 10;
        const double available = std::max(0, w - x - 5);
        const QSizeF fit = TextSizing::boundingSize(m_nameLabel->text(), m_textFont, QSizeF(available, 0));
        const int labelHeight = int(std::ceil(fit.height()));
        m_nameLabel->setGeometry(x, (h - labelHeight) / 2, int(std::ceil(std::min(fit.width(), available))),
                                 labelHeight);
        m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        m_iconView->hide();
        m_nameLabel->setGeometry(0, 0, w, h);
        m_nameLabel->setAlignment(Qt::AlignCenter);
    }
    // 0.6 of a point, drawn as the one pixel line it rounds to.
    m_lineView->setGeometry(0, h - 1, w, 1);
    m_lineView->raise();
}
