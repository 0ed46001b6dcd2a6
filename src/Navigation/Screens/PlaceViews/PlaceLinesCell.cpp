/*
 * Stacks two labels in a cell and refits them to its width on each resize.
 */
#include "Navigation/Screens/PlaceViews/PlaceLinesCell.h"

#include <QLabel>

PlaceLinesCell::PlaceLinesCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    m_name = new QLabel(contentView());
    m_name->setTextFormat(Qt::RichText);
    m_address = new QLabel(contentView());
    m_address->setTextFormat(Qt::RichText);
}

void PlaceLinesCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    // 15 is left free on both sides: a width of 320 gives lines of 290.
    const int w = contentView()->width();
    m_name->setGeometry(15, 10, w - 30, 20);
    m_address->setGeometry(15, 30, w - 30, 20);
}
