/*
 * Shows one share item as an icon button above a title and runs its action on a tap. setItem fills
 * both from the item, or clears them on null. A click reaches iconClick, which sends the hide
 * notification and then calls the handler.
 */
#include "Share/Screens/Popups/SVShareItemCell.h"

#include "Controls/Style/KitFonts.h"
#include "Share/Screens/Popups/SVShareView.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QLabel>

SVShareItemCell::SVShareItemCell(QWidget *parent) : QWidget(parent)
{
    m_iconView = new KRButton(this);
    connect(m_iconView, &QAbstractButton::clicked, this, &SVShareItemCell::iconClick);
    m_titleView = new QLabel(this);
    m_titleView->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_titleView->setFont(KitStyle::font(FontRole::Footnote));
    m_titleView->setWordWrap(true);
    // Taps on the title pass through it, so only the icon starts the action.
    m_titleView->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = m_titleView->palette();
    palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::SecondaryTextGrey));
    m_titleView->setPalette(palette);
}

void SVShareItemCell::setItem(const SVShareItemPtr &item)
{
    m_item = item;
    m_iconView->setImage(item ? Icons::imageForName(item->icon, 58) : QImage(), KRButton::Normal);
    m_titleView->setText(item ? item->title : QString());
}

void SVShareItemCell::iconClick()
{
    if (!m_item || !m_item->selectionHandler)
        return;
    // The handler may open a screen; no sheet should stay over it.
    const auto handler = m_item->selectionHandler;
    // The handler was copied first, so the call below does not depend on m_item still being there
    // once the observers have run.
    platform::NotificationCenter::defaultCenter().post(kSVHideNotification);
    handler();
}

void SVShareItemCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    // In a cell 72 wide the icon is 58 square, the size setItem asks for, and the title runs from
    // 83 to 113.
    m_iconView->setGeometry(7, 15, w - 14, w - 14);
    // The text view's own inset of -7 at the top.
    m_titleView->setGeometry(-4, w + 11, w + 8, 30);
}
