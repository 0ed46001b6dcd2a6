/*
 * Turns a list of entries into a grid of menu buttons and reports taps by position. setItems
 * replaces the old buttons and lays out the new ones, and resizeEvent repeats the layout; each
 * click passes through buttonClick to the delegate, if one is set.
 */
#include "Share/Screens/Popups/SharePageView.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Menus/MenuButton.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"

SharePageView::SharePageView(QWidget *parent) : QWidget(parent) {}

void SharePageView::setItems(const QVariantList &items)
{
    m_items = items;
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (int i = 0; i < items.size(); ++i) {
        const QVariantMap entry = items.at(i).toMap();
        auto *button = new MenuButton(this);
        button->setPadding(5);
        button->setImage(Icons::imageForName(entry.value(QStringLiteral("icon")).toString(), 50, 1), 0);
        button->setTitle(KRLocalizedString(entry.value(QStringLiteral("name")).toString()), 0);
        button->setTitleFont(KitStyle::font(FontRole::Body));
        button->setTitleColor(Palette::color(PaletteRole::SecondaryTextGrey), 0);
        // The position is captured by value, so the index reported is relative to this page.
        connect(button, &QAbstractButton::clicked, this, [this, i] { buttonClick(i); });
        // A child added to an already visible parent stays hidden until it is shown.
        button->show();
        m_buttons.append(button);
    }
    layoutButtons();
}

MenuButton *SharePageView::menuButtonAtIndex(int index) const
{
    // Gives null for an index out of range.
    return m_buttons.value(index);
}

void SharePageView::buttonClick(int index)
{
    if (m_delegate)
        m_delegate->didSelectedAtIndex(this, index);
}

void SharePageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

void SharePageView::layoutButtons()
{
    // At a width of 320 a column is 75 wide; button 5 falls in column 1 of row 1, so a 55-wide
    // button gets x = 10 + 75 + 10 = 95 and y = 80.
    const double column = (width() - 20) / double(kColumns);
    for (int i = 0; i < m_buttons.size(); ++i) {
        MenuButton *button = m_buttons.at(i);
        const QSizeF size = button->sizeOfButton();
        const double x = 10 + column * (i % kColumns) + (column - size.width()) / 2;
        const double y = kRowHeight * (i / kColumns);
        button->setFrame(QRectF(x, y, size.width(), size.height()));
    }
}
