/*
 * Lays out one group of medals as a title strip over a collection view, for which the row is both
 * data source and delegate. New medals set the title, then the grid's frame, then reload the
 * items. The grid itself doesn't scroll, so its frame has to be tall enough for the whole group. A
 * tap is turned back into a medal through the same list that fills the cells.
 */
#include "Profile/Screens/Medals/ArchivePavilionCell.h"

#include "Controls/Style/KitFonts.h"
#include "Profile/Screens/Medals/ArchiveIconCell.h"

#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/Screens/Medals/MedalLayout.h"

#include <QLabel>

#include <algorithm>

using platform::CollectionView;
using platform::CollectionViewCell;
using platform::IndexPath;

ArchivePavilionCell::ArchivePavilionCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    m_titleLabel = new QLabel(contentView());
    QFont font(QStringLiteral("Helvetica"));
    font.setBold(true);
    font.setPixelSize(KitStyle::fontSize(FontRole::Headline));
    m_titleLabel->setFont(font);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::SecondaryText)));

    // The item is the square picture plus the 20 that ArchiveIconCell gives to the name.
    const double side = MedalLayout::iconSide(MedalLayout::screenSize().width());
    platform::CollectionViewFlowLayout layout;
    layout.itemSize = QSizeF(side, side + 20);
    layout.minimumLineSpacing = 20;
    layout.minimumInteritemSpacing = 20;
    // Left, top, right, bottom: 20 at the sides and below, 10 above.
    layout.sectionInset = QMarginsF(20, 10, 20, 20);
    m_collectionView = new CollectionView(layout, contentView());
    m_collectionView->setScrollEnabled(false);
    platform::setBackgroundColor(m_collectionView, Palette::color(PaletteRole::OnBrand));
    m_collectionView->registerClass(QString::fromLatin1(ArchiveIconCell::kReuseIdentifier),
                                    [] { return new ArchiveIconCell; });
    m_collectionView->setDataSource(this);
    m_collectionView->setCollectionDelegate(this);
}

void ArchivePavilionCell::setArchivementInfos(const QList<ArchivementInfoPtr> &infos)
{
    m_archivementInfos = infos;
    // The group's name is taken from its first medal; an empty list or a null first medal clears
    // the title.
    m_titleLabel->setText(!infos.isEmpty() && infos.first() ? infos.first()->groupName : QString());
    // The number of medals changes the height needed, so the frame is set before the reload.
    layoutGrid();
    m_collectionView->reloadData();
}

void ArchivePavilionCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutGrid();
}

void ArchivePavilionCell::layoutGrid()
{
    const double screenWidth = MedalLayout::screenSize().width();
    m_titleLabel->setGeometry(QRectF(0, 5, screenWidth, 25).toAlignedRect());
    // The row may not have its final height yet, so the larger value wins: a row 100 high that
    // needs 300 gives a grid of 270 below the title strip.
    const double rowHeight = std::max(double(height()), MedalLayout::groupRowHeight(m_archivementInfos.size(), screenWidth));
    m_collectionView->setGeometry(QRectF(0, 30, screenWidth, std::max(0.0, rowHeight - 30)).toAlignedRect());
}

int ArchivePavilionCell::numberOfItemsInSection(CollectionView *, int)
{
    return int(m_archivementInfos.size());
}

CollectionViewCell *ArchivePavilionCell::cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
{
    // The cast holds because the constructor registers only ArchiveIconCell under this identifier.
    auto *cell = static_cast<ArchiveIconCell *>(collectionView->dequeueReusableCellWithReuseIdentifier(
        QString::fromLatin1(ArchiveIconCell::kReuseIdentifier), indexPath));
    // value() yields a null medal for a row outside the list, which the cell shows as empty.
    cell->setArchiveInfo(m_archivementInfos.value(indexPath.row));
    return cell;
}

void ArchivePavilionCell::didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
{
    // Comes before the checks, so the item is deselected even when the tap reports nothing.
    collectionView->deselectItemAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= m_archivementInfos.size() || !m_archivementInfos.at(indexPath.row))
        return;
    if (didClickAchivementBlock)
        didClickAchivementBlock(m_archivementInfos.at(indexPath.row)->archiveID);
}
