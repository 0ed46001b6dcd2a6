/*
 * Runs a searchable table of cached blocks whose rows, storage and texts come from the subclass.
 * Each search change stores the text and reloads the table, which then asks getRowNum and
 * itemAtRow again. A swipe or a tap leads to askToDelete, and a tap can also open a preview.
 * Questions, sheets and address lookups finish later, so their callbacks hold a QPointer to the
 * screen and do nothing once it is gone.
 */
#include "Map/Screens/TerrainViews/TerrainCacheListViewController.h"

#include "Controls/Style/Palette.h"
#include "Platform/UI/TableView.h"
#include "Map/Screens/OfflineViews/OfflineTexts.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Map/Screens/MapStyle.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

TerrainCacheListViewController::TerrainCacheListViewController(QObject *parent) : platform::ViewController(parent) {}

TerrainCacheListViewController::~TerrainCacheListViewController()
{
    // The table is a child of the view, not of this object, so its pointers back here are cleared
    // first. The QPointer is null if the table was never made or is already destroyed.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

void TerrainCacheListViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    setTitle(screenTitle());
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    // Copied into the factory, which the table keeps after this method returns.
    const QString id = cellIdentifier();
    m_tableView->registerClass(id, [id] { return new TerrainCacheCell(id); });
    auto *header = new QWidget;
    header->setFixedHeight(44);
    header->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::FieldBackground)));
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(8, 6, 8, 6);
    m_searchBar = new QLineEdit(header);
    m_searchBar->setPlaceholderText(KRLocalizedString(QStringLiteral("search")));
    m_searchBar->setStyleSheet(QStringLiteral("background: white; border-radius: 5px; selection-background-color: %1;").arg(Palette::css(MapStyle::terrainCacheLink())));
    layout->addWidget(m_searchBar, 1);
    m_cancel = new QPushButton(KRLocalizedString(QStringLiteral("取消")), header);
    m_cancel->setFlat(true);
    m_cancel->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(Palette::css(MapStyle::terrainCacheLink())));
    m_cancel->hide();
    layout->addWidget(m_cancel);
    m_tableView->setTableHeaderView(header);
    // The search text is bound as a value by the store's filter, never written into a query.
    connect(m_searchBar, &QLineEdit::textEdited, this, [this](const QString &text) { setSearchString(text); });
    connect(m_searchBar, &QLineEdit::returnPressed, this, [this] { m_tableView->reloadData(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { searchBarCancelButtonClicked(); });
    // Connected last, when the cell class is registered: cellForRowAtIndexPath uses the dequeued
    // cell without a null check.
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
}

void TerrainCacheListViewController::viewDidLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

void TerrainCacheListViewController::setSearchString(const QString &text)
{
    // Stored even before the view is loaded; the two checks below let callers set a search before
    // the button and the table exist.
    m_searchString = text;
    if (m_cancel)
        m_cancel->show();
    if (m_tableView)
        m_tableView->reloadData();
}

void TerrainCacheListViewController::searchBarCancelButtonClicked()
{
    // clear() doesn't emit textEdited, which fires only for the user's own edits. So
    // setSearchString isn't run here, and the button hidden below isn't shown again. This method
    // needs a loaded view, as it uses the widgets unchecked.
    m_searchBar->clear();
    m_searchString.clear();
    m_searchBar->clearFocus();
    m_cancel->hide();
    m_tableView->reloadData();
}

platform::TableViewCell *TerrainCacheListViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                              const platform::IndexPath &indexPath)
{
    // The cast relies on viewDidLoad having registered a factory that makes TerrainCacheCell
    // objects under this identifier.
    auto *cell = static_cast<TerrainCacheCell *>(tableView->dequeueReusableCellWithIdentifier(cellIdentifier()));
    if (const auto item = itemAtRow(indexPath.row)) {
        // The cell may find the address after the screen has closed, and then there is nowhere to
        // store it.
        QPointer<TerrainCacheListViewController> self(this);
        cell->setItem(*item, [self](const TerrainCacheItem &found, const QString &address) {
            if (self)
                self->storeAddress(found, address);
        });
    }
    return cell;
}

QList<platform::TableViewRowAction> TerrainCacheListViewController::editActionsForRowAtIndexPath(
    platform::TableView *, const platform::IndexPath &indexPath)
{
    // The block is taken when the swipe starts, not when the button is tapped.
    const std::optional<TerrainCacheItem> item = itemAtRow(indexPath.row);
    QPointer<TerrainCacheListViewController> self(this);
    platform::TableViewRowAction remove;
    remove.title = KRLocalizedString(QStringLiteral("删除"));
    remove.handler = [self, item](const platform::TableViewRowAction &, const platform::IndexPath &) {
        if (!self || !item)
            return;
        // The swipe buttons are closed before the question opens, so the row is back in its normal
        // state whatever the answer.
        self->m_tableView->closeActions(true);
        self->askToDelete(*item);
    };
    return {remove};
}

void TerrainCacheListViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                             const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Copied now and captured by value, so the sheet acts on the block that was tapped even if the
    // rows move while it is open.
    const std::optional<TerrainCacheItem> item = itemAtRow(indexPath.row);
    if (!item)
        return;
    QPointer<TerrainCacheListViewController> self(this);
    OfflineTexts::sheet(this, KRLocalizedString(QStringLiteral("提示")), {QStringLiteral("预览"), QStringLiteral("删除")},
                        [self, item](int index) {
                            if (!self)
                                return;
                            // The index follows the order of the titles above: 1 is delete, 0 is
                            // preview.
                            if (index == 1) {
                                self->askToDelete(*item);
                                return;
                            }
                            // The new preview belongs to this code until it is pushed. Without a
                            // navigation controller nobody would take it over, so it is deleted; a
                            // null preview is ignored.
                            if (platform::ViewController *preview = self->makePreview(*item)) {
                                if (self->navigationController())
                                    self->navigationController()->pushViewController(preview, true);
                                else
                                    delete preview;
                            }
                        });
}

void TerrainCacheListViewController::askToDelete(const TerrainCacheItem &item)
{
    // Both the swipe and the tap end here. Nothing is changed until the question is confirmed.
    QPointer<TerrainCacheListViewController> self(this);
    OfflineTexts::confirm(this, deleteQuestion(), [self, item] {
        if (!self)
            return;
        // The row is searched for only after the answer, by storeID. If the block was in row 3
        // when asked and two newer ones have since come in above it, the loop finds it in row 5.
        // This must come before deleteItem, while the block can still be listed.
        int row = -1;
        for (int i = 0; i < self->getRowNum(); ++i) {
            if (const auto candidate = self->itemAtRow(i); candidate && candidate->storeID == item.storeID) {
                row = i;
                break;
            }
        }
        // The data goes first and the table row second, so the table finds the new row count when
        // it updates.
        self->deleteItem(item);
        if (row >= 0) {
            self->m_tableView->beginUpdates();
            self->m_tableView->deleteRowsAtIndexPaths({{0, row}});
            self->m_tableView->endUpdates();
        } else {
            // The block may no longer be listed, for example because the search text changed. It
            // is deleted all the same, and the whole table is read again.
            self->m_tableView->reloadData();
        }
        self->postDeleted();
    });
}
