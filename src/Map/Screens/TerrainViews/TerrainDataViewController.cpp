/*
 * Runs a table with one row for the block cache in section 0 and the area downloads in section 1.
 * Subclasses supply the data, texts and storage; this class decides which action a tap or swipe
 * offers, asks first, then calls them and updates the table. Area rows can move at any moment, so
 * delayed actions keep the provider or its storeID and not just a row number. Callbacks that
 * finish later hold a QPointer and do nothing once the screen is gone.
 */
#include "Map/Screens/TerrainViews/TerrainDataViewController.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/TableView.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Map/Screens/OfflineViews/OfflineTexts.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"

#include <QLabel>
#include <QPointer>

TerrainDataViewController::TerrainDataViewController(QObject *parent) : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
}

TerrainDataViewController::~TerrainDataViewController()
{
    // Drops the registrations made with this object as the observer, so no notification reaches it
    // after it is destroyed.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void TerrainDataViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    setTitle(screenTitle());
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("添加")), platform::BarButtonItem::Style::Done,
        [this](platform::BarButtonItem *) { openAreaDrawing(); }, navigationItem()));
    const QString cacheId = cacheCellIdentifier();
    tableView()->registerClass(cacheId, [cacheId] {
        return new platform::TableViewCell(platform::TableViewCell::Style::Subtitle, cacheId);
    });
    registerAreaCell(tableView());
    QPointer<TerrainDataViewController> self(this);
    // Whatever thread reports the change, the table is reloaded on the main queue. The QPointer is
    // tested there, just before use, because the screen may close between the report and the
    // reload.
    observeRowChanges([self] {
        platform::Dispatch::runOnMain([self] {
            if (self)
                self->refreshTableView();
        });
    });
}

void TerrainDataViewController::refreshTableView()
{
    // A change can be reported while no view is loaded, and then there is no table to refresh.
    if (isViewLoaded())
        tableView()->reloadData();
}

void TerrainDataViewController::openAreaDrawing()
{
    auto *drawing = new MapAreaSelectionViewController;
    drawing->setDelegate(this);
    // Tells the drawing screen which kind of data the area is for, such as RoadNetwork in
    // RoadViewController.
    drawing->setAreaType(areaType());
    presentViewController(NavigationBarConfit::initWithRootViewController(drawing, true), true);
}

int TerrainDataViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    // The cache row is there even when the cache is empty, so the table is never without rows.
    return section == 0 ? 1 : areaCount();
}

platform::TableViewCell *TerrainDataViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                          const platform::IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(cacheCellIdentifier());
        // The base screen loads its rows before viewDidLoad registers the cells.
        if (!cell)
            cell = new platform::TableViewCell(platform::TableViewCell::Style::Subtitle, cacheCellIdentifier());
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        cell->textLabel()->setText(KRLocalizedString(QStringLiteral("缓存数据")));
        // The first arg fills %1, the font size, although %2 comes earlier in the string; swapping
        // the calls would swap size and colour.
        cell->textLabel()->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::Brand)));
        cell->detailTextLabel()->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Caption)).arg(Palette::css(PaletteRole::TertiaryText)));
        cell->detailTextLabel()->setText(OfflineTexts::format(QStringLiteral("%ld区块，占用空间%@"),
                                                              {cachedBlocks(), OfflineTexts::sizeText(cacheBytes())}));
        return cell;
    }
    // The result is used unchecked, so areaCell must return a cell even when rows are loaded
    // before registerAreaCell has run.
    platform::TableViewCell *cell = areaCell(tableView, indexPath.row);
    const TerrainDownloadProviderPtr provider = providerAtRow(indexPath.row);
    // Set on every pass, as a reused cell may still have the style of another download. Only
    // finished downloads are highlighted when tapped; a missing provider counts as unfinished.
    cell->setSelectionStyle(provider && provider->status == finishedStatus() ? platform::TableViewCell::SelectionStyle::Default
                                                                             : platform::TableViewCell::SelectionStyle::None);
    return cell;
}

bool TerrainDataViewController::canEditRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    // An empty cache has nothing to clear, so its row offers no swipe. tapCacheRow applies the
    // same test.
    return indexPath.section == 1 || cachedBlocks() > 0;
}

QList<platform::TableViewRowAction> TerrainDataViewController::editActionsForRowAtIndexPath(
    platform::TableView *, const platform::IndexPath &indexPath)
{
    QPointer<TerrainDataViewController> self(this);
    platform::TableViewRowAction action;
    if (indexPath.section == 0) {
        action.title = KRLocalizedString(QStringLiteral("清空"));
        action.handler = [self](const platform::TableViewRowAction &, const platform::IndexPath &) {
            if (self) {
                self->tableView()->closeActions(true);
                self->askToClearCache();
            }
        };
        return {action};
    }
    // The download is taken when the swipe starts: rows move when the queue adds one.
    const TerrainDownloadProviderPtr provider = providerAtRow(indexPath.row);
    action.title = KRLocalizedString(QStringLiteral("删除"));
    action.handler = [self, provider](const platform::TableViewRowAction &, const platform::IndexPath &) {
        // A row without a provider still shows the button, but tapping it does nothing.
        if (self && provider) {
            self->tableView()->closeActions(true);
            self->askToDeleteArea(provider, true);
        }
    };
    return {action};
}

void TerrainDataViewController::askToClearCache()
{
    QPointer<TerrainDataViewController> self(this);
    OfflineTexts::confirm(this, clearCacheQuestion(), [self] {
        if (!self)
            return;
        self->clearCache();
        // Only the cache row shows the block count and size, so the area rows needn't be reloaded.
        self->tableView()->reloadRowsAtIndexPaths({{0, 0}});
        self->postDataDeleted();
    });
}

void TerrainDataViewController::askToDeleteArea(const TerrainDownloadProviderPtr &provider, bool fromSwipe)
{
    // Only the storeID is kept while the question is open. The provider is looked up again on
    // confirmation, so a download that has left the list meanwhile isn't deleted twice.
    const QString storeID = provider->storeID;
    QPointer<TerrainDataViewController> self(this);
    OfflineTexts::confirm(this, deleteAreaQuestion(), [self, storeID, fromSwipe] {
        if (!self)
            return;
        // The row's position may have changed while the question was open; its record has not.
        int row = -1;
        TerrainDownloadProviderPtr current;
        // If the download was in row 2 when asked and another has been added above it, the search
        // ends with row 3 and the provider object now in the list.
        for (int i = 0; i < self->areaCount(); ++i) {
            if (auto candidate = self->providerAtRow(i); candidate && candidate->storeID == storeID) {
                row = i;
                current = candidate;
                break;
            }
        }
        if (!current)
            return;
        // The row number had to be found before this call, while the download is still listed. The
        // table is updated after it, so that areaCount already gives the smaller number.
        self->deleteArea(current, fromSwipe);
        self->tableView()->beginUpdates();
        self->tableView()->deleteRowsAtIndexPaths({{1, row}});
        self->tableView()->endUpdates();
        // Sent last, when both the data and the table are up to date.
        self->postDataDeleted();
    });
}

void TerrainDataViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 0)
        tapCacheRow();
    else
        tapAreaRow(indexPath.row);
}

void TerrainDataViewController::tapCacheRow()
{
    if (cachedBlocks() <= 0)
        return;
    QPointer<TerrainDataViewController> self(this);
    OfflineTexts::sheet(this, KRLocalizedString(QStringLiteral("提示")), {QStringLiteral("查看"), QStringLiteral("清空")},
                        [self](int index) {
                            if (!self)
                                return;
                            // The index follows the order of the titles: 0 opens the list of
                            // blocks, the other choice clears the cache after a question.
                            if (index == 0)
                                self->push(self->makeCacheList());
                            else
                                self->askToClearCache();
                        });
}

void TerrainDataViewController::tapAreaRow(int row)
{
    const TerrainDownloadProviderPtr provider = providerAtRow(row);
    if (!provider)
        return;
    QPointer<TerrainDataViewController> self(this);
    // What a tap offers depends on the status. The value for finished comes from the subclass, 6
    // for roads, and gives the full menu; 2 and 4 offer only to continue; with any other status
    // the tap does nothing.
    if (provider->status == finishedStatus()) {
        OfflineTexts::sheet(this, KRLocalizedString(QStringLiteral("提示")),
                            {QStringLiteral("重命名"), QStringLiteral("预览"), QStringLiteral("删除")},
                            [self, provider, row](int index) {
                                // The provider is captured along with the row, so preview and
                                // delete act on the tapped download even if its row has moved.
                                if (!self)
                                    return;
                                if (index == 0)
                                    self->renameArea(provider, row);
                                else if (index == 1)
                                    self->push(self->makePreview(provider));
                                else
                                    self->askToDeleteArea(provider, false);
                            });
    } else if (provider->status == 2 || provider->status == 4) {
        OfflineTexts::sheet(this, KRLocalizedString(QStringLiteral("提示")), {QStringLiteral("继续下载")}, [self](int) {
            if (self)
                self->resumeDownloads();
        });
    }
}

void TerrainDataViewController::resumeDownloads()
{
    // Both checks come before anything is restarted, and each tells the user why nothing happens:
    // first no network at all, then a connection that the Wi-Fi-only setting rules out.
    if (!OfflineTexts::isReachable()) {
        ViewControllerProgress::showMessage(this, KRLocalizedString(QStringLiteral("网络错误,无法下载")));
        return;
    }
    if (OfflineTexts::wifiOnlyForbids()) {
        OfflineTexts::tell(this, KRLocalizedString(QStringLiteral("非WIFI环境，如果您想下载可以去地图设置关闭“仅在WIFI下下载地图”")),
                           KRLocalizedString(QStringLiteral("知道了")));
        return;
    }
    // Takes no provider: continuing from one row resumes the subclass's unfinished downloads, not
    // just the tapped one.
    restoreUnfinishedProviders();
}

void TerrainDataViewController::renameArea(const TerrainDownloadProviderPtr &provider, int row)
{
    auto *editor = new SettingTitleViewController;
    editor->setText(provider->name);
    editor->setIndexPath(platform::IndexPath{1, row});
    editor->setDelegate(this);
    // Held until the editor reports back. didSaveWithText changes this object and uses the path
    // only to check that the answer belongs to this rename.
    m_renaming = provider;
    m_renamingRow = platform::IndexPath{1, row};
    presentViewController(new platform::NavigationController(editor), true);
}

void TerrainDataViewController::didSaveWithText(SettingTitleViewController *screen, const QString &text,
                                                const std::optional<platform::IndexPath> &indexPath)
{
    // Detached first, so this editor can't report a second time.
    screen->setDelegate(nullptr);
    const TerrainDownloadProviderPtr provider = m_renaming;
    // An answer without a path, or with one from another rename, is ignored.
    if (!provider || indexPath != m_renamingRow)
        return;
    // The name is set on the provider itself, so it reaches the right download even if the rows
    // have moved. The full reload below then needs no row number.
    provider->name = text;
    saveProvider(provider);
    tableView()->reloadData();
}

void TerrainDataViewController::push(platform::ViewController *screen)
{
    // Takes over the screen it is given. Null is accepted, so the make methods may return nothing;
    // without a navigation controller to take it, the screen is deleted here and doesn't leak.
    if (!screen)
        return;
    if (navigationController())
        navigationController()->pushViewController(screen, true);
    else
        delete screen;
}
