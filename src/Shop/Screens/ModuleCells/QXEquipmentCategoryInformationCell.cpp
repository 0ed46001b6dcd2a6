/*
 * Lays out a module's articles with the first as a large card of full height and the rest as small
 * cards, two to a column. Cells, sizes and taps all go by the row number, where row 0 is the large
 * card, and read their article from the base's stored items.
 */
#include "Shop/Screens/ModuleCells/QXEquipmentCategoryInformationCell.h"

#include "Shop/Screens/ModuleCells/QXEvaluatingCell.h"
#include "Shop/Screens/ModuleCells/QXEvaluatinglargeCell.h"

#include <cmath>

const QString QXEquipmentCategoryInformationCell::kReuseIdentifier = QStringLiteral("categoryInformationCell");

QXEquipmentCategoryInformationCell::QXEquipmentCategoryInformationCell(const QString &reuseIdentifier, QWidget *parent)
    : QXEquipmentCategoryCell(reuseIdentifier, parent)
{
    categoryView()->registerClass(QXEvaluatinglargeCell::kReuseIdentifier, [] { return new QXEvaluatinglargeCell; });
    categoryView()->registerClass(QXEvaluatingCell::kReuseIdentifier, [] { return new QXEvaluatingCell; });
}

QList<ArticleInfoPtr> QXEquipmentCategoryInformationCell::dataSource() const
{
    // The base keeps the items without their type, so this cast holds only while the list is
    // filled with ArticleInfo records. The caller gets a new list that shares the same records.
    return itemsAs<ArticleInfo>();
}

platform::CollectionViewCell *QXEquipmentCategoryInformationCell::cellForItemAtIndexPath(
    platform::CollectionView *collectionView, const platform::IndexPath &indexPath)
{
    const QString identifier = indexPath.row == 0 ? QXEvaluatinglargeCell::kReuseIdentifier : QXEvaluatingCell::kReuseIdentifier;
    // Both identifiers are handled through QXEvaluatingCell, so the large card's class must stay
    // derived from it.
    auto *cell = static_cast<QXEvaluatingCell *>(collectionView->dequeueReusableCellWithReuseIdentifier(identifier, indexPath));
    if (indexPath.row < itemCount()) {
        cell->setArticleInfo(itemAt<ArticleInfo>(indexPath.row));
        // The large card's layout depends on its size.
        cell->layoutSubviews();
    }
    return cell;
}

// In a list 355 by 150 a card is 175 wide; the large one is 150 high and a small one 72. Two small
// cards take 144 of the height, so a third starts the next column.
QSizeF QXEquipmentCategoryInformationCell::sizeForItemAtIndexPath(platform::CollectionView *collectionView,
                                                                 const platform::IndexPath &indexPath)
{
    const double w = collectionView->width();
    const double h = collectionView->height();
    const double width = std::floor((w - 5) / 2);
    return QSizeF(width, indexPath.row == 0 ? h : std::floor((h - 5) / 2));
}

void QXEquipmentCategoryInformationCell::didSelectItemAtIndexPath(platform::CollectionView *collectionView,
                                                                  const platform::IndexPath &indexPath)
{
    collectionView->deselectItemAtIndexPath(indexPath, true);
    // A row outside the list or an empty record gives null, and the tap then opens nothing.
    if (const ArticleInfoPtr article = itemAt<ArticleInfo>(indexPath.row))
        openLink(article->url);
}
