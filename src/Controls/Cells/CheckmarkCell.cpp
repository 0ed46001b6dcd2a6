/*
 * Swaps one picture between its ticked and plain form and pins it at the row's right side.
 * setIsChecked loads the picture and then runs the layout itself, because the frame is taken from
 * the picture's size.
 */
#include "Controls/Cells/CheckmarkCell.h"

#include "Controls/Icons/Icons.h"
#include "Platform/UI/ImageView.h"

CheckmarkCell::CheckmarkCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    m_checkmarkView = new platform::ImageView(contentView());
}

void CheckmarkCell::setIsChecked(bool checked)
{
    m_isChecked = checked;
    const QString name = checked ? QStringLiteral("%1_selected").arg(m_checkmarkName) : m_checkmarkName;
    // Laid out by pixels below: one a point.
    m_checkmarkView->setImage(Icons::imageForName(name, 22, 1));
    layoutSubviews();
}

void CheckmarkCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    if (!m_checkmarkView)
        return;
    const QSize size = m_checkmarkView->image().size();
    // A picture 22 by 22 in a row 375 by 44 lands at x 333, y 11.
    m_checkmarkView->setGeometry(width() - (size.width() + 20), (height() - size.height()) / 2, size.width(),
                                 size.height());
}
