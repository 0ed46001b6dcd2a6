/*
 * Shows the products of one offer that share a single end date. The date reaches the tiles in two
 * ways: setExpireDate() hands a changed date to the tiles on screen, and cellForItemAtIndexPath()
 * hands the stored one to each tile it fills. A tap compares that date with the clock at that
 * moment, so an offer that runs out while on screen stops opening products without a refill.
 */
#include "Shop/Screens/ModuleCells/QXEquipmentCategoryTimelimitCell.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/Foundation/Clock.h"
#include "Shop/Logic/Offers/QXTimelimitLogic.h"
#include "Shop/Screens/ProductCells/QXBenefitProductCell.h"

const QString QXEquipmentCategoryTimelimitCell::kReuseIdentifier = QStringLiteral("categoryTimelimitCell");

QXEquipmentCategoryTimelimitCell::QXEquipmentCategoryTimelimitCell(const QString &reuseIdentifier, QWidget *parent)
    : QXEquipmentCategoryCell(reuseIdentifier, parent)
{
    useProductStripLayout();
    categoryView()->registerClass(QString::fromLatin1(QXBenefitProductCell::kReuseIdentifier),
                                  [] { return new QXBenefitProductCell; });
}

QList<EquipmentProductPtr> QXEquipmentCategoryTimelimitCell::dataSource() const
{
    return itemsAs<EquipmentProduct>();
}

void QXEquipmentCategoryTimelimitCell::setExpireDate(const QDateTime &expireDate)
{
    // An unchanged date leaves the visible tiles untouched.
    if (m_expireDate == expireDate)
        return;
    m_expireDate = expireDate;
    // Tiles off screen are not reached here; they get the stored date when they are next dequeued.
    for (platform::CollectionViewCell *cell : categoryView()->visibleCells())
        if (auto *tile = qobject_cast<QXBenefitProductCell *>(cell))
            tile->setExpireDate(expireDate);
}

platform::CollectionViewCell *QXEquipmentCategoryTimelimitCell::cellForItemAtIndexPath(
    platform::CollectionView *collectionView, const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<QXBenefitProductCell *>(collectionView->dequeueReusableCellWithReuseIdentifier(
        QString::fromLatin1(QXBenefitProductCell::kReuseIdentifier), indexPath));
    // Set on every dequeue, as a reused tile may still carry the date of an earlier offer.
    cell->setExpireDate(m_expireDate);
    if (indexPath.row < itemCount())
        cell->setProduct(itemAt<EquipmentProduct>(indexPath.row));
    return cell;
}

QSizeF QXEquipmentCategoryTimelimitCell::sizeForItemAtIndexPath(platform::CollectionView *collectionView,
                                                               const platform::IndexPath &)
{
    return QSizeF(kItemWidth, collectionView->height());
}

void QXEquipmentCategoryTimelimitCell::didSelectItemAtIndexPath(platform::CollectionView *collectionView,
                                                                const platform::IndexPath &indexPath)
{
    collectionView->deselectItemAtIndexPath(indexPath, true);
    const EquipmentProductPtr product = itemAt<EquipmentProduct>(indexPath.row);
    // Checked before the offer's end, so a tap without a product shows no message either.
    if (!product)
        return;
    if (QXTimelimitLogic::isEnded(m_expireDate, platform::Clock::now())) {
        // The message needs a view controller to appear on. Without one the tap passes silently,
        // but the return below still keeps the product from opening.
        if (responderVC())
            ViewControllerProgress::showMessage(responderVC(), QXTimelimitLogic::endedMessage());
        return;
    }
    openLink(product->url);
}
