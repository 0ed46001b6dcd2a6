/*
 * Builds and feeds the sideways list inside a shop module's cell. The constructor creates the list
 * with this object as its data source and delegate, and a subclass then passes its records to
 * replaceDataSource, which reloads the list only when they differ. The inset is remembered, so
 * each resize of the cell lays the list out again with the same margin.
 */
#include "Shop/Screens/ModuleCells/QXEquipmentCategoryCell.h"

#include "Controls/Style/Palette.h"
#include "Platform/UI/ViewUtilities.h"
#include "Shop/Screens/ModuleCells/ShopModuleCellsSupport.h"

#include <algorithm>

QXEquipmentCategoryCell::QXEquipmentCategoryCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::CollectionViewCell(reuseIdentifier, parent)
{
    setupCategroyView();
}

// Only the category grid's height follows the screen: at a width of 320 it is 300 / 2 + 25 = 175.
QSizeF QXEquipmentCategoryCell::itemSizeForModuleType(int type, double width, double screenWidth)
{
    switch (type) {
    case EquipModuleTypeArticles:
    case EquipModuleTypeLimitedOffer:
    case EquipModuleTypeProducts:
        return QSizeF(width, kStripHeight);
    case EquipModuleTypeCategories:
        return QSizeF(width, (screenWidth - 20) / 2 + 25);
    default:
        return {};
    }
}

void QXEquipmentCategoryCell::setupCategroyView()
{
    platform::CollectionViewFlowLayout layout;
    layout.scrollDirection = platform::CollectionViewFlowLayout::ScrollDirection::Horizontal;
    layout.minimumLineSpacing = 0;
    layout.minimumInteritemSpacing = 0;
    m_categoryView = new platform::CollectionView(layout, contentView());
    platform::setBackgroundColor(m_categoryView, Palette::color(PaletteRole::PaperBar));
    m_categoryView->setShowsHorizontalScrollIndicator(false);
    m_categoryView->setShowsVerticalScrollIndicator(false);
    m_categoryView->setDataSource(this);
    m_categoryView->setCollectionDelegate(this);
}

int QXEquipmentCategoryCell::numberOfItemsInSection(platform::CollectionView *, int)
{
    return int(m_dataSource.size()) + extraItemCount();
}

// Records are compared by pointer, so one changed in place does not cause a reload, and neither
// does an empty list given to a fresh cell.
bool QXEquipmentCategoryCell::replaceDataSource(QList<std::shared_ptr<void>> items)
{
    // Reused cells are handed the same module over and over while the page scrolls.
    if (items == m_dataSource)
        return false;
    // Stored before the reload, because the list asks numberOfItemsInSection for the new count.
    m_dataSource = std::move(items);
    ++m_reloadCount;
    m_categoryView->reloadData();
    return true;
}

void QXEquipmentCategoryCell::openLink(const QString &url) const
{
    shop_module_cells::openLink(m_responderVC, url);
}

void QXEquipmentCategoryCell::useProductStripLayout()
{
    // The zero is kept in m_listInset, so later resizes stay edge to edge too.
    setListInset(0);
    platform::CollectionViewFlowLayout layout;
    layout.scrollDirection = platform::CollectionViewFlowLayout::ScrollDirection::Horizontal;
    layout.minimumLineSpacing = 1;
    layout.minimumInteritemSpacing = 0;
    m_categoryView->setLayout(layout);
}

void QXEquipmentCategoryCell::setListInset(double inset)
{
    m_listInset = inset;
    // Needs the list to exist already. The inset is cut to whole pixels: 10 in a content area of
    // 320 by 170 leaves 300 by 150.
    m_categoryView->setGeometry(contentView()->rect().adjusted(int(inset), int(inset), -int(inset), -int(inset)));
}

void QXEquipmentCategoryCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    setListInset(m_listInset);
}
