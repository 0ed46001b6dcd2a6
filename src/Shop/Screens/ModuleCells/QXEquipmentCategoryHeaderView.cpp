/*
 * Shows the product categories as one row of text items, with a fixed front-page item before them.
 * Item 0 is that front page and item n stands for category n - 1, a shift that the count, the
 * texts and the links must all share. New categories are stored and the list reloaded in one step
 * on the main thread; sizes, cells and taps then read from the stored list. The view itself paints
 * only the thin line along its bottom edge.
 */
#include "Shop/Screens/ModuleCells/QXEquipmentCategoryHeaderView.h"

#include "Base/Helpers/Helper.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewUtilities.h"
#include "Shop/Screens/ModuleCells/QXSingleTextCollectionViewCell.h"
#include "Shop/Screens/ModuleCells/ShopModuleCellsSupport.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

namespace {

constexpr double kCategoryBarLine = 0.5;
// Items are measured in a larger font than they show, so each has room around its text.
constexpr double kCategoryBarMeasureFont = KitStyle::fontSize(FontRole::Title);

} // namespace

QXEquipmentCategoryHeaderView::QXEquipmentCategoryHeaderView(QWidget *parent) : QWidget(parent)
{
    platform::CollectionViewFlowLayout layout;
    layout.scrollDirection = platform::CollectionViewFlowLayout::ScrollDirection::Horizontal;
    layout.minimumLineSpacing = 0;
    layout.minimumInteritemSpacing = 0;
    layout.sectionInset = QMarginsF(kSideInset, 0, kSideInset, 0);
    m_collectionView = new platform::CollectionView(layout, this);
    platform::setBackgroundColor(m_collectionView, Palette::color(PaletteRole::Surface));
    m_collectionView->setShowsHorizontalScrollIndicator(false);
    m_collectionView->setShowsVerticalScrollIndicator(false);
    m_collectionView->setScrollsToTop(false);
    m_collectionView->setPagingEnabled(true);
    m_collectionView->registerClass(QXSingleTextCollectionViewCell::kReuseIdentifier,
                                    [] { return new QXSingleTextCollectionViewCell; });
    // The cell class is registered above before the data source is set, so a cell can be dequeued
    // as soon as the list asks for one.
    m_collectionView->setDataSource(this);
    m_collectionView->setCollectionDelegate(this);
}

void QXEquipmentCategoryHeaderView::setCategories(const QList<ProductCategoryPtr> &categories)
{
    // The list changes on the main thread only, where the bar reads it.
    QPointer<QXEquipmentCategoryHeaderView> self(this);
    // The list is captured by value, so the caller's copy may change or go away before this runs.
    // The bar is held weakly and checked again inside, since it may be destroyed in the meantime.
    Helper::mainThreadExcute([self, categories] {
        if (!self)
            return;
        self->m_categories = categories;
        self->m_collectionView->reloadData();
    });
}

// An index outside the list or a null category gives an empty text. The front-page text is
// returned for index 0 even when there are no categories.
QString QXEquipmentCategoryHeaderView::textAtIndex(int index) const
{
    if (index == 0)
        return KRLocalizedString(QString::fromUtf8("首页"));
    if (index < 1 || index > m_categories.size() || !m_categories.at(index - 1))
        return {};
    return m_categories.at(index - 1)->name;
}

QString QXEquipmentCategoryHeaderView::linkAtIndex(int index) const
{
    // The front page has no category record, so its address is built from the server environment's
    // base address.
    if (index == 0)
        return QStringLiteral("%1%2").arg(ServerEnvironment::webBaseUrl(), QStringLiteral("store/mall.htm"));
    // The last valid index equals the number of categories: with 3 of them, index 3 reads entry 2
    // and index 4 gives an empty link.
    if (index < 1 || index > m_categories.size() || !m_categories.at(index - 1))
        return {};
    return m_categories.at(index - 1)->url;
}

// With 3 categories the bar has 4 items. A null category still counts and takes up an item with no
// text.
int QXEquipmentCategoryHeaderView::numberOfItemsInSection(platform::CollectionView *, int)
{
    // No front-page item either while there are no categories.
    return m_categories.isEmpty() ? 0 : int(m_categories.size()) + 1;
}

platform::CollectionViewCell *QXEquipmentCategoryHeaderView::cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                                                    const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<QXSingleTextCollectionViewCell *>(
        collectionView->dequeueReusableCellWithReuseIdentifier(QXSingleTextCollectionViewCell::kReuseIdentifier, indexPath));
    cell->textLabel()->setText(textAtIndex(indexPath.row));
    QPalette palette = cell->textLabel()->palette();
    // Set for each item, not just the first, because a reused cell may still carry the other
    // colour.
    palette.setColor(QPalette::WindowText,
                     Palette::color(indexPath.row == 0 ? PaletteRole::Brand : PaletteRole::Black));
    cell->textLabel()->setPalette(palette);
    return cell;
}

QSizeF QXEquipmentCategoryHeaderView::sizeForItemAtIndexPath(platform::CollectionView *collectionView,
                                                            const platform::IndexPath &indexPath)
{
    // The layout may ask about an index that the current list no longer has.
    if (indexPath.row < 0 || indexPath.row >= numberOfItemsInSection(collectionView, 0))
        return QSizeF(0, 0);
    // The box lets a name up to 300 wide stay on one line; a longer one wraps and is measured by
    // its widest line.
    const QRectF box = QFontMetricsF(shop_module_cells::systemFont(kCategoryBarMeasureFont))
                           .boundingRect(QRectF(0, 0, 300, 100), Qt::TextWordWrap, textAtIndex(indexPath.row));
    // An empty text measures 0 and so gets the minimum of 36, which keeps the item wide enough to
    // tap.
    return QSizeF(std::max(kMinimumItemWidth, box.width()), collectionView->height());
}

void QXEquipmentCategoryHeaderView::didSelectItemAtIndexPath(platform::CollectionView *collectionView,
                                                             const platform::IndexPath &indexPath)
{
    // Deselected at once, so the item is not left selected when the user comes back from the page.
    collectionView->deselectItemAtIndexPath(indexPath, true);
    shop_module_cells::openLink(m_responderVC, linkAtIndex(indexPath.row));
}

void QXEquipmentCategoryHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Rounded down to keep the list off the bottom line: a bar 40 high gives 39 to the list, and
    // the line covers 39.5 to 40.
    m_collectionView->setGeometry(0, 0, width(), int(std::floor(height() - kCategoryBarLine)));
}

void QXEquipmentCategoryHeaderView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(QRectF(0, height() - kCategoryBarLine, width(), kCategoryBarLine), Palette::color(PaletteRole::DividerSoft));
}
