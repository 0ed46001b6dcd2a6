/*
 * Builds the grid cell's icon and label once and places them again on each resize, so an owner
 * only fills in picture and text.
 */
#include "Sport/Screens/Views/SelectSportTypeViewCell.h"

#include "Controls/Style/KitFonts.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>
#include <QResizeEvent>

SelectSportTypeViewCell::SelectSportTypeViewCell(QWidget *parent) : platform::CollectionViewCell(kReuseIdentifier, parent)
{
    platform::setBackgroundColor(this, Qt::white);
    m_imgView = new platform::ImageView(this);
    m_typeLab = new QLabel(this);
    m_typeLab->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_typeLab->setFont(KitStyle::font(FontRole::Body));
}

void SelectSportTypeViewCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    const QSize size = event->size();
    const int centreX = size.width() / 2, centreY = size.height() / 2 - 10;
    m_imgView->setGeometry(centreX - 25, centreY - 25, 50, 50);
    // QRect::bottom() is the last row inside, hence the +1 before the 5 gap: in an 80 by 100 cell
    // the icon covers rows 15 to 64 and the label starts at 70.
    const int labelTop = m_imgView->geometry().bottom() + 1 + 5;
    m_typeLab->setGeometry(0, labelTop, size.width(), std::max(0, size.height() - labelTop));
}
