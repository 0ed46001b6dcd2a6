/*
 * Fills a collection cell with one flat, borderless button and stretches it over the content view
 * on each resize. The button takes no focus, so a click leaves the keyboard focus where it was.
 */
#include "Controls/Cells/EditToolBarCell.h"

#include <QPushButton>

EditToolBarCell::EditToolBarCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::CollectionViewCell(reuseIdentifier, parent)
{
    auto *button = new QPushButton(contentView());
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    m_itemButton = button;
}

void EditToolBarCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    if (m_itemButton)
        m_itemButton->setGeometry(contentView()->rect());
}
