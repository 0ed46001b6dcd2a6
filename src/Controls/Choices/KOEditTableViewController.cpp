/*
 * Builds, pushes and serves a single-choice list. showEditTableBy fills in the items, the ticked
 * path and the block before the push, so the table made in viewDidLoad finds them ready. The table
 * then asks this screen for its rows and passes taps back to it. cellForRowAtIndexPath draws the
 * tick from m_selectedIndexPath; a tap on another row changes that path, reloads, pops the screen
 * and then calls the block.
 */
#include "Controls/Choices/KOEditTableViewController.h"

#include "Base/Helpers/Helper.h"
#include "Base/Images/ImageScaling.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

namespace {
const QString kCellIdentifier = QStringLiteral("cell");
const QColor kTicked = Palette::color(PaletteRole::NavigationBar);
const QColor kPlain = Palette::color(PaletteRole::TextBlack);
} // namespace

KOEditTableViewController::KOEditTableViewController(QObject *parent)
    : KorvaViewController(parent)
{
}

KOEditTableViewController::~KOEditTableViewController()
{
    // The table is a child of the view and refers back to this object, so the links are cut in
    // case it lasts longer. The QPointer is null if the table was never made or went first.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

KOEditTableViewController *KOEditTableViewController::showEditTableBy(KorvaViewController *from, const QString &title,
                                                                      const QList<KOEditTableItem> &dataSource,
                                                                      qint64 currentIndex, SelectBlock selectBlock)
{
    if (!from || dataSource.isEmpty())
        return nullptr;
    auto *screen = new KOEditTableViewController;
    screen->setDataSource(dataSource);
    screen->setTitle(title.isEmpty() ? KRLocalizedString(QStringLiteral("选择")) : title);
    // Compared unsigned, so a negative index ticks nothing.
    if (quint64(currentIndex) < quint64(dataSource.size()))
        screen->setSelectedIndexPath(IndexPath{0, int(currentIndex)});
    else
        screen->setSelectedIndexPath(std::nullopt);
    screen->setSelectBlock(std::move(selectBlock));
    from->pushViewController(screen);
    if (!screen->navigationController()) {
        // Nowhere to push to: the screen is not wanted.
        screen->deleteLater();
        return nullptr;
    }
    return screen;
}

void KOEditTableViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    auto *table = new TableView(TableView::Style::Plain, view());
    table->setBackgroundColor(Palette::color(PaletteRole::Background));
    table->setGeometry(view()->rect());
    // cellForRowAtIndexPath makes no cells itself; it counts on this factory when none is free for
    // reuse.
    table->registerClass(kCellIdentifier, [] { return new TableViewCell(TableViewCell::Style::Default, kCellIdentifier); });
    table->setDataSource(this);
    table->setTableDelegate(this);
    // The list starts below a see-through bar, as the phone insets it.
    platform::NavigationController *navigation = navigationController();
    if (navigation && !navigation->isNavigationBarHidden() && navigation->navigationBar()->isTranslucent()) {
        const int top = platform::kStatusBarHeight + platform::kNavigationBarHeight;
        table->setContentInset(QMarginsF(0, top, 0, 0));
        table->setScrollIndicatorInsets(QMarginsF(0, top, 0, 0));
        // Scrolls to the start of the inset content: if the two bar heights add up to 64, an
        // offset of -64 puts the top of the list 64 below the view's edge.
        table->setContentOffset(QPointF(0, -top));
    }
    table->show();
    m_tableView = table;
}

void KOEditTableViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

// The tick belongs to a position, not to an item: the selected path stays as it is when the items
// change. Before the view is loaded the items are only stored.
void KOEditTableViewController::setDataSource(const QList<KOEditTableItem> &items)
{
    m_dataSource = items;
    if (m_tableView)
        m_tableView->reloadData();
}

// Does not reload, so a table already on the screen shows the new tick only when its cells are
// next asked for.
void KOEditTableViewController::setSelectedIndexPath(const std::optional<IndexPath> &indexPath)
{
    m_selectedIndexPath = indexPath;
}

int KOEditTableViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_dataSource.size());
}

double KOEditTableViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return kRowHeight;
}

double KOEditTableViewController::heightForHeaderInSection(TableView *, int)
{
    return kHeaderHeight;
}

TableViewCell *KOEditTableViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    const KOEditTableItem item = m_dataSource.value(indexPath.row);
    // The whole path is compared, section included, which is why showEditTableBy builds its path
    // with section 0.
    const bool ticked = m_selectedIndexPath && *m_selectedIndexPath == indexPath;
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // An item without an icon sets an empty image, or a reused cell would go on showing the icon
    // of its former row.
    cell->imageView()->setImage(
        item.image.isNull() ? QImage() : ImageScaling::imageByScalingToSize(item.image, QSizeF(kImageSide, kImageSide)));
    cell->textLabel()->setText(item.title);
    QPalette palette = cell->textLabel()->palette();
    palette.setColor(QPalette::WindowText, ticked ? kTicked : kPlain);
    cell->textLabel()->setPalette(palette);
    cell->setAccessoryType(ticked ? TableViewCell::AccessoryType::Checkmark : TableViewCell::AccessoryType::None);
    cell->layoutSubviews();
    return cell;
}

// With row 2 ticked, a tap on row 2 only reports 2 and the screen stays; a tap on row 0 moves the
// tick, goes back and then reports 0.
void KOEditTableViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    QPointer<KOEditTableViewController> self(this);
    if (!m_selectedIndexPath || *m_selectedIndexPath != indexPath) {
        QPointer<platform::TableView> table(tableView);
        // Runs at once here, as taps arrive on the main thread.
        Helper::mainThreadExcute([self, table, indexPath] {
            if (!self)
                return;
            // Stored before the reload, since the cells compare themselves with this path.
            self->m_selectedIndexPath = indexPath;
            if (table)
                table->reloadData();
            if (self->navigationController())
                self->navigationController()->popViewController(true);
        });
    }
    // Going back may have destroyed the screen, so self is tested before any member is read.
    if (self && m_selectBlock)
        m_selectBlock(this, indexPath.row);
}
