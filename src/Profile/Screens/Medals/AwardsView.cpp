/*
 * Shows a list of awards as a horizontally scrolling strip of cells under a centred title. The
 * view is the data source and delegate of its own collection view: setAwards replaces the list and
 * reloads, the collection view asks back for the count and the cells, and a tap comes out through
 * awardClick with the award itself. Frames are set in layoutSubviews, which runs on a resize; a
 * host that changes the title without a resize has to call it, because the title's frame follows
 * its text.
 */
#include "Profile/Screens/Medals/AwardsView.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/Screens/Level/AwardCell.h"

#include <QLabel>

#include <algorithm>

using platform::CollectionView;
using platform::CollectionViewCell;
using platform::IndexPath;

AwardsView::AwardsView(QWidget *parent) : QWidget(parent)
{
    m_awardLab = new QLabel(this);
    m_awardLab->setFont(KitStyle::font(FontRole::Text));
    m_awardLab->setAlignment(Qt::AlignCenter);
    m_awardLab->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::SecondaryText)));

    platform::CollectionViewFlowLayout layout;
    layout.scrollDirection = platform::CollectionViewFlowLayout::ScrollDirection::Horizontal;
    layout.itemSize = QSizeF(kItemSide, kItemSide);
    layout.minimumLineSpacing = kItemSpacing;
    layout.minimumInteritemSpacing = kItemSpacing;
    // The strip height, 2875 / 37 ≈ 77.7, less 10 above and below leaves 57.7, exactly one item
    // side, so the items form a single line.
    layout.sectionInset = QMarginsF(0, 10, 0, 10);
    m_collectionView = new CollectionView(layout, this);
    platform::setBackgroundColor(m_collectionView, Palette::color(PaletteRole::OnBrand));
    m_collectionView->setShowsHorizontalScrollIndicator(false);
    m_collectionView->registerClass(QString::fromLatin1(AwardCell::kReuseIdentifier), [] { return new AwardCell; });
    m_collectionView->setDataSource(this);
    m_collectionView->setCollectionDelegate(this);
}

void AwardsView::setAwards(const QList<AwardPtr> &awards)
{
    m_awards = awards;
    m_collectionView->reloadData();
}

QRectF AwardsView::titleFrame(double width) const
{
    // A title 100 wide in a view 320 wide starts at x 110; one wider than 300 is limited to 300
    // and stays centred.
    const double fitted = std::min(300.0, TextSizing::widthWithFont(m_awardLab->text(), m_awardLab->font()));
    return QRectF((width - fitted) / 2, 0, fitted, 20);
}

void AwardsView::layoutSubviews()
{
    m_awardLab->setGeometry(titleFrame(width()).toAlignedRect());
    m_collectionView->setGeometry(
        QRectF(20, kStripTop, std::max(0.0, width() - 40.0), kStripHeight).toAlignedRect());
}

void AwardsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

int AwardsView::numberOfItemsInSection(CollectionView *, int)
{
    return int(m_awards.size());
}

CollectionViewCell *AwardsView::cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
{
    auto *cell = static_cast<AwardCell *>(
        collectionView->dequeueReusableCellWithReuseIdentifier(QString::fromLatin1(AwardCell::kReuseIdentifier), indexPath));
    // value() gives a default AwardPtr for a row outside the list, where at() would assert.
    cell->setAward(m_awards.value(indexPath.row));
    return cell;
}

void AwardsView::didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
{
    collectionView->deselectItemAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= m_awards.size())
        return;
    if (awardClick)
        awardClick(m_awards.at(indexPath.row));
}
