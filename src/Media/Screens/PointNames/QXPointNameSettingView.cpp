/*
 * Shows the point names as chips in a collection view under a header, for which this view is both
 * data source and delegate. setupSubViews builds all children for the current style, and setStyle
 * deletes them and builds again. The collection view's callbacks and heightForWidth all read the
 * names through items(), which loads them on first use; the notification handler then replaces
 * them and reloads. Resizing, and a changed page count in the photo style, only place the children
 * again.
 */
#include "Media/Screens/PointNames/QXPointNameSettingView.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Collections/QXEquipmentContentViewLayout.h"
#include "Controls/Collections/QXTextCollectionViewCell.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Core/Files/ArchiverHelper.h"

#include <QLabel>
#include <QPainter>

#include <cmath>

namespace {

const QString kCellIdentifier = QStringLiteral("textCollectionViewCell");
constexpr int kHeaderHeight = 44;
// Chip height, insets and the 30 points added to each text width are used by both
// sizeForItemAtIndexPath and heightForWidth; change them together, or the reported height stops
// matching the rows.
constexpr double kChipHeight = 45;
constexpr double kInset = 10;

} // namespace

QXPointNameSettingView::QXPointNameSettingView(QWidget *parent) : QWidget(parent)
{
    setupSubViews();
}

// QWidget deletes the children only after this destructor has run, when the data source and
// delegate parts are gone. Detaching first keeps the collection view from calling into them.
QXPointNameSettingView::~QXPointNameSettingView()
{
    if (m_contentView) {
        m_contentView->setDataSource(nullptr);
        m_contentView->setCollectionDelegate(nullptr);
    }
}

// An unset m_items means not read yet, while an empty list is a valid answer that is not read
// again. The reference points at the member itself, so a later setItems changes what it shows.
const QStringList &QXPointNameSettingView::items()
{
    if (!m_items) {
        // With nothing stored the read saves the defaults and broadcasts them at once, often
        // from inside a layout pass asking for the count: our own handler must not reload then,
        // or the nested pass leaves the chips laid out twice.
        m_readingItems = true;
        const QStringList names = ArchiverHelper::getPointNames();
        m_readingItems = false;
        // The handler may already have filled m_items during the read; the list that was returned
        // has the last word.
        m_items = names;
    }
    return *m_items;
}

void QXPointNameSettingView::setResponderVC(platform::ViewController *responder)
{
    m_responderVC = responder;
}

// The style is stored first because setupSubViews reads it through isImageMask. Children are
// deleted at once, not later, since setupSubViews shows every direct child it finds; so this must
// not be called from a signal of one of them.
void QXPointNameSettingView::setStyle(int style)
{
    m_style = style;
    const QList<QWidget *> children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        delete *it;
    setupSubViews();
}

// Does not read the store again: the collection view asks its data source anew and gets the names
// held in m_items.
void QXPointNameSettingView::reloadData()
{
    if (m_contentView)
        m_contentView->reloadData();
}

void QXPointNameSettingView::setupSubViews()
{
    const bool mask = isImageMask();
    platform::setBackgroundColor(this, mask ? QColor(Qt::transparent) : Palette::color(PaletteRole::Background));

    m_header = new QWidget(this);
    if (mask) {
        QColor glass = Palette::color(PaletteRole::FillLight);
        glass.setAlphaF(0.2);
        platform::setBackgroundColor(m_header, glass);
    }

    m_settingButton = new KRButton(this);
    if (mask) {
        m_settingButton->setImage(Icons::imageForName(QStringLiteral("icon_setting_white"), 24, QColor(Qt::white)), KRButton::Normal);
    } else {
        m_settingButton->setTitle(KRLocalizedString(QStringLiteral("管理")), KRButton::Normal);
        m_settingButton->setTitleColor(Palette::color(PaletteRole::SecondaryText), KRButton::Normal);
        m_settingButton->setTitleFont(KitStyle::font(FontRole::Body));
        m_settingButton->setImage(Icons::image(IconId::Edit, 16, PaletteRole::SecondaryText), KRButton::Normal);
        m_settingButton->setImageEdgeInsets({0, 0, 0, 10});
    }
    connect(m_settingButton, &KRButton::clicked, this, &QXPointNameSettingView::settingButtonDidPressed);

    m_titleLabel = new QLabel(KRLocalizedString(QStringLiteral("常用名称")), this);
    m_titleLabel->setFont(KitStyle::font(FontRole::Title));
    m_titleLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                    .arg(mask ? QStringLiteral("white") : Palette::css(PaletteRole::SecondaryText)));

    platform::CollectionViewFlowLayout layout;
    // heightForWidth adds up chip widths and row heights without gaps, so both spacings have to
    // stay zero for its row count to hold.
    layout.minimumLineSpacing = 0;
    layout.minimumInteritemSpacing = 0;
    layout.scrollDirection = mask ? platform::CollectionViewFlowLayout::ScrollDirection::Horizontal
                                  : platform::CollectionViewFlowLayout::ScrollDirection::Vertical;
    m_contentView = new QXEquipmentContentView(layout, this);
    platform::setBackgroundColor(m_contentView, Qt::transparent);
    // Only the photo style scrolls, page by page. The list style relies on its host giving it the
    // height from heightForWidth.
    m_contentView->setScrollEnabled(mask);
    m_contentView->setPagingEnabled(mask);
    m_contentView->setShowsHorizontalScrollIndicator(false);
    const bool white = mask;
    m_contentView->registerClass(kCellIdentifier, [white] {
        auto *cell = new QXTextCollectionViewCell(kCellIdentifier);
        if (white)
            cell->setTextColor(Qt::white);
        return cell;
    });
    m_contentView->setDataSource(this);
    m_contentView->setCollectionDelegate(this);

    // Stays null in the list style; the code that uses it checks for that.
    m_pageControl = nullptr;
    if (mask) {
        m_pageControl = new platform::PageControl(this);
        m_pageControl->setHidesForSinglePage(true);
        // The width of the dots depends on the page count, so a new count also needs a new
        // position. With the page control as context object, the connection ends when setStyle
        // deletes it.
        connect(m_contentView, &QXEquipmentContentView::pageCountChanged, m_pageControl, [this](qint64 count) {
            m_pageControl->setNumberOfPages(int(count));
            placePageControl();
        });
    }
    observeNames();
    // Qt does not show children added to a parent that is already visible, which is the case when
    // setStyle runs on a view on screen.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->show();
    layoutSubViews();
    update();
}

void QXPointNameSettingView::observeNames()
{
    // One registration per view: a rebuilt view replaces the earlier one.
    auto &center = platform::NotificationCenter::defaultCenter();
    center.removeObserver(this);
    // The handler holds a guarded pointer, so a broadcast that arrives after the view is gone does
    // nothing.
    QPointer<QXPointNameSettingView> self(this);
    center.observe<PointNamesDidChangeNote>(this, [self](const PointNamesDidChangeNote &note) {
        if (!self)
            return;
        // The names are stored even while items() is reading; only the reload is held back then.
        self->setItems(note.names);
        if (!self->m_readingItems)
            self->reloadData();
    });
}

void QXPointNameSettingView::layoutSubViews()
{
    // A resize can arrive while there are no children to place.
    if (!m_contentView)
        return;
    const int W = width();
    m_header->setGeometry(0, 0, W, kHeaderHeight);
    const int buttonWidth = isImageMask() ? 44 : 66;
    // The button is placed before the title, whose width comes from the button's x. At width 375
    // in the photo style the button starts at 331 and the title gets 321.
    m_settingButton->setFrame(QRectF(W - buttonWidth, 0, buttonWidth, kHeaderHeight));
    m_titleLabel->setGeometry(10, 0, std::max(0, m_settingButton->x() - 10), kHeaderHeight);
    m_contentView->setGeometry(0, kHeaderHeight, W, std::max(0, height() - kHeaderHeight));
    placePageControl();
    // Title and button are siblings of the header, not its children, so it must lie beneath them
    // or its background would cover them.
    m_header->lower();
}

void QXPointNameSettingView::placePageControl()
{
    if (!m_pageControl)
        return;
    // Centred, as wide as its dots. The dots hang at the bottom edge, where a child of this view
    // would be cut off: they sit 8 points inside it instead, under the second row of chips.
    const QSize hint = m_pageControl->sizeHint();
    // The centre of the dots ends up 8 above the bottom edge. In a view of 320 by 144 with a hint
    // of 40 by 20, x is 140 and y is 144 - 8 - 10 = 126.
    m_pageControl->setGeometry((width() - hint.width()) / 2, height() - 8 - hint.height() / 2, hint.width(), hint.height());
    m_pageControl->raise();
}

void QXPointNameSettingView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubViews();
}

void QXPointNameSettingView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (isImageMask())
        return;
    QPainter painter(this);
    painter.setPen(QPen(Palette::color(PaletteRole::PlaceholderLight), 0.5));
    // The line runs along the top edge of the collection view, whose transparent background lets
    // it show through.
    painter.drawLine(QPointF(10, kHeaderHeight), QPointF(width(), kHeaderHeight));
}

int QXPointNameSettingView::heightForWidth(int width) const
{
    // The list style's rows as the packed layout deals them: chips wrap at the right inset.
    auto *self = const_cast<QXPointNameSettingView *>(this);
    // items() may do the first read and fill m_items, which is why this const method goes through
    // a non-const pointer.
    const QStringList &names = self->items();
    double x = kInset, rows = names.isEmpty() ? 0 : 1;
    for (const QString &name : names) {
        const double w = TextSizing::widthWithFont(name, KitStyle::font(FontRole::Body)) + 30;
        // At width 320 a row ends at 310: three chips of 100 fill it exactly and a fourth starts
        // row two, giving 44 + 2 * 45 + 20 = 154. The 0.001 absorbs rounding in the sum. A chip
        // wider than the row stays where it is when it comes first, so no empty row is counted.
        if (x > kInset && x + w > width - kInset + 0.001) {
            x = kInset;
            ++rows;
        }
        x += w;
    }
    return kHeaderHeight + int(std::ceil(rows * kChipHeight + 2 * kInset));
}

void QXPointNameSettingView::settingButtonDidPressed()
{
    if (!m_responderVC || !m_responderVC->navigationController() || !openSettings)
        return;
    openSettings(m_responderVC);
}

int QXPointNameSettingView::numberOfItemsInSection(platform::CollectionView *, int)
{
    return int(items().size());
}

platform::CollectionViewCell *QXPointNameSettingView::cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                                             const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<QXTextCollectionViewCell *>(
        collectionView->dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath));
    cell->setText(items().value(indexPath.row));
    if (isImageMask())
        cell->setTextColor(Qt::white);
    return cell;
}

QSizeF QXPointNameSettingView::sizeForItemAtIndexPath(platform::CollectionView *, const platform::IndexPath &indexPath)
{
    // at() needs a valid index, so a row outside the present list gets an empty size.
    if (indexPath.row < 0 || indexPath.row >= items().size())
        return {};
    return {TextSizing::widthWithFont(items().at(indexPath.row), KitStyle::font(FontRole::Body)) + 30, kChipHeight};
}

std::optional<QMarginsF> QXPointNameSettingView::insetForSectionAtIndex(platform::CollectionView *, int)
{
    return QMarginsF(kInset, kInset, kInset, kInset);
}

void QXPointNameSettingView::didSelectItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath)
{
    // Deselecting comes first, so the chip does not stay marked even when no callback is set.
    collectionView->deselectItemAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= items().size() || !DidSelectName)
        return;
    DidSelectName(items().at(indexPath.row));
}

void QXPointNameSettingView::scrollViewDidEndDecelerating(platform::ScrollView *scrollView)
{
    if (!m_pageControl || !m_contentView || m_contentView->width() <= 0)
        return;
    // The 50 points let a stop just short of a page count as that page: at width 320, offset 300
    // gives 350 / 320, page 1, and offset 0 gives page 0.
    m_pageControl->setCurrentPage(int((scrollView->contentOffset().x() + 50) / m_contentView->width()));
}
